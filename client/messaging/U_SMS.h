// U_SMS: the SMS routines the screens call. The server makes every gateway call with the account
// it keeps (the client never holds the gateway password) and hands back the gateway's result code;
// these routines show nothing, except the server's refusal of an account change. The callers decide
// what to show and what to log.
#pragma once

#include "messaging/U_Record_sms.h"

#include <QString>

namespace U_SMS {

// Has the server log in to the first gateway of SMS_AHost that answers with the typed account, and
// keep the account with those addresses and the network `net` when the gateway took it. 0 logged
// in, 7010 no such account, 7011 wrong password, anything else a network fault.
int SMS_dl(const QString &SMS_AUser, const QString &SMS_APass, const QString &SMS_AHost, int net);
// The start-up login: has the server log in with the account it keeps and ask for the balance, in
// one call. The login's code (10054 when no account is kept), else the balance query's.
int SMS_dl_Kept(qint32 &AFreePoints);
// Ends this run's login: the routines below answer "not logged in" until the next login.
void SMS_Logout();
// Sends AMsg to every number of ATel (CR LF separated) in one gateway call. Fail_Tel receives the
// numbers the gateway refused; SMS_Result_Str the result text of the code (unchanged for a code
// without one).
int SMS_Send(const QString &ATel, const QString &AMsg, QString &Fail_Tel, QString &SMS_Result_Str);
// Reloads the SMS state (logging in again when automatic login is on), then asks the gateway
// whether it carries the text; AErrorText holds its reason when not.
int SMS_CheckContent(const QString &AMsg, QString &AErrorText);
// The balance in points; 10054 before this run logged in.
int SMS_Cxye(qint32 &AFreePoints);
// Changes the password of the kept account at the gateway and on the server; 7011 when AOldPwd is
// not the kept password, 10054 before this run logged in.
int SMS_Xgmm(const QString &AOldPwd, const QString &ANewPwd);

// Merges the record's template and sends it through the send window, shown or not (see
// messaging::sendTemplate for the rules). Nothing happens for a blank template.
void SMS_Send_ts(const U_Record::Thyxx_SMS &hyxx_sms);

} // namespace U_SMS
