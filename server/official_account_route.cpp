#include "official_account_route.h"

#include "db/transaction.h"
#include "errors.h"
#include "official_account/account.h"
#include "official_account/booking_page.h"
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

std::optional<Target> splitTarget(const std::string &target)
{
    const std::size_t q = target.find('?');
    const QString path = QString::fromUtf8(target.substr(0, q));
    const QStringList parts = path.mid(qsizetype(OfficialAccountRoute::pathPrefix.size())).split(u'/');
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
    if (request.body.size() > maxBodyBytes) {
        return text(413, u"请求过大"_s);
    }
    if (!request.header("content-encoding").empty()) {
        return text(415, u"不支持压缩的请求体"_s);
    }
    try {
        const std::optional<AccountSet> set = m_registry.findSet(t->sName);
        if (!set) {
            return text(404, u"账套不存在"_s);
        }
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
    if (!official_account::signatureMatches(official_account::platformSettings().callbackToken,
                                            queryValue(query, u"timestamp"_s), queryValue(query, u"nonce"_s),
                                            queryValue(query, u"signature"_s))) {
        return text(403, u"签名错误"_s);
    }
    if (request.method == "GET") {
        return text(200, queryValue(query, u"echostr"_s));
    }
    const std::optional<official_account::InboundMessage> message =
        official_account::parseMessage(QByteArray::fromStdString(request.body));
    if (!message) {
        return text(400, u"消息格式错误"_s);
    }
    const db::DatabaseTarget target = m_registry.config().accountSetTarget(sName);
    const QDateTime now = QDateTime::currentDateTime();
    try {
        const official_account::Account account = official_account::loadAccount(target);
        if (!account.on) {
            return reply(200, textType, nothingToSay.toByteArray());
        }
        db::Transaction tx(target, db::Access::Write);
        const std::optional<QString> answer = official_account::answerMessage(tx, account, *message, now);
        tx.commit();
        if (!answer) {
            return reply(200, textType, nothingToSay.toByteArray());
        }
        return reply(200, xmlType, official_account::textReply(*message, *answer, now));
    } catch (const Refusal &) {
        // A secret that no longer opens: the follower gets no answer until the settings are saved again.
        return reply(200, textType, nothingToSay.toByteArray());
    }
}

HttpReply OfficialAccountRoute::bookingPage(const HttpRequest &request, const QString &sName, const QUrlQuery &query)
{
    const db::DatabaseTarget target = m_registry.config().accountSetTarget(sName);
    const QDateTime now = QDateTime::currentDateTime();
    official_account::BookingPage page;
    page.openId = queryValue(query, u"openid"_s).trimmed();
    bool open = false; // the account's functions are on: the form is offered
    try {
        const official_account::Account account = official_account::loadAccount(target);
        official_account::requireOn(account);
        open = true;
        page.companyName = account.companyName;
        if (request.method == "POST") {
            const official_account::BookingRequest booking =
                official_account::bookingFromForm(QByteArray::fromStdString(request.body));
            page.openId = booking.openId;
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
    db::Transaction tx(target, db::Access::Write);
    official_account::expireBookings(tx, now);
    const official_account::BookingRules rules = official_account::readBookingRules(tx);
    if (open) {
        page.contents = rules.contents;
        page.times = official_account::slotsWithRoom(
            tx, rules, official_account::offeredSlots(rules, now, official_account::bookingDays));
    }
    tx.commit();
    return reply(200, htmlType, official_account::bookingPageHtml(page));
}
