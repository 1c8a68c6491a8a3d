// The SMS state (SMS_dl), the send log and the template send, end to end against the gateway
// simulator and the real server.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "messaging_fixture.h"

#include <messaging/U_Public_sms.h>
#include <messaging/U_SMS.h>
#include <messaging/sms_sending.h>
#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using SmsState = MessagingTest;

TEST_F(SmsState, theLoginLineTellsEachOutcome)
{
    const struct
    {
        const char *what;
        QString name, pass;
        QString line;
    } cases[] = {
        {"good", account, password, u"短信账号登录成功；短信余额：123"_s},
        {"unknown account", u"nobody"_s, password, u"短信账号登录失败：用户不存在！"_s},
        {"wrong password", account, u"wrong"_s, u"短信账号登录失败：密码错误！"_s},
    };
    sim->setBalance(1234);
    for (const auto &c : cases) {
        keepAccount(c.name, c.pass);
        messaging::showSmsStatus({});
        U_Public::SMS_dl();
        EXPECT_EQ(messaging::smsStatus(), c.line) << c.what;
        EXPECT_EQ(U_Public::SMS_Name, c.name) << c.what;
        // the server logged in with the account it keeps, and the client never held the password
        EXPECT_EQ(sim->calls().value(0).request.value(u"password"_s).toString(), c.pass) << c.what;
        sim->clearRecords();
    }
    // no gateway answers at the address kept with the account, whatever the client's settings say
    keepAccount(account, password);
    sim.reset();
    U_Public::SMS_dl();
    EXPECT_EQ(messaging::smsStatus(), u"短信账号登录失败：网络错误！"_s);
    // no account kept
    ASSERT_EQ(server->execInAccountSet(u"DELETE FROM SmsSecret"_s), QString());
    messaging::showSmsStatus(u"before"_s);
    U_Public::SMS_dl();
    EXPECT_EQ(messaging::smsStatus(), u"before"_s);
}

TEST_F(SmsState, withoutAutomaticLoginTheStateLoadsAndNothingLogsIn)
{
    keepAccount(account, password, false);
    exec({u"UPDATE SMS_SYS SET hysr = 1, hysr_nr = '生日快乐', khxf = 1, net = 1"_s});
    messaging::showSmsStatus(u"before"_s);
    U_Public::SMS_dl();
    EXPECT_EQ(messaging::smsStatus(), u"before"_s);
    EXPECT_TRUE(sim->calls().isEmpty());
    EXPECT_EQ(U_Public::SMS_Name, account);
    EXPECT_TRUE(U_Public::hysr_SMS);
    EXPECT_EQ(U_Public::hysr_nr, u"生日快乐"_s);
    EXPECT_TRUE(U_Public::khxf_sms);
    EXPECT_FALSE(U_Public::hyxf_SMS);
    EXPECT_EQ(U_Public::SMS_Net, 1);
    // the address list of the first network when Sys_Setup.ini has none of its own
    EXPECT_EQ(U_Public::Net_Str, sim->address());
}

TEST_F(SmsState, eachCallOfTheServerLogsInAndOutAgain)
{
    keepAccount(account, password);
    U_Public::SMS_dl();
    U_Public::SMS_dl();
    EXPECT_EQ(sim->functionsCalled(), (QStringList{u"SkInit"_s, u"SkQueryAccu"_s, u"SkLogout"_s, u"SkInit"_s,
                                                   u"SkQueryAccu"_s, u"SkLogout"_s}));
    EXPECT_EQ(sim->openSessions(), 0);
}

TEST_F(SmsState, aTemplateMessageIsCheckedSentAndLogged)
{
    keepAccount(account, password);
    U_Record::Thyxx_SMS v;
    v.hymc = u"张三"_s;
    v.lxdh = u" 13800000001 "_s;
    v.jfje = Currency::fromInteger(100);
    v.SMS_nr = u"<会员姓名>您好，本次充值<交费金额>元"_s;
    v.Sms_lx = u"会员交费"_s;
    v.Send_zt = false;
    const std::optional<messaging::SendOutcome> outcome = messaging::sendTemplate(v);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->sent());
    ASSERT_EQ(sim->sent().size(), 1);
    EXPECT_EQ(sim->sent()[0].number, u"13800000001"_s);
    EXPECT_EQ(sim->sent()[0].text, u"张三您好，本次充值100元"_s);
    EXPECT_EQ(column(u"SELECT Tel || '|' || nr || '|' || zt || '|' || U_Name || '|' || sl || '|' || bz FROM "
                     "SMS_Record"_s),
              QStringList{u"13800000001|张三您好，本次充值100元|发送完成！|admin|1|会员交费"_s});
}

