// The custom menu of the settings window: the limits of its tree, deleting items, and the menu
// published through the server to the platform simulator, which holds the exact JSON, with the
// rows stored and loaded back; a refusal of the platform keeps the rows stored before.
#include "base/U_Public.h"
#include "official_account_fixture.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <messaging/TF_WxGzh.h>
#include <messaging/TForm_MenuEdit.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Helpers that drive the settings window through its buttons. The editor runs as a dialog inside
// the button's click, so each helper registers what to do in the editor before the click that
// opens it.
class OfficialAccountMenu : public OfficialAccountClient
{
protected:
    // The editor as the operator fills it for a push-event item named `name`.
    void nextEventItem(const QString &name, int event = 0)
    {
        // The values are captured by copy because the lambda runs later, after this helper has
        // returned.
        onNext<TForm_MenuEdit>([name, event](TForm_MenuEdit &editor) {
            editor.Edit_Name->setText(name);
            editor.RadioButton_Event->click();
            // The index picks the event in the combo box; index 1 gives the key cxye, which the
            // tests below check.
            editor.ComboBox_zdy->setCurrentIndex(event);
            editor.Button_Save->click();
        });
    }
    void nextPageItem(const QString &name, const QString &url)
    {
        onNext<TForm_MenuEdit>([name, url](TForm_MenuEdit &editor) {
            editor.Edit_Name->setText(name);
            editor.RadioButton_Url->click();
            editor.Edit_Url->setText(url);
            editor.Button_Save->click();
        });
    }
    // The text is typed as given; trimming is left to the code under test.
    void nextTextItem(const QString &name, const QString &text)
    {
        onNext<TForm_MenuEdit>([name, text](TForm_MenuEdit &editor) {
            editor.Edit_Name->setText(name);
            editor.SpeedButton_Text->click();
            editor.Memo_Text->setPlainText(text);
            editor.Button_Save->click();
        });
    }
    void addFirst(TF_WxGzh &window, const QString &name)
    {
        nextEventItem(name);
        window.Button_AddFirstLevel->click();
    }
    void addChild(TF_WxGzh &window, int root, const QString &name)
    {
        // The new child goes under the selected item, so the parent must be selected before the
        // button is clicked.
        window.selectMenuItem(root);
        nextEventItem(name, 1);
        window.Button_AddSecondLevel->click();
    }
    // Flattens the tree into one list in display order, with children indented by two spaces, so
    // that structure and order are compared together.
    QStringList treeTexts(const TF_WxGzh &window)
    {
        QStringList texts;
        for (int r = 0; r < window.TreeView1->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *root = window.TreeView1->topLevelItem(r);
            texts << root->text(0);
            for (int c = 0; c < root->childCount(); ++c) {
                texts << u"  "_s + root->child(c)->text(0);
            }
        }
        return texts;
    }
};

