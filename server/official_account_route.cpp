/*
 * Turns an HTTP request under the official-account prefix into a reply, for two endpoints of an
 * account set. handle splits the target into set name, endpoint and query, turns away what it
 * cannot serve, looks the set up in the registry and passes the request on. The callback path
 * checks signature, time and nonce in that order before it parses a message and answers it inside
 * a write transaction. The booking path settles who the follower is, books on a POST, then renders
 * the page with the times still open. A DbError from either path ends as a 500 in handle.
 */
#include "official_account_route.h"

#include "db/transaction.h"
#include "errors.h"
#include "official_account/account.h"
#include "official_account/booking_page.h"
#include "official_account/booking_pass.h"
#include "official_account/callbacks.h"
#include "official_account/platform_settings.h"
#include "registry.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char *textType = "text/plain; charset=utf-8";
constexpr const char *htmlType = "text/html; charset=utf-8";
constexpr const char *xmlType = "application/xml; charset=utf-8";
// What the platform expects when the server has nothing to say.
constexpr QByteArrayView nothingToSay = "success";

HttpReply reply(int status, const char *type, QByteArray body)
{
    HttpReply r;
    r.status = status;
    r.headers.emplace_back("Content-Type", type);
    r.body = std::move(body);
    return r;
}

HttpReply text(int status, const QString &body)
{
    return reply(status, textType, body.toUtf8());
}

struct Target
{
    QString sName;
    QString what; // "callback", "booking"
    QUrlQuery query;
};

// Cuts the prefix off by its length without comparing it, so the target must already have passed
// isOwnPath. "/official-account/shop1/booking?code=abc" gives sName "shop1", what "booking" and a
// query with code=abc.
std::optional<Target> splitTarget(const std::string &target)
{
    const std::size_t q = target.find('?');
    // Without a '?', q is npos and substr(0, npos) takes the whole target as the path.
    const QString path = QString::fromUtf8(target.substr(0, q));
    const QStringList parts = path.mid(qsizetype(OfficialAccountRoute::pathPrefix.size())).split(u'/');
    // Exactly two parts are accepted: a trailing slash, as in "shop1/booking/", makes a third,
    // empty part and the target is refused.
    if (parts.size() != 2 || !isValidSetName(parts[0])) {
        return std::nullopt;
    }
    Target t{parts[0], parts[1], {}};
    if (q != std::string::npos) {
        t.query = official_account::formFields(QByteArray::fromStdString(target.substr(q + 1)));
    }
    return t;
}

