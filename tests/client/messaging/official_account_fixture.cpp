/*
 * Sets up what an official-account test runs against. The suite creates one simulator and passes
 * its address to the server as a start argument, so that address is fixed from then on. SetUp
 * therefore replaces the simulator on the remembered port and resets the tables. A test that needs
 * the functions on calls switchOn() afterwards, which writes the AppID through SQL and the secret
 * through a server method.
 */
#include "official_account_fixture.h"

#include "base/U_Public.h"
#include "base/query.h"
#include "transport/TServerMethods1Client.h"

#include <messaging/messaging_screens.h>

using namespace Qt::Literals::StringLiterals;

void OfficialAccountClient::SetUpTestSuite()
{
    sim = std::make_unique<wx_sim::PlatformSimulator>(appId, appSecret);
    simPort = sim->port();
    LoggedInClient::SetUpTestSuite();
    if (server->ok()) {
        // The arguments go in before start(), because the server gets the simulator's address from
        // them.
        server->setExtraArguments({u"--official-account-base"_s, sim->baseAddress()});
        server->start();
    }
    messaging::registerScreens();
}

void OfficialAccountClient::TearDownTestSuite()
{
    LoggedInClient::TearDownTestSuite();
    sim.reset();
}

void OfficialAccountClient::SetUp()
{
    // The old simulator is destroyed first; a plain assignment would construct the new one while
    // the old one still held the port.
    sim.reset();
    sim = std::make_unique<wx_sim::PlatformSimulator>(appId, appSecret, simPort);
    LoggedInClient::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // The secret table is not writable through SQL text; the others start empty for each test.
    for (const QString &sql :
         {u"DELETE FROM WeChatSecret"_s, u"DELETE FROM WeChatMenu"_s, u"DELETE FROM WeChatTemplate"_s,
          u"DELETE FROM WeChatUser"_s, u"DELETE FROM WeChatPushLog"_s,
          u"UPDATE WeChat SET WeChat_Zt = 0, WeChat_AppID = '', WeChat_CompanyName = '', "
          "WeChat_Tel = '', WeChat_Bz = '', WeChat_Message = '', WeChat_Bytx = 0, "
          "WeChat_Bytxts = 0, WeChat_Bxtx = 0, WeChat_Bxtxts = 0, WeChat_Nstx = 0, "
          "WeChat_Nstxts = 0, WeChat_Url = '', CustomText = ''"_s}) {
        ASSERT_EQ(server->execInAccountSet(sql), QString()) << sql.toStdString();
    }
}

void OfficialAccountClient::switchOn()
{
    exec({u"UPDATE WeChat SET WeChat_Zt = 1, WeChat_AppID = '%1'"_s.arg(appId)});
    QString result;
    ASSERT_EQ(U_Public::_Server->Save_WeChatSecret(U_Public::Client_Database, result, appSecret), 0)
        << result.toStdString();
}

QStringList OfficialAccountClient::column(const QString &sql)
{
    const std::optional<QStringList> values = query::firstColumn(sql);
    EXPECT_TRUE(values) << sql.toStdString() << " " << shownTexts();
    // A failed query is recorded as a test failure and the caller goes on with an empty list.
    return values.value_or(QStringList());
}

void OfficialAccountClient::offerDefaultTemplates(int count)
{
    const std::pair<QString, QString> library[] = {
        {u"TM00101"_s, u"会员积分变动通知"_s}, {u"TM00102"_s, u"会员消费通知"_s}, {u"TM00103"_s, u"会员充值成功通知"_s},
        {u"TM00104"_s, u"预约成功通知"_s},     {u"TM00105"_s, u"车辆到期提醒"_s},
    };
    // The count must lie within 0 to 5, the size of the array.
    for (int i = 0; i < count; ++i) {
        sim->offerLibraryTemplate(library[i].first, library[i].second, u"{{first.DATA}} 示例"_s);
    }
}
