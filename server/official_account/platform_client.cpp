/*
 * Sends requests to the platform and turns failures into Refusal. get and post both go through
 * call, which adds the access token from token(), sends the request and repeats it once if the
 * token is rejected. followerOfPageCode calls send directly because it needs no access token.
 * Tokens are shared by all clients in the process through one cache guarded by one mutex, which is
 * not held while a request is running.
 */
#include "platform_client.h"

#include "errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <httplib.h>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

// The platform's codes for a token it no longer accepts: invalid, not the latest, expired.
constexpr int staleTokenCodes[] = {40001, 40014, 42001};
// A token is renewed this long before the platform's stated expiry.
constexpr qint64 renewMarginSeconds = 300;

// One cache entry; expiresAt already has the renewal margin taken off.
struct CachedToken
{
    QString token;
    qint64 expiresAt = 0; // seconds since the epoch
};

// The mutex is not recursive, so it must be released before a call to token(), which locks it
// itself.
std::mutex &cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold cacheMutex() for as long as the returned reference or an iterator into it is in use.
QHash<QString, CachedToken> &cache()
{
    static QHash<QString, CachedToken> tokens;
    return tokens;
}

QString encoded(const Query &query)
{
    QStringList items;
    for (const auto &[name, value] : query) {
        // Only values are encoded, so names must be plain ASCII words. A value "a&b=c" goes out as
        // "a%26b%3Dc" and cannot split into further items.
        items << name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return items.join(u'&');
}

bool isStaleToken(int code)
{
    return std::find(std::begin(staleTokenCodes), std::end(staleTokenCodes), code) != std::end(staleTokenCodes);
}

// Marked noreturn because call() ends its loop with it and has no return value after that.
[[noreturn]] void refusePlatformError(const QJsonObject &reply)
{
    throw Refusal(u"公众号平台返回错误%1：%2"_s.arg(errorCode(reply)).arg(reply.value(u"errmsg"_s).toString()));
}

} // namespace

int errorCode(const QJsonObject &reply)
{
    // A missing or non-numeric errcode also reads as 0, so token() and followerOfPageCode check
    // for the field they need as well.
    return reply.value(u"errcode"_s).toInt(0);
}

PlatformClient::PlatformClient(QString baseAddress, Credentials credentials, int timeoutSeconds)
    : m_base(std::move(baseAddress)), m_credentials(std::move(credentials)), m_timeoutSeconds(timeoutSeconds)
{
    // Paths begin with "/", so a base ending in "/" would give a double slash. Stripping also
    // gives both spellings of the base the same cache key.
    while (m_base.endsWith(u'/')) {
        m_base.chop(1);
    }
}

void PlatformClient::clearTokenCache()
{
    const std::lock_guard lock(cacheMutex());
    cache().clear();
}

QString PlatformClient::cacheKey() const
{
    // The secret enters the key only as a digest, so a changed secret is a new entry.
    const QByteArray digest = QCryptographicHash::hash(m_credentials.appSecret.toUtf8(), QCryptographicHash::Sha256);
    return m_base + u'\n' + m_credentials.appId + u'\n' + QString::fromLatin1(digest.toHex());
}

QJsonObject PlatformClient::send(bool isPost, const QString &pathAndQuery, const QByteArray &body)
{
    httplib::Client client(m_base.toStdString());
    client.set_connection_timeout(m_timeoutSeconds, 0);
    client.set_read_timeout(m_timeoutSeconds, 0);
    client.set_write_timeout(m_timeoutSeconds, 0);
    const std::string target = pathAndQuery.toStdString();
    const httplib::Result result =
        isPost ? client.Post(target, body.toStdString(), "application/json") : client.Get(target);
    // An empty result means no HTTP reply arrived; a reply with an error status is handled below.
    if (!result) {
        throw Refusal(u"无法连接公众号平台：%1"_s.arg(QString::fromStdString(httplib::to_string(result.error()))));
    }
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result->body));
    if (result->status != 200 || !document.isObject()) {
        throw Refusal(u"公众号平台的回答无法读取（HTTP %1）"_s.arg(result->status));
    }
    return document.object();
}