TEST_F(OfficialAccountMenu, theTreeKeepsItsLimits)
{
    TF_WxGzh window;
    // The refusals below need a state with nothing selected and an empty menu, so any selection
    // the window made itself is removed.
    window.TreeView1->clearSelection();
    window.TreeView1->setCurrentItem(nullptr);
    window.Button_AddSecondLevel->click();
    window.Button_DeleteMenu->click();
    window.Button_SaveMenu->click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({u"请选择一个一级菜单！"_s, u"请选择一个要删除的菜单！"_s, u"菜单信息为空，不能保存！"_s}));

    for (const QString &name : {u"甲"_s, u"乙"_s, u"丙"_s}) {
        addFirst(window, name);
    }
    dialogs->clear();
    // The three editors opened so far are dropped from the record, so that an empty list proves
    // the fourth click was refused before an editor opened.
    dialogs->executed.clear();
    window.Button_AddFirstLevel->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"一级菜单数量不能超过3个！"_s}));
    EXPECT_TRUE(dialogs->executed.isEmpty()) << "the editor was opened";

    for (int i = 1; i <= 5; ++i) {
        addChild(window, 0, u"甲%1"_s.arg(i));
    }
    dialogs->clear();
    // Two different refusals: the first item already has five children, and a second-level item
    // cannot be a parent at all.
    window.selectMenuItem(0);
    window.Button_AddSecondLevel->click();
    window.selectMenuItem(0, 2);
    window.Button_AddSecondLevel->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"二级菜单数量不能超过5个！"_s, u"请选择一级菜单！"_s}));
    // The limit of five counts per parent, so the second item can still take five of its own.
    for (int i = 1; i <= 5; ++i) {
        addChild(window, 1, u"乙%1"_s.arg(i));
    }
    ASSERT_EQ(window.menu()[1].children.size(), 5);
    EXPECT_EQ(window.menu()[1].children[4].Name, u"乙5"_s);
    EXPECT_EQ(window.menu()[1].children[4].ButtonType, 2);
    EXPECT_EQ(window.menu()[1].children[4].Key, u"cxye"_s);

    // A first-level item with children is not deleted; one without is, after the question.
    dialogs->clear();
    window.selectMenuItem(0);
    window.Button_DeleteMenu->click();
    EXPECT_EQ(dialogs->texts(), QStringList({u"您选择的是一级菜单，该菜单下有二级菜单，不能被删除！"_s}));
    dialogs->clear();
    window.selectMenuItem(2);
    // With no answer queued the question counts as answered No, so all three first-level items
    // remain.
    window.Button_DeleteMenu->click(); // answered No
    EXPECT_EQ(window.menu().size(), 3);
    dialogs->answers.push_back(true);
    window.selectMenuItem(2);
    window.Button_DeleteMenu->click();
    // The question appears twice, once for the declined click and once for the confirmed one.
    EXPECT_EQ(dialogs->texts(), QStringList({u"是否要删除选中菜单?"_s, u"是否要删除选中菜单?"_s}));
    EXPECT_EQ(dialogs->shown[0].title, u"系统提示"_s);
    EXPECT_EQ(window.menu().size(), 2);
    dialogs->answers.push_back(true);
    // Deleting the first child moves the others up: four are left and 甲2 now follows 甲 in the
    // tree.
    window.selectMenuItem(0, 0);
    window.Button_DeleteMenu->click();
    EXPECT_EQ(window.menu()[0].children.size(), 4);
    EXPECT_EQ(treeTexts(window).mid(0, 2), QStringList({u"甲"_s, u"  甲2"_s}));
}

