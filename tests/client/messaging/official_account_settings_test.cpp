// The settings window of the official account: every field loads and saves whatever the switch,
// the AppSecret only ever travels to the server, the closing step starts the service, the follower
// counts, and the rights of the two main-menu entries.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "official_account_fixture.h"
#include "shell/main_menu.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <messaging/TF_SelectWeChatUser.h>
#include <messaging/TF_WxGzh.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using OfficialAccountSettings = OfficialAccountClient;

TEST_F(OfficialAccountSettings, everyFieldLoadsAndSavesWhileTheFunctionsAreOff)
{
    // A save made with the functions off used to store empty texts and zero days over what had
    // been entered, because nothing was loaded while the switch was off.
    exec({u"UPDATE WeChat SET WeChat_Zt = 0, WeChat_AppID = 'wx-old', WeChat_CompanyName = '老店', "
          "WeChat_Tel = '0571-1', WeChat_Bz = '欢迎', WeChat_Message = '感谢关注', WeChat_Bytx = 1, "
          "WeChat_Bytxts = 7, WeChat_Nstx = 1, WeChat_Nstxts = 30, WeChat_Url = 'http://shop.test/book'"_s});
    {
        TF_WxGzh window;
        EXPECT_FALSE(window.CheckBox_Zt->isChecked());
        EXPECT_EQ(window.AdvEdit_AppID->text(), u"wx-old"_s);
        EXPECT_EQ(window.AdvEdit_CompanyName->text(), u"老店"_s);
        EXPECT_EQ(window.AdvEdit_Message->text(), u"感谢关注"_s);
        EXPECT_TRUE(window.CheckBox_Bytx->isChecked());
        EXPECT_EQ(window.AdvEdit_Bytx->text(), u"7"_s);
        EXPECT_FALSE(window.CheckBox_Bxtx->isChecked());
        EXPECT_EQ(window.AdvEdit_Nstx->text(), u"30"_s);
        EXPECT_EQ(window.AdvEdit_URL->text(), u"http://shop.test/book"_s);
        // the counts are only read with the functions on
        EXPECT_EQ(window.Label_Rs1->text(), u"0人"_s);

        window.AdvEdit_Tel->setText(u"0571-2 ' 转 3"_s);
        window.Button_SaveAccount->click();
        window.AdvEdit_Bxtx->setText(u"15"_s);
        window.CheckBox_Bxtx->setChecked(true);
        window.Button_SaveOther->click();
    }
    EXPECT_EQ(dialogs->texts(), QStringList({u"保存成功！"_s, u"保存成功！"_s}));
    EXPECT_EQ(column(u"SELECT WeChat_Zt || '|' || WeChat_AppID || '|' || WeChat_CompanyName || '|' || WeChat_Tel || "
                     "'|' || WeChat_Message || '|' || WeChat_Bytxts || '|' || WeChat_Bxtx || '|' || WeChat_Bxtxts "
                     "|| '|' || WeChat_Nstxts || '|' || WeChat_Url FROM WeChat"_s),
              QStringList({u"0|wx-old|老店|0571-2 ' 转 3|感谢关注|7|1|15|30|http://shop.test/book"_s}));
}

