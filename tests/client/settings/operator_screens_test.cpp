// The operator list, editor and rights dialog offscreen through the real proxy: no password
// reaches the client, the editor checks before it saves, and the rights dialog saves every string
// at its full length.
#include "base/U_Public.h"
#include "screenshot.h"
#include "settings_fixture.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <settings/TF_Chain.h>
#include <settings/TF_Set_Use.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using OperatorScreens = SettingsTest;

// Ticks the entries with exactly this name; a name that is not in the list ticks nothing and
// raises no failure here. The tests below work through modal dialogs: each queues a handler with
// onNext before the click that opens the dialog, so the handlers nest as the dialogs do. What was
// saved is checked afterwards through the messages, the Users row and a real login.
void check(QListWidget *list, const QString &name)
{
    for (QListWidgetItem *item : list->findItems(name, Qt::MatchExactly)) {
        item->setCheckState(Qt::Checked);
    }
}

TEST_F(OperatorScreens, anOperatorIsAddedEditedGrantedAndDeleted)
{
    // Supplies the employee whom the rights dialog offers as handler further down.
    exec({u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop, Chain_Name) "
          "VALUES ('Y1', '张师傅', 0, '总店')"_s});
    onNext<TF_Set_Use>([this](TF_Set_Use &list) {
        test_support::screenshot(list, u"TF_Set_Use"_s);
        // Adding: a warehouse is required; the branch can be added on the spot.
        onNext<TF_Set_UseAdd>([this](TF_Set_UseAdd &editor) {
            test_support::screenshot(editor, u"TF_Set_UseAdd"_s);
            editor.AdvEdit1->setText(u"lily"_s);
            // The two entries carry their space on different sides. No mismatch is reported and
            // the login at the end uses plain pw1, so both are trimmed before they are compared
            // and stored.
            editor.AdvEdit2->setText(u" pw1"_s);
            editor.AdvEdit3->setText(u"pw1 "_s);
            // No warehouse is ticked yet, so this save is refused with the one message expected
            // below, and the editor stays open for the next steps.
            editor.Button1->click();
            onNext<TF_ChainAdd>([](TF_ChainAdd &branch) {
                EXPECT_TRUE(branch.CheckBox3->isHidden());
                branch.AdvEdit1->setText(u"21"_s);
                branch.AdvEdit2->setText(u"滨江店"_s);
                branch.Button1->click();
            });
            editor.Button3->click();
            // The branch just added is already chosen in the editor, without reopening it.
            EXPECT_EQ(editor.AdvComboBox1->currentText(), u"滨江店"_s);
            check(editor.CheckListBox1, u"总仓库"_s);
            editor.Button1->click();
        });
        list.Button1->click();
        // The new operator is the current row, and the edit and the rights below rely on that,
        // since neither selects a row.
        EXPECT_EQ(list.CDS_User.FieldByName(u"U_Name").asString(), u"lily"_s);

        // Editing: the password fields start empty and an empty password keeps the stored one.
        onNext<TF_Set_UseAdd>([](TF_Set_UseAdd &editor) {
            EXPECT_EQ(editor.windowTitle(), u"修改操作员"_s);
            EXPECT_EQ(editor.AdvEdit2->text(), u""_s);
            EXPECT_EQ(editor.AdvEdit3->text(), u""_s);
            EXPECT_EQ(editor.AdvComboBox1->currentText(), u"滨江店"_s);
            EXPECT_EQ(editor.checkedWarehouses(), QStringList{u"总仓库"_s});
            editor.CheckBox2->setChecked(false);
            // Saved with both password fields empty; the login with pw1 at the end shows that the
            // stored password survived.
            editor.Button1->click();
        });
        list.Button2->click();

        // Rights: a group ticked whole, one position of another, a handler each.
        onNext<TF_Set_Use_qx>([](TF_Set_Use_qx &rights) {
            test_support::screenshot(rights, u"TF_Set_Use_qx"_s);
            EXPECT_EQ(rights.AdvComboBox3->currentText(), u"无"_s);
            // Ticking the group ticks its children down to index 14, which is why 15 ones are
            // expected in U_Kc.
            rights.RzCheckTree1->topLevelItem(4)->setCheckState(0, Qt::Checked);
            EXPECT_EQ(rights.RzCheckTree1->topLevelItem(4)->child(14)->checkState(0), Qt::Checked);
            // Child 13 becomes the 14th character: thirteen zeros, a one and sixteen more zeros
            // make the 30 characters of U_Setup.
            rights.RzCheckTree1->topLevelItem(0)->child(13)->setCheckState(0, Qt::Checked);
            EXPECT_EQ(rights.RzCheckTree1->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
            rights.AdvComboBox3->setCurrentText(u"张师傅"_s);
            rights.Button1->click();
        });
        list.Button4->click();
        list.reject();
    });
    screens::openModal(u"TF_Set_Use"_s, 1, 16);
    EXPECT_EQ(shown(), u"请选择可操作的仓库！"_s);
    EXPECT_EQ(column(u"SELECT U_Setup FROM Users WHERE U_Name = 'lily'"_s), u"00000000000001"_s + QString(16, u'0'));
    EXPECT_EQ(column(u"SELECT U_Kc FROM Users WHERE U_Name = 'lily'"_s), QString(15, u'1'));
    // Nothing was ticked in this group, and its string is still stored at its full 35 characters,
    // as zeros.
    EXPECT_EQ(column(u"SELECT U_Sale FROM Users WHERE U_Name = 'lily'"_s), QString(35, u'0'));
    EXPECT_EQ(column(u"SELECT Ht_Myyg || '|' || Mobile_Myyg || '|' || Chain_Name || '|' || "
                     "CAST(U_Mobile AS TEXT) FROM Users WHERE U_Name = 'lily'"_s),
              u"张师傅|无|滨江店|0"_s);
    EXPECT_TRUE(logInAs(u"lily"_s, u"pw1"_s)) << shownTexts();
}

TEST_F(OperatorScreens, adminIsNeitherGrantedNorDeleted)
{
    onNext<TF_Set_Use>([this](TF_Set_Use &list) {
        ASSERT_TRUE(list.CDS_User.Locate({u"U_Name"_s}, {u"admin"_s}));
        // Rights and deletion are both refused with a message, so no handler is queued for a
        // dialog here.
        list.Button4->click();
        list.Button3->click();
        onNext<TF_Set_UseAdd>([](TF_Set_UseAdd &editor) {
            EXPECT_FALSE(editor.AdvEdit1->isEnabled());
            // The two entries differ, so the save is refused and admin keeps the password; the
            // editor stays open and has to be closed by reject().
            editor.AdvEdit2->setText(u"a"_s);
            editor.AdvEdit3->setText(u"b"_s);
            editor.Button1->click();
            editor.reject();
        });
        list.Button2->click();
        list.reject();
    });
    screens::openModal(u"TF_Set_Use"_s, 1, 16);
    EXPECT_EQ(shown(),
              u"admin为系统管理员，不能授权！|admin为系统管理员不能删除！|两次输入的密码不相同，请重新输入！"_s);
    // A handler left over would mean that the editor did not open and that the checks inside it
    // were skipped unnoticed.
    EXPECT_TRUE(dialogs->handlers.empty());
}

} // namespace
