// The server's side of the SMS gateway: the account of the set as SmsSecret keeps it (name,
// password sealed, and the gateway addresses it was accepted at), and one login to the gateway with
// it. The server holds no gateway login between calls: every method logs in, makes its call and
// logs out, so any server instance can answer any call and the password never leaves the server.
#pragma once

#include "method_context.h"

#include <memory>
#include <sms_gateway/sms_gateway.h>

namespace methods {

struct StoredSmsAccount
{
    QString name;      // empty: no account is kept
    QString password;  // opened
    QString addresses; // the gateway address list the account was accepted at
};

// The kept account, read in a transaction of its own. Refusal when the sealed password does not
// open with this server's key.
StoredSmsAccount loadSmsAccount(MethodContext &ctx);

// A login to the gateway for one method's calls, ended when it goes out of scope.
class SmsGatewayLogin
{
public:
    // Logs in with the account at its addresses; code() is the gateway's answer (0 logged in).
    SmsGatewayLogin(const QString &addresses, const QString &name, const QString &password);
    ~SmsGatewayLogin();
    SmsGatewayLogin(const SmsGatewayLogin &) = delete;
    SmsGatewayLogin &operator=(const SmsGatewayLogin &) = delete;

    int code() const { return m_code; }
    bool loggedIn() const { return m_code == platform::sms_gateway::code::ok; }
    platform::sms_gateway::Gateway &gateway() { return *m_gateway; }

private:
    std::unique_ptr<platform::sms_gateway::Gateway> m_gateway;
    int m_code;
};

} // namespace methods
