// The SMS gateway client: the six gateway functions, with the gateway's result codes. The server
// calls the gateway with it on behalf of the messaging screens; the clients share the result
// codes. A login is held inside a Gateway object, from a successful SkInit until the next SkLogout
// or SkInit. Nothing here shows a window.
//
// The protocol of the implementation that talks to a gateway is written down in docs/sms_gateway.md.
#pragma once

#include <QString>
#include <memory>

namespace platform::sms_gateway {

// Result codes the callers react to; any other code passes through unchanged.
namespace code {
constexpr int ok = 0;
constexpr int dataCheckFailed = 7001;
constexpr int noSuchAccount = 7010;
constexpr int wrongPassword = 7011;
constexpr int balanceTooLow = 7020;
constexpr int contentInvalid = 7035;
constexpr int numbersRefused = 7061;
// A missing login: negative from SkMultiSend, positive from SkCheckContent, SkQueryAccu and SkModifyPwd.
constexpr int notLoggedInSend = -10054;
constexpr int notLoggedIn = 10054;
constexpr int badFormat = -3;
constexpr int emptyNumbersOrText = -2;
constexpr int networkFault = -1;
} // namespace code

class Gateway
{
public:
    virtual ~Gateway() = default;
    // Logs in to the first gateway of the list ("host:port" entries separated by ";") that answers.
    // 0 logged in, 7010 no such account, 7011 wrong password, any other code a network fault. The
    // fixed arguments 4 to 8 are passed on as the callers give them (0, "", 0, "", "").
    virtual int SkInit(const QString &addressList, const QString &account, const QString &password, int arg4,
                       const QString &arg5, int arg6, const QString &arg7, const QString &arg8) = 0;
    // Ends the login held by this process; nothing happens without one.
    virtual void SkLogout() = 0;
    // Sends one text to every number of the list (numbers separated by CR LF). *refused receives the
    // numbers the gateway did not accept, CR LF separated, however many there are.
    virtual int SkMultiSend(int kind, const QString &arg2, const QString &arg3, const QString &numbers,
                            const QString &text, QString *refused) = 0;
    // The balance of the account in points (ten points a message).
    virtual int SkQueryAccu(qint32 *points) = 0;
    // Asks the gateway whether it carries the text; when not, *errorText says why, with a rejected
    // word between the first "(" and the first ")".
    virtual int SkCheckContent(const QString &text, QString *errorText) = 0;
    // Changes the password of the logged-in account.
    virtual int SkModifyPwd(const QString &newPassword) = 0;
};

// The client of docs/sms_gateway.md. `timeoutMs` bounds each connection attempt and each answer.
std::unique_ptr<Gateway> makeHttpGateway(int timeoutMs = 5000);

} // namespace platform::sms_gateway
