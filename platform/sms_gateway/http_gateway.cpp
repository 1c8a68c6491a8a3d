// The HTTP client of the gateway protocol (docs/sms_gateway.md): one POST with a JSON object per
// call. The login goes to the first address of the list that answers; every later call of that
// login goes to the same address with the session the gateway gave.
#include "sms_gateway.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <httplib.h>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace platform::sms_gateway {

namespace {

struct Address
{
    std::string host;
    int port = 0;
};

// "host:port" entries separated by ";"; an entry without a valid port is skipped.
QList<Address> parseAddressList(const QString &list)
{
    QList<Address> addresses;
    for (const QString &entry : list.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = entry.trimmed();
        // Takes the last colon, so a host may hold colons itself. An entry with no colon or
        // nothing before it is dropped: "gw1:8080;gw2;gw3:70000" leaves gw1 alone.
        const qsizetype colon = trimmed.lastIndexOf(u':');
        if (colon <= 0) {
            continue;
        }
        bool ok = false;
        const int port = trimmed.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535) {
            continue;
        }
        addresses.append({trimmed.left(colon).toStdString(), port});
    }
    return addresses;
}

// Holds one login at a time. SkInit sets the address and session together, SkLogout clears both,
// and the calls in between test m_address to see whether there is a login.
class HttpGateway final : public Gateway
{
public:
    explicit HttpGateway(int timeoutMs) : m_timeoutMs(timeoutMs) {}

    // arg4 to arg8 go to the gateway untouched. A refusal counts as an answer, so it ends the
    // search and its code is returned without trying the next address. The stored address and
    // session change only when the code is ok.
    int SkInit(const QString &addressList, const QString &account, const QString &password, int arg4,
               const QString &arg5, int arg6, const QString &arg7, const QString &arg8) override
    {
        const QJsonObject request{{u"account"_s, account}, {u"password"_s, password}, {u"arg4"_s, arg4},
                                  {u"arg5"_s, arg5},       {u"arg6"_s, arg6},         {u"arg7"_s, arg7},
                                  {u"arg8"_s, arg8}};
        for (const Address &address : parseAddressList(addressList)) {
            const std::optional<QJsonObject> answer = post(address, "SkInit", request);
            if (!answer) {
                continue; // this gateway does not answer: the next one of the list
            }
            // An answer without a whole number under "code" counts as a network fault, not as
            // success.
            const int result = answer->value(u"code"_s).toInt(code::networkFault);
            if (result == code::ok) {
                m_address = address;
                m_session = answer->value(u"session"_s).toString();
            }
            return result;
        }
        return code::networkFault;
    }

    // Drops the login here even when the gateway cannot be told, as the answer is not looked at.
    // Without a login nothing is sent.
    void SkLogout() override
    {
        if (m_address) {
            post(*m_address, "SkLogout", {{u"session"_s, m_session}});
        }
        m_address.reset();
        m_session.clear();
    }

    int SkMultiSend(int kind, const QString &arg2, const QString &arg3, const QString &numbers, const QString &text,
                    QString *refused) override
    {
        // Cleared before the first return, so the caller never sees refusals from an earlier send.
        if (refused) {
            refused->clear();
        }
        if (!m_address) {
            return code::notLoggedInSend;
        }
        const std::optional<QJsonObject> answer = post(*m_address, "SkMultiSend",
                                                       {{u"session"_s, m_session},
                                                        {u"kind"_s, kind},
                                                        {u"arg2"_s, arg2},
                                                        {u"arg3"_s, arg3},
                                                        {u"numbers"_s, numbers},
                                                        {u"text"_s, text}});
        if (!answer) {
            return code::networkFault;
        }
        if (refused) {
            *refused = answer->value(u"refused"_s).toString();
        }
        return answer->value(u"code"_s).toInt(code::networkFault);
    }

    int SkQueryAccu(qint32 *points) override
    {
        if (!m_address) {
            return code::notLoggedIn;
        }
        const std::optional<QJsonObject> answer = post(*m_address, "SkQueryAccu", {{u"session"_s, m_session}});
        if (!answer) {
            return code::networkFault;
        }
        // Written only once an answer is there: without a login or on a network fault the caller's
        // number stays as it was. An answer with no points gives 0, so the code has to be looked
        // at first.
        if (points) {
            *points = answer->value(u"points"_s).toInt();
        }
        return answer->value(u"code"_s).toInt(code::networkFault);
    }

    // errorText is left empty on the early returns, so the returned code is what tells a missing
    // login or a network fault from an answer without an error text.
    int SkCheckContent(const QString &text, QString *errorText) override
    {
        if (errorText) {
            errorText->clear();
        }
        if (!m_address) {
            return code::notLoggedIn;
        }
        const std::optional<QJsonObject> answer =
            post(*m_address, "SkCheckContent", {{u"session"_s, m_session}, {u"text"_s, text}});
        if (!answer) {
            return code::networkFault;
        }
        if (errorText) {
            *errorText = answer->value(u"error"_s).toString();
        }
        return answer->value(u"code"_s).toInt(code::networkFault);
    }

    // The new password is not kept here, so the caller has to pass it to the next SkInit.
    int SkModifyPwd(const QString &newPassword) override
    {
        if (!m_address) {
            return code::notLoggedIn;
        }
        const std::optional<QJsonObject> answer =
            post(*m_address, "SkModifyPwd", {{u"session"_s, m_session}, {u"password"_s, newPassword}});
        if (!answer) {
            return code::networkFault;
        }
        return answer->value(u"code"_s).toInt(code::networkFault);
    }

private:
    // The gateway's answer, or nothing when it could not be reached or gave no JSON object.
    std::optional<QJsonObject> post(const Address &address, const char *function, const QJsonObject &request)
    {
        // A new client for each call, so no connection outlives it; the session string ties the
        // calls together.
        httplib::Client client(address.host, address.port);
        // 2500 ms splits into 2 s and 500000 microseconds. The limit applies to connecting,
        // reading and writing separately, so a call may take longer than m_timeoutMs in all.
        const time_t seconds = m_timeoutMs / 1000;
        const time_t micros = (m_timeoutMs % 1000) * 1000;
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        const std::string body = QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
        const httplib::Result result = client.Post(std::string("/sk/") + function, body, "application/json");
        // A failed transfer and a status other than 200 look the same to the callers: SkInit moves
        // on to its next address, and the later calls that return a code report networkFault.
        if (!result || result->status != 200) {
            return std::nullopt;
        }
        const QJsonDocument answer = QJsonDocument::fromJson(QByteArray::fromStdString(result->body));
        if (!answer.isObject()) {
            return std::nullopt;
        }
        return answer.object();
    }

    int m_timeoutMs;
    std::optional<Address> m_address; // the gateway of the current login
    QString m_session;
};

} // namespace

// The gateway starts with no login, so SkInit has to succeed before the other calls send anything.
std::unique_ptr<Gateway> makeHttpGateway(int timeoutMs)
{
    return std::make_unique<HttpGateway>(timeoutMs);
}

} // namespace platform::sms_gateway