TEST_F(OfficialAccountMenu, aTwoByTwoMenuIsPublishedAsWrittenAndLoadsBack)
{
    // An ASSERT inside a helper only leaves the helper, so the macro is needed to stop the test
    // here as well.
    ASSERT_NO_FATAL_FAILURE(switchOn());
    {
        // This window lives in its own block and is gone before the menu is loaded again, so the
        // second window can't share its state.
        TF_WxGzh window;
        addFirst(window, u"会员"_s);
        addChild(window, 0, u"查询余额"_s);
        window.selectMenuItem(0);
        // The spaces and quotes are there to be followed: the stored reply loses the outer spaces
        // and keeps the quotes.
        nextTextItem(u"留言"_s, u"  请留言 \"门店\"  "_s);
        window.Button_AddSecondLevel->click();
        // the second parent has a type of its own, which its JSON does not show
        nextPageItem(u"门店"_s, u"http://old.test"_s);
        window.Button_AddFirstLevel->click();
        window.selectMenuItem(1);
        nextPageItem(u"预约"_s, u"http://shop.test/book"_s);
        window.Button_AddSecondLevel->click();
        window.selectMenuItem(1);
        onNext<TForm_MenuEdit>([](TForm_MenuEdit &editor) {
            editor.Edit_Name->setText(u"小程序"_s);
            editor.RadioButton_MiniProgram->click();
            // The appid is typed with spaces and must reach the platform as wx-mini.
            editor.Edit_miniprogram_appid->setText(u" wx-mini "_s);
            editor.Edit_miniprogram_pagepath->setText(u"pages/index"_s);
            editor.Edit_miniprogram_url->setText(u"http://shop.test/"_s);
            test_support::screenshot(editor, u"TForm_MenuEdit_miniprogram"_s);
            editor.Button_Save->click();
        });
        window.Button_AddSecondLevel->click();
        EXPECT_EQ(treeTexts(window),
                  QStringList({u"会员"_s, u"  查询余额"_s, u"  留言"_s, u"门店"_s, u"  预约"_s, u"  小程序"_s}));

        dialogs->clear();
        // The save succeeds first and then asks whether to start the service; this answer
        // declines, so no start message follows.
        dialogs->answers.push_back(false);
        window.Button_SaveMenu->click();
        EXPECT_EQ(dialogs->texts(), QStringList({u"保存成功，是否启用微信服务?"_s}));
    }
    // Both parents are written with a name and a sub_button list and no type. The text item is
    // published as a click with the key Custom, without its text.
    EXPECT_EQ(QString::fromUtf8(platform().menu()),
              u"{\"button\":[{\"name\":\"会员\",\"sub_button\":[{\"type\":\"click\",\"name\":\"查询余额\",\"key\":"
              "\"cxye\"},{\"type\":\"click\",\"name\":\"留言\",\"key\":\"Custom\"}]},{\"name\":\"门店\","
              "\"sub_button\":[{\"type\":\"view\",\"name\":\"预约\",\"url\":\"http://shop.test/book\"},{\"type\":"
              "\"miniprogram\",\"name\":\"小程序\",\"url\":\"http://shop.test/\",\"appid\":\"wx-mini\","
              "\"pagepath\":\"pages/index\"}]}]}"_s);
    // IDs are numbered from 0 in tree order, each parent followed by its children: the first
    // parent is 0 with children 1 and 2, the second is 3 with children 4 and 5. A first-level row
    // has an empty FatherID and ButtonType 1.
    EXPECT_EQ(column(u"SELECT ID || ':' || COALESCE(FatherID, '') || ':' || ButtonType || ':' || mType FROM "
                     "WeChatMenu ORDER BY ID"_s),
              QStringList({u"0::1:click"_s, u"1:0:2:click"_s, u"2:0:2:click"_s, u"3::1:view"_s, u"4:3:2:view"_s,
                           u"5:3:2:miniprogram"_s}));
    // The address the parent was given is stored even though the published menu leaves it out, so
    // it is not lost.
    EXPECT_EQ(column(u"SELECT Url FROM WeChatMenu WHERE ID = 3"_s), QStringList({u"http://old.test"_s}));
    // The reply is kept once in the settings row, not in the menu rows.
    EXPECT_EQ(column(u"SELECT CustomText FROM WeChat"_s), QStringList({u"请留言 \"门店\""_s}));

    // Opened again, the tree is the stored one; editing the text item shows the shared reply.
    TF_WxGzh again;
    EXPECT_EQ(treeTexts(again),
              QStringList({u"会员"_s, u"  查询余额"_s, u"  留言"_s, u"门店"_s, u"  预约"_s, u"  小程序"_s}));
    QString shownText;
    // Capturing by reference is fine because the dialog runs inside EditMenuClick() below, while
    // shownText still exists.
    onNext<TForm_MenuEdit>([&shownText](TForm_MenuEdit &editor) {
        EXPECT_TRUE(editor.SpeedButton_Text->isChecked());
        shownText = editor.Memo_Text->toPlainText();
        // Leaves the editor without saving.
        editor.reject();
    });
    again.selectMenuItem(0, 1);
    again.EditMenuClick();
    EXPECT_EQ(shownText, u"请留言 \"门店\""_s);
}

// The platform is asked before the rows are replaced: when it refuses, the table must still hold
// the old menu and the window the edited one.
TEST_F(OfficialAccountMenu, aRefusedMenuKeepsTheRowsStoredBefore)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    // The row is inserted before the window is created, since the window shows the stored menu as
    // soon as it opens.
    exec({u"INSERT INTO WeChatMenu (ID, FatherID, ButtonType, mType, Name, Key) VALUES (0, '', 1, 'click', "
          "'旧菜单', 'hyxx')"_s});
    TF_WxGzh window;
    ASSERT_EQ(window.menu().size(), 1);
    addFirst(window, u"新菜单"_s);
    // Set after switchOn() and the edits, so the refusal meets the save itself.
    platform().forceError(u"/cgi-bin/menu/create"_s, 40018, u"invalid button name size"_s);
    dialogs->clear();
    window.Button_SaveMenu->click();
    ASSERT_EQ(dialogs->shown.size(), 1u) << shownTexts();
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_TRUE(dialogs->shown[0].text.contains(u"40018"_s)) << shownTexts();
    EXPECT_EQ(column(u"SELECT Name FROM WeChatMenu"_s), QStringList({u"旧菜单"_s}));
    // The old row was written through SQL and never published, so the simulator holds no menu at
    // all after the refusal.
    EXPECT_TRUE(platform().menu().isEmpty());
    // The operator's new item stays in the window next to the old one and can be corrected and
    // saved again.
    EXPECT_EQ(window.menu().size(), 2);
}

} // namespace
