// The official account through the server's endpoint against the platform simulator: the sealed
// AppSecret, taking up the settings, templates, the custom menu, materials, followers and the
// points push, and that a platform error changes nothing.
#include "db/migration_runner.h"
#include "db/schema/migrations.h"
#include "db/transaction.h"
#include "method_context.h"
#include "official_account/platform_client.h"
#include "official_account/platform_settings.h"
#include "platform_simulator.h"
#include "secret_box.h"
#include "server_fixture.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The simulator is built with this ID and secret, and switchOn() writes the same pair into the
// account set, so a token request succeeds unless a test saves some other secret.
const QString appId = u"wx-app-0001"_s;
const QString appSecret = u"sim-secret-0001"_s;
// A second client ID, so that the clerk logs in beside the session SetUp() opens for the default
// client and the two can be used in the same test.
const QString clerkClient = u"tamrix-CLERK0000000000000000000000000000"_s;

// The menu rows as the settings screen sends them.
struct MenuRowFields
{
    // A first-level item has an empty fatherId and buttonType 1. A second-level item has
    // buttonType 2 and carries its parent's id as text, which is why fatherId is a string while id
    // is a number.
    int id;
    QString fatherId;
    int buttonType;
    QString mType, name, key, url;
};

// Builds the packet of field descriptions and rows that CreateWeChatMenus takes beside the menu
// JSON. Values are matched to fields by position, so both halves must keep the same twelve columns
// in the same order.
QJsonObject menuPacket(const QList<MenuRowFields> &rows)
{
    QJsonArray fields;
    const std::pair<const char *, int> strings[] = {{"FatherID", 50},  {"mType", 50}, {"Name", 50},   {"Media_id", 50},
                                                    {"Key", 100},      {"Url", 500},  {"Appid", 100}, {"PagePath", 200},
                                                    {"MediaType", 50}, {"Title", 200}};
    fields.append(QJsonObject{{u"name"_s, u"ID"_s}, {u"type"_s, u"integer"_s}});
    fields.append(QJsonObject{{u"name"_s, u"ButtonType"_s}, {u"type"_s, u"integer"_s}});
    // These follow ID and ButtonType, so FatherID is the third column although it is the second
    // member of MenuRowFields.
    for (const auto &[name, size] : strings) {
        fields.append(QJsonObject{{u"name"_s, QString::fromLatin1(name)}, {u"type"_s, u"string"_s}, {u"size"_s, size}});
    }
    QJsonArray list;
    for (const MenuRowFields &r : rows) {
        // ButtonType comes before FatherID here, unlike in the struct. The empty strings stand at
        // the places of Media_id, Appid, PagePath, MediaType and Title; dropping one would shift
        // the values after it into the wrong column.
        list.append(QJsonArray{r.id, r.buttonType, r.fatherId, r.mType, r.name, u""_s, r.key, r.url, u""_s, u""_s,
                               u""_s, u""_s});
    }
    return {{u"fields"_s, fields}, {u"rows"_s, list}};
}

