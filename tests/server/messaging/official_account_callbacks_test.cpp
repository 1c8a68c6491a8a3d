// The platform's calls to the server and the members' booking page, through the real endpoint on
// both backends, with the platform simulator playing the platform: the signature, the follow and
// menu answers, the push log, reminders once per vehicle and due date, bookings through the page
// within a slot's limit, expiry, and the methods that save the booking rules.
#include "command_line.h"
#include "db/transaction.h"
#include "official_account/booking_pass.h"
#include "official_account/bookings.h"
#include "official_account/callbacks.h"
#include "official_account/platform_client.h"
#include "official_account/platform_settings.h"
#include "official_account/reminders.h"
#include "official_account_route.h"
#include "official_account_sweeper.h"
#include "platform_simulator.h"
#include "server_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString appId = u"wx-app-0002"_s;
const QString appSecret = u"sim-secret-0002"_s;
const QString token = u"callback-token-7"_s;
// The OpenID bindMember ties to member V001. It is also written out in XML bodies and forms below,
// so a change here must be made there too.
const QString memberOpenId = u"o-member-1"_s;

class Callbacks : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The token cache belongs to the class and outlives a test, while each test makes a new
        // simulator. A token left from the previous one must not be reused.
        official_account::PlatformClient::clearTokenCache();
        m_platform = std::make_unique<wx_sim::PlatformSimulator>(appId, appSecret);
        // These settings are shared by the whole process, so they are in place before the base
        // SetUp runs.
        official_account::setPlatformSettings({m_platform->baseAddress(), 2, token});
        ServerFixture::SetUp();
        // A skip in the base SetUp returns only from that method. Without this check the steps
        // below would run for a backend that was not set up.
        if (IsSkipped()) {
            return;
        }
        // The callback address needs port(), so it can be given to the simulator only after the
        // base SetUp.
        m_platform->setCallback(u"http://127.0.0.1:%1/official-account/demo/callback"_s.arg(port()), token);
        // WeChat_Zt = 1 switches the functions on. The texts come back in the tests:
        // WeChat_Message answers a follow, CustomText answers the Custom menu key, WeChat_Bz
        // closes each member answer, and WeChat_CompanyName heads the booking page.
        execDirect(u"UPDATE WeChat SET WeChat_Zt = 1, WeChat_AppID = ?, WeChat_Message = '欢迎关注本店', "
                   "CustomText = '营业时间 8:00-18:00', WeChat_Bz = '本店电话 12345', WeChat_CompanyName = '好车行'"_s,
                   {appId});
        logIn();
        // The secret is saved through the server's method and not by SQL, so the login has to come
        // first. It must equal the one the simulator was built with.
        ASSERT_EQ(call(u"Save_WeChatSecret"_s, {u"demo"_s, u""_s, appSecret}).code(), 0);
    }
    void TearDown() override
    {
        ServerFixture::TearDown();
        // Reset after the base TearDown, so that no later test inherits this simulator's address
        // or the token.
        official_account::setPlatformSettings({});
    }
    wx_sim::PlatformSimulator &platform() { return *m_platform; }
    int pushLogLines() { return scalar(u"SELECT count(*) FROM WeChatPushLog"_s).toInt(); }
    // Not part of SetUp, because some tests need a follower who is bound to no member. The menu
    // answers show the amounts formatted: 88.5 becomes 88.50元.
    void bindMember()
    {
        execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type, M_Tel, M_Money, M_Integral, OpenID) "
                   "VALUES ('V001', '王五', '金卡', '13900000001', 88.5, 120, ?)"_s,
                   {memberOpenId});
    }
    db::DatabaseTarget target() const { return config().accountSetTarget(u"demo"_s); }

    std::unique_ptr<wx_sim::PlatformSimulator> m_platform;
};

TEST_F(Callbacks, onlyACallSignedWithTheTokenIsAnswered)
{
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    const QString good = wx_sim::PlatformSimulator::signedQuery(token, now, u"n1"_s);
    // The address check: the endpoint proves itself by sending the echo text back unchanged.
    EXPECT_EQ(platform().verifyCallback(u"echo-42"_s).body, "echo-42");

    // The middle cases start from the good query and change or drop a single part, so each shows
    // that this part is covered by the signature.
    const struct
    {
        const char *what;
        QString query;
    } refused[] = {
        {"another token", wx_sim::PlatformSimulator::signedQuery(u"guess"_s, now, u"n1"_s)},
        {"timestamp changed", QString(good).replace(u"timestamp="_s + now, u"timestamp=1"_s)},
        {"nonce changed", QString(good).replace(u"nonce=n1"_s, u"nonce=n2"_s)},
        {"no signature", u"timestamp=%1&nonce=n1"_s.arg(now)},
        {"empty signature", u"signature=&timestamp=%1&nonce=n1"_s.arg(now)},
        {"nothing", u"x=1"_s},
    };
    bindMember();
    const QByteArray follow = "<xml><ToUserName>gh</ToUserName><FromUserName>o-member-1</FromUserName>"
                              "<MsgType>event</MsgType><Event>subscribe</Event></xml>";
    for (const auto &c : refused) {
        const wx_sim::CallbackReply r = platform().postCallback(follow, c.query);
        EXPECT_EQ(r.status, 403) << c.what;
        EXPECT_EQ(r.content, u""_s) << c.what;
    }
    // A refused call leaves no line in the push log, and neither does the address check above.
    EXPECT_EQ(pushLogLines(), 0);

    // the same message signed as the platform signs it is answered
    EXPECT_EQ(platform().postCallback(follow, good).content, u"欢迎关注本店"_s);
    EXPECT_EQ(pushLogLines(), 1);
}