TEST_F(OfficialAccountSettings, theAppSecretGoesToTheServerAndIsKeptWhenLeftEmpty)
{
    TF_WxGzh window;
    window.CheckBox_Zt->setChecked(true);
    window.AdvEdit_AppID->setText(u"  "_s);
    window.Button_SaveAccount->click();
    window.AdvEdit_AppID->setText(appId);
    window.Button_SaveAccount->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"AppID不能为空，请输入！"_s, u"AppSecret不能为空，请输入！"_s}));
    EXPECT_EQ(column(u"SELECT WeChat_Zt || '|' || WeChat_AppID FROM WeChat"_s), QStringList({u"0|"_s}));

    dialogs->clear();
    window.AdvEdit_AppSecret->setText(appSecret);
    dialogs->answers.push_back(true);
    window.Button_SaveAccount->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"保存成功，是否启用微信服务?"_s, u"微信服务启动成功！"_s}));
    EXPECT_EQ(window.AdvEdit_AppSecret->text(), QString());
    EXPECT_EQ(window.AdvEdit_AppSecret->placeholderText(), u"已设置（留空则保持不变）"_s);
    EXPECT_EQ(column(u"SELECT WeChat_Zt || '|' || WeChat_AppID FROM WeChat"_s), QStringList({u"1|"_s + appId}));

    // Nothing the SQL methods return carries the secret, and the client never had it.
    for (const QString &sql : {u"SELECT * FROM WeChat"_s, u"SELECT WeChat_AppSecret FROM WeChat"_s}) {
        VariantValue rows;
        QString result;
        ASSERT_EQ(U_Public::_Server->GetSearchData(U_Public::Client_Database, result, sql, rows), 0)
            << result.toStdString();
        const DataPacket &packet = std::get<DataPacket>(rows);
        for (int r = 0; r < packet.rowCount(); ++r) {
            for (int c = 0; c < packet.fieldCount(); ++c) {
                EXPECT_FALSE(packet.text(r, c).contains(appSecret)) << sql.toStdString();
            }
        }
    }
    VariantValue secretRows;
    QString result;
    EXPECT_NE(U_Public::_Server->GetSearchData(U_Public::Client_Database, result, u"SELECT * FROM WeChatSecret"_s,
                                               secretRows),
              0);

    // Opened again, the field is empty and a save keeps the stored secret: the service starts.
    dialogs->clear();
    TF_WxGzh again;
    EXPECT_TRUE(again.CheckBox_Zt->isChecked());
    EXPECT_EQ(again.AdvEdit_AppSecret->text(), QString());
    EXPECT_EQ(again.AdvEdit_AppSecret->placeholderText(), u"已设置（留空则保持不变）"_s);
    dialogs->answers.push_back(true);
    again.Button_SaveAccount->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"保存成功，是否启用微信服务?"_s, u"微信服务启动成功！"_s}));

    // A wrong secret is refused by the platform when the service starts.
    dialogs->clear();
    again.AdvEdit_AppSecret->setText(u"wrong-secret"_s);
    dialogs->answers.push_back(true);
    again.Button_SaveAccount->click();
    ASSERT_EQ(dialogs->shown.size(), 2u) << shownTexts();
    EXPECT_EQ(dialogs->shown[1].kind, u"plain"_s);
    EXPECT_TRUE(dialogs->shown[1].text.startsWith(u"服务器返回提示！"_s)) << shownTexts();
}

TEST_F(OfficialAccountSettings, followerCountsAndTheListOpenedAsAPlainList)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    exec({u"INSERT INTO WeChatUser (OpenID, nickname, nicknamejm, usehyxx) VALUES ('o-1', '张三', 'zs', 1)"_s,
          u"INSERT INTO WeChatUser (OpenID, nickname, nicknamejm, usehyxx) VALUES ('o-2', '李四', 'ls', 0)"_s,
          u"INSERT INTO WeChatUser (OpenID, nickname, nicknamejm, usehyxx) VALUES ('o-3', '王五', 'ww', 0)"_s});
    TF_WxGzh window;
    EXPECT_EQ(window.Label_Rs1->text(), u"3人"_s);
    EXPECT_EQ(window.Label_Rs2->text(), u"1人"_s);
    EXPECT_EQ(window.Label_Rs3->text(), u"2人"_s);

    bool checked = false;
    onNext<TF_SelectWeChatUser>([&](TF_SelectWeChatUser &list) {
        checked = true;
        EXPECT_EQ(list.windowTitle(), u"显示关注用户"_s);
        EXPECT_FALSE(list.BitBtn2->isEnabled());
        EXPECT_EQ(list.Cds_WeChat.RecordCount(), 3);
        list.BitBtn2->click();
        EXPECT_EQ(list.result(), QDialog::Rejected);
        // Enter in the grid still chooses
        QTest::keyClick(list.DBGridEh1, Qt::Key_Return);
        EXPECT_EQ(list.result(), QDialog::Accepted);
    });
    window.Button_ShowFollowers->click();
    EXPECT_TRUE(checked);
}

TEST_F(OfficialAccountSettings, bothMainMenuEntriesNeedTheParameterRight)
{
    // Anyone could open the settings and refresh the followers: neither entry tested a right.
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[1] = QString(40, u'1');
    U_Public::Qx[1][22] = u'0';
    main_menu::N66Click();
    main_menu::N48Click();
    EXPECT_EQ(dialogs->executed, QStringList({u"F_Popedom"_s, u"F_Popedom"_s}));
    EXPECT_FALSE(platform().pathsRequested().contains(u"/cgi-bin/user/get"_s));

    U_Public::Qx[1][22] = u'1';
    dialogs->executed.clear();
    main_menu::N66Click();
    EXPECT_EQ(dialogs->executed, QStringList({u"F_WxGzh"_s}));
}

} // namespace