// Gives each test its own platform simulator and a logged-in default client. Tests act through the
// server's methods with call(), then compare three views: the reply, the rows in the account set's
// database, and what the simulator received or holds. In a refusal text(0) is the message; in a
// success the values asked for start at index 1. The platform address and the token cache are
// shared beyond the fixture object, so SetUp() and TearDown() have to set and reset them.
class OfficialAccount : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The tests share one AppID, so a token left from an earlier test would be offered to a
        // new simulator that never issued it, and the tests that count token requests would be
        // off.
        official_account::PlatformClient::clearTokenCache();
        m_platform = std::make_unique<wx_sim::PlatformSimulator>(appId, appSecret);
        // The address is known only once the simulator exists, so this comes after its
        // construction.
        official_account::setPlatformSettings({m_platform->baseAddress(), 2});
        ServerFixture::SetUp();
        // A skip raised in the base SetUp() returns from that function only. Without this check
        // the login would run against a fixture that was not brought up.
        if (IsSkipped()) {
            return;
        }
        logIn();
    }
    void TearDown() override
    {
        // The server side is taken down while the simulator, a member, still exists. GoogleTest
        // runs TearDown() after a skipped SetUp() too, so the default settings come back in that
        // case as well.
        ServerFixture::TearDown();
        official_account::setPlatformSettings({});
    }

    wx_sim::PlatformSimulator &platform() { return *m_platform; }

    // Hands back the whole reply instead of asserting success, because the tests also check how a
    // secret is refused.
    Reply saveSecret(const QString &secret, const QString &client = defaultClient)
    {
        return call(u"Save_WeChatSecret"_s, {u"demo"_s, u""_s, secret}, client);
    }
    // Switches the account on with the simulator's AppID through SQL, but saves the secret through
    // the server so that it is sealed as in normal use. Passing another secret gives an account
    // whose settings are complete but whose credentials the platform rejects. The ASSERT leaves
    // only this helper; the calling test carries on after a failure.
    void switchOn(const QString &secret = appSecret)
    {
        execDirect(u"UPDATE WeChat SET WeChat_Zt = 1, WeChat_AppID = ?"_s, {appId});
        ASSERT_EQ(saveSecret(secret).code(), 0);
    }
    // Creates user clerk with the given U_Setup string, in which each position holds the "1" or
    // "0" of one right, and logs in as that user on clerkClient. The default client stays with its
    // own login.
    void addClerk(const QString &setupRights)
    {
        execDirect(u"INSERT INTO Users (id, U_Name, u_ht, U_Setup) VALUES ('02', 'clerk', 1, ?)"_s, {setupRights});
        // The admin's hash is copied, so the clerk logs in with adminPassword and no hash has to
        // be made here. The row must be there before logIn().
        execDirect(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES ('clerk', ?)"_s,
                   {scalar(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s)});
        logIn(clerkClient, u"clerk"_s, adminPassword);
    }
    // The JSON is what the platform is to get, the rows are what the account set is to store.
    // Nothing here ties the two together, so a test can pair broken JSON with good rows.
    Reply publish(const QString &json, const QList<MenuRowFields> &rows)
    {
        return call(u"CreateWeChatMenus"_s, {u"demo"_s, u""_s, json, menuPacket(rows)});
    }
    // Reads the table directly, past the server's methods, and turns each row into
    // "ID|FatherID|ButtonType|Name". Ordering by ID lets two lists be compared with a plain
    // equality.
    QStringList menuRowsStored()
    {
        db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
        QSqlQuery q = tx.exec(u"SELECT ID, FatherID, ButtonType, Name FROM WeChatMenu ORDER BY ID"_s);
        QStringList rows;
        while (q.next()) {
            // The arg() overload with several strings fills all places in one pass, so a name that
            // itself contains "%1" is not expanded again.
            rows << u"%1|%2|%3|%4"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                         q.value(3).toString());
        }
        // Ends the statement before the commit, so no open cursor is left on the connection when
        // the transaction closes.
        q.finish();
        tx.commit();
        return rows;
    }
    // Returns the push log of one day, given as yyyy-MM-dd, as text to search in. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    QString pushLog(const QString &day)
    {
        const Reply r = call(u"FindWeChatLog"_s, {u"demo"_s, u""_s, day, u""_s});
        EXPECT_EQ(r.code(), 0);
        return r.text(1);
    }

private:
    std::unique_ptr<wx_sim::PlatformSimulator> m_platform;
};

TEST_F(OfficialAccount, theAppSecretIsStoredSealedAndNeverGivenBack)
{
    // The client learns only whether a secret is set: false before the save, true after it. The
    // value itself is checked in the database, where it must be sealed and open to the text that
    // was saved.
    EXPECT_FALSE(call(u"Get_WeChatSecretSet"_s, {u"demo"_s, u""_s, false}).result().at(1).toBool());
    ASSERT_EQ(saveSecret(appSecret).code(), 0);
    EXPECT_TRUE(call(u"Get_WeChatSecretSet"_s, {u"demo"_s, u""_s, false}).result().at(1).toBool());
    const QString stored = scalar(u"SELECT Secret_Sealed FROM WeChatSecret"_s).toString();
    EXPECT_TRUE(secret_box::isSealed(stored));
    EXPECT_EQ(secret_box::open(stored), std::optional<QString>(appSecret));

    // an empty secret is refused and keeps the one there
    const Reply empty = saveSecret(u"   "_s);
    // Three spaces were sent, so blank text counts as empty and not as a new secret.
    EXPECT_EQ(empty.code(), 1);
    EXPECT_EQ(empty.text(0), u"AppSecret不能为空，请输入！"_s);
    EXPECT_EQ(secret_box::open(scalar(u"SELECT Secret_Sealed FROM WeChatSecret"_s).toString()),
              std::optional<QString>(appSecret));

    // SQL text reads nothing of it and cannot change it
    for (const QString &sql : {u"SELECT * FROM WeChat"_s, u"SELECT * FROM WeChatSecret"_s}) {
        // The whole reply is searched, whatever column the value might be in. The secret has no
        // characters that JSON escapes, so a leak would show up verbatim.
        const Reply r = call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()});
        EXPECT_FALSE(QJsonDocument(r.json).toJson().contains(appSecret.toUtf8())) << sql.toStdString();
    }
    // Reading the WeChat row may succeed as long as the secret is not in it, but a query on
    // WeChatSecret has to fail outright.
    EXPECT_NE(call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT * FROM WeChatSecret"_s, QJsonValue()}).code(), 0);
    for (const QString &sql : {u"UPDATE WeChat SET WeChat_AppSecret = 'plain'"_s, u"DELETE FROM WeChatSecret"_s}) {
        EXPECT_NE(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, sql}).code(), 0) << sql.toStdString();
    }
    // the other columns of the row stay writable by the settings screen's SQL
    EXPECT_EQ(call(u"Exe_SQL"_s, {u"demo"_s, u""_s, u"UPDATE WeChat SET WeChat_Tel = '020-1234'"_s}).code(), 0);
    EXPECT_EQ(secret_box::open(scalar(u"SELECT Secret_Sealed FROM WeChatSecret"_s).toString()),
              std::optional<QString>(appSecret));
}

