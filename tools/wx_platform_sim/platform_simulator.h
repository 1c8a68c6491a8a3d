// A stand-in official-account platform on 127.0.0.1 for tests and demonstrations. It speaks the
// platform's HTTP/JSON interface that the server uses: it issues access tokens for one AppID and
// AppSecret and checks the token, the fields and the limits of every request (a menu of at most 3
// first-level items with at most 5 items under each, the keys each item type needs, material
// pages from an offset), holds followers, templates and materials, answers any error a test
// picks, and records every request (the secret left out). It also plays the platform's side of the
// callbacks: the address check and the messages a follower's actions post to the server, signed
// with the callback token as the platform signs them.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace wx_sim {

struct Request
{
    QString method; // "GET" or "POST"
    QString path;   // "/cgi-bin/menu/create"
    QByteArray body;
};

struct Follower
{
    QString openId;
    QString nickname;
    int sex = 0; // 0 unknown, 1 male, 2 female
    QString province;
    QString city;
    qint64 subscribeTime = 0; // seconds since the epoch
    QString remark;
    QString scene = QStringLiteral("ADD_SCENE_QR_CODE");
};

struct Template
{
    QString templateId;
    QString title;
    QString example;
};

// What the server answered to a callback.
struct CallbackReply
{
    int status = 0; // 0: no answer at all
    QByteArray body;
    QString content; // the text of a text reply; empty for "success" or anything else
};

struct SentMessage
{
    QString kind; // "template" or "custom"
    QString toUser;
    QJsonObject body;
};

class PlatformSimulator
{
public:
    // Listens on 127.0.0.1 at `port`, or at a free port for 0.
    PlatformSimulator(const QString &appId, const QString &appSecret, int port = 0);
    ~PlatformSimulator();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>", the base address to give the server.
    QString baseAddress() const;

    // Tokens issued so far stop being valid, as after the platform's expiry.
    void expireTokens();
    // The next `times` requests to `path` (every one for -1) are answered with this error alone.
    void forceError(const QString &path, int code, const QString &message, int times = -1);
    void clearForcedErrors();

    void addFollower(const Follower &follower);
    // The largest number of OpenIDs one follower-list page gives.
    void setFollowerPageSize(int size);
    // `count` materials of `type` ("news", "image", "voice", "video"), titled or named
    // "<type> 1" ... in the order the platform lists them.
    void addMaterials(const QString &type, int count);
    // A template of the platform's library that api_add_template accepts under `shortId`.
    void offerLibraryTemplate(const QString &shortId, const QString &title, const QString &example);
    // A template already on the account, added in the platform's back office.
    void addAccountTemplate(const QString &title, const QString &example);

    // The page authorisation code the platform adds to a page address it opens for the follower
    // (a menu item through the platform's authorisation); exchanged once, on
    // /sns/oauth2/access_token, for the follower's OpenID.
    QString pageCode(const QString &openId);
    // The members' booking page beside the callback address, as the platform opens it for the
    // follower: with a fresh page code.
    QString bookingPageAddress(const QString &openId);

    // The body of the last accepted menu, byte for byte; empty when none was published.
    QByteArray menu() const;
    QList<Template> templates() const;
    QList<SentMessage> sent() const;
    QList<Request> requests() const;
    QStringList pathsRequested() const;
    // Called after each request with a line that describes it, the secret left out.
    void onRequest(std::function<void(const QString &line)> log);

    // Where the server takes the callbacks ("http://host:port/path") and the token they are signed with.
    void setCallback(const QString &url, const QString &token);
    // The address check: a signed GET with an echo string, answered with the server's reply.
    CallbackReply verifyCallback(const QString &echo);
    // A follower's event ("subscribe", "CLICK" with a menu key, ...) posted as the platform posts it.
    CallbackReply postEvent(const QString &openId, const QString &event, const QString &eventKey = {});
    // A message body posted with the given signature query (empty: signed as the platform signs).
    CallbackReply postCallback(const QByteArray &xml, const QString &signatureQuery = {});
    // The query "signature=…&timestamp=…&nonce=…" the platform sends for that token, time and nonce.
    static QString signedQuery(const QString &token, const QString &timestamp, const QString &nonce);
    // A query signed now with a nonce of its own, as the platform signs every call: the server takes
    // each nonce once, so restarting the simulator must not repeat earlier ones.
    static QString freshlySigned(const QString &token);
    static QString freshNonce();

private:
    QJsonObject answer(const QString &method, const QString &path, const QMap<QString, QString> &query,
                       const QByteArray &body);
    QJsonObject issueToken(const QMap<QString, QString> &query);
    QJsonObject exchangePageCode(const QMap<QString, QString> &query);
    QJsonObject createMenu(const QByteArray &body);
    QJsonObject materialPage(const QJsonObject &request);
    QJsonObject followerPage(const QMap<QString, QString> &query);
    QJsonObject followerInfo(const QJsonObject &request);
    QJsonObject addTemplate(const QJsonObject &request);
    QJsonObject deleteTemplate(const QJsonObject &request);
    QJsonObject templateList() const;
    QJsonObject sendMessage(const QString &kind, const QJsonObject &request);
    bool isFollower(const QString &openId) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    QString m_appId;
    QString m_appSecret;
    QStringList m_tokens;
    int m_tokenCount = 0;
    struct ForcedError
    {
        int code = 0;
        QString message;
        int remaining = -1;
    };
    QMap<QString, ForcedError> m_forced;
    QList<Follower> m_followers;
    int m_followerPageSize = 10000;
    QMap<QString, QJsonArray> m_materials;
    struct LibraryEntry
    {
        QString title;
        QString example;
    };
    QMap<QString, LibraryEntry> m_library;
    QList<Template> m_templates;
    int m_templateCount = 0;
    QByteArray m_menu;
    QList<SentMessage> m_sent;
    int m_messageCount = 0;
    QList<Request> m_requests;
    std::function<void(const QString &)> m_log;
    QString m_callbackUrl;
    QString m_callbackToken;
    QMap<QString, QString> m_pageCodes; // code → OpenID, until exchanged
};

} // namespace wx_sim