QString queryValue(const QUrlQuery &query, const QString &name)
{
    // Fully decoded, so that the signature check and the echo work on the plain characters and not
    // on percent sequences. A missing name gives an empty string, which the callers treat as a
    // failed check or an absent value.
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

HttpReply OfficialAccountRoute::handle(const HttpRequest &request)
{
    const std::optional<Target> t = splitTarget(request.target);
    if (!t || (t->what != u"callback"_s && t->what != u"booking"_s)) {
        return text(404, u"未知的地址"_s);
    }
    if (request.method != "GET" && request.method != "POST") {
        return text(405, u"不支持的请求方式"_s);
    }
    // A body of exactly 65536 bytes still passes; one byte more is refused.
    if (request.body.size() > maxBodyBytes) {
        return text(413, u"请求过大"_s);
    }
    // The body is parsed just as it arrived, so an encoded one could not be read as a form or a
    // message.
    if (!request.header("content-encoding").empty()) {
        return text(415, u"不支持压缩的请求体"_s);
    }
    try {
        const std::optional<AccountSet> set = m_registry.findSet(t->sName);
        if (!set) {
            return text(404, u"账套不存在"_s);
        }
        // The handlers get the name as the registry holds it, not the text from the address; the
        // nonces and booking passes are tied to that name.
        return t->what == u"callback"_s ? callback(request, set->sName, t->query)
                                        : bookingPage(request, set->sName, t->query);
    } catch (const db::DbError &e) {
        // The driver's text names tables and columns; the caller is outside the shop.
        std::fprintf(stderr, "Pelund_Wx_Server: official-account request failed: %s\n",
                     qUtf8Printable(e.text().simplified()));
        return text(500, u"服务器内部错误"_s);
    }
}

HttpReply OfficialAccountRoute::callback(const HttpRequest &request, const QString &sName, const QUrlQuery &query)
{
    const QString timestamp = queryValue(query, u"timestamp"_s);
    const QString nonce = queryValue(query, u"nonce"_s);
    // Comes first, so that a caller without the token cannot use up nonces in the registry.
    if (!official_account::signatureMatches(official_account::platformSettings().callbackToken, timestamp, nonce,
                                            queryValue(query, u"signature"_s))) {
        return text(403, u"签名错误"_s);
    }
    // A signature alone proves only that the platform once sent this query: a call outside the
    // window or with a nonce already taken is a replay.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const std::optional<qint64> stamped = official_account::freshTimestamp(timestamp, now);
    if (!stamped) {
        return text(403, u"请求已过期"_s);
    }
    // An empty nonce could not tell two calls apart, and the upper bound limits what is handed to
    // the registry.
    if (nonce.isEmpty() || nonce.size() > official_account::longestNonce) {
        return text(403, u"请求缺少随机数"_s);
    }
    // Taken before the method is looked at, so an address check uses up its nonce just as a posted
    // message does.
    if (!m_registry.takeCallbackNonce(sName, nonce, *stamped, now - official_account::callbackWindowSeconds)) {
        return text(403, u"重复的请求"_s);
    }
    // The platform's address check: it expects its own echostr back as the plain body.
    if (request.method == "GET") {
        return text(200, queryValue(query, u"echostr"_s));
    }
    const std::optional<official_account::InboundMessage> message =
        official_account::parseMessage(QByteArray::fromStdString(request.body));
    if (!message) {
        return text(400, u"消息格式错误"_s);
    }
    const db::DatabaseTarget target = m_registry.config().accountSetTarget(sName);
    const QDateTime at = QDateTime::currentDateTime();
    try {
        const official_account::Account account = official_account::loadAccount(target);
        // A switched-off account still answers 200, and the message is dropped without opening a
        // transaction.
        if (!account.on) {
            return reply(200, textType, nothingToSay.toByteArray());
        }
        db::Transaction tx(target, db::Access::Write);
        const std::optional<QString> answer = official_account::answerMessage(tx, account, *message, at);
        // The commit comes before the reply is built, so the follower is not told of a change that
        // failed to be stored.
        tx.commit();
        if (!answer) {
            return reply(200, textType, nothingToSay.toByteArray());
        }
        return reply(200, xmlType, official_account::textReply(*message, *answer, at));
    } catch (const Refusal &) {
        // A secret that no longer opens: the follower gets no answer until the settings are saved again.
        return reply(200, textType, nothingToSay.toByteArray());
    }
}

namespace {

const QString passField = u"pass"_s;

// The follower the page is for, and the pass its form carries: a pass from an earlier page of this
// server, or the platform's page authorisation code (only on opening the page) exchanged for the
// follower's OpenID and given a new pass. Refusal when neither names a follower.
QString pageFollower(const official_account::Account &account, const QString &sName, const QUrlQuery &fields,
                     bool opening, qint64 now, QString &pass)
{
    const QString given = fields.queryItemValue(passField, QUrl::FullyDecoded).trimmed();
    if (!given.isEmpty()) {
        // A pass that does not verify ends the request here; the code in the same query is not
        // tried instead.
        const std::optional<QString> holder = official_account::bookingPassHolder(sName, given, now);
        if (!holder) {
            throw Refusal(u"预约链接无效或已过期，请从公众号菜单重新打开预约页面"_s);
        }
        pass = given;
        return *holder;
    }
    const QString code = fields.queryItemValue(u"code"_s, QUrl::FullyDecoded).trimmed();
    // A posted form has to carry a pass: a code counts only while the page is being opened.
    if (!opening || code.isEmpty()) {
        throw Refusal(u"请从公众号菜单打开预约页面"_s);
    }
    QString openId;
    try {
        openId = official_account::platformFor(account).followerOfPageCode(code);
    } catch (const Refusal &refusal) {
        // The platform's reason goes to the log only; the visitor gets the same general wording as
        // for an expired pass.
        std::fprintf(stderr, "Pelund_Wx_Server: a booking page code was not taken: %s\n",
                     qUtf8Printable(refusal.text()));
        throw Refusal(u"预约链接无效或已过期，请从公众号菜单重新打开预约页面"_s);
    }
    pass = official_account::issueBookingPass(sName, openId, now);
    return openId;
}

} // namespace

// Works in two stages: the first identifies the follower and books, the second builds the page. A
// Refusal in the first becomes the notice on the page, so the visitor still gets HTML and not a
// bare error.
HttpReply OfficialAccountRoute::bookingPage(const HttpRequest &request, const QString &sName, const QUrlQuery &query)
{
    const db::DatabaseTarget target = m_registry.config().accountSetTarget(sName);
    const QDateTime now = QDateTime::currentDateTime();
    const bool posted = request.method == "POST";
    official_account::BookingPage page;
    int status = 200;
    bool open = false; // the account's functions are on: the times are shown
    try {
        const official_account::Account account = official_account::loadAccount(target);
        official_account::requireOn(account);
        // Set only once the account has loaded and is on. A later refusal, such as an expired pass
        // or a slot that is taken, therefore still shows the times.
        open = true;
        page.companyName = account.companyName;
        const QByteArray body = QByteArray::fromStdString(request.body);
        QString pass;
        QString follower;
        try {
            follower = pageFollower(account, sName, posted ? official_account::formFields(body) : query, !posted,
                                    now.toSecsSinceEpoch(), pass);
        } catch (const Refusal &) {
            // Only a post without a valid follower answers 403. Opening the page without one, or a
            // booking that is itself refused, stays at 200 with the reason as notice.
            status = posted ? 403 : 200;
            throw;
        }
        // Stored before booking is tried, so that a refused booking returns a page whose form can
        // be sent again with the same pass.
        page.pass = pass;
        if (posted) {
            official_account::BookingRequest booking = official_account::bookingFromForm(body);
            booking.openId = follower; // never the form's: a booking is only for the pass's holder
            db::Transaction tx(target, db::Access::Write);
            official_account::book(tx, booking, now);
            tx.commit();
            page.booked = true;
            page.notice =
                u"预约成功：%1 %2"_s.arg(booking.slot.toString(u"yyyy-MM-dd HH:mm"_s), booking.content.trimmed());
        }
    } catch (const Refusal &refusal) {
        page.notice = refusal.text();
    }
    // A second transaction, begun after the booking is committed, so the slots counted here
    // include it. Bookings past their time are expired first, since they are not to count when
    // room is worked out.
    db::Transaction tx(target, db::Access::Write);
    official_account::expireBookings(tx, now);
    const official_account::BookingRules rules = official_account::readBookingRules(tx);
    if (open) {
        page.contents = rules.contents;
        page.times = official_account::slotsWithRoom(
            tx, rules, official_account::offeredSlots(rules, now, official_account::bookingDays));
    }
    tx.commit();
    return reply(status, htmlType, official_account::bookingPageHtml(page));
}
