/*
 * Takes a message from its template to the gateway's result. sendTemplate merges the values, then
 * either hands the text to the installed window or sends it directly through sendRefusal and
 * SendSms. SendSms asks the gateway's content check before the send and logs whichever result
 * ended the attempt. The installed window is shared state, set by setSendWindow and looked up when
 * a template is sent.
 */
#include "messaging/sms_sending.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "messaging/U_Public_sms.h"
#include "messaging/U_SMS.h"
#include "messaging/sms_texts.h"

#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

namespace {

SendWindow &installedWindow()
{
    static SendWindow window;
    return window;
}

} // namespace

QString sendRefusal(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return u"短信内容不能为空,请重新输入！"_s;
    }
    if (const std::optional<IllegalCharacter> found = findIllegalCharacter(trimmed)) {
        return illegalCharacterText(found->character);
    }
    return {};
}

SendOutcome SendSms(const QString &Tel, const QString &Content, const QString &Bz, int Sl)
{
    const QString tel = Tel.trimmed();
    const QString content = Content.trimmed();
    SendOutcome outcome;
    QString errorText;
    // The code first holds the check's result and is overwritten by the send's, so sent() is true
    // just when both gave 0.
    outcome.code = U_SMS::SMS_CheckContent(content, errorText);
    if (outcome.code == 0) {
        outcome.checked = true;
        QString refused;
        outcome.code = U_SMS::SMS_Send(tel, content, refused, outcome.resultText);
    } else if (outcome.code == platform::sms_gateway::code::notLoggedIn) {
        outcome.resultText = u"用户未登录！"_s;
    } else {
        outcome.resultText = errorText;
    }
    U_Record::TUpdate_SMS line;
    line.Tel = tel;
    line.nr = content;
    line.zt = outcome.resultText;
    line.sl = Sl;
    line.bz = Bz;
    U_Public::Update_SMS(line);
    return outcome;
}

void setSendWindow(SendWindow window)
{
    installedWindow() = std::move(window);
}

bool sendsWithoutWindow()
{
    return core::IniFile(u"SysSetup.ini"_s).readBool(u"SMS"_s, u"SMS_Send"_s, false);
}

void setSendsWithoutWindow(bool on)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(u"SMS"_s, u"SMS_Send"_s, on ? u"1"_s : u"0"_s);
}

std::optional<SendOutcome> sendTemplate(const U_Record::Thyxx_SMS &values)
{
    if (values.SMS_nr.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Read once, so that date and time agree even if midnight passes during the merge.
    const QDateTime now = QDateTime::currentDateTime();
    const QString text =
        mergeTemplate(values, now.toString(U_Public::ShortDateFormat), now.toString(U_Public::TimeFormat));
    const bool silent = sendsWithoutWindow() || !values.Send_zt;
    // An empty std::function counts as false: with no window installed, the message takes the
    // direct path below.
    if (!silent && installedWindow()) {
        return installedWindow()(values, text);
    }
    // SendSms doesn't run this check itself, so the direct path has to.
    if (const QString refusal = sendRefusal(text); !refusal.isEmpty()) {
        core::dialogs().inform(refusal);
        return std::nullopt;
    }
    return SendSms(values.lxdh, text, values.Sms_lx);
}

} // namespace messaging
