#include "messaging/U_SMS.h"

#include "messaging/U_Public_sms.h"
#include "messaging/sms_sending.h"
#include "messaging/sms_texts.h"

#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;

namespace U_SMS {

namespace {

platform::sms_gateway::Gateway &gateway()
{
    return platform::sms_gateway::currentGateway();
}

// SkMultiSend's kind of message, a fixed argument of the gateway's interface.
constexpr int multiSendKind = 101;

} // namespace

int SMS_dl(const QString &SMS_AUser, const QString &SMS_APass, const QString &SMS_AHost)
{
    gateway().SkLogout();
    return gateway().SkInit(SMS_AHost, SMS_AUser, SMS_APass, 0, {}, 0, {}, {});
}

int SMS_Send(const QString &ATel, const QString &AMsg, QString &Fail_Tel, QString &SMS_Result_Str)
{
    QString refused;
    const int result = gateway().SkMultiSend(multiSendKind, {}, {}, ATel, AMsg, &refused);
    Fail_Tel = refused;
    SMS_Result_Str = messaging::sendResultText(result, SMS_Result_Str);
    return result;
}

int SMS_CheckContent(const QString &AMsg, QString &AErrorText)
{
    U_Public::SMS_dl();
    QString error;
    const int result = gateway().SkCheckContent(AMsg, &error);
    AErrorText = error;
    return result;
}

int SMS_Cxye(qint32 &AFreePoints)
{
    return gateway().SkQueryAccu(&AFreePoints);
}

int SMS_Xgmm(const QString &ANewPwd)
{
    return gateway().SkModifyPwd(ANewPwd);
}

void SMS_Send_ts(const U_Record::Thyxx_SMS &hyxx_sms)
{
    messaging::sendTemplate(hyxx_sms);
}

} // namespace U_SMS
