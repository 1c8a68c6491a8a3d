// The SQL text of the reminder window's seven lists. Every text is fixed; only dates computed from
// `today` and validated numbers enter it.
//
// Yearly dates (insurance, birthdays) are stored as month and day; a window of days that runs past
// December 31 is split into its part up to the year's end and its part from January 1, so that it
// finds the dates of both years instead of none.
#pragma once

#include <QDate>
#include <QString>

namespace finance {

// The day choices of the repayment, pick-up, maintenance and insurance pages.
enum class DueWindow { Today, Overdue, All, NextDays };

struct DueChoice
{
    QDate today;
    DueWindow window = DueWindow::Today;
    int days = 0; // for NextDays
};

// Bills of kinds 1 (sale) and 4 (repair) of a customer with a debt YS-SS-YH-yfk, by promised
// repayment date. Also the bill's plate, contact and phone (the customer's when the bill has none).
QString repaymentRemindSql(const DueChoice &choice);

struct NoSalesChoice
{
    QDate today;
    bool idle = false; // 显示超过 N 天未销售
    int days = 0;
    bool little = false; // 显示消费总额少于 X 元
    double total = 0;
};
// Active customers with their latest bill date rq and total zje (0 without bills).
QString noSalesRemindSql(const NoSalesChoice &choice);

// Repair bills by vehicle pick-up date; qk is the debt after the deduction yfk_je, as on the
// repayment page.
QString pickUpRemindSql(const DueChoice &choice);
// Repair bills by next maintenance date.
QString maintenanceRemindSql(const DueChoice &choice);

// "全部类别", "保险到期" or "年审到期"; insurance recurs every year by month and day, the annual
// inspection is a full date.
QString insuranceRemindSql(const DueChoice &choice, const QString &kind);

enum class BirthdayWindow { Today, NextDays, InDays };
struct BirthdayChoice
{
    QDate today;
    BirthdayWindow window = BirthdayWindow::NextDays;
    int days = 0; // N for NextDays, M for InDays
};
// Solar and lunar members and customers; InDays finds the birthdays falling on today + M only.
QString birthdayRemindSql(const BirthdayChoice &choice);

// Members whose membership ended by today (all = true) or ends within the next `days` days.
QString expiryRemindSql(const QDate &today, bool all, int days);

// The shop's day counts: Khqk_Remind, by_Remind, MemberReturn_Remind, MemberNursing_Remind,
// MemberBirthday_Remind, MemberMaturity_Remind.
QString reminderDaysSql();

// The condition that the "mm-dd" text `column` falls in [first, last] (both "mm-dd"); when the
// window crosses the new year (`last` before `first`) it is the two parts of it. `inclusiveFirst`
// false leaves `first` itself out.
QString monthDayWindow(const QString &column, const QString &first, const QString &last, bool inclusiveFirst);

} // namespace finance
