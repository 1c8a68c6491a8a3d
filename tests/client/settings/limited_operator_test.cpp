// End to end through the main window: admin adds a branch, a warehouse and an operator limited to
// them; that operator logs in, is offered only that warehouse, sees the no-right notice for a
// function not granted, and renaming itself shows at once.
#include "base/U_Public.h"
#include "lookups/U_Public_lookups.h"
#include "settings_fixture.h"
#include "shell/TForm1.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/main_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <settings/TF_Chain.h>
#include <settings/TF_Set_Use.h>
#include <settings/TF_Set_WareHouse.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using LimitedOperator = SettingsTest;

TEST_F(LimitedOperator, seesOnlyItsWarehouseAndNoFunctionItWasNotGranted)
{
    TForm1 form;
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();

    // The menu entry "分店设置".
    onNext<TF_Chain>([this](TF_Chain &list) {
        onNext<TF_ChainAdd>([](TF_ChainAdd &editor) {
            editor.CheckBox3->setChecked(false);
            editor.AdvEdit1->setText(u"31"_s);
            editor.AdvEdit2->setText(u"城西店"_s);
            editor.Button1->click();
        });
        list.Button1->click();
        list.reject();
    });
    main_menu::N4Click();

    // The hub's "仓库设置".
    onNext<TF_Set_WareHouse>([this](TF_Set_WareHouse &list) {
        onNext<TF_Set_Ware_Add>([](TF_Set_Ware_Add &editor) {
            editor.AdvEdit1->setText(u"城西仓"_s);
            editor.Button1->click();
        });
        list.Button1->click();
        list.reject();
    });
    form.F_Setup1->AdvShapeButton5Click();

    // The hub's "操作员设置": the operator of that branch and warehouse, granted the warehouse list
    // and the operator list's rights only.
    onNext<TF_Set_Use>([this](TF_Set_Use &list) {
        onNext<TF_Set_UseAdd>([](TF_Set_UseAdd &editor) {
            editor.AdvEdit1->setText(u"xiao"_s);
            editor.AdvEdit2->setText(u"xw"_s);
            editor.AdvEdit3->setText(u"xw"_s);
            editor.AdvComboBox1->setCurrentText(u"城西店"_s);
            for (QListWidgetItem *item : editor.CheckListBox1->findItems(u"城西仓"_s, Qt::MatchExactly)) {
                item->setCheckState(Qt::Checked);
            }
            editor.Button1->click();
        });
        list.Button1->click();
        onNext<TF_Set_Use_qx>([](TF_Set_Use_qx &rights) {
            rights.RzCheckTree1->topLevelItem(0)->child(13)->setCheckState(0, Qt::Checked);
            rights.RzCheckTree1->topLevelItem(0)->child(15)->setCheckState(0, Qt::Checked);
            rights.Button1->click();
        });
        list.Button4->click();
        list.reject();
    });
    form.F_Setup1->AdvShapeButton7Click();
    ASSERT_EQ(shown(), u""_s);

    ASSERT_TRUE(logInAs(u"xiao"_s, u"xw"_s)) << shownTexts();
    EXPECT_EQ(U_Public::U_Name, u"xiao"_s);
    EXPECT_EQ(U_Public::Chain_Name, u"城西店"_s);
    EXPECT_EQ(U_Public::Ware_Name, QStringList{u"城西仓"_s});
    EXPECT_EQ(U_Public::Get_WareList(), u"'城西仓'"_s);

    // Not granted: the branches and the log show the no-right notice and open nothing.
    dialogs->executed.clear();
    dialogs->onDialog([](QDialog &) {});
    main_menu::N4Click();
    dialogs->onDialog([](QDialog &) {});
    form.F_Setup1->AdvShapeButton17Click();
    EXPECT_EQ(dialogs->executed, (QStringList{u"F_Popedom"_s, u"F_Popedom"_s}));

    // Granted: renaming itself through the operator list shows in the main window at once.
    onNext<TF_Set_Use>([this](TF_Set_Use &list) {
        ASSERT_TRUE(list.CDS_User.Locate({u"U_Name"_s}, {u"xiao"_s}));
        onNext<TF_Set_UseAdd>([](TF_Set_UseAdd &editor) {
            editor.AdvEdit1->setText(u"xiaowang"_s);
            editor.Button1->click();
        });
        list.Button2->click();
        list.reject();
    });
    form.F_Setup1->AdvShapeButton7Click();
    EXPECT_EQ(shown(), u""_s);
    EXPECT_EQ(U_Public::U_Name, u"xiaowang"_s);
    EXPECT_EQ(form.RzStatusPane1->text(), u"当前操作员：xiaowang"_s);
    // The session follows the new name: the next write under the renamed operator is taken.
    onNext<TF_Set_WareHouse>([this](TF_Set_WareHouse &list) {
        onNext<TF_Set_Ware_Add>([](TF_Set_Ware_Add &editor) {
            editor.AdvEdit1->setText(u"城西二仓"_s);
            editor.Button1->click();
        });
        list.Button1->click();
        list.reject();
    });
    form.F_Setup1->AdvShapeButton5Click();
    EXPECT_EQ(shown(), u""_s);
    EXPECT_EQ(U_Public::Ware_Name, (QStringList{u"城西仓"_s, u"城西二仓"_s}));
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM U_Ware WHERE U_Name = 'xiaowang'"_s), u"2"_s);
}

} // namespace
