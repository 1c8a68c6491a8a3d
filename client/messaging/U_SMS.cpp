#include "messaging/U_SMS.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "messaging/U_Public_sms.h"
#include "messaging/sms_sending.h"
#include "messaging/sms_texts.h"
#include "transport/TServerMethods1Client.h"

#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;

namespace U_SMS {

namespace {

namespace code = platform::sms_gateway::code;

// Whether this run logged in (at start-up or in the SMS centre) and has not logged out since. The
// server makes every call with the account it keeps; the screens still tell "未登录" until the
// operator's run has logged in, as with a login held by the program.
bool &loggedIn()
{
    static bool in = false;
    return in;
}

// A gateway call made by the server, without a message of its own: the caller shows the code. A
// call that did not reach the server, or that it refused, is a network fault.
int gatewayCall(const std::function<int(TServerMethods1Client &, QString &)> &call)
{
    QString ownResult;
    const std::optional<int> status =
        core::callQuietly([&](TServerMethods1Client &server) { return call(server, ownResult); });
    return status && *status == 0 ? code::ok : code::networkFault;
}

// The server's login with the kept account and its balance query, in one call.
int keptBalance(qint32 &AFreePoints)
{
    qint32 result = code::networkFault;
    qint32 points = 0;
    if (gatewayCall([&](TServerMethods1Client &server, QString &ownResult) {
            return server.Sms_Balance(U_Public::Client_Database, ownResult, result, points);
        }) != code::ok) {
        return code::networkFault;
    }
    AFreePoints = points;
    return result;
}

} // namespace

int SMS_dl(const QString &SMS_AUser, const QString &SMS_APass, const QString &SMS_AHost, int net)
{
    loggedIn() = false;
    qint32 result = code::networkFault;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Sms_Login(U_Public::Client_Database, U_Public::Result_Str, SMS_AUser, SMS_APass, net,
                                    SMS_AHost, result);
        })) {
        return code::networkFault;
    }
    loggedIn() = result == code::ok;
    return result;
}

int SMS_dl_Kept(qint32 &AFreePoints)
{
    loggedIn() = false;
    const int result = keptBalance(AFreePoints);
    loggedIn() = result == code::ok;
    return result;
}

void SMS_Logout()
{
    loggedIn() = false;
}

int SMS_Send(const QString &ATel, const QString &AMsg, QString &Fail_Tel, QString &SMS_Result_Str)
{
    qint32 result = code::notLoggedInSend;
    QString refused;
    if (loggedIn() && gatewayCall([&](TServerMethods1Client &server, QString &ownResult) {
                          return server.Sms_Send(U_Public::Client_Database, ownResult, ATel, AMsg, result, refused);
                      }) != code::ok) {
        result = code::networkFault;
    }
    Fail_Tel = refused;
    SMS_Result_Str = messaging::sendResultText(result, SMS_Result_Str);
    return result;
}

int SMS_CheckContent(const QString &AMsg, QString &AErrorText)
{
    U_Public::SMS_dl();
    qint32 result = code::notLoggedIn;
    QString error;
    if (loggedIn() && gatewayCall([&](TServerMethods1Client &server, QString &ownResult) {
                          return server.Sms_CheckContent(U_Public::Client_Database, ownResult, AMsg, result, error);
                      }) != code::ok) {
        result = code::networkFault;
    }
    AErrorText = error;
    return result;
}

int SMS_Cxye(qint32 &AFreePoints)
{
    return loggedIn() ? keptBalance(AFreePoints) : code::notLoggedIn;
}

int SMS_Xgmm(const QString &AOldPwd, const QString &ANewPwd)
{
    if (!loggedIn()) {
        return code::notLoggedIn;
    }
    qint32 result = code::networkFault;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Sms_ChangePassword(U_Public::Client_Database, U_Public::Result_Str, AOldPwd, ANewPwd, result);
        })) {
        return code::networkFault;
    }
    return result;
}

void SMS_Send_ts(const U_Record::Thyxx_SMS &hyxx_sms)
{
    messaging::sendTemplate(hyxx_sms);
}

} // namespace U_SMS
