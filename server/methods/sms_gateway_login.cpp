/*
 * Reads the kept SMS account and ties one gateway login to the lifetime of an object. The
 * constructor logs in with the account it is given and keeps the answer, which decides whether the
 * destructor logs out.
 */
#include "sms_gateway_login.h"

#include "errors.h"
#include "secret_box.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Each connection attempt and each answer of the gateway; a method waits at most this per address.
constexpr int gatewayTimeoutMs = 5000;

} // namespace

StoredSmsAccount loadSmsAccount(MethodContext &ctx)
{
    StoredSmsAccount account;
    QString sealed;
    {
        db::Transaction tx(ctx.accountSetTarget(), db::Access::Read);
        QSqlQuery q = tx.exec(u"SELECT SMS_Name, Pass_Sealed, Net_Str FROM SmsSecret WHERE id = 1"_s);
        if (q.next()) {
            account.name = q.value(0).toString().trimmed();
            sealed = q.value(1).toString();
            account.addresses = q.value(2).toString().trimmed();
        }
        // Ends the SELECT before the commit, as a single next() may leave it active.
        q.finish();
        tx.commit();
    }
    // A missing row and a blank name both end here, before the password is opened, so neither
    // meets the refusal below.
    if (account.name.isEmpty()) {
        return {};
    }
    const std::optional<QString> password = secret_box::open(sealed);
    if (!password) {
        throw Refusal(u"短信账号密码无法解开，请重新登录短信账号"_s);
    }
    account.password = *password;
    return account;
}

SmsGatewayLogin::SmsGatewayLogin(const QString &addresses, const QString &name, const QString &password)
    : m_gateway(platform::sms_gateway::makeHttpGateway(gatewayTimeoutMs))
{
    // A refusal code does not throw; the caller must test it before using the gateway.
    m_code = m_gateway->SkInit(addresses, name, password, 0, {}, 0, {}, {});
}

SmsGatewayLogin::~SmsGatewayLogin()
{
    if (loggedIn()) {
        m_gateway->SkLogout();
    }
}

} // namespace methods