TEST_F(OfficialAccount, theSettingsMethodsNeedTheParameterRight)
{
    switchOn();
    // position 23 of U_Setup is "0"
    addClerk(u"11111111111111111111110"_s);
    // The server has to answer each of these with the same refusal, before the arguments matter:
    // "tpl-1" names no template here and "{}" holds no menu, yet the reply is about the right and
    // not about them.
    const QList<std::pair<QString, QJsonArray>> calls{
        {u"Save_WeChatSecret"_s, {u"demo"_s, u""_s, u"other"_s}},
        {u"Wx_Initialization"_s, {u"demo"_s, u""_s}},
        {u"Load_Template"_s, {u"demo"_s, u""_s, QJsonValue()}},
        {u"AddTemplate"_s, {u"demo"_s, u""_s, 0, QJsonValue()}},
        {u"DelTemplate"_s, {u"demo"_s, u""_s, u"tpl-1"_s}},
        {u"UpdateFansAll"_s, {u"demo"_s, u""_s}},
        {u"CreateWeChatMenus"_s, {u"demo"_s, u""_s, u"{}"_s, menuPacket({})}},
        {u"Load_Material_News"_s, {u""_s, 0, QJsonValue(), 0}},
        {u"Select_wxSelectUser"_s, {u"demo"_s, u""_s, u"查询所有微信用户"_s, 0, QJsonValue()}},
        // the points message goes with a points change, under the points right
        {u"SendTemplate_Hyjf"_s, {u"demo"_s, u""_s, u"M001"_s, u"积分增加"_s, 10}},
    };
    for (const auto &[method, params] : calls) {
        const Reply r = call(method, params, clerkClient);
        EXPECT_EQ(r.code(), 1) << method.toStdString();
        EXPECT_EQ(r.text(0), u"您没有权限操作该功能！"_s) << method.toStdString();
    }
    // switchOn() sends the platform nothing, so an empty list shows that the refusals came before
    // any platform request. The secret check below shows that "other" was not saved on the way.
    EXPECT_TRUE(platform().requests().isEmpty());
    EXPECT_EQ(secret_box::open(scalar(u"SELECT Secret_Sealed FROM WeChatSecret"_s).toString()),
              std::optional<QString>(appSecret));
}

TEST_F(OfficialAccount, initialisationStaysIdleWhenOffAndChecksTheCredentialsWhenOn)
{
    // The account is not switched on yet, so initialisation reports success without asking the
    // platform.
    EXPECT_EQ(call(u"Wx_Initialization"_s, {u"demo"_s, u""_s}).code(), 0);
    EXPECT_TRUE(platform().requests().isEmpty());

    switchOn(u"wrong-secret"_s);
    const Reply wrong = call(u"Wx_Initialization"_s, {u"demo"_s, u""_s});
    EXPECT_EQ(wrong.code(), 1);
    EXPECT_TRUE(wrong.text(0).contains(u"40125"_s)) << wrong.text(0).toStdString();

    ASSERT_EQ(saveSecret(appSecret).code(), 0);
    const Reply right = call(u"Wx_Initialization"_s, {u"demo"_s, u""_s});
    EXPECT_EQ(right.code(), 0) << right.text(0).toStdString();
    // One token request for each initialisation after switchOn(): the rejected one left nothing to
    // reuse, and the corrected secret was tried with a fresh request.
    EXPECT_EQ(platform().pathsRequested().count(u"/cgi-bin/token"_s), 2);
}

