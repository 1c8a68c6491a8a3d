// The records of unit U_Record that the SMS routines take: the values of one template message and
// one line of the send log.
#pragma once

#include <QString>
#include <currency.h>

namespace U_Record {

// The values of one message, as the caller fills them; every field not filled stays 0 or empty.
struct Thyxx_SMS
{
    QString hykh;         // member card number (for customers: their number or empty)
    QString hymc;         // member or customer name
    QString lxdh;         // the mobile number the message goes to
    Currency jfje;        // amount paid in
    Currency xfje;        // amount of this consumption
    Currency knje;        // stored-value balance
    Currency ljxf;        // accumulated consumption
    int bcjf = 0;         // points earned this time
    int dqjf = 0;         // current points
    QString hysr;         // birthday text
    int dhjf = 0;         // points redeemed
    QString khmc;         // customer name
    Currency ysje;        // amount due
    Currency ssje;        // amount received
    Currency yhje;        // discount
    Currency qkje;        // amount owed
    QString SMS_nr;       // the template
    QString Sms_lx;       // message kind, the remark of the log line
    int xfcs = 0;         // times used in this consumption
    Currency zsje;        // bonus granted with a top-up
    QString xfmc;         // services or package consumed
    int sycs = 0;         // uses left in the package
    QString CarNo;        // vehicle plate
    QString tcmc;         // package name
    bool Send_zt = false; // true: show the send window (unless the workstation says otherwise)
};

// One line of the send log (table SMS_Record).
struct TUpdate_SMS
{
    QString Tel;    // phone number or numbers
    QString nr;     // message text
    QString M_Name; // member or customer name, may be empty
    QString zt;     // the gateway's result text
    int sl = 1;     // number of messages
    QString bz;     // remark: the message kind
};

} // namespace U_Record
