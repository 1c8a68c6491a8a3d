// The platform's calls to the server and the members' booking page, through the real endpoint on
// both backends, with the platform simulator playing the platform: the signature, the follow and
// menu answers, the push log, reminders once per vehicle and due date, bookings through the page
// within a slot's limit, expiry, and the methods that save the booking rules.
#include "command_line.h"
#include "db/transaction.h"
#include "official_account/platform_client.h"
#include "official_account/platform_settings.h"
#include "official_account/reminders.h"
#include "official_account_route.h"
#include "official_account_sweeper.h"
#include "platform_simulator.h"
#include "server_fixture.h"

#include <QFile>
#include <QUrl>
#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString appId = u"wx-app-0002"_s;
const QString appSecret = u"sim-secret-0002"_s;
const QString token = u"callback-token-7"_s;
const QString memberOpenId = u"o-member-1"_s;

class Callbacks : public ServerFixture
{
protected:
    void SetUp() override
    {
        official_account::PlatformClient::clearTokenCache();
        m_platform = std::make_unique<wx_sim::PlatformSimulator>(appId, appSecret);
        official_account::setPlatformSettings({m_platform->baseAddress(), 2, token});
        ServerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_platform->setCallback(u"http://127.0.0.1:%1/official-account/demo/callback"_s.arg(port()), token);
        execDirect(u"UPDATE WeChat SET WeChat_Zt = 1, WeChat_AppID = ?, WeChat_Message = '欢迎关注本店', "
                   "CustomText = '营业时间 8:00-18:00', WeChat_Bz = '本店电话 12345', WeChat_CompanyName = '好车行'"_s,
                   {appId});
        logIn();
        ASSERT_EQ(call(u"Save_WeChatSecret"_s, {u"demo"_s, u""_s, appSecret}).code(), 0);
    }
    void TearDown() override
    {
        ServerFixture::TearDown();
        official_account::setPlatformSettings({});
    }
    wx_sim::PlatformSimulator &platform() { return *m_platform; }
    int pushLogLines() { return scalar(u"SELECT count(*) FROM WeChatPushLog"_s).toInt(); }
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
    EXPECT_EQ(platform().verifyCallback(u"echo-42"_s).body, "echo-42");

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
    EXPECT_EQ(pushLogLines(), 0);

    // the same message signed as the platform signs it is answered
    EXPECT_EQ(platform().postCallback(follow, good).content, u"欢迎关注本店"_s);
    EXPECT_EQ(pushLogLines(), 1);
}

TEST_F(Callbacks, withoutATokenEveryCallIsRefused)
{
    official_account::setPlatformSettings({platform().baseAddress(), 2, u""_s});
    platform().setCallback(u"http://127.0.0.1:%1/official-account/demo/callback"_s.arg(port()), u""_s);
    EXPECT_EQ(platform().verifyCallback(u"x"_s).status, 403);
    EXPECT_EQ(platform().postEvent(memberOpenId, u"subscribe"_s).status, 403);
}

TEST_F(Callbacks, aFollowAndEachMenuEventAreAnsweredAndLogged)
{
    bindMember();
    execDirect(u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS) "
               "VALUES ('V001', '2026-12-01 10:00:00', 'XF202612010001', 2, 150, 120)"_s);
    execDirect(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money) "
               "VALUES ('V001', '2026-11-30 09:00:00', 500, 50)"_s);
    execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name) VALUES ('00001', '精洗')"_s);
    execDirect(u"INSERT INTO Member_Package (Member_ID, s_id, Package_SYCS) VALUES ('V001', '00001', 4)"_s);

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
    const wx_sim::CallbackReply r = platform().postEvent(u"o-x"_s, u"subscribe"_s);
    EXPECT_EQ(r.content, u"欢迎 ]]></Content><MsgType>news</MsgType> <b>"_s);
    // a body that is not a message is refused
    EXPECT_EQ(platform().postCallback("<html>").status, 400);
}

