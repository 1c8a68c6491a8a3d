// The official account set up from the main menu as the operator does it: the settings saved and
// the service started, the default templates imported, and a menu of two first-level items with
// two children each published, which the platform holds exactly as the window wrote it.
#include "base/U_Public.h"
#include "official_account_fixture.h"
#include "screenshot.h"
#include "shell/main_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <messaging/TF_WxGzh.h>
#include <messaging/TForm_MenuEdit.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using OfficialAccountEndToEnd = OfficialAccountClient;

// Sets up an official account in one pass through the main menu, all inside a handler that works
// the settings window while it is open. The account is saved first, then the templates are
// imported, then the menu is built item by item and published. Every item opens its own editor,
// for which a handler is queued just before the add button is clicked. Once the window has closed,
// the dialogs shown, the platform's templates and menu, and the server's tables are compared with
// what was entered.
TEST_F(OfficialAccountEndToEnd, settingsServiceTemplatesAndMenu)
{
    offerDefaultTemplates(5);
    bool opened = false;
    onNext<TF_WxGzh>([&](TF_WxGzh &window) {
        opened = true;
        window.CheckBox_Zt->setChecked(true);
        window.AdvEdit_AppID->setText(appId);
        window.AdvEdit_AppSecret->setText(appSecret);
        window.AdvEdit_CompanyName->setText(u"城东汽修"_s);
        // The answer is queued before the click, because saving asks at once whether to start the
        // service.
        dialogs->answers.push_back(true);
        window.Button_SaveAccount->click();

        window.Button_ImportTemplate->click();
        EXPECT_EQ(window.Cds_Template.RecordCount(), 5);

        // Prepares the editor that the next add button will open. Name and event are copied, as
        // the editor's handler runs after this call has returned.
        auto item = [this](const QString &name, int event) {
            onNext<TForm_MenuEdit>([name, event](TForm_MenuEdit &editor) {
                editor.Edit_Name->setText(name);
                editor.RadioButton_Event->click();
                editor.ComboBox_zdy->setCurrentIndex(event);
                test_support::screenshot(editor, u"TForm_MenuEdit_event"_s);
                editor.Button_Save->click();
            });
        };
        for (int root = 0; root < 2; ++root) {
            item(root == 0 ? u"会员"_s : u"查询"_s, 0);
            window.Button_AddFirstLevel->click();
            for (int child = 0; child < 2; ++child) {
                // A second-level item goes under the selected first-level one, so the parent is
                // selected again before each child.
                window.selectMenuItem(root);
                // The formula gives each child its own event: 1 and 2 under the first root, 3 and
                // 4 under the second. They come out below as cxye, cxjf, sycs and zjxf.
                item(u"项%1%2"_s.arg(root).arg(child), 1 + root * 2 + child);
                window.Button_AddSecondLevel->click();
            }
        }
        dialogs->answers.push_back(true);
        window.Button_SaveMenu->click();
        test_support::screenshot(window, u"TF_WxGzh"_s);
    });
    main_menu::N66Click();
    ASSERT_TRUE(opened);
    // The six plain save messages in the middle belong to the six menu items, two roots and four
    // children. The question and the start message come twice, once for the account and once for
    // the menu.
    EXPECT_EQ(dialogs->texts(),
              QStringList({u"保存成功，是否启用微信服务?"_s, u"微信服务启动成功！"_s, u"保存完成！"_s, u"保存完成！"_s,
                           u"保存完成！"_s, u"保存完成！"_s, u"保存完成！"_s, u"保存完成！"_s,
                           u"保存成功，是否启用微信服务?"_s, u"微信服务启动成功！"_s}));
    EXPECT_EQ(column(u"SELECT WeChat_Zt || '|' || WeChat_AppID || '|' || WeChat_CompanyName FROM WeChat"_s),
              QStringList({u"1|"_s + appId + u"|城东汽修"_s}));
    EXPECT_EQ(platform().templates().size(), 5);
    // The text is compared as a whole, so the order of the fields counts too. A root with children
    // is published with just its name and its list.
    EXPECT_EQ(QString::fromUtf8(platform().menu()),
              u"{\"button\":[{\"name\":\"会员\",\"sub_button\":[{\"type\":\"click\",\"name\":\"项00\",\"key\":"
              "\"cxye\"},{\"type\":\"click\",\"name\":\"项01\",\"key\":\"cxjf\"}]},{\"name\":\"查询\","
              "\"sub_button\":[{\"type\":\"click\",\"name\":\"项10\",\"key\":\"sycs\"},{\"type\":\"click\","
              "\"name\":\"项11\",\"key\":\"zjxf\"}]}]}"_s);
    // Numbers run through the tree with each root followed by its children: root 0 has 1 and 2,
    // root 3 has 4 and 5. A root has no father, which shows as nothing after the colon.
    EXPECT_EQ(column(u"SELECT ID || ':' || COALESCE(FatherID, '') FROM WeChatMenu ORDER BY ID"_s),
              QStringList({u"0:"_s, u"1:0"_s, u"2:0"_s, u"3:"_s, u"4:3"_s, u"5:3"_s}));
}

} // namespace
