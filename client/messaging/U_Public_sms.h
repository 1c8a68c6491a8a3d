// U_Public's SMS state: the account, switches and templates of SMS_SYS, the gateway address list,
// the owner's phone number, the send log and the birthday job. The account's name comes from the
// server's secret table (Get_SmsAccount); its password stays on the server, which makes every
// gateway call (U_SMS).
#pragma once

#include "messaging/U_Record_sms.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace U_Public {

extern QString SMS_Name; // gateway account; empty: no SMS account
extern int SMS_Net;      // the chosen network, an index into messaging::networkNames()
extern bool Auto_dl;     // log in at start-up and before each content check
extern bool hysr_SMS, hyxf_SMS, hyjf_SMS, dhjf_SMS, khxf_sms;
extern QString hysr_nr, hyxf_nr, hyjf_nr, dhjf_nr, khxf_nr;
extern QString Net_Str;  // the address list of the last login: "host:port" entries separated by ";"
extern QString Yybb_Tel; // the owner's phone number for the business-report message

// Loads the SMS globals and, when an account is set and automatic login is on, has the server log
// in with it and shows the outcome and the balance in the main window's status pane.
void SMS_dl();
// Loads Yybb_Tel.
void Load_Sms();
// Appends one line to the send log, with the current time and operator.
void Update_SMS(const U_Record::TUpdate_SMS &line);
// The birthday job: greets today's birthday members, one message every five seconds, on a worker
// that only keeps the pace. A member is marked as greeted only after the gateway took the message.
void Send_Hysr();

} // namespace U_Public

namespace messaging {

// The two gateway networks the SMS centre offers, and the address list of each, installation
// settings of SysSetup.ini [install] (sms_net_0, sms_net_1).
QStringList networkNames();
QString networkAddressList(int net);

// Puts the line of the SMS state in the main window's status pane (when there is one) and keeps it.
void showSmsStatus(const QString &text);
QString smsStatus();

// The birthday job's steps, for the main window's timer and for tests, with the pause between
// messages and the day to greet for.
struct BirthdayJobOptions
{
    std::chrono::milliseconds pause{5000};
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};
void setBirthdayJobOptions(BirthdayJobOptions options);
// Installs the job into the core (core::setBirthdayJob).
void installBirthdayJob();

} // namespace messaging