QString PlatformClient::token()
{
    const QString key = cacheKey();
    // Read before the request, so the time the request takes counts against the token's lifetime.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    {
        // The lock covers only the lookup. Two threads that both find no token may each fetch one,
        // and the later insert replaces the earlier entry.
        const std::lock_guard lock(cacheMutex());
        const auto it = cache().constFind(key);
        if (it != cache().cend() && it->expiresAt > now) {
            return it->token;
        }
    }
    if (m_credentials.appId.isEmpty() || m_credentials.appSecret.isEmpty()) {
        throw Refusal(u"公众号的AppID或AppSecret没有设置"_s);
    }
    const Query query{{u"grant_type"_s, u"client_credential"_s},
                      {u"appid"_s, m_credentials.appId},
                      {u"secret"_s, m_credentials.appSecret}};
    const QJsonObject reply = send(false, u"/cgi-bin/token?"_s + encoded(query), QByteArray());
    const QString token = reply.value(u"access_token"_s).toString();
    if (errorCode(reply) != 0 || token.isEmpty()) {
        refusePlatformError(reply);
    }
    const qint64 lifetime = reply.value(u"expires_in"_s).toInteger(7200);
    const std::lock_guard lock(cacheMutex());
    // A lifetime of 7200 is cached for 6900 seconds. One of 300 or less is cached for a single
    // second, so the expiry is not set in the past.
    cache().insert(key, {token, now + std::max<qint64>(lifetime - renewMarginSeconds, 1)});
    return token;
}

QString PlatformClient::followerOfPageCode(const QString &code)
{
    if (m_credentials.appId.isEmpty() || m_credentials.appSecret.isEmpty()) {
        throw Refusal(u"公众号的AppID或AppSecret没有设置"_s);
    }
    // Signed by the account's secret, not by an access token.
    const Query query{{u"appid"_s, m_credentials.appId},
                      {u"secret"_s, m_credentials.appSecret},
                      {u"code"_s, code},
                      {u"grant_type"_s, u"authorization_code"_s}};
    const QJsonObject reply = send(false, u"/sns/oauth2/access_token?"_s + encoded(query), QByteArray());
    const QString openId = reply.value(u"openid"_s).toString().trimmed();
    if (errorCode(reply) != 0 || openId.isEmpty()) {
        refusePlatformError(reply);
    }
    return openId;
}

void PlatformClient::renewToken()
{
    {
        // The inner block releases the mutex before token() locks it again; without it the thread
        // would lock a mutex it already holds.
        const std::lock_guard lock(cacheMutex());
        cache().remove(cacheKey());
    }
    token();
}

QJsonObject PlatformClient::call(bool isPost, const QString &path, const Query &query, const QByteArray &body)
{
    // At most two requests are sent: a stale token on the first attempt drops the cached entry and
    // loops, while any other error, or a second stale token, throws.
    for (int attempt = 0;; ++attempt) {
        // Built afresh from query on each attempt, so the second request does not also carry the
        // rejected token.
        Query withToken = query;
        withToken.append({u"access_token"_s, token()});
        const QJsonObject reply = send(isPost, path + u'?' + encoded(withToken), body);
        const int code = errorCode(reply);
        if (code == 0) {
            return reply;
        }
        if (attempt == 0 && isStaleToken(code)) {
            // The guard is released when continue leaves this block, before token() runs again.
            const std::lock_guard lock(cacheMutex());
            cache().remove(cacheKey());
            continue;
        }
        refusePlatformError(reply);
    }
}

QJsonObject PlatformClient::get(const QString &path, const Query &query)
{
    return call(false, path, query, QByteArray());
}

QJsonObject PlatformClient::post(const QString &path, const QJsonObject &body)
{
    return call(true, path, {}, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject PlatformClient::post(const QString &path, const QByteArray &jsonText)
{
    return call(true, path, {}, jsonText);
}

} // namespace official_account
