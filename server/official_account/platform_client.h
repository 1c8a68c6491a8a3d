// The server's client of the official-account platform's HTTP/JSON interface. Every call carries
// an access token got from the account's AppID and AppSecret; tokens are cached per base address
// and account until shortly before they expire, and renewed once when the platform says a token
// is no longer valid. A platform error, an unreachable platform or a reply that is not JSON throws
// Refusal with the platform's code and text, so the calling method stores nothing.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

namespace official_account {

// Query items of a call, each value percent-encoded on the way out.
using Query = QList<std::pair<QString, QString>>;

struct Credentials
{
    QString appId;
    QString appSecret;
};

class PlatformClient
{
public:
    // `baseAddress` is "scheme://host[:port]"; every call and the token fetch must each finish
    // within `timeoutSeconds`.
    PlatformClient(QString baseAddress, Credentials credentials, int timeoutSeconds);

    QJsonObject get(const QString &path, const Query &query = {});
    QJsonObject post(const QString &path, const QJsonObject &body);
    // A body given as JSON text, sent byte for byte.
    QJsonObject post(const QString &path, const QByteArray &jsonText);
    // The OpenID of the follower the platform gave the page authorisation `code` to (the code the
    // platform adds when it opens the booking page from the account's menu). The code is used up;
    // Refusal when the platform does not know it.
    QString followerOfPageCode(const QString &code);
    // Drops any cached token and fetches a new one: the credentials check.
    void renewToken();

    // Forgets every cached token (tests that restart a platform).
    static void clearTokenCache();

private:
    QJsonObject call(bool isPost, const QString &path, const Query &query, const QByteArray &body);
    QString token();
    QString cacheKey() const;
    // The reply of one request, or Refusal when there is none or it is not a JSON object.
    QJsonObject send(bool isPost, const QString &pathAndQuery, const QByteArray &body);

    QString m_base;
    Credentials m_credentials;
    int m_timeoutSeconds;
};

// The platform's "errcode"/"errmsg" of a reply; 0 when it has none.
int errorCode(const QJsonObject &reply);

} // namespace official_account