// A signed query used to be answered for ever: a call from years ago, the same call sent again, or
// SHA1(token) alone with an empty timestamp and nonce, each returned a member's data.
TEST_F(Callbacks, aStaleReplayedOrUnstampedCallIsRefusedByEveryInstance)
{
    bindMember();
    // The cxye key asks for the balance, so 88.50 in a reply would show that member data was given
    // out.
    const QByteArray balance = "<xml><ToUserName>gh</ToUserName><FromUserName>o-member-1</FromUserName>"
                               "<MsgType>event</MsgType><Event>CLICK</Event><EventKey>cxye</EventKey></xml>";
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Signs with the right token whatever the timestamp or nonce, so the refusals below come from
    // those values and not from a wrong signature.
    const auto signedAt = [](qint64 at, const QString &nonce) {
        return wx_sim::PlatformSimulator::signedQuery(token, QString::number(at), nonce);
    };
    // The margin of 30 seconds matters most for the call from the future: time spent running the
    // test moves it towards the window, and it must still be outside when it arrives.
    const struct
    {
        const char *what;
        QString query;
    } refused[] = {
        {"a 2023 timestamp", signedAt(1690000000, wx_sim::PlatformSimulator::freshNonce())},
        {"just outside the window", signedAt(now - official_account::callbackWindowSeconds - 30, u"n-old"_s)},
        {"too far ahead", signedAt(now + official_account::callbackWindowSeconds + 30, u"n-ahead"_s)},
        {"empty timestamp", wx_sim::PlatformSimulator::signedQuery(token, u""_s, u"n-empty-ts"_s)},
        {"empty nonce", wx_sim::PlatformSimulator::signedQuery(token, QString::number(now), u""_s)},
        {"token alone", wx_sim::PlatformSimulator::signedQuery(token, u""_s, u""_s)},
        {"timestamp not a number", wx_sim::PlatformSimulator::signedQuery(token, u"12ab"_s, u"n-text"_s)},
        {"nonce too long", signedAt(now, QString(official_account::longestNonce + 1, u'7'))},
    };
    for (const auto &c : refused) {
        const wx_sim::CallbackReply r = platform().postCallback(balance, c.query);
        EXPECT_EQ(r.status, 403) << c.what;
        EXPECT_FALSE(r.content.contains(u"88.50"_s)) << c.what;
    }
    EXPECT_EQ(pushLogLines(), 0);

    // a call stamped a little while ago with a new nonce is answered once, by one instance only
    const QString once = signedAt(now - 60, wx_sim::PlatformSimulator::freshNonce());
    EXPECT_TRUE(platform().postCallback(balance, once).content.contains(u"卡内余额：88.50元"_s));
    // Same query and same body: the signature and the time are still good, and only the used nonce
    // makes the difference.
    const wx_sim::CallbackReply again = platform().postCallback(balance, once);
    EXPECT_EQ(again.status, 403);
    EXPECT_EQ(again.body, "重复的请求");
    // The other instance has never seen this call, so it can refuse it only if used nonces are
    // shared between instances and not kept in the memory of one.
    const int second = startInstance();
    // Posted directly, because the simulator's callback address points to the first instance.
    const httplib::Result elsewhere = client(second).Post((u"/official-account/demo/callback?"_s + once).toStdString(),
                                                          balance.toStdString(), "text/xml");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->status, 403);
    EXPECT_EQ(pushLogLines(), 1);

    // the address check is held to the same rule, and the platform's own calls still pass
    const QString check = wx_sim::PlatformSimulator::freshlySigned(token) + u"&echostr=e1"_s;
    EXPECT_EQ(client().Get((u"/official-account/demo/callback?"_s + check).toStdString())->body, "e1");
    EXPECT_EQ(client().Get((u"/official-account/demo/callback?"_s + check).toStdString())->status, 403);
    EXPECT_EQ(platform().verifyCallback(u"e2"_s).body, "e2");
    EXPECT_EQ(platform().postEvent(memberOpenId, u"CLICK"_s, u"cxjf"_s).status, 200);
}

TEST_F(Callbacks, withoutATokenEveryCallIsRefused)
{
    // Server and simulator both get the empty token, so their signatures would agree. The refusal
    // has to come from the missing token itself.
    official_account::setPlatformSettings({platform().baseAddress(), 2, u""_s});
    platform().setCallback(u"http://127.0.0.1:%1/official-account/demo/callback"_s.arg(port()), u""_s);
    EXPECT_EQ(platform().verifyCallback(u"x"_s).status, 403);
    EXPECT_EQ(platform().postEvent(memberOpenId, u"subscribe"_s).status, 403);
}

