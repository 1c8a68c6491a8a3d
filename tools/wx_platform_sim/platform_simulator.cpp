/*
 * Answers a messaging platform's HTTP API from memory and can also play the platform's calls to a
 * server's callback address. Each API request passes through one handler, which locks the shared
 * state, lets answer() choose a reply and records the request. Callers first fetch a token, which
 * answer() then demands for the other /cgi-bin/ paths; errors travel as an errcode in the JSON
 * body. The public methods lock the same mutex to set up or read that state, while the private
 * methods that build replies rely on the handler's lock. Callback posts are signed and sent on the
 * caller's thread, outside the lock.
 */
#include "platform_simulator.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

namespace wx_sim {

namespace {

// The platform's codes that the simulator gives.
constexpr int invalidCredential = 40001;
constexpr int invalidCode = 40029;
constexpr int invalidGrantType = 40002;
constexpr int invalidOpenId = 40003;
constexpr int invalidMediaType = 40004;
constexpr int invalidAppId = 40013;
constexpr int invalidButtonSize = 40016;
constexpr int invalidButtonType = 40017;
constexpr int invalidButtonName = 40018;
constexpr int invalidButtonKey = 40019;
constexpr int invalidSubButtonSize = 40023;
constexpr int invalidTemplateId = 40037;
constexpr int invalidButtonUrl = 40055;
constexpr int invalidButtonMediaId = 40007;
constexpr int invalidAppSecret = 40125;
constexpr int invalidMiniProgram = 40166;
constexpr int requireSubscribe = 43004;
constexpr int templateLimit = 45026;
constexpr int dataFormatError = 47001;
constexpr int unknownPath = 48001;

// The limits are inclusive: a menu has 1 to 3 buttons with 1 to 5 children each, a material page
// asks for 1 to 20 items, and an info batch names 1 to 100 followers. addTemplate() refuses once
// 25 templates are held.
constexpr int maxFirstLevel = 3;
constexpr int maxSecondLevel = 5;
constexpr int maxTemplates = 25;
constexpr int maxMaterialPage = 20;
constexpr int maxInfoBatch = 100;

QJsonObject error(int code, const QString &message)
{
    return {{u"errcode"_s, code}, {u"errmsg"_s, message}};
}

// Adds the success fields to a reply that may already hold others, such as a template_id. The
// token, list and page replies are returned without it and so carry no errcode on success.
QJsonObject ok(QJsonObject reply = {})
{
    reply[u"errcode"_s] = 0;
    reply[u"errmsg"_s] = u"ok"_s;
    return reply;
}

// A key with a number or null counts as missing: {"key": 5} fails just as {"key": ""} does.
bool nonEmptyText(const QJsonObject &item, const QString &key)
{
    return item.value(key).isString() && !item.value(key).toString().isEmpty();
}

// The keys an item of each type must carry besides "type" and "name"; 0 when the type is unknown.
int checkItem(const QJsonObject &item)
{
    // The name is tested before the type, so an item lacking both gets 40018 and not 40017.
    if (!nonEmptyText(item, u"name"_s)) {
        return invalidButtonName;
    }
    const QString type = item.value(u"type"_s).toString();
    if (type == u"click"_s) {
        return nonEmptyText(item, u"key"_s) ? 0 : invalidButtonKey;
    }
    if (type == u"view"_s) {
        return nonEmptyText(item, u"url"_s) ? 0 : invalidButtonUrl;
    }
    if (type == u"media_id"_s) {
        return nonEmptyText(item, u"media_id"_s) ? 0 : invalidButtonMediaId;
    }
    if (type == u"miniprogram"_s) {
        return nonEmptyText(item, u"url"_s) && nonEmptyText(item, u"appid"_s) && nonEmptyText(item, u"pagepath"_s)
                   ? 0
                   : invalidMiniProgram;
    }
    return invalidButtonType;
}

// The log line leaves out the query string, which is where the app secret and the access token
// arrive. The three-argument arg() fills all places in one pass, so a "%3" inside the path or body
// stays as it is.
QString describe(const Request &request)
{
    return u"%1 %2 %3"_s.arg(request.method, request.path, QString::fromUtf8(request.body));
}

} // namespace

PlatformSimulator::PlatformSimulator(const QString &appId, const QString &appSecret, int port)
    : m_server(std::make_unique<httplib::Server>()), m_appId(appId), m_appSecret(appSecret)
{
    // Runs on the HTTP server's threads, possibly several at once; the lock makes each request see
    // and change the state as a whole.
    const auto handle = [this](const httplib::Request &req, httplib::Response &res) {
        QMap<QString, QString> query;
        for (const auto &[name, value] : req.params) {
            // insert() replaces, so of a repeated query parameter the last value counts.
            query.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        const QString path = QString::fromStdString(req.path);
        const QByteArray body = QByteArray::fromStdString(req.body);
        QJsonObject reply;
        Request recorded{QString::fromStdString(req.method), path, body};
        std::function<void(const QString &)> log;
        {
            const std::lock_guard lock(m_mutex);
            reply = answer(recorded.method, path, query, body);
            // Requests refused or answered with a forced error are recorded too. This happens
            // before the response goes out, so a client that has its answer finds its request in
            // requests().
            m_requests << recorded;
            log = m_log;
        }
        res.set_content(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        // The log function was copied under the lock and is called after its release, so it may
        // itself call public methods that lock, such as requests().
        if (log) {
            log(describe(recorded));
        }
    };
    m_server->Get(R"(/cgi-bin/.*)", handle);
    m_server->Post(R"(/cgi-bin/.*)", handle);
    m_server->Get(R"(/sns/.*)", handle);
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else if (m_server->bind_to_port("127.0.0.1", port)) {
        m_port = port;
    }
    // Throwing here, before the thread starts, leaves no running thread behind: the destructor
    // does not run for an object whose constructor threw.
    if (m_port <= 0) {
        throw std::runtime_error("the platform simulator cannot listen on 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits until the server loop runs. httplib's stop() acts only on a running server, so
    // destroying the simulator right after construction could otherwise leave join() waiting
    // forever.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

PlatformSimulator::~PlatformSimulator()
{
    // stop() makes listen_after_bind() return, which lets join() finish. The join must come before
    // the members are destroyed, because handlers use them.
    m_server->stop();
    m_thread.join();
}

QString PlatformSimulator::baseAddress() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

// Makes every token issued so far fail with 40001, so a test can check that a client fetches a new
// one. The counter goes on, so a new token never equals an expired one.
void PlatformSimulator::expireTokens()
{
    const std::lock_guard lock(m_mutex);
    m_tokens.clear();
}

// Applies to the exact path, whatever the method, and replaces an earlier setting for it. With
// times 2 the next two requests get the error and the third is answered normally; a negative value
// lasts until cleared, and 0 forces nothing.
void PlatformSimulator::forceError(const QString &path, int code, const QString &message, int times)
{
    const std::lock_guard lock(m_mutex);
    m_forced[path] = {code, message, times};
}

void PlatformSimulator::clearForcedErrors()
{
    const std::lock_guard lock(m_mutex);
    m_forced.clear();
}

void PlatformSimulator::addFollower(const Follower &follower)
{
    const std::lock_guard lock(m_mutex);
    m_followers << follower;
}

void PlatformSimulator::setFollowerPageSize(int size)
{
    const std::lock_guard lock(m_mutex);
    // At least 1, because a page size of 0 would give empty pages, which look like the end of the
    // list.
    m_followerPageSize = std::max(size, 1);
}

void PlatformSimulator::addMaterials(const QString &type, int count)
{
    const std::lock_guard lock(m_mutex);
    QJsonArray &list = m_materials[type];
    for (int i = 0; i < count; ++i) {
        // Numbering continues from what the list holds: 5 images followed by 2 more gives
        // image-media-6 and image-media-7, so ids stay unique within a type.
        const int n = int(list.size()) + 1;
        const QString mediaId = u"%1-media-%2"_s.arg(type).arg(n);
        const QString url = u"http://material.test/%1/%2"_s.arg(type).arg(n);
        const QString name = u"%1 %2"_s.arg(type).arg(n);
        const qint64 updated = 1760000000 + n;
        // News items nest title and address in content.news_item; the other types carry name and
        // url at the top level.
        if (type == u"news"_s) {
            const QJsonObject article{{u"title"_s, name}, {u"author"_s, u"编辑部"_s}, {u"url"_s, url}};
            list.append(QJsonObject{{u"media_id"_s, mediaId},
                                    {u"content"_s, QJsonObject{{u"news_item"_s, QJsonArray{article}}}},
                                    {u"update_time"_s, updated}});
        } else {
            list.append(
                QJsonObject{{u"media_id"_s, mediaId}, {u"name"_s, name}, {u"update_time"_s, updated}, {u"url"_s, url}});
        }
    }
}

void PlatformSimulator::offerLibraryTemplate(const QString &shortId, const QString &title, const QString &example)
{
    const std::lock_guard lock(m_mutex);
    m_library.insert(shortId, {title, example});
}

void PlatformSimulator::addAccountTemplate(const QString &title, const QString &example)
{
    const std::lock_guard lock(m_mutex);
    // Shares its counter with addTemplate(), so ids from both never collide. The limit of 25 is
    // applied only in addTemplate(), so a test can fill the account from here.
    m_templates.append({u"tpl-%1"_s.arg(++m_templateCount), title, example});
}

QByteArray PlatformSimulator::menu() const
{
    const std::lock_guard lock(m_mutex);
    return m_menu;
}

// This and the other getters return copies made under the lock, a snapshot that later requests do
// not change.
QList<Template> PlatformSimulator::templates() const
{
    const std::lock_guard lock(m_mutex);
    return m_templates;
}

QList<SentMessage> PlatformSimulator::sent() const
{
    const std::lock_guard lock(m_mutex);
    return m_sent;
}

QList<Request> PlatformSimulator::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QStringList PlatformSimulator::pathsRequested() const
{
    const std::lock_guard lock(m_mutex);
    QStringList paths;
    for (const Request &request : m_requests) {
        paths << request.path;
    }
    return paths;
}

// The function runs on the server's threads. A request that had already copied the former function
// may still call it once after this returns.
void PlatformSimulator::onRequest(std::function<void(const QString &)> log)
{
    const std::lock_guard lock(m_mutex);
    m_log = std::move(log);
}

void PlatformSimulator::setCallback(const QString &url, const QString &token)
{
    const std::lock_guard lock(m_mutex);
    m_callbackUrl = url;
    m_callbackToken = token;
}

// Sorts the three values by their bytes, joins them without a separator and hashes the result with
// SHA-1. Token "tok", timestamp "1700000000" and nonce "42" give "170000000042tok" as the hashed
// text. The receiver must sort the same way, since the query itself lists them in a fixed order.
QString PlatformSimulator::signedQuery(const QString &token, const QString &timestamp, const QString &nonce)
{
    QList<QByteArray> parts{token.toUtf8(), timestamp.toUtf8(), nonce.toUtf8()};
    std::sort(parts.begin(), parts.end());
    const QByteArray signature = QCryptographicHash::hash(parts.join(), QCryptographicHash::Sha1).toHex();
    return u"signature=%1&timestamp=%2&nonce=%3"_s.arg(QString::fromLatin1(signature), timestamp, nonce);
}

namespace {

// The text of a text reply's Content, or empty.
QString replyContent(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    if (!reader.readNextStartElement() || reader.name() != u"xml"_s) {
        return {};
    }
    QString type, content;
    // readElementText() reads up to the child's end tag, so the next round finds its sibling.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        const QString value = reader.readElementText(QXmlStreamReader::SkipChildElements);
        if (name == u"MsgType"_s) {
            type = value;
        } else if (name == u"Content"_s) {
            content = value;
        }
    }
    // Decided after the loop because MsgType may stand after Content.
    return type == u"text"_s ? content : QString();
}

CallbackReply send(const QString &url, const QString &query, const QByteArray *body)
{
    const QUrl u(url);
    httplib::Client client(u.host().toStdString(), u.port(80));
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const std::string target = (u.path() + u'?' + query).toStdString();
    const httplib::Result r =
        body ? client.Post(target, body->constData(), std::size_t(body->size()), "text/xml") : client.Get(target);
    CallbackReply reply;
    // No HTTP answer, for example a refused connection or a time-out: the reply goes back with its
    // initial values.
    if (!r) {
        return reply;
    }
    reply.status = r->status;
    reply.body = QByteArray::fromStdString(r->body);
    reply.content = replyContent(reply.body);
    return reply;
}

} // namespace

QString PlatformSimulator::freshNonce()
{
    return QString::number(QRandomGenerator::global()->generate64());
}

QString PlatformSimulator::freshlySigned(const QString &token)
{
    return signedQuery(token, QString::number(QDateTime::currentSecsSinceEpoch()), freshNonce());
}

CallbackReply PlatformSimulator::verifyCallback(const QString &echo)
{
    QString url, query;
    {
        const std::lock_guard lock(m_mutex);
        url = m_callbackUrl;
        query = freshlySigned(m_callbackToken);
    }
    // The echo is percent-encoded so that a "&" or "+" in it cannot alter the query. It is not
    // part of the signed text.
    return send(url, query + u"&echostr="_s + QString::fromLatin1(QUrl::toPercentEncoding(echo)), nullptr);
}

CallbackReply PlatformSimulator::postEvent(const QString &openId, const QString &event, const QString &eventKey)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(u"xml"_s);
    w.writeTextElement(u"ToUserName"_s, u"gh_simulated"_s);
    w.writeTextElement(u"FromUserName"_s, openId);
    w.writeTextElement(u"CreateTime"_s, QString::number(QDateTime::currentSecsSinceEpoch()));
    w.writeTextElement(u"MsgType"_s, u"event"_s);
    w.writeTextElement(u"Event"_s, event);
    // Events without a key, such as "subscribe" as the demonstration program posts it, have no
    // EventKey element at all.
    if (!eventKey.isEmpty()) {
        w.writeTextElement(u"EventKey"_s, eventKey);
    }
    w.writeEndElement();
    return postCallback(xml);
}

// A non-empty signatureQuery is sent unchanged, so a test can repeat an earlier query or pass a
// wrong signature; an empty one is replaced by a fresh signature with the set token.
CallbackReply PlatformSimulator::postCallback(const QByteArray &xml, const QString &signatureQuery)
{
    QString url, query = signatureQuery;
    {
        const std::lock_guard lock(m_mutex);
        url = m_callbackUrl;
        if (query.isEmpty()) {
            query = freshlySigned(m_callbackToken);
        }
    }
    return send(url, query, &xml);
}

// Must be called with the mutex held, as the handler does. The order of the tests decides which
// error wins: forced errors, then the two paths that need no access token, then the token, then
// method and path.
QJsonObject PlatformSimulator::answer(const QString &method, const QString &path, const QMap<QString, QString> &query,
                                      const QByteArray &body)
{
    if (auto forced = m_forced.find(path); forced != m_forced.end() && forced->remaining != 0) {
        const QJsonObject reply = error(forced->code, forced->message);
        // Only a positive count runs down; a negative one stays and so never ends.
        if (forced->remaining > 0) {
            --forced->remaining;
        }
        return reply;
    }
    if (path == u"/cgi-bin/token"_s) {
        return method == u"GET"_s ? issueToken(query) : error(dataFormatError, u"data format error"_s);
    }
    if (path == u"/sns/oauth2/access_token"_s) {
        return method == u"GET"_s ? exchangePageCode(query) : error(dataFormatError, u"data format error"_s);
    }
    if (!m_tokens.contains(query.value(u"access_token"_s))) {
        return error(invalidCredential, u"invalid credential, access_token is invalid or not latest"_s);
    }
    if (method == u"GET"_s) {
        if (path == u"/cgi-bin/user/get"_s) {
            return followerPage(query);
        }
        if (path == u"/cgi-bin/template/get_all_private_template"_s) {
            return templateList();
        }
        // A path that exists only for POST ends here as well when asked with GET.
        return error(unknownPath, u"api unauthorized"_s);
    }
    // Handled before the common parsing because createMenu() keeps the body's original bytes.
    if (path == u"/cgi-bin/menu/create"_s) {
        return createMenu(body);
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Comes before the path tests, so a body that is not a JSON object gets 47001 even on an
    // unknown path.
    if (!document.isObject()) {
        return error(dataFormatError, u"data format error"_s);
    }
    const QJsonObject request = document.object();
    if (path == u"/cgi-bin/material/batchget_material"_s) {
        return materialPage(request);
    }
    if (path == u"/cgi-bin/user/info/batchget"_s) {
        return followerInfo(request);
    }
    if (path == u"/cgi-bin/template/api_add_template"_s) {
        return addTemplate(request);
    }
    if (path == u"/cgi-bin/template/del_private_template"_s) {
        return deleteTemplate(request);
    }
    if (path == u"/cgi-bin/message/template/send"_s) {
        return sendMessage(u"template"_s, request);
    }
    if (path == u"/cgi-bin/message/custom/send"_s) {
        return sendMessage(u"custom"_s, request);
    }
    return error(unknownPath, u"api unauthorized"_s);
}

QJsonObject PlatformSimulator::issueToken(const QMap<QString, QString> &query)
{
    if (query.value(u"grant_type"_s) != u"client_credential"_s) {
        return error(invalidGrantType, u"invalid grant_type"_s);
    }
    if (query.value(u"appid"_s) != m_appId) {
        return error(invalidAppId, u"invalid appid"_s);
    }
    if (query.value(u"secret"_s) != m_appSecret) {
        return error(invalidAppSecret, u"invalid appsecret"_s);
    }
    // The port in the token keeps simulators on different ports from accepting each other's
    // tokens, for example token-7891-1. Earlier tokens stay valid until expireTokens(); the 7200
    // seconds are only reported, not timed.
    const QString token = u"token-%1-%2"_s.arg(m_port).arg(++m_tokenCount);
    m_tokens << token;
    return {{u"access_token"_s, token}, {u"expires_in"_s, 7200}};
}

QString PlatformSimulator::pageCode(const QString &openId)
{
    const std::lock_guard lock(m_mutex);
    const QString code = u"code-"_s + QString::number(QRandomGenerator::global()->generate64(), 16);
    m_pageCodes.insert(code, openId);
    return code;
}

QString PlatformSimulator::bookingPageAddress(const QString &openId)
{
    QString page;
    {
        const std::lock_guard lock(m_mutex);
        page = m_callbackUrl;
    }
    // Swaps the last path part: /wx/callback loses its 8 final characters and becomes /wx/booking.
    // An address with another ending is kept as it is.
    if (page.endsWith(u"/callback"_s)) {
        page.chop(int(QStringView(u"callback").size()));
        page += u"booking"_s;
    }
    return page + u"?code="_s + pageCode(openId);
}

QJsonObject PlatformSimulator::exchangePageCode(const QMap<QString, QString> &query)
{
    if (query.value(u"grant_type"_s) != u"authorization_code"_s) {
        return error(invalidGrantType, u"invalid grant_type"_s);
    }
    if (query.value(u"appid"_s) != m_appId) {
        return error(invalidAppId, u"invalid appid"_s);
    }
    if (query.value(u"secret"_s) != m_appSecret) {
        return error(invalidAppSecret, u"invalid appsecret"_s);
    }
    // take() removes the code, so it works once and a second exchange gets 40029. A request with a
    // wrong appid or secret has already returned and does not use the code up.
    const QString openId = m_pageCodes.take(query.value(u"code"_s));
    if (openId.isEmpty()) {
        return error(invalidCode, u"invalid code"_s);
    }
    // Braced initialisers are evaluated from left to right, so both strings carry the same new
    // number. The page token is not added to m_tokens and therefore does not open the /cgi-bin/
    // paths.
    return {{u"access_token"_s, u"page-token-%1"_s.arg(++m_tokenCount)},
            {u"expires_in"_s, 7200},
            {u"refresh_token"_s, u"page-refresh-%1"_s.arg(m_tokenCount)},
            {u"openid"_s, openId},
            {u"scope"_s, u"snsapi_base"_s}};
}

QJsonObject PlatformSimulator::createMenu(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject() || !document.object().value(u"button"_s).isArray()) {
        return error(dataFormatError, u"data format error"_s);
    }
    const QJsonArray buttons = document.object().value(u"button"_s).toArray();
    if (buttons.isEmpty() || buttons.size() > maxFirstLevel) {
        return error(invalidButtonSize, u"invalid button size"_s);
    }
    for (const QJsonValue &value : buttons) {
        const QJsonObject button = value.toObject();
        // A button with sub_button is only a container: it needs a name and children, and its own
        // type is not looked at. An empty or non-array sub_button counts as no children and gets
        // 40023.
        if (!button.contains(u"sub_button"_s)) {
            if (const int code = checkItem(button)) {
                return error(code, u"invalid button"_s);
            }
            continue;
        }
        const QJsonArray children = button.value(u"sub_button"_s).toArray();
        if (!nonEmptyText(button, u"name"_s)) {
            return error(invalidButtonName, u"invalid button name size"_s);
        }
        if (children.isEmpty() || children.size() > maxSecondLevel) {
            return error(invalidSubButtonSize, u"invalid sub button size"_s);
        }
        for (const QJsonValue &child : children) {
            if (const int code = checkItem(child.toObject())) {
                return error(code, u"invalid sub button"_s);
            }
        }
    }
    // Reached only when every item passed, so a refused menu leaves the former one in place.
    m_menu = body;
    return ok();
}

QJsonObject PlatformSimulator::materialPage(const QJsonObject &request)
{
    const QString type = request.value(u"type"_s).toString();
    if (!QStringList{u"news"_s, u"image"_s, u"voice"_s, u"video"_s}.contains(type)) {
        return error(invalidMediaType, u"invalid media type"_s);
    }
    const int offset = request.value(u"offset"_s).toInt(-1);
    const int count = request.value(u"count"_s).toInt(0);
    // A missing or fractional offset became -1 and a missing count 0, so both are refused here. An
    // offset past the end is accepted and gives an empty page.
    if (!request.value(u"offset"_s).isDouble() || offset < 0 || count < 1 || count > maxMaterialPage) {
        return error(dataFormatError, u"invalid offset or count"_s);
    }
    const QJsonArray all = m_materials.value(type);
    QJsonArray items;
    // With 25 items, offset 20 and count 20 this takes items 20 to 24, so item_count is 5 while
    // total_count stays 25.
    for (int i = offset; i < all.size() && items.size() < count; ++i) {
        items.append(all.at(i));
    }
    return {{u"total_count"_s, all.size()}, {u"item_count"_s, items.size()}, {u"item"_s, items}};
}

// next_openid names the last follower the caller already has, and the page starts after it. With
// page size 2 and followers A, B, C the calls return A and B, then C, then an empty page without
// "data" and with an empty next_openid.
QJsonObject PlatformSimulator::followerPage(const QMap<QString, QString> &query)
{
    const QString next = query.value(u"next_openid"_s);
    int start = 0;
    if (!next.isEmpty()) {
        start = -1;
        for (int i = 0; i < m_followers.size(); ++i) {
            if (m_followers[i].openId == next) {
                start = i + 1;
            }
        }
        if (start < 0) {
            return error(invalidOpenId, u"invalid next_openid"_s);
        }
    }
    QJsonArray openIds;
    for (int i = start; i < m_followers.size() && openIds.size() < m_followerPageSize; ++i) {
        openIds.append(m_followers[i].openId);
    }
    QJsonObject reply{{u"total"_s, m_followers.size()}, {u"count"_s, openIds.size()}};
    if (!openIds.isEmpty()) {
        reply[u"data"_s] = QJsonObject{{u"openid"_s, openIds}};
        reply[u"next_openid"_s] = openIds.last();
    } else {
        reply[u"next_openid"_s] = u""_s;
    }
    return reply;
}

QJsonObject PlatformSimulator::followerInfo(const QJsonObject &request)
{
    const QJsonArray list = request.value(u"user_list"_s).toArray();
    if (list.isEmpty() || list.size() > maxInfoBatch) {
        return error(dataFormatError, u"invalid user_list size"_s);
    }
    QJsonArray infos;
    for (const QJsonValue &entry : list) {
        const QString openId = entry.toObject().value(u"openid"_s).toString();
        const auto it = std::find_if(m_followers.cbegin(), m_followers.cend(),
                                     [&](const Follower &f) { return f.openId == openId; });
        if (it == m_followers.cend()) {
            // One unknown openid fails the whole batch; no partial list is returned.
            return error(invalidOpenId, u"invalid openid"_s);
        }
        infos.append(QJsonObject{{u"subscribe"_s, 1},
                                 {u"openid"_s, it->openId},
                                 {u"nickname"_s, it->nickname},
                                 {u"sex"_s, it->sex},
                                 {u"province"_s, it->province},
                                 {u"city"_s, it->city},
                                 {u"country"_s, u"中国"_s},
                                 {u"subscribe_time"_s, it->subscribeTime},
                                 {u"remark"_s, it->remark},
                                 {u"subscribe_scene"_s, it->scene}});
    }
    return {{u"user_info_list"_s, infos}};
}

QJsonObject PlatformSimulator::addTemplate(const QJsonObject &request)
{
    const QString shortId = request.value(u"template_id_short"_s).toString();
    const auto entry = m_library.constFind(shortId);
    // The library is searched before the limit is tested, so an unknown short id gets 40037 even
    // when the account is full. Adding the same short id twice makes two templates with different
    // ids.
    if (entry == m_library.cend()) {
        return error(invalidTemplateId, u"invalid template_id"_s);
    }
    if (m_templates.size() >= maxTemplates) {
        return error(templateLimit, u"template num exceeds limit"_s);
    }
    const Template added{u"tpl-%1"_s.arg(++m_templateCount), entry->title, entry->example};
    m_templates.append(added);
    return ok({{u"template_id"_s, added.templateId}});
}

QJsonObject PlatformSimulator::deleteTemplate(const QJsonObject &request)
{
    const QString id = request.value(u"template_id"_s).toString();
    // The count of removed entries tells success from an unknown id. A deleted id is not given out
    // again, since the counter never goes back.
    const qsizetype removed = m_templates.removeIf([&](const Template &t) { return t.templateId == id; });
    return removed ? ok() : error(invalidTemplateId, u"invalid template_id"_s);
}

QJsonObject PlatformSimulator::templateList() const
{
    QJsonArray list;
    for (const Template &t : m_templates) {
        list.append(QJsonObject{{u"template_id"_s, t.templateId},
                                {u"title"_s, t.title},
                                {u"primary_industry"_s, u"IT科技"_s},
                                {u"deputy_industry"_s, u"互联网|电子商务"_s},
                                {u"content"_s, t.example},
                                {u"example"_s, t.example}});
    }
    return {{u"template_list"_s, list}};
}

bool PlatformSimulator::isFollower(const QString &openId) const
{
    return std::any_of(m_followers.cbegin(), m_followers.cend(), [&](const Follower &f) { return f.openId == openId; });
}

// Serves both send paths; kind selects the checks and is stored with the message. The recipient is
// tested first, so a stranger gets 43004 whatever else is wrong. A template message needs a
// template the account holds and a data object, whose fields are not compared with the template; a
// custom message must be non-empty text.
QJsonObject PlatformSimulator::sendMessage(const QString &kind, const QJsonObject &request)
{
    const QString toUser = request.value(u"touser"_s).toString();
    if (!isFollower(toUser)) {
        return error(requireSubscribe, u"require subscribe"_s);
    }
    if (kind == u"template"_s) {
        const QString id = request.value(u"template_id"_s).toString();
        if (std::none_of(m_templates.cbegin(), m_templates.cend(),
                         [&](const Template &t) { return t.templateId == id; })) {
            return error(invalidTemplateId, u"invalid template_id"_s);
        }
        if (!request.value(u"data"_s).isObject()) {
            return error(dataFormatError, u"data format error"_s);
        }
    } else if (request.value(u"msgtype"_s) != u"text"_s ||
               request.value(u"text"_s).toObject().value(u"content"_s).toString().isEmpty()) {
        return error(dataFormatError, u"data format error"_s);
    }
    // Only accepted messages reach sent() and use up a msgid; refused ones show up in requests()
    // alone.
    m_sent.append({kind, toUser, request});
    return ok({{u"msgid"_s, ++m_messageCount}});
}

} // namespace wx_sim