TEST_F(OfficialAccount, anUnreachablePlatformIsARefusal)
{
    switchOn();
    // Binds a probe to a port the system picks and lets the probe go out of scope on return, which
    // yields a local port with no listener.
    const quint16 closed = [] {
        httplib::Server probe;
        return quint16(probe.bind_to_any_port("127.0.0.1")); // free once the probe is gone
    }();
    // Replaces the simulator's address for the rest of this test. The AppID and secret from
    // switchOn() stay valid, so the failure can only come from the connection.
    official_account::setPlatformSettings({u"http://127.0.0.1:%1"_s.arg(closed), 1});
    const Reply r = call(u"Wx_Initialization"_s, {u"demo"_s, u""_s});
    EXPECT_EQ(r.code(), 1);
    EXPECT_TRUE(r.text(0).startsWith(u"无法连接公众号平台"_s)) << r.text(0).toStdString();
}

TEST_F(OfficialAccount, anExpiredTokenIsRenewedOnce)
{
    switchOn();
    ASSERT_EQ(call(u"Load_Template"_s, {u"demo"_s, u""_s, QJsonValue()}).code(), 0);
    platform().expireTokens();
    const Reply again = call(u"Load_Template"_s, {u"demo"_s, u""_s, QJsonValue()});
    EXPECT_EQ(again.code(), 0) << again.text(0).toStdString();
    // The first load takes one token and the second renews it after the simulator has dropped it,
    // which makes two. The caller sees only a success; a higher count would mean that the renewal
    // was repeated.
    EXPECT_EQ(platform().pathsRequested().count(u"/cgi-bin/token"_s), 2);
}

// Two first-level items with two sub-items each, covering click, view and media_id. The platform's
// menu is compared with this text byte for byte, so spacing and key order count.
const QString twoByTwo =
    u"{\"button\":[{\"name\":\"会员\",\"sub_button\":[{\"type\":\"click\",\"name\":\"查询余额\",\"key\":\"cxye\"},"
    "{\"type\":\"click\",\"name\":\"留言\",\"key\":\"Custom\"}]},{\"name\":\"门店\",\"sub_button\":["
    "{\"type\":\"view\",\"name\":\"预约\",\"url\":\"http://shop.test/book\"},"
    "{\"type\":\"media_id\",\"name\":\"介绍\",\"media_id\":\"news-media-1\"}]}]}"_s;

// The same menu as rows: 1 and 2 hang under row 0, 4 and 5 under row 3. Row 3 carries a type and a
// url that its JSON item does not have, and the publish is accepted all the same.
const QList<MenuRowFields> twoByTwoRows{
    {0, u""_s, 1, u"click"_s, u"会员"_s, u""_s, u""_s},
    {1, u"0"_s, 2, u"click"_s, u"查询余额"_s, u"cxye"_s, u""_s},
    {2, u"0"_s, 2, u"click"_s, u"留言"_s, u"Custom"_s, u""_s},
    {3, u""_s, 1, u"view"_s, u"门店"_s, u""_s, u"http://old.test"_s},
    {4, u"3"_s, 2, u"view"_s, u"预约"_s, u""_s, u"http://shop.test/book"_s},
    {5, u"3"_s, 2, u"media_id"_s, u"介绍"_s, u""_s, u""_s},
};

TEST_F(OfficialAccount, aPublishedMenuIsHeldByThePlatformAsSentAndItsRowsReplaceTheOldOnes)
{
    switchOn();
    // The older menu also uses ID 0, so the list checked below proves a replacement: a row that
    // was kept would still read 旧 or stand beside the new ones.
    ASSERT_EQ(publish(u"{\"button\":[{\"type\":\"click\",\"name\":\"旧\",\"key\":\"hyxx\"}]}"_s,
                      {{0, u""_s, 1, u"click"_s, u"旧"_s, u"hyxx"_s, u""_s}})
                  .code(),
              0);
    const Reply r = publish(twoByTwo, twoByTwoRows);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(platform().menu(), twoByTwo.toUtf8());
    EXPECT_EQ(menuRowsStored(), (QStringList{u"0||1|会员"_s, u"1|0|2|查询余额"_s, u"2|0|2|留言"_s, u"3||1|门店"_s,
                                             u"4|3|2|预约"_s, u"5|3|2|介绍"_s}));
}