TEST_F(Callbacks, aFollowAndEachMenuEventAreAnsweredAndLogged)
{
    bindMember();
    // The due amount (150) and the paid amount (120) differ on purpose, so the zjxf answer shows
    // which column it takes: 120.00元.
    execDirect(u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS) "
               "VALUES ('V001', '2026-12-01 10:00:00', 'XF202612010001', 2, 150, 120)"_s);
    execDirect(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money) "
               "VALUES ('V001', '2026-11-30 09:00:00', 500, 50)"_s);
    execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('00001', '精洗')"_s);
    // Only the service's id is stored here. The answer must find the name 精洗 through RepairBasic
    // and join it to the 4 uses left.
    execDirect(u"INSERT INTO Member_Package (Member_ID, s_id, Package_SYCS) VALUES ('V001', '00001', 4)"_s);

    // o-new is bound to no member, yet a follow is answered just the same. The loop below uses
    // this follower as the stranger.
    EXPECT_EQ(platform().postEvent(u"o-new"_s, u"subscribe"_s).content, u"欢迎关注本店"_s);
    EXPECT_EQ(platform().postEvent(memberOpenId, u"CLICK"_s, u"Custom"_s).content, u"营业时间 8:00-18:00"_s);

    const struct
    {
        const char *key;
        QStringList shows;
    } events[] = {
        {"hyxx",
         {u"会员卡号：V001"_s, u"会员姓名：王五"_s, u"会员类型：金卡"_s, u"卡内余额：88.50元"_s, u"当前积分：120"_s}},
        {"cxye", {u"卡内余额：88.50元"_s}},
        {"cxjf", {u"当前积分：120"_s}},
        {"sycs", {u"精洗：剩余4次"_s}},
        {"zjxf", {u"XF202612010001"_s, u"实付金额：120.00元"_s}},
        {"zjjf", {u"交费金额：500.00元"_s, u"赠送金额：50.00元"_s}},
    };
    for (const auto &e : events) {
        const QString answer = platform().postEvent(memberOpenId, u"CLICK"_s, QString::fromLatin1(e.key)).content;
        for (const QString &part : e.shows) {
            EXPECT_TRUE(answer.contains(part)) << e.key << ": " << answer.toStdString();
        }
        EXPECT_TRUE(answer.endsWith(u"本店电话 12345"_s)) << e.key;
        // a follower bound to no member is told so, and sees nobody's data
        const QString stranger = platform().postEvent(u"o-new"_s, u"CLICK"_s, QString::fromLatin1(e.key)).content;
        EXPECT_TRUE(stranger.contains(u"还没有绑定会员"_s)) << e.key;
        EXPECT_FALSE(stranger.contains(u"V001"_s)) << e.key;
    }
    // Two messages before the loop, then two for each of the six keys. The answers to the stranger
    // are logged as well, which makes 14.
    EXPECT_EQ(pushLogLines(), 2 + 2 * 6);
    EXPECT_EQ(scalar(u"SELECT Kind FROM WeChatPushLog WHERE Content = '欢迎关注本店'"_s).toString(), u"关注"_s);

    // nothing to say: an unknown key, an unfollow, and anything while the functions are off
    EXPECT_EQ(platform().postEvent(memberOpenId, u"CLICK"_s, u"other"_s).body, "success");
    EXPECT_EQ(platform().postEvent(memberOpenId, u"unsubscribe"_s).body, "success");
    execDirect(u"UPDATE WeChat SET WeChat_Zt = 0"_s);
    EXPECT_EQ(platform().postEvent(u"o-new"_s, u"subscribe"_s).body, "success");
    EXPECT_EQ(pushLogLines(), 14);
}

TEST_F(Callbacks, aFollowerWhoseNameHoldsMarkupGetsItBackAsText)
{
    // The reply is XML: a text that closes the CDATA section must not end the element early.
    execDirect(u"UPDATE WeChat SET WeChat_Message = '欢迎 ]]></Content><MsgType>news</MsgType> <b>'"_s);
    // The simulator reads the reply as XML, so an element closed too early would give back a
    // shortened text.
    const wx_sim::CallbackReply r = platform().postEvent(u"o-x"_s, u"subscribe"_s);
    EXPECT_EQ(r.content, u"欢迎 ]]></Content><MsgType>news</MsgType> <b>"_s);
    // a body that is not a message is refused
    EXPECT_EQ(platform().postCallback("<html>").status, 400);
}

