// U_SMS: the SMS routines the screens call, on the gateway client of platform/sms_gateway. They
// show nothing; the callers decide what to show and what to log.
#pragma once

#include "messaging/U_Record_sms.h"

#include <QString>

namespace U_SMS {

// Logs out, then logs in to the first gateway of SMS_AHost that answers. 0 logged in, 7010 no such
// account, 7011 wrong password, anything else a network fault.
int SMS_dl(const QString &SMS_AUser, const QString &SMS_APass, const QString &SMS_AHost);
// Sends AMsg to every number of ATel (CR LF separated) in one gateway call. Fail_Tel receives the
// numbers the gateway refused; SMS_Result_Str the result text of the code (unchanged for a code
// without one).
int SMS_Send(const QString &ATel, const QString &AMsg, QString &Fail_Tel, QString &SMS_Result_Str);
// Reloads the SMS state (logging in again when automatic login is on), then asks the gateway
// whether it carries the text; AErrorText holds its reason when not.
int SMS_CheckContent(const QString &AMsg, QString &AErrorText);
// The balance in points.
int SMS_Cxye(qint32 &AFreePoints);
// Changes the password of the logged-in account at the gateway.
int SMS_Xgmm(const QString &ANewPwd);

// Merges the record's template and sends it through the send window, shown or not (see
// messaging::sendTemplate for the rules). Nothing happens for a blank template.
void SMS_Send_ts(const U_Record::Thyxx_SMS &hyxx_sms);

} // namespace U_SMS