TEST_F(Callbacks, remindersGoOncePerVehicleAndDueDate)
{
    const QDate today = QDate::currentDate();
    const auto day = [&](int ahead) { return today.addDays(ahead).toString(u"yyyy-MM-dd"_s); };
    bindMember();
    platform().addFollower({memberOpenId, u"王五"_s});
    execDirect(u"UPDATE WeChat SET WeChat_Bytx = 1, WeChat_Bytxts = 3, WeChat_Bxtx = 1, WeChat_Bxtxts = 5, "
               "WeChat_Nstx = 1, WeChat_Nstxts = 2"_s);
    // insurance stored with an old year: its month and day come round again in 4 days
    execDirect(u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, InsuranceDate, CensorDate) VALUES "
               "('粤A11111', '', 'V001', ?, ?), ('粤A22222', '', 'V001', '', ?), ('粤A33333', 'C01', '', ?, ?)"_s,
               {today.addDays(4).addYears(-3).toString(u"yyyy-MM-dd"_s), day(2), day(3), day(1), day(1)});
    execDirect(u"INSERT INTO PJ_CK (id, Dj_zt, CarNO, next_by, Date_Time) VALUES "
               "('WX1', 4, '粤A22222', ?, '2026-01-01 08:00:00')"_s,
               {day(1)});

    // due: A11111 insurance (4 ≤ 5) and inspection (2 ≤ 2), A22222 service (1 ≤ 3); not: A22222's
    // inspection (3 > 2) and the customer's vehicle A33333 (no follower)
    EXPECT_EQ(official_account::pushDueReminders(target(), QDateTime::currentDateTime()), 3);
    EXPECT_EQ(official_account::pushDueReminders(target(), QDateTime::currentDateTime().addSecs(3600)), 0);
    QStringList texts;
    for (const wx_sim::SentMessage &m : platform().sent()) {
        EXPECT_EQ(m.kind, u"custom"_s);
        EXPECT_EQ(m.toUser, memberOpenId);
        texts << m.body.value(u"text"_s).toObject().value(u"content"_s).toString();
    }
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.filter(u"粤A11111的保险将于%1到期"_s.arg(day(4))).size() == 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.filter(u"粤A11111将于%1年审到期"_s.arg(day(2))).size() == 1);
    EXPECT_TRUE(texts.filter(u"粤A22222将于%1到保养期"_s.arg(day(1))).size() == 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatPushLog WHERE Kind LIKE '%提醒' AND Result = '成功'"_s).toInt(), 3);

    // a new due date of the same vehicle is reminded again, once
    execDirect(u"UPDATE C_CarBasic SET CensorDate = ? WHERE C_CarNO = '粤A11111'"_s, {day(1)});
    EXPECT_EQ(official_account::pushDueReminders(target(), QDateTime::currentDateTime()), 1);
    EXPECT_EQ(official_account::pushDueReminders(target(), QDateTime::currentDateTime()), 0);

    // a switch turned off sends nothing of its kind
    execDirect(u"UPDATE WeChat SET WeChat_Bytx = 0, WeChat_Bxtx = 0, WeChat_Nstx = 0"_s);
    execDirect(u"DELETE FROM WeChatReminder"_s);
    EXPECT_EQ(official_account::pushDueReminders(target(), QDateTime::currentDateTime()), 0);
}

// The members' booking page through the endpoint.
class BookingPage : public Callbacks
{
protected:
    httplib::Result page(const QString &query = {})
    {
        return client().Get((u"/official-account/demo/booking"_s + query).toStdString());
    }
    httplib::Result book(const QString &plate, const QDateTime &slot, const QString &content = u"保养"_s)
    {
        const QString form = u"openid=o-member-1&cphm=%1&lxdh=13900000001&yynr=%2&yyrq=%3&bz=%4"_s.arg(
            QString::fromLatin1(QUrl::toPercentEncoding(plate)), QString::fromLatin1(QUrl::toPercentEncoding(content)),
            QString::fromLatin1(QUrl::toPercentEncoding(slot.toString(u"yyyy-MM-dd HH:mm"_s))), u"早点+到"_s);
        httplib::Client c = client();
        return c.Post("/official-account/demo/booking", form.toStdString(), "application/x-www-form-urlencoded");
    }
    QDateTime tomorrowAt(int hour) const { return QDateTime(QDate::currentDate().addDays(1), QTime(hour, 0)); }
    void setLimit(int perSlot)
    {
        execDirect(u"UPDATE Hyyy SET Hyyy_Yynr = '保养\n洗车', Hyyy_swrq1 = '08:00', Hyyy_swrq2 = '12:00', "
                   "Hyyy_xwrq1 = '14:00', Hyyy_xwrq2 = '18:00', Hyyy_sjd = 30, Hyyy_xzrs = ?"_s,
                   {perSlot});
    }
};