TEST_F(Callbacks, remindersGoOncePerVehicleAndDueDate)
{
    // A fixed hour of today, so that an hour later is still today whenever the test runs.
    const QDate today = QDate::currentDate();
    // Passed to pushDueReminders as the current time, so the hour at which the test runs does not
    // matter.
    const QDateTime morning(today, QTime(9, 0));
    const auto day = [&](int ahead) { return today.addDays(ahead).toString(u"yyyy-MM-dd"_s); };
    bindMember();
    platform().addFollower({memberOpenId, u"王五"_s});
    // Each pair is a switch and the number of days ahead: Bytx with 3 for service, Bxtx with 5 for
    // insurance, Nstx with 2 for inspection.
    execDirect(u"UPDATE WeChat SET WeChat_Bytx = 1, WeChat_Bytxts = 3, WeChat_Bxtx = 1, WeChat_Bxtxts = 5, "
               "WeChat_Nstx = 1, WeChat_Nstxts = 2"_s);
    // insurance stored with an old year: its month and day come round again in 4 days
    execDirect(u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, InsuranceDate, CensorDate) VALUES "
               "('粤A11111', '', 'V001', ?, ?), ('粤A22222', '', 'V001', '', ?), ('粤A33333', 'C01', '', ?, ?)"_s,
               {today.addDays(4).addYears(-3).toString(u"yyyy-MM-dd"_s), day(2), day(3), day(1), day(1)});
    // The service date is taken from next_by of a PJ_CK row. 粤A11111 has no such row and so gets
    // no service reminder.
    execDirect(u"INSERT INTO PJ_CK (id, Dj_zt, CarNO, next_by, Date_Time) VALUES "
               "('WX1', 4, '粤A22222', ?, '2026-01-01 08:00:00')"_s,
               {day(1)});

    // due: A11111 insurance (4 ≤ 5) and inspection (2 ≤ 2), A22222 service (1 ≤ 3); not: A22222's
    // inspection (3 > 2) and the customer's vehicle A33333 (no follower)
    EXPECT_EQ(official_account::pushDueReminders(target(), morning), 3);
    // The due dates are unchanged an hour later, so the reminders already sent hold this run back.
    EXPECT_EQ(official_account::pushDueReminders(target(), morning.addSecs(3600)), 0);
    // The texts are gathered first and then searched by vehicle, so the test does not depend on
    // the order of sending.
    QStringList texts;
    for (const wx_sim::SentMessage &m : platform().sent()) {
        EXPECT_EQ(m.kind, u"custom"_s);
        EXPECT_EQ(m.toUser, memberOpenId);
        texts << m.body.value(u"text"_s).toObject().value(u"content"_s).toString();
    }
    ASSERT_EQ(texts.size(), 3);
    // The stored date is three years old, but the message must name the coming one, day(4).
    EXPECT_TRUE(texts.filter(u"粤A11111的保险将于%1到期"_s.arg(day(4))).size() == 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.filter(u"粤A11111将于%1年审到期"_s.arg(day(2))).size() == 1);
    EXPECT_TRUE(texts.filter(u"粤A22222将于%1到保养期"_s.arg(day(1))).size() == 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatPushLog WHERE Kind LIKE '%提醒' AND Result = '成功'"_s).toInt(), 3);

    // a new due date of the same vehicle is reminded again, once
    execDirect(u"UPDATE C_CarBasic SET CensorDate = ? WHERE C_CarNO = '粤A11111'"_s, {day(1)});
    // Only the inspection date of 粤A11111 has moved, from day(2) to day(1). Sent reminders are
    // told apart by due date, so this one counts as new while the other two stay quiet.
    EXPECT_EQ(official_account::pushDueReminders(target(), morning), 1);
    EXPECT_EQ(official_account::pushDueReminders(target(), morning), 0);

    // a switch turned off sends nothing of its kind
    execDirect(u"UPDATE WeChat SET WeChat_Bytx = 0, WeChat_Bxtx = 0, WeChat_Nstx = 0"_s);
    // Clears the record of sent reminders. Otherwise the zero below could come from that record
    // and not from the switches.
    execDirect(u"DELETE FROM WeChatReminder"_s);
    EXPECT_EQ(official_account::pushDueReminders(target(), morning), 0);
}

// The members' booking page through the endpoint, opened as the platform opens it from the menu.
class BookingPage : public Callbacks
{
protected:
    httplib::Result page(const QString &query = {})
    {
        return client().Get((u"/official-account/demo/booking"_s + query).toStdString());
    }
    // Needed for the Chinese plates and for characters with a meaning in a form: a bare + would
    // arrive as a space.
    static QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
    // The pass of the page the platform opens for the follower, with a page code it made for them.
    QString passFor(const QString &openId)
    {
        // Goes the way a member does: the simulator issues a page code for the follower, the
        // server exchanges it, and the pass is read from the form's hidden field. The result is
        // empty when the page fails or shows no form, so callers can test for that.
        const httplib::Result opened = page(u"?code="_s + encoded(platform().pageCode(openId)));
        const QString html = opened ? QString::fromStdString(opened->body) : QString();
        static const QRegularExpression field(u"name=\"pass\" value=\"([^\"]+)\""_s);
        return field.match(html).captured(1);
    }
    httplib::Result post(const QString &form)
    {
        httplib::Client c = client();
        return c.Post("/official-account/demo/booking", form.toStdString(), "application/x-www-form-urlencoded");
    }
    QString bookingForm(const QString &pass, const QString &plate, const QDateTime &slot,
                        const QString &content = u"保养"_s)
    {
        // The call of arg with all values at once fills the markers in a single pass. With chained
        // calls, the percent signs of the encoded values could be taken for markers. The remark is
        // left unencoded on purpose, so that its + tests the form decoding.
        return u"pass=%1&cphm=%2&lxdh=13900000001&yynr=%3&yyrq=%4&bz=%5"_s.arg(
            encoded(pass), encoded(plate), encoded(content), encoded(slot.toString(u"yyyy-MM-dd HH:mm"_s)),
            u"早点+到"_s);
    }
    httplib::Result book(const QString &plate, const QDateTime &slot, const QString &content = u"保养"_s)
    {
        // The member's pass is fetched at the first booking and used again for later ones in the
        // same test, so a pass must be good for more than one booking.
        if (m_memberPass.isEmpty()) {
            m_memberPass = passFor(memberOpenId);
        }
        return post(bookingForm(m_memberPass, plate, slot, content));
    }
    // Tomorrow, so the slot is still ahead at whatever hour the test runs.
    QDateTime tomorrowAt(int hour) const { return QDateTime(QDate::currentDate().addDays(1), QTime(hour, 0)); }
    // Slots of 30 minutes from 08:00 to 12:00 and 14:00 to 18:00. The hours used in the page tests
    // are picked to lie on this grid.
    void setLimit(int perSlot)
    {
        execDirect(u"UPDATE Hyyy SET Hyyy_Yynr = '保养\n洗车', Hyyy_swrq1 = '08:00', Hyyy_swrq2 = '12:00', "
                   "Hyyy_xwrq1 = '14:00', Hyyy_xwrq2 = '18:00', Hyyy_sjd = 30, Hyyy_xzrs = ?"_s,
                   {perSlot});
    }
    int bookings() { return scalar(u"SELECT count(*) FROM Hyyyjl"_s).toInt(); }

