// Sending one prepared message: the checks of the send button, the gateway's content check, the
// send and its log line; and the template merge that feeds the send window. The window itself only
// shows what these routines decide.
#pragma once

#include "messaging/U_Record_sms.h"

#include <QString>
#include <functional>
#include <optional>

namespace messaging {

struct SendOutcome
{
    int code = 0;         // the content check's code when it refused, else the send's
    QString resultText;   // what the log line says
    bool checked = false; // the content check let the text go
    bool sent() const { return code == 0; }
};

// Why the send button cannot send the text ("短信内容不能为空,请重新输入！" or the illegal-character
// text), or empty.
QString sendRefusal(const QString &text);

// Checks the trimmed content with the gateway and, when it is accepted, sends it to the trimmed
// number or numbers; writes one log line (sl the count of numbers, bz the message kind) either way.
SendOutcome SendSms(const QString &Tel, const QString &Content, const QString &Bz, int Sl = 1);

// The send window, when the screens are there: shows the merged message for the operator to edit
// and send, and gives the outcome of a send (nothing when cancelled).
using SendWindow = std::function<std::optional<SendOutcome>(const U_Record::Thyxx_SMS &values, const QString &text)>;
void setSendWindow(SendWindow window);

// SysSetup.ini [SMS] SMS_Send: true sends every template message without showing the window.
bool sendsWithoutWindow();
void setSendsWithoutWindow(bool on);

// Merges the template and sends: nothing for a template of blanks; without the window when the
// workstation says so or the record asks for it (Send_zt false), a refused text still shown.
// The outcome of the send, nothing when nothing was sent or the operator cancelled.
std::optional<SendOutcome> sendTemplate(const U_Record::Thyxx_SMS &values);

} // namespace messaging