TEST_F(OfficialAccount, aMenuRefusedByTheServerOrThePlatformKeepsTheOldRows)
{
    switchOn();
    ASSERT_EQ(publish(twoByTwo, twoByTwoRows).code(), 0);
    const QStringList before = menuRowsStored();
    const QString click = u"{\"type\":\"click\",\"name\":\"a\",\"key\":\"hyxx\"}"_s;
    // Five copies are the most allowed under one item. The cases build on it: five plus one more
    // is refused by the server's check, five alone passes it.
    const QString five = QStringList(5, click).join(u',');
    struct Case
    {
        const char *what;
        QString json;
        QString message; // empty: the platform's refusal
    };
    // The limits are tried just past their edge, with four items against three and six against
    // five. "%1" occurs four times in the third case, and arg() fills each occurrence with the
    // same item.
    const Case cases[] = {
        {"not JSON", u"{\"button\":"_s, u"菜单JSON格式不正确"_s},
        {"empty", u"{\"button\":[]}"_s, u"菜单信息为空，不能保存！"_s},
        {"four first-level items", u"{\"button\":[%1,%1,%1,%1]}"_s.arg(click), u"一级菜单数量不能超过3个！"_s},
        {"six second-level items", u"{\"button\":[{\"name\":\"b\",\"sub_button\":[%1,%2]}]}"_s.arg(five, click),
         u"二级菜单数量不能超过5个！"_s},
        {"click without key", u"{\"button\":[{\"type\":\"click\",\"name\":\"a\"}]}"_s, u"菜单“a”缺少key"_s},
        {"view without url", u"{\"button\":[{\"type\":\"view\",\"name\":\"v\",\"url\":\"\"}]}"_s, u"菜单“v”缺少url"_s},
        {"unknown type", u"{\"button\":[{\"type\":\"scan\",\"name\":\"s\"}]}"_s, u"菜单“s”的类型不正确"_s},
        {"mini program without page",
         u"{\"button\":[{\"type\":\"miniprogram\",\"name\":\"m\",\"url\":\"u\",\"appid\":\"a\"}]}"_s,
         u"菜单“m”缺少pagepath"_s},
    };
    for (const Case &c : cases) {
        // The row sent along is a valid one, so each refusal is due to the JSON.
        const Reply r = publish(c.json, {{0, u""_s, 1, u"click"_s, u"a"_s, u"hyxx"_s, u""_s}});
        EXPECT_EQ(r.code(), 1) << c.what;
        EXPECT_EQ(r.text(0), c.message) << c.what;
    }
    // five under one item is accepted by the check; the platform then refuses the publish
    platform().forceError(u"/cgi-bin/menu/create"_s, 40018, u"invalid button name size"_s);
    const Reply refused = publish(u"{\"button\":[{\"name\":\"b\",\"sub_button\":[%1]}]}"_s.arg(five),
                                  {{0, u""_s, 1, u"click"_s, u"b"_s, u""_s, u""_s}});
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.text(0), u"公众号平台返回错误40018：invalid button name size"_s);
    // Checked once, after the eight server refusals and the platform's: rows and platform menu are
    // still those of the first publish. Storing the rows before the platform had agreed would fail
    // here.
    EXPECT_EQ(menuRowsStored(), before);
    EXPECT_EQ(platform().menu(), twoByTwo.toUtf8());
}