    // Starts empty in each test, because GoogleTest builds a new fixture object for every one.
    QString m_memberPass;
};

TEST_F(BookingPage, offersTheContentsAndSlotsAndTakesABooking)
{
    // With one place per slot, a single booking is enough to fill 09:00.
    setLimit(1);
    const QString pass = passFor(memberOpenId);
    ASSERT_FALSE(pass.isEmpty());
    // Opened a second time with the pass itself instead of a page code. Both ways lead to the
    // form.
    const httplib::Result offered = page(u"?pass="_s + encoded(pass));
    ASSERT_TRUE(offered);
    const QString html = QString::fromStdString(offered->body);
    EXPECT_EQ(offered->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(html.contains(u"好车行会员预约"_s));
    EXPECT_TRUE(html.contains(u"<option value=\"保养\">保养</option><option value=\"洗车\">洗车</option>"_s));
    EXPECT_TRUE(html.contains(tomorrowAt(9).toString(u"yyyy-MM-dd HH:mm"_s)));
    EXPECT_FALSE(html.contains(memberOpenId)); // the pass is sealed

    const httplib::Result booked = book(u"粤B12345"_s, tomorrowAt(9));
    ASSERT_TRUE(booked);
    EXPECT_TRUE(QString::fromStdString(booked->body).contains(u"预约成功"_s));
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤B12345'"_s).toInt(), 0);
    // The form sent 早点+到, and in form encoding the + stands for a space.
    EXPECT_EQ(scalar(u"SELECT bz FROM Hyyyjl WHERE cphm = '粤B12345'"_s).toString(), u"早点 到"_s);
    // The form names no OpenID, so the stored one was taken from the pass.
    EXPECT_EQ(scalar(u"SELECT OpenID FROM Hyyyjl WHERE cphm = '粤B12345'"_s).toString(), memberOpenId);
    // the full slot is no longer offered, and booking it anyway is refused
    EXPECT_FALSE(QString::fromStdString(page(u"?pass="_s + encoded(pass))->body)
                     .contains(tomorrowAt(9).toString(u"yyyy-MM-dd HH:mm"_s)));
    EXPECT_TRUE(QString::fromStdString(book(u"粤B99999"_s, tomorrowAt(9))->body).contains(u"该时间段预约已满"_s));
    EXPECT_EQ(bookings(), 1);
}

// The page used to take a booking from anybody, for whatever OpenID its form named: 40 anonymous
// bookings in 0.3 s, some under another member's OpenID.
TEST_F(BookingPage, aBookingIsTakenOnlyWithAPassTheServerMadeAndOnlyForItsHolder)
{
    // No limit per slot, so none of the refusals below can be put down to a full slot.
    setLimit(0);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Made by the same function and for the same member, but for another account set than the one
    // it is posted to.
    const QString sealedElsewhere = official_account::issueBookingPass(u"other"_s, memberOpenId, now);
    // Issued one second longer ago than a pass lasts, so it has just run out.
    const QString expired =
        official_account::issueBookingPass(u"demo"_s, memberOpenId, now - official_account::bookingPassSeconds - 1);
    QString tampered = official_account::issueBookingPass(u"demo"_s, memberOpenId, now);
    // Swaps one character near the end. Choosing B when an A is already there makes sure that the
    // pass really changes.
    tampered[tampered.size() - 5] = tampered[tampered.size() - 5] == u'A' ? u'B' : u'A';
    const QString invalid = u"预约链接无效或已过期，请从公众号菜单重新打开预约页面"_s;
    // Two notices are expected: a form without a pass is sent back to the menu, while a pass that
    // cannot be accepted is called invalid or expired. A page code in the form does not stand in
    // for a pass.
    const struct
    {
        const char *what;
        QString form;
        QString notice;
    } forged[] = {
        {"anonymous", bookingForm(u""_s, u"粤F1"_s, tomorrowAt(9)), u"请从公众号菜单打开预约页面"_s},
        {"a member's OpenID named in the form", u"openid=o-member-1&"_s + bookingForm(u""_s, u"粤F2"_s, tomorrowAt(9)),
         u"请从公众号菜单打开预约页面"_s},
        {"a page code instead of a pass",
         u"code="_s + platform().pageCode(memberOpenId) + u"&"_s + bookingForm(u""_s, u"粤F3"_s, tomorrowAt(9)),
         u"请从公众号菜单打开预约页面"_s},
        {"an expired pass", bookingForm(expired, u"粤F4"_s, tomorrowAt(9)), invalid},
        {"a pass of another set", bookingForm(sealedElsewhere, u"粤F5"_s, tomorrowAt(9)), invalid},
        {"a tampered pass", bookingForm(tampered, u"粤F6"_s, tomorrowAt(9)), invalid},
        {"a pass written in the clear",
         bookingForm(u"booking-pass\ndemo\n9999999999\no-member-1"_s, u"粤F7"_s, tomorrowAt(9)), invalid},
    };
    for (const auto &c : forged) {
        const httplib::Result r = post(c.form);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, 403) << c.what;
        EXPECT_TRUE(QString::fromStdString(r->body).contains(c.notice)) << c.what << ": " << r->body;
        EXPECT_FALSE(QString::fromStdString(r->body).contains(u"<form"_s)) << c.what;
    }
    EXPECT_EQ(bookings(), 0);

    // opened without a code, with a made-up one, or with one already used, the page offers no form
    const QString code = platform().pageCode(u"o-other"_s);
    EXPECT_TRUE(QString::fromStdString(page(u"?code="_s + code)->body).contains(u"name=\"pass\""_s));
    for (const QString &query : {u""_s, u"?openid=o-member-1"_s, u"?code=made-up"_s, u"?code="_s + code}) {
        EXPECT_FALSE(QString::fromStdString(page(query)->body).contains(u"<form"_s)) << query.toStdString();
    }

    // a pass books for its holder whatever OpenID the form adds
    const QString otherPass = passFor(u"o-other"_s);
    // The pass belongs to o-other while the form claims o-member-1. The booking succeeds, but
    // under the holder of the pass.
    ASSERT_EQ(post(u"openid=o-member-1&"_s + bookingForm(otherPass, u"粤F8"_s, tomorrowAt(10)))->status, 200);
    EXPECT_EQ(scalar(u"SELECT OpenID FROM Hyyyjl WHERE cphm = '粤F8'"_s).toString(), u"o-other"_s);
    EXPECT_EQ(bookings(), 1);
}

