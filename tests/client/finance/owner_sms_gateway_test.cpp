// The owner's SMS dialog against the gateway simulator: the checked text goes to every number of
// the list, each attempt leaves one SMS_Record row with the count of numbers, a send refused for
// want of a gateway login says "用户未登录！", and the dialog closes after every attempt.
#include "finance/TF_yybb_sms.h"
#include "messaging_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

using OwnerSms = MessagingTest;

const QString ownerText = u"(营业日报表)日期:2026-12-15入库金额:0.00出库金额:0.00"_s;

TEST_F(OwnerSms, theTextGoesToEveryNumberAndIsLogged)
{
    keepAccount(account, password);
    TF_yybb_sms d;
    d.setMessage(ownerText, u"13800000001\n 13900000002 \n\n"_s);
    d.show();
    d.Button1Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(dialogs->texts(), QStringList{u"发送完成！"_s});
    ASSERT_EQ(sim->sent().size(), 2);
    EXPECT_EQ(sim->sent()[0].number, u"13800000001"_s);
    EXPECT_EQ(sim->sent()[1].number, u"13900000002"_s);
    EXPECT_EQ(sim->sent()[0].text, ownerText);
    EXPECT_EQ(column(u"SELECT nr || '|' || bz || '|' || sl FROM SMS_Record"_s),
              QStringList{ownerText + u"|给老板发短信|2"_s});
}

TEST_F(OwnerSms, aSendWithoutAGatewayLoginSaysSoAndIsLogged)
{
    keepAccount(account, password);
    sim->forceCode(u"SkMultiSend"_s, -10054);
    TF_yybb_sms d;
    d.setMessage(ownerText, u"13800000001"_s);
    d.Button1Click();
    EXPECT_EQ(d.StatusBar1->text(), u"用户未登录！"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{u"发送失败:\r用户未登录！"_s});
    EXPECT_TRUE(sim->sent().isEmpty());
    EXPECT_EQ(column(u"SELECT bz || '|' || sl FROM SMS_Record"_s), QStringList{u"给老板发短信|1"_s});
}

// A text the content check refused used to leave the dialog open, although nothing more could be
// done there: it closes as after a send, the reason in its status line and the attempt logged.
TEST_F(OwnerSms, aTextTheCheckRefusesClosesTheDialogWithoutABoxAndIsLogged)
{
    TF_yybb_sms d; // no gateway account: the check answers that nobody is logged in
    d.setMessage(ownerText, u"13800000001"_s);
    d.show();
    d.Button1Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.StatusBar1->text(), u"用户未登录！"_s);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << shownTexts();
    EXPECT_TRUE(sim->sent().isEmpty());
    EXPECT_EQ(column(u"SELECT zt || '|' || bz || '|' || sl FROM SMS_Record"_s),
              QStringList{u"用户未登录！|给老板发短信|1"_s});
}

} // namespace