TEST_F(OfficialAccount, importingTemplatesCountsAndLogsEachRefusal)
{
    switchOn();
    const QStringList titles{u"会员积分变动通知"_s, u"会员消费通知"_s, u"会员充值成功通知"_s, u"预约成功通知"_s,
                             u"车辆到期提醒"_s};
    // Offers the five library templates under the numbers TM00101 to TM00105.
    for (int i = 0; i < titles.size(); ++i) {
        platform().offerLibraryTemplate(u"TM0010"_s + QString::number(i + 1), titles[i], u"例"_s);
    }
    platform().addAccountTemplate(u"店铺活动通知"_s, u"活动"_s);
    // The last argument limits the error to two requests, so of the five templates two are refused
    // and three are added. The call as a whole still succeeds.
    platform().forceError(u"/cgi-bin/template/api_add_template"_s, 45026, u"template num exceeds limit"_s, 2);
    // The log is read by day, so the clock is fixed to a known date. It is released straight after
    // the call, before any ASSERT could leave the test and pass the fixed time on to later tests.
    MethodContext::fixClock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const Reply r = call(u"AddTemplate"_s, {u"demo"_s, u""_s, 0, QJsonValue()});
    MethodContext::fixClock(std::nullopt);
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    // Index 1 is the number of refused templates, not of added ones; the log is printed on a
    // mismatch to show which were refused.
    EXPECT_EQ(r.result().at(1).toInt(), 2) << pushLog(u"2026-12-15"_s).toStdString();
    const QJsonArray rows = r.result().at(2).toObject().value(u"rows"_s).toArray();
    EXPECT_EQ(rows.size(), 4); // the shop's own and the three added
    int defaults = 0;
    for (const QJsonValue &row : rows) {
        // Column 5 carries the default mark as a JSON boolean, and a number there would read as
        // false. The three imported templates have it, the shop's own does not, in agreement with
        // mr in the table.
        defaults += row.toArray().at(5).toBool();
    }
    EXPECT_EQ(defaults, 3);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatTemplate WHERE mr <> 0"_s).toInt(), 3);
    const QString log = pushLog(u"2026-12-15"_s);
    EXPECT_EQ(log.count(u"45026"_s), 2) << log.toStdString();

    // a default template is not deleted, and the platform is not asked
    const QString defaultId = scalar(u"SELECT template_id FROM WeChatTemplate WHERE mr <> 0 LIMIT 1"_s).toString();
    // The request count is taken before the refused deletion, so an equal count afterwards shows
    // that the platform was left alone.
    const qsizetype asked = platform().requests().size();
    const Reply kept = call(u"DelTemplate"_s, {u"demo"_s, u""_s, defaultId});
    EXPECT_EQ(kept.code(), 1);
    EXPECT_EQ(kept.text(0), u"默认模板不能删除！"_s);
    EXPECT_EQ(platform().requests().size(), asked);
    // the shop's own one is
    const QString ownId = scalar(u"SELECT template_id FROM WeChatTemplate WHERE mr = 0"_s).toString();
    ASSERT_EQ(call(u"DelTemplate"_s, {u"demo"_s, u""_s, ownId}).code(), 0);
    // The deletion reaches both sides: three rows remain in the table and three templates on the
    // platform.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatTemplate"_s).toInt(), 3);
    EXPECT_EQ(platform().templates().size(), 3);
}

TEST_F(OfficialAccount, aPlatformErrorChangesNothing)
{
    switchOn();
    platform().addAccountTemplate(u"店铺活动通知"_s, u"活动"_s);
    // This load succeeds and stores one template. The platform then gains a second, so a count
    // still at 1 after the forced error shows that the failed load took over nothing.
    ASSERT_EQ(call(u"Load_Template"_s, {u"demo"_s, u""_s, QJsonValue()}).code(), 0);
    platform().addAccountTemplate(u"新模板"_s, u"新"_s);
    platform().forceError(u"/cgi-bin/template/get_all_private_template"_s, 45009, u"reach max api daily quota limit"_s);
    const Reply r = call(u"Load_Template"_s, {u"demo"_s, u""_s, QJsonValue()});
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"公众号平台返回错误45009：reach max api daily quota limit"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatTemplate"_s).toInt(), 1);

    platform().forceError(u"/cgi-bin/user/get"_s, 45009, u"reach max api daily quota limit"_s);
    platform().addFollower({u"o-1"_s, u"张三"_s});
    // A follower is waiting on the platform, so the empty table is the result of the failed list
    // request and not of an empty list.
    EXPECT_EQ(call(u"UpdateFansAll"_s, {u"demo"_s, u""_s}).code(), 1);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatUser"_s).toInt(), 0);
}