TEST_F(BookingPage, oneFollowerHoldsAtMostTwoBookingsADay)
{
    setLimit(0);
    const QDateTime firstDay = tomorrowAt(8);
    int taken = 0;
    // 40 attempts by one follower, five a day over eight days (the page offers seven)
    for (int i = 0; i < 40; ++i) {
        // i / 5 is the day and i % 5 the half hour: i = 7 gives the second day at 09:00. The five
        // slots of a day run from 08:00 to 10:00, all within the morning window.
        const QDateTime slot = firstDay.addDays(i / 5).addSecs(qint64(i % 5) * 30 * 60);
        const QString body = QString::fromStdString(book(u"粤G%1"_s.arg(i), slot)->body);
        taken += body.contains(u"预约成功"_s) ? 1 : 0;
    }
    // The offered days begin with today, but the attempts begin tomorrow, so one offered day is
    // never tried. With seven days and two bookings a day that makes 2 * 6 = 12. The attempts on
    // the last two days lie beyond what is offered.
    EXPECT_EQ(taken, official_account::bookingsPerFollowerPerDay * (official_account::bookingDays - 1));
    EXPECT_EQ(bookings(), taken);
    const QString third = QString::fromStdString(book(u"粤G99"_s, firstDay.addSecs(3 * 3600))->body);
    EXPECT_TRUE(third.contains(u"您在%1已有2个预约"_s.arg(firstDay.toString(u"yyyy-MM-dd"_s)))) << third.toStdString();

    // a cancelled booking frees its place; another follower books the same day
    execDirect(u"UPDATE Hyyyjl SET zt = 2 WHERE cphm = '粤G0'"_s);
    // 11:00 on the first day, the same slot that was refused just before. Cancelling 粤G0 leaves
    // the follower with one booking that day.
    EXPECT_TRUE(QString::fromStdString(book(u"粤G98"_s, firstDay.addSecs(3 * 3600))->body).contains(u"预约成功"_s));
    const QString other = passFor(u"o-other"_s);
    // Six hours after 08:00 is 14:00, the first slot of the afternoon window.
    EXPECT_TRUE(QString::fromStdString(post(bookingForm(other, u"粤G97"_s, firstDay.addSecs(6 * 3600)))->body)
                    .contains(u"预约成功"_s));
}

TEST_F(BookingPage, whatAMemberTypesIsStoredAsTypedAndShownAsText)
{
    setLimit(0);
    // Holds a tag, a quote and an SQL statement. Reading the same text back from Hyyyjl shows that
    // it was stored as a value and that the table still exists.
    const QString plate = u"<script>x</script>'; DROP TABLE Hyyyjl; --"_s;
    const httplib::Result booked = book(plate, tomorrowAt(10));
    ASSERT_TRUE(booked);
    EXPECT_EQ(scalar(u"SELECT cphm FROM Hyyyjl"_s).toString(), plate);
    // a refusal naming the typed content shows it escaped
    const QString refused = QString::fromStdString(book(u"粤C1"_s, tomorrowAt(10), u"<img src=x>"_s)->body);
    EXPECT_TRUE(refused.contains(u"没有这个预约内容：&lt;img src=x&gt;"_s)) << refused.toStdString();
    EXPECT_FALSE(refused.contains(u"<img"_s));
    // The query decodes to a quote, a closing bracket and a script tag, which would break out of
    // the hidden field if the page repeated it as it came.
    EXPECT_FALSE(QString::fromStdString(page(u"?pass=%22%3E%3Cscript%3E"_s)->body).contains(u"\"><script>"_s));
}

