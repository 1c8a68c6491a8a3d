// The SQL text of the SMS state, the send log, the birthday job and the start-up reminders, in the
// portable SQL that runs on both server backends. Outside values enter only as quoted literals or
// validated numbers. No widgets.
#pragma once

#include "messaging/U_Record_sms.h"

#include <QDate>
#include <QList>
#include <QString>

namespace messaging {

// The switches, templates and network of SMS_SYS (the account comes from Get_SmsAccount).
QString smsSettingsSql();
// The owner's phone number for the business-report message.
QString ownerPhoneSql();
// One line of the send log, at `dateTime` ("yyyy-MM-dd HH:mm:ss"), by `operatorName`.
QString insertLogSql(const U_Record::TUpdate_SMS &line, const QString &operatorName, const QString &dateTime);

// The lunar month and day of a date as member birthdays store it ("MM-dd"), and whether the date
// lies in a leap month (which repeats the number of the regular month before it).
QString lunarMonthDay(const QDate &date);
bool inLunarLeapMonth(const QDate &date);

// The members to greet on `today` who were not greeted in today's year: solar birthdays of today
// (and on 28 February of a common year those of 29 February), lunar birthdays of today's lunar
// date when today is not in a leap month. Columns M_ID, M_Name, M_Tel, M_Money, M_Consume,
// M_Integral, bz ("公历"/"农历" + M_Birthday).
QString birthdayMembersSql(const QDate &today);
// Marks the member as greeted in `year`.
QString markGreetedSql(const QString &memberId, int year);

// The six kinds of start-up reminder, in the order they are shown.
enum class ReminderKind { Birthdays, CardExpiry, Insurance, Inspection, Maintenance, Debts };
struct ReminderQuery
{
    ReminderKind kind;
    QString title;
    QString sql;
};
struct ReminderDays
{
    int birthdays = 0, cardExpiry = 0, insurance = 0, inspection = 0, maintenance = 0, debts = 0;
};
QList<ReminderQuery> reminderQueries(const QDate &today, const ReminderDays &days);
// The notice line of one row of a reminder query's answer, in the columns that query returns.
QString reminderLine(ReminderKind kind, const QStringList &columns);

} // namespace messaging