TEST_F(OfficialAccount, materialsComePageByPageAfterTheRowsSent)
{
    switchOn();
    platform().addMaterials(u"news"_s, 45);
    QJsonValue material;
    const int expected[] = {20, 40, 45};
    for (int expectedRows : expected) {
        // The offset is the number of rows already held. It goes 0, 20, 40 while the packet grows
        // to 20, 40 and 45 rows, the last page bringing five. In the first round material is null,
        // which gives 0.
        const int offset = material.isObject() ? int(material.toObject().value(u"rows"_s).toArray().size()) : 0;
        const Reply r = call(u"Load_Material_News"_s, {u""_s, offset, material, 0});
        ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
        // The packet that comes back is sent again with the next request; the server appends to
        // it, so the rows stay cumulative and "news 1" remains first.
        material = r.result().at(1);
        const QJsonArray rows = material.toObject().value(u"rows"_s).toArray();
        EXPECT_EQ(rows.size(), expectedRows);
        EXPECT_EQ(r.result().at(2).toInt(), 45);
        EXPECT_EQ(rows.first().toArray().at(0).toString(), u"news 1"_s);
        EXPECT_EQ(rows.last().toArray().at(0).toString(), u"news %1"_s.arg(expectedRows));
        EXPECT_EQ(rows.last().toArray().at(1).toString(), u"news-media-%1"_s.arg(expectedRows));
    }
    // a further page adds nothing
    const Reply end = call(u"Load_Material_News"_s, {u""_s, 45, material, 0});
    EXPECT_EQ(end.result().at(1).toObject().value(u"rows"_s).toArray().size(), 45);

    platform().addMaterials(u"image"_s, 3);
    const Reply images = call(u"Load_Material_Other"_s, {u""_s, 0, QJsonValue(), 0, u"image"_s});
    ASSERT_EQ(images.code(), 0);
    const QJsonObject packet = images.result().at(1).toObject();
    EXPECT_EQ(packet.value(u"fields"_s).toArray().first().toObject().value(u"name"_s).toString(), u"name"_s);
    EXPECT_EQ(packet.value(u"rows"_s).toArray().size(), 3);
    // An unknown material type and a negative offset are rejected as bad requests with HTTP status
    // 400, unlike the refusals above that come as a reply with code 1.
    EXPECT_EQ(call(u"Load_Material_Other"_s, {u""_s, 0, QJsonValue(), 0, u"file"_s}).status, 400);
    EXPECT_EQ(call(u"Load_Material_News"_s, {u""_s, -1, QJsonValue(), 0}).status, 400);
}

TEST_F(OfficialAccount, followersAreRefreshedWithShortCodesAndMemberBindingsAndFound)
{
    switchOn();
    // With two followers to a page, the third arrives only if the refresh goes on to the second
    // page.
    platform().setFollowerPageSize(2);
    platform().addFollower({u"o-1"_s, u"张三"_s, 1, u"广东"_s, u"广州"_s, 1760000000, u"老客户"_s});
    platform().addFollower({u"o-2"_s, u"李四"_s, 2});
    platform().addFollower({u"o-3"_s, u"50%折扣"_s});
    // The member's OpenID binds it to follower o-1. The row for o-2 exists beforehand with an old
    // nickname, so the refresh has to update it and not add another.
    execDirect(u"INSERT INTO Member (M_ID, M_Name, OpenID) VALUES ('M001', '张三丰', 'o-1')"_s);
    execDirect(u"INSERT INTO WeChatUser (OpenID, nickname) VALUES ('o-2', '旧昵称')"_s);
    const Reply r = call(u"UpdateFansAll"_s, {u"demo"_s, u""_s});
    ASSERT_EQ(r.code(), 0) << r.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT count(*) FROM WeChatUser"_s).toInt(), 3);
    // In SQL, joining with a NULL gives NULL, so this one comparison also proves that none of the
    // five columns was left NULL. "zs" is the short code of 张三, and Hyxx_mc is the bound member's
    // name, not the nickname.
    EXPECT_EQ(scalar(u"SELECT nickname || '|' || nicknamejm || '|' || usehyxx || '|' || Hyxx_mc || '|' || sex "
                     "FROM WeChatUser WHERE OpenID = 'o-1'"_s)
                  .toString(),
              u"张三|zs|1|张三丰|男"_s);
    EXPECT_EQ(scalar(u"SELECT nickname || '|' || usehyxx FROM WeChatUser WHERE OpenID = 'o-2'"_s).toString(),
              u"李四|0"_s);

    struct Case
    {
        QString text;
        QStringList openIds;
    };
    // The fixed phrase and an empty text both list everyone. A single quote is plain search text:
    // it matches no one and must not break the query.
    const Case cases[] = {
        {u"查询所有微信用户"_s, {u"o-1"_s, u"o-2"_s, u"o-3"_s}},
        {u""_s, {u"o-1"_s, u"o-2"_s, u"o-3"_s}},
        {u"zs"_s, {u"o-1"_s}},     // short code
        {u"老客户"_s, {u"o-1"_s}}, // remark
        {u"50%"_s, {u"o-3"_s}},    // % matches itself
        {u"'"_s, {}},
    };
    for (const Case &c : cases) {
        const Reply found = call(u"Select_wxSelectUser"_s, {u"demo"_s, u""_s, c.text, 0, QJsonValue()});
        ASSERT_EQ(found.code(), 0) << c.text.toStdString();
        const QJsonObject packet = found.result().at(1).toObject();
        // The column is looked up by name, ignoring case, because PostgreSQL folds unquoted names
        // to lower case.
        int column = 0;
        const QJsonArray fields = packet.value(u"fields"_s).toArray();
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].toObject().value(u"name"_s).toString().compare(u"OpenID"_s, Qt::CaseInsensitive) == 0) {
                column = i;
            }
        }
        QStringList ids;
        for (const QJsonValue &row : packet.value(u"rows"_s).toArray()) {
            ids << row.toArray().at(column).toString();
        }
        // Sorted so that the order in which the rows are returned does not matter.
        ids.sort();
        EXPECT_EQ(ids, c.openIds) << c.text.toStdString();
    }
}