TEST_F(BookingPage, membersBookingAtOnceNeverOverfillASlot)
{
    constexpr int limit = 3;
    constexpr int members = 8;
    setLimit(limit);
    QStringList passes;
    for (int i = 0; i < members; ++i) {
        // The passes are fetched before the threads start, so the threads compete only in booking.
        // Each is for a different follower, which keeps the daily limit out of the test.
        passes << passFor(u"o-member-%1"_s.arg(i));
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < members; ++i) {
        // The replies are ignored, since the row count below decides. i is copied for each thread,
        // while passes is shared by reference and has to live until the joins.
        threads.emplace_back([this, i, &passes] { post(bookingForm(passes[i], u"粤D0%1"_s.arg(i), tomorrowAt(15))); });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    // Exactly the limit is expected: more would mean an overfilled slot, fewer that a free place
    // was refused.
    EXPECT_EQ(
        scalar(u"SELECT count(*) FROM Hyyyjl WHERE yyrq1 = ?"_s, {tomorrowAt(15).toString(u"yyyy-MM-dd HH:mm:ss"_s)})
            .toInt(),
        limit);
}

TEST_F(BookingPage, aBookingPastItsTimeExpiresWhenThePageIsOpenedOrTheSweepRuns)
{
    const QString past = QDateTime::currentDateTime().addSecs(-3600).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    // All three have the same past time and differ only in state: open, done and cancelled. Only
    // the open one may change to 3.
    execDirect(u"INSERT INTO Hyyyjl (cphm, zt, yyrq1) VALUES ('粤E1', 0, ?), ('粤E2', 1, ?), ('粤E3', 2, ?)"_s,
               {past, past, past});
    // Opened without a code, so no form is offered, but the visit still expires old bookings.
    ASSERT_TRUE(page());
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E1'"_s).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E2'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E3'"_s).toInt(), 2);

    // Added after the page was opened, so only the sweep can expire it.
    execDirect(u"INSERT INTO Hyyyjl (cphm, zt, yyrq1) VALUES ('粤E4', 0, ?)"_s, {past});
    // A registry of the test's own over the same configuration. The sweep is called directly, so
    // there is no waiting for a timer.
    Registry registry(config());
    registry.open();
    OfficialAccountSweeper::sweep(registry, QDateTime::currentDateTime());
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E4'"_s).toInt(), 3);
}

TEST_F(BookingPage, unknownSetsAndOversizedRequestsAreRefused)
{
    EXPECT_EQ(client().Get("/official-account/nosuch/booking")->status, 404);
    EXPECT_EQ(client().Get("/official-account/demo/other")->status, 404);
    // The path is not resolved to the demo page. It is refused like an unknown set.
    EXPECT_EQ(client().Get("/official-account/../demo/booking")->status, 404);
    // One byte more than the route accepts, the smallest body that must get 413.
    const std::string big(OfficialAccountRoute::maxBodyBytes + 1, 'x');
    EXPECT_EQ(client().Post("/official-account/demo/booking", big, "application/x-www-form-urlencoded")->status, 413);
}

// The methods of the booking-rules window.
TEST_F(Callbacks, theBookingRulesAreSavedThroughMethodsOnly)
{
    // The default start has an hour of one digit, to show below how it is stored.
    const auto saveTimes = [this](int minutes, int perSlot, const QString &from = u"8:30"_s) {
        return call(u"Save_HyyySjd"_s, {u"demo"_s, u""_s, from, u"11:30"_s, u"13:00"_s, u"17:45"_s, minutes, perSlot});
    };
    // 9 is just below the least slot length and 10, saved further down, is just accepted. Saving
    // is stricter than reading: stored rules with a short slot or an unreadable time are still
    // used with replacements, but the method refuses them.
    Reply r = saveTimes(9, 2);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"间隔时间段不能小于10分钟！"_s);
    EXPECT_NE(saveTimes(30, 2, u"8点"_s).code(), 0);
    EXPECT_EQ(saveTimes(10, 0).code(), 0);
    // 8:30 was sent and 08:30 is stored, so times are brought to two-digit hours on saving.
    EXPECT_EQ(
        scalar(u"SELECT Hyyy_swrq1 || '|' || Hyyy_xwrq2 || '|' || Hyyy_sjd || '|' || Hyyy_xzrs FROM Hyyy"_s).toString(),
        u"08:30|17:45|10|0"_s);

    // The spaces around 保养 are trimmed, the blank line is dropped and the second 保养 is left out.
    // The two lines that remain are joined with a carriage return and line feed, whatever the
    // input used.
    EXPECT_EQ(call(u"Save_HyyyYynr"_s, {u"demo"_s, u""_s, u" 保养 \r\n\r\n洗车\n保养"_s}).code(), 0);
    EXPECT_EQ(scalar(u"SELECT Hyyy_Yynr FROM Hyyy"_s).toString(), u"保养\r\n洗车"_s);
    // A different place from the column above: this method fills the table Hyyy_Yynr with one row
    // per line. The final line break adds no row, so there are two.
    EXPECT_EQ(call(u"Save_Yynr"_s, {u"demo"_s, u""_s, u"钣金\n喷漆\n"_s}).code(), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Hyyy_Yynr"_s).toInt(), 2);

    // SQL text cannot change them, and an operator without the settings right cannot save the rules
    EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE Hyyy SET Hyyy_xzrs = 5"_s}).code(), 0);
    EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"DELETE FROM Hyyy_Yynr"_s}).code(), 0);
    const QString clerk = u"tamrix-CLERK0000000000000000000000000001"_s;
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('02', 'clerk', 1, '11111111111111111111110')"_s);
    // The clerk gets a copy of the admin's password hash and can therefore log in with
    // adminPassword.
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
               {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    logIn(clerk, u"clerk"_s, adminPassword);
    EXPECT_NE(call(u"Save_HyyySjd"_s, {u"demo"_s, u""_s, u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 20, 1}, clerk)
                  .code(),
              0);
    // Still 10 from the last successful save, so the clerk's 20 was not written.
    EXPECT_EQ(scalar(u"SELECT Hyyy_sjd FROM Hyyy"_s).toInt(), 10);
    // nor the second contents list, which any logged-in operator could replace
    const Reply contents = call(u"Save_Yynr"_s, {u"demo"_s, u""_s, u"洗车\n"_s}, clerk);
    EXPECT_EQ(contents.text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Hyyy_Yynr"_s).toInt(), 2);
}

TEST_F(Callbacks, aBookingsStateIsSetByMethodUnderTheRepairQueryRight)
{
    execDirect(u"INSERT INTO Hyyyjl (cphm, lxdh, zt, yynr, yyrq1, yyrqbz, bz, OpenID) VALUES "
               "('粤B1', '1', 0, '保养', '2026-12-16 09:00:00', '', '', 'o1')"_s);
    // The table has just this one row, which also makes id + 1 below a booking that does not
    // exist.
    const int id = scalar(u"SELECT id FROM Hyyyjl"_s).toInt();
    const auto setState = [&](int booking, int zt, const QString &client = defaultClient) {
        return call(u"Update_Hyyy_Zt"_s, {u"demo"_s, u""_s, booking, zt}, client);
    };
    // 3 is accepted while 4 and -1 are refused, which marks both ends of the range 0 to 3.
    EXPECT_EQ(setState(id, 3).code(), 0);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl"_s).toInt(), 3);
    EXPECT_EQ(setState(id, 4).text(0), u"预约状态不正确：4"_s);
    EXPECT_EQ(setState(id, -1).code(), 1);
    EXPECT_EQ(setState(id + 1, 1).text(0), u"该预约记录不存在！"_s);

    const QString clerk = u"tamrix-CLERK0000000000000000000000000001"_s;
    // The fifth digit of U_Wx is 0. It is the only one that differs from the string set further
    // down, so it decides whether the clerk may change the state.
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Wx) VALUES ('02', 'clerk', 1, '1111011111')"_s);
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
               {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    logIn(clerk, u"clerk"_s, adminPassword);
    EXPECT_EQ(setState(id, 0, clerk).text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl"_s).toInt(), 3);
    execDirect(u"UPDATE Users SET U_Wx = '1111111111' WHERE U_Name = 'clerk'"_s);
    // The same call passes without a new login, so the right is not fixed at the time of logging
    // in. It also shows that an expired booking can be set back to open.
    EXPECT_EQ(setState(id, 0, clerk).code(), 0);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl"_s).toInt(), 0);
}

TEST(OfficialAccountSettings, theBaseAddressComesFromTheConfigFileUnlessTheCommandLineGivesOne)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(u"server.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[server]\nofficial-account-base=http://10.0.0.5:8081\nofficial-account-token-file=/etc/token\n");
    // Closed before parsing, so that the written lines are in the file when parseCommandLine reads
    // it.
    ini.close();
    // Leaves out the base address, so that in the first parse it can come only from the config
    // file.
    const QStringList serve{
        u"--data"_s,    dir.path(),    u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s,
        u"/dev/null"_s, u"--config"_s, ini.fileName()};
    QString error;
    std::optional<CommandLine> cl = parseCommandLine(serve, &error);
    ASSERT_TRUE(cl) << error.toStdString();
    EXPECT_EQ(cl->officialAccountBase, u"http://10.0.0.5:8081"_s);
    EXPECT_EQ(cl->officialAccountTokenFile, u"/etc/token"_s);
    // The config file is still named here and holds another address, so the option has to win over
    // it.
    cl = parseCommandLine(serve + QStringList{u"--official-account-base"_s, u"https://127.0.0.1:9"_s}, &error);
    ASSERT_TRUE(cl) << error.toStdString();
    EXPECT_EQ(cl->officialAccountBase, u"https://127.0.0.1:9"_s);
    // With neither a file nor an option, the address is that of the public WeChat API.
    EXPECT_EQ(ServerConfig().officialAccountBase, u"https://api.weixin.qq.com"_s);
}

} // namespace
