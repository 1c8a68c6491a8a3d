// The template messages of the settings window: the import counts what the platform refused, a
// default template is never deleted, another one is, and a platform error changes nothing.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "official_account_fixture.h"
#include "screenshot.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <messaging/TF_WxGzh.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using OfficialAccountTemplates = OfficialAccountClient;

bool locateTitle(ClientDataSet &rows, const QString &title)
{
    return rows.Locate({u"title"_s}, {title});
}

TEST_F(OfficialAccountTemplates, anImportWithTwoRefusalsSaysSoAndDefaultsCannotBeDeleted)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    offerDefaultTemplates(3); // the platform's library lacks the last two
    platform().addAccountTemplate(u"门店活动通知"_s, u"活动：{{keyword1.DATA}}"_s);
    TF_WxGzh window;
    ASSERT_EQ(window.Cds_Template.RecordCount(), 1) << shownTexts();

    dialogs->clear();
    window.Button_ImportTemplate->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"导入默认模板完成，失败2个，失败原因请查询日志"_s}));
    EXPECT_EQ(window.Cds_Template.RecordCount(), 4);
    EXPECT_EQ(platform().templates().size(), 4);

    // the details of a row, and "关闭"
    ASSERT_TRUE(locateTitle(window.Cds_Template, u"门店活动通知"_s));
    window.ShowDetailClick();
    EXPECT_FALSE(window.Panel_Detail->isHidden());
    EXPECT_EQ(window.Label_DetailTitle->text(), u"门店活动通知"_s);
    EXPECT_EQ(window.Memo_Example->toPlainText(), u"活动：{{keyword1.DATA}}"_s);
    test_support::screenshot(window, u"TF_WxGzh_template_detail"_s);
    window.findChild<QPushButton *>(u"Button_CloseDetail"_s)->click();
    EXPECT_TRUE(window.Panel_Detail->isHidden());

    // A default template is refused without asking the server; another one goes.
    dialogs->clear();
    ASSERT_TRUE(locateTitle(window.Cds_Template, u"会员积分变动通知"_s));
    const qsizetype requests = platform().requests().size();
    window.DeleteTemplateClick();
    EXPECT_EQ(dialogs->texts(), QStringList({u"默认模板不能删除！"_s}));
    EXPECT_EQ(platform().requests().size(), requests);
    ASSERT_TRUE(locateTitle(window.Cds_Template, u"门店活动通知"_s));
    window.DeleteTemplateClick();
    EXPECT_EQ(window.Cds_Template.RecordCount(), 3);
    EXPECT_FALSE(locateTitle(window.Cds_Template, u"门店活动通知"_s));
    EXPECT_EQ(platform().templates().size(), 3);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM WeChatTemplate"_s), QStringList({u"3"_s}));
}

TEST_F(OfficialAccountTemplates, aPlatformErrorChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    offerDefaultTemplates(5);
    platform().addAccountTemplate(u"门店活动通知"_s, u"活动"_s);
    TF_WxGzh window;
    ASSERT_EQ(window.Cds_Template.RecordCount(), 1);
    platform().forceError(u"/cgi-bin/template/get_all_private_template"_s, 45009, u"api freq out of limit"_s);
    dialogs->clear();
    window.Button_ImportTemplate->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_EQ(window.Cds_Template.RecordCount(), 1);
    EXPECT_EQ(platform().templates().size(), 1);
    EXPECT_EQ(column(u"SELECT title FROM WeChatTemplate"_s), QStringList({u"门店活动通知"_s}));

    // Opened while the platform refuses the list, the window shows why and leaves the menu empty.
    exec({u"INSERT INTO WeChatMenu (ID, FatherID, ButtonType, mType, Name, Key) VALUES (0, '', 1, 'click', "
          "'会员', 'hyxx')"_s});
    dialogs->clear();
    TF_WxGzh refused;
    ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_TRUE(refused.menu().isEmpty());
}

} // namespace