TEST_F(SmsState, refusedAndFailedMessagesEndWhereTheyShould)
{
    keepAccount(account, password);
    U_Record::Thyxx_SMS v;
    v.lxdh = u"13800000001"_s;
    v.Sms_lx = u"会员消费"_s;

    // a template of blanks: nothing at all
    v.SMS_nr = u"   "_s;
    EXPECT_FALSE(messaging::sendTemplate(v));
    // an illegal character: the refusal is shown although the window is not, nothing sent or logged
    v.SMS_nr = u"满100减20%，详询#客服"_s;
    EXPECT_FALSE(messaging::sendTemplate(v));
    ASSERT_EQ(dialogs->texts(), QStringList{u"短信内容中存在非法字符“#”，请修改后再保存！"_s});
    // a rejected word: the gateway's reason is the log result, nothing sent
    sim->rejectWord(u"发票"_s);
    v.SMS_nr = u"可开发票"_s;
    ASSERT_TRUE(messaging::sendTemplate(v));
    // not logged in at the content check: "用户未登录！"
    exec({u"UPDATE SMS_SYS SET Auto_dl = 0"_s});
    U_SMS::SMS_Logout();
    v.SMS_nr = u"欢迎"_s;
    ASSERT_TRUE(messaging::sendTemplate(v));
    EXPECT_TRUE(sim->sent().isEmpty());
    EXPECT_EQ(column(u"SELECT nr || '|' || zt FROM SMS_Record ORDER BY id"_s),
              (QStringList{u"可开发票|短信内容含有屏蔽词(发票)，请修改后再发送"_s, u"欢迎|用户未登录！"_s}));
}

TEST_F(SmsState, theWorkstationSettingSendsWithoutTheWindow)
{
    keepAccount(account, password);
    int windows = 0;
    messaging::setSendWindow([&windows](const U_Record::Thyxx_SMS &, const QString &) {
        ++windows;
        return std::optional<messaging::SendOutcome>();
    });
    U_Record::Thyxx_SMS v;
    v.lxdh = u"13800000001"_s;
    v.SMS_nr = u"欢迎"_s;
    v.Send_zt = true;
    EXPECT_FALSE(messaging::sendTemplate(v));
    EXPECT_EQ(windows, 1);
    messaging::setSendsWithoutWindow(true);
    EXPECT_TRUE(messaging::sendTemplate(v));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(sim->sent().size(), 1);
    messaging::setSendsWithoutWindow(false);
    messaging::setSendWindow({});
}

TEST_F(SmsState, theSendLogKeepsQuotesAndTheOperator)
{
    U_Record::TUpdate_SMS line;
    line.Tel = u"13800000001\r\n13800000002"_s;
    line.nr = u"O'Brien's \"offer\"; DROP TABLE SMS_Record"_s;
    line.M_Name = u"张'三"_s;
    line.zt = u"发送完成！"_s;
    line.sl = 2;
    line.bz = u"给老板发短信"_s;
    U_Public::Update_SMS(line);
    EXPECT_EQ(column(u"SELECT nr || '|' || M_Name || '|' || sl || '|' || bz || '|' || U_Name FROM SMS_Record"_s),
              QStringList{line.nr + u"|张'三|2|给老板发短信|admin"_s});
    EXPECT_EQ(column(u"SELECT Tel FROM SMS_Record"_s), QStringList{line.Tel});
}

TEST_F(SmsState, theOwnersPhoneIsLoaded)
{
    exec({u"UPDATE Sys_Setup SET Tel = '13900000009'"_s});
    U_Public::Load_Sms();
    EXPECT_EQ(U_Public::Yybb_Tel, u"13900000009"_s);
}

} // namespace