TEST_F(OfficialAccount, thePointsPushGoesToTheMembersFollowerAndIsLogged)
{
    switchOn();
    platform().addFollower({u"o-1"_s, u"张三"_s});
    platform().addAccountTemplate(u"会员积分变动通知"_s, u"积分"_s);
    // Takes the template over into the account set before the push that uses it.
    ASSERT_EQ(call(u"Load_Template"_s, {u"demo"_s, u""_s, QJsonValue()}).code(), 0);
    execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Integral, OpenID) VALUES ('M001', '张三丰', 120, 'o-1')"_s);
    execDirect(u"INSERT INTO Member (M_ID, M_Name) VALUES ('M002', '李四')"_s);

    MethodContext::fixClock(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
    // M002 has no OpenID, so the push is refused with the member's name in the message. The single
    // sent message counted below shows that this attempt delivered nothing.
    const Reply unbound = call(u"SendTemplate_Hyjf"_s, {u"demo"_s, u""_s, u"M002"_s, u"积分增加"_s, 10});
    EXPECT_EQ(unbound.code(), 1);
    EXPECT_EQ(unbound.text(0), u"会员李四没有绑定微信"_s);
    const Reply sent = call(u"SendTemplate_Hyjf"_s, {u"demo"_s, u""_s, u"M001"_s, u"积分增加"_s, 10});
    MethodContext::fixClock(std::nullopt);
    ASSERT_EQ(sent.code(), 0) << sent.text(0).toStdString();
    ASSERT_EQ(platform().sent().size(), 1);
    EXPECT_EQ(platform().sent().first().toUser, u"o-1"_s);
    const QJsonObject data = platform().sent().first().body.value(u"data"_s).toObject();
    // The value is the change of 10 points, sent as text, and not the member's balance of 120.
    EXPECT_EQ(data.value(u"keyword2"_s).toObject().value(u"value"_s).toString(), u"10"_s);
    const QString log = pushLog(u"2026-12-15"_s);
    EXPECT_TRUE(log.contains(u"o-1"_s) && log.contains(u"积分变动"_s) && log.contains(u"成功"_s)) << log.toStdString();
}

// Sets made before the secret moved kept it in the WeChat row.
TEST_F(OfficialAccount, theMigrationSealsAnOlderSetsSecret)
{
    // Uses an account set of its own, so that it can be stopped at an older schema. On PostgreSQL
    // its database has to be created before the migrations can run.
    const db::DatabaseTarget target = config().accountSetTarget(u"oldwx"_s);
    if (postgres()) {
        ensurePgDatabase(config(), target.pgDatabase());
    }
    const auto all = db::accountSetMigrations();
    // The first six migrations leave a set whose WeChat row still holds the secret in clear. The
    // sealing step must stay outside this number, or the value written next would come too late
    // for it.
    db::migrate(target, all.first(6));
    {
        db::Transaction tx(target, db::Access::Write);
        tx.exec(u"UPDATE WeChat SET WeChat_AppSecret = 'old-clear-secret'"_s);
        tx.commit();
    }
    // Carries the set on to the current schema; the write transaction above is already committed
    // and closed.
    db::migrate(target, all);
    db::Transaction tx(target, db::Access::Read);
    const QString sealed = tx.scalar(u"SELECT Secret_Sealed FROM WeChatSecret"_s).toString();
    EXPECT_TRUE(secret_box::isSealed(sealed));
    EXPECT_EQ(secret_box::open(sealed), std::optional<QString>(u"old-clear-secret"_s));
    // The clear text has to be gone from the old column, not merely copied in sealed form.
    EXPECT_EQ(tx.scalar(u"SELECT WeChat_AppSecret FROM WeChat"_s).toString(), u""_s);
    tx.commit();
}

} // namespace
