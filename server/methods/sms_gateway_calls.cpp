// The gateway calls the client's SMS routines make, made by the server with the kept account: the
// balance (also the start-up login's check), the content check and the sending. Any logged-in
// operator may make them, as every screen that bills a member or a customer sends its message;
// without a kept account each answers the gateway's not-logged-in code.
#include "method_table.h"
#include "sms_gateway_login.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

namespace gateway_code = platform::sms_gateway::code;

// SkMultiSend's kind of message, a fixed argument of the gateway's interface.
constexpr int multiSendKind = 101;
// Longer than any message the screens allow, and than a bulk list of a few thousand numbers.
constexpr int longestText = 2000;
constexpr int longestNumberList = 200000;

// A login with the kept account, with its code in `code`; null when no account is kept (`code` is
// then `notLoggedInCode`) or the gateway refused the login.
std::unique_ptr<SmsGatewayLogin> keptLogin(MethodContext &ctx, int notLoggedInCode, qint32 &code)
{
    ctx.requireSession();
    const StoredSmsAccount account = loadSmsAccount(ctx);
    if (account.name.isEmpty()) {
        code = notLoggedInCode;
        return nullptr;
    }
    auto login = std::make_unique<SmsGatewayLogin>(account.addresses, account.name, account.password);
    code = login->code();
    if (!login->loggedIn()) {
        return nullptr;
    }
    return login;
}

// Sms_Code is the login's code when the login failed, else the balance query's.
int Sms_Balance(MethodContext &ctx, QString &Result_Str, qint32 &Sms_Code, qint32 &Sms_Points)
{
    Sms_Points = 0;
    const std::unique_ptr<SmsGatewayLogin> login = keptLogin(ctx, gateway_code::notLoggedIn, Sms_Code);
    if (login) {
        Sms_Code = login->gateway().SkQueryAccu(&Sms_Points);
    }
    return 0;
}

int Sms_CheckContent(MethodContext &ctx, QString &Result_Str, const QString &Sms_Text, qint32 &Sms_Code,
                     QString &Sms_Error)
{
    if (Sms_Text.size() > longestText) {
        throw Refusal(u"短信内容太长"_s);
    }
    Sms_Error.clear();
    const std::unique_ptr<SmsGatewayLogin> login = keptLogin(ctx, gateway_code::notLoggedIn, Sms_Code);
    if (login) {
        Sms_Code = login->gateway().SkCheckContent(Sms_Text, &Sms_Error);
    }
    return 0;
}

// Sends one text to every number of Sms_Numbers (CR LF separated); Sms_Refused gets the numbers the
// gateway did not take.
int Sms_Send(MethodContext &ctx, QString &Result_Str, const QString &Sms_Numbers, const QString &Sms_Text,
             qint32 &Sms_Code, QString &Sms_Refused)
{
    if (Sms_Text.size() > longestText || Sms_Numbers.size() > longestNumberList) {
        throw Refusal(u"短信内容或号码太长"_s);
    }
    Sms_Refused.clear();
    const std::unique_ptr<SmsGatewayLogin> login = keptLogin(ctx, gateway_code::notLoggedInSend, Sms_Code);
    if (login) {
        Sms_Code = login->gateway().SkMultiSend(multiSendKind, {}, {}, Sms_Numbers, Sms_Text, &Sms_Refused);
    }
    return 0;
}

} // namespace

void addSmsGatewayMethods(MethodTable &table)
{
    table.add("Sms_Balance", Sms_Balance);
    table.add("Sms_CheckContent", Sms_CheckContent);
    table.add("Sms_Send", Sms_Send);
}

} // namespace methods