TEST_F(BookingPage, offersTheContentsAndSlotsAndTakesABooking)
{
    setLimit(1);
    const httplib::Result offered = page(u"?openid=o-member-1"_s);
    ASSERT_TRUE(offered);
    const QString html = QString::fromStdString(offered->body);
    EXPECT_EQ(offered->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(html.contains(u"好车行会员预约"_s));
    EXPECT_TRUE(html.contains(u"<option value=\"保养\">保养</option><option value=\"洗车\">洗车</option>"_s));
    EXPECT_TRUE(html.contains(tomorrowAt(9).toString(u"yyyy-MM-dd HH:mm"_s)));
    EXPECT_TRUE(html.contains(u"value=\"o-member-1\""_s));

    const httplib::Result booked = book(u"粤B12345"_s, tomorrowAt(9));
    ASSERT_TRUE(booked);
    EXPECT_TRUE(QString::fromStdString(booked->body).contains(u"预约成功"_s));
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤B12345'"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT bz FROM Hyyyjl WHERE cphm = '粤B12345'"_s).toString(), u"早点 到"_s);
    EXPECT_EQ(scalar(u"SELECT OpenID FROM Hyyyjl WHERE cphm = '粤B12345'"_s).toString(), memberOpenId);
    // the full slot is no longer offered, and booking it anyway is refused
    EXPECT_FALSE(QString::fromStdString(page()->body).contains(tomorrowAt(9).toString(u"yyyy-MM-dd HH:mm"_s)));
    EXPECT_TRUE(QString::fromStdString(book(u"粤B99999"_s, tomorrowAt(9))->body).contains(u"该时间段预约已满"_s));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Hyyyjl"_s).toInt(), 1);
}

TEST_F(BookingPage, whatAMemberTypesIsStoredAsTypedAndShownAsText)
{
    setLimit(0);
    const QString plate = u"<script>x</script>'; DROP TABLE Hyyyjl; --"_s;
    const httplib::Result booked = book(plate, tomorrowAt(10));
    ASSERT_TRUE(booked);
    EXPECT_EQ(scalar(u"SELECT cphm FROM Hyyyjl"_s).toString(), plate);
    // a refusal naming the typed content shows it escaped
    const QString refused = QString::fromStdString(book(u"粤C1"_s, tomorrowAt(10), u"<img src=x>"_s)->body);
    EXPECT_TRUE(refused.contains(u"没有这个预约内容：&lt;img src=x&gt;"_s)) << refused.toStdString();
    EXPECT_FALSE(refused.contains(u"<img"_s));
    EXPECT_FALSE(QString::fromStdString(page(u"?openid=%22%3E%3Cscript%3E"_s)->body).contains(u"\"><script>"_s));
}

TEST_F(BookingPage, membersBookingAtOnceNeverOverfillASlot)
{
    constexpr int limit = 3;
    constexpr int members = 8;
    setLimit(limit);
    std::vector<std::thread> threads;
    for (int i = 0; i < members; ++i) {
        threads.emplace_back([this, i] { book(u"粤D0%1"_s.arg(i), tomorrowAt(15)); });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(
        scalar(u"SELECT count(*) FROM Hyyyjl WHERE yyrq1 = ?"_s, {tomorrowAt(15).toString(u"yyyy-MM-dd HH:mm:ss"_s)})
            .toInt(),
        limit);
}

TEST_F(BookingPage, aBookingPastItsTimeExpiresWhenThePageIsOpenedOrTheSweepRuns)
{
    const QString past = QDateTime::currentDateTime().addSecs(-3600).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    execDirect(u"INSERT INTO Hyyyjl (cphm, zt, yyrq1) VALUES ('粤E1', 0, ?), ('粤E2', 1, ?), ('粤E3', 2, ?)"_s,
               {past, past, past});
    ASSERT_TRUE(page());
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E1'"_s).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E2'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E3'"_s).toInt(), 2);

    execDirect(u"INSERT INTO Hyyyjl (cphm, zt, yyrq1) VALUES ('粤E4', 0, ?)"_s, {past});
    Registry registry(config());
    registry.open();
    OfficialAccountSweeper::sweep(registry, QDateTime::currentDateTime());
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E4'"_s).toInt(), 3);
}

TEST_F(BookingPage, unknownSetsAndOversizedRequestsAreRefused)
{
    EXPECT_EQ(client().Get("/official-account/nosuch/booking")->status, 404);
    EXPECT_EQ(client().Get("/official-account/demo/other")->status, 404);
    EXPECT_EQ(client().Get("/official-account/../demo/booking")->status, 404);
    const std::string big(OfficialAccountRoute::maxBodyBytes + 1, 'x');
    EXPECT_EQ(client().Post("/official-account/demo/booking", big, "application/x-www-form-urlencoded")->status, 413);
}

// The methods of the booking-rules window.
TEST_F(Callbacks, theBookingRulesAreSavedThroughMethodsOnly)
{
    const auto saveTimes = [this](int minutes, int perSlot, const QString &from = u"8:30"_s) {
        return call(u"Save_HyyySjd"_s, {u"demo"_s, u""_s, from, u"11:30"_s, u"13:00"_s, u"17:45"_s, minutes, perSlot});
    };
    Reply r = saveTimes(9, 2);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"间隔时间段不能小于10分钟！"_s);
    EXPECT_NE(saveTimes(30, 2, u"8点"_s).code(), 0);
    EXPECT_EQ(saveTimes(10, 0).code(), 0);
    EXPECT_EQ(
        scalar(u"SELECT Hyyy_swrq1 || '|' || Hyyy_xwrq2 || '|' || Hyyy_sjd || '|' || Hyyy_xzrs FROM Hyyy"_s).toString(),
        u"08:30|17:45|10|0"_s);

    EXPECT_EQ(call(u"Save_HyyyYynr"_s, {u"demo"_s, u""_s, u" 保养 \r\n\r\n洗车\n保养"_s}).code(), 0);
    EXPECT_EQ(scalar(u"SELECT Hyyy_Yynr FROM Hyyy"_s).toString(), u"保养\r\n洗车"_s);
    EXPECT_EQ(call(u"Save_Yynr"_s, {u"demo"_s, u""_s, u"钣金\n喷漆\n"_s}).code(), 0);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Hyyy_Yynr"_s).toInt(), 2);

    // SQL text cannot change them, and an operator without the settings right cannot save the rules
    EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE Hyyy SET Hyyy_xzrs = 5"_s}).code(), 0);
    EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"DELETE FROM Hyyy_Yynr"_s}).code(), 0);
    const QString clerk = u"tamrix-CLERK0000000000000000000000000001"_s;
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('02', 'clerk', 1, '11111111111111111111110')"_s);
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
               {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    logIn(clerk, u"clerk"_s, adminPassword);
    EXPECT_NE(call(u"Save_HyyySjd"_s, {u"demo"_s, u""_s, u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 20, 1}, clerk)
                  .code(),
              0);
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
    const int id = scalar(u"SELECT id FROM Hyyyjl"_s).toInt();
    const auto setState = [&](int booking, int zt, const QString &client = defaultClient) {
        return call(u"Update_Hyyy_Zt"_s, {u"demo"_s, u""_s, booking, zt}, client);
    };
    EXPECT_EQ(setState(id, 3).code(), 0);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl"_s).toInt(), 3);
    EXPECT_EQ(setState(id, 4).text(0), u"预约状态不正确：4"_s);
    EXPECT_EQ(setState(id, -1).code(), 1);
    EXPECT_EQ(setState(id + 1, 1).text(0), u"该预约记录不存在！"_s);

    const QString clerk = u"tamrix-CLERK0000000000000000000000000001"_s;
    execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Wx) VALUES ('02', 'clerk', 1, '1111011111')"_s);
    execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
               {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
    logIn(clerk, u"clerk"_s, adminPassword);
    EXPECT_EQ(setState(id, 0, clerk).text(0), u"您没有权限操作该功能！"_s);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl"_s).toInt(), 3);
    execDirect(u"UPDATE Users SET U_Wx = '1111111111' WHERE U_Name = 'clerk'"_s);
    EXPECT_EQ(setState(id, 0, clerk).code(), 0);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl"_s).toInt(), 0);
}

TEST(OfficialAccountSettings, theBaseAddressComesFromTheConfigFileUnlessTheCommandLineGivesOne)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(u"server.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[server]\nofficial-account-base=http://10.0.0.5:8081\nofficial-account-token-file=/etc/token\n");
    ini.close();
    const QStringList serve{
        u"--data"_s,    dir.path(),    u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s,
        u"/dev/null"_s, u"--config"_s, ini.fileName()};
    QString error;
    std::optional<CommandLine> cl = parseCommandLine(serve, &error);
    ASSERT_TRUE(cl) << error.toStdString();
    EXPECT_EQ(cl->officialAccountBase, u"http://10.0.0.5:8081"_s);
    EXPECT_EQ(cl->officialAccountTokenFile, u"/etc/token"_s);
    cl = parseCommandLine(serve + QStringList{u"--official-account-base"_s, u"https://127.0.0.1:9"_s}, &error);
    ASSERT_TRUE(cl) << error.toStdString();
    EXPECT_EQ(cl->officialAccountBase, u"https://127.0.0.1:9"_s);
    EXPECT_EQ(ServerConfig().officialAccountBase, u"https://api.weixin.qq.com"_s);
}

} // namespace
