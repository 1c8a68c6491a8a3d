// The warehouse, branch, supplier, log, company, upgrade and other-settings screens offscreen
// through the real proxy, opened the way the operator opens them, with a look at each.
#include "base/TF_Popedom.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "lookups/U_Public_settings.h"
#include "screenshot.h"
#include "settings_fixture.h"
#include "shell/TForm1.h"
#include "shell/U_Public_tabs.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/screen_openers.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <settings/TF_Chain.h>
#include <settings/TF_Company.h>
#include <settings/TF_Log.h>
#include <settings/TF_SET_UpdateDB.h>
#include <settings/TF_Set_Other.h>
#include <settings/TF_Set_Provide.h>
#include <settings/TF_Set_WareHouse.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds the way to the supplier list, which is opened from the main form's hub. The other screens
// are opened by name through screens::openModal, with their steps in a handler set beforehand.
class SettingsScreens : public SettingsTest
{
protected:
    // The supplier list opened from the settings hub of `form`, with the supplier category "轮胎"
    // under the root; null when it did not open.
    TF_Set_Provide *openSupplierList(TForm1 &form);
};

// The insert is guarded by NOT EXISTS, so it can meet a database that already has category
// 00000005. After the hub's click the form is looked up by name, and qobject_cast turns a missing
// form or one of another class into null, so callers assert before they use it.
TF_Set_Provide *SettingsScreens::openSupplierList(TForm1 &form)
{
    exec({u"INSERT INTO Provide_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
          "SELECT '00000001', '00000005', '轮胎', 0, 0 WHERE NOT EXISTS "
          "(SELECT 1 FROM Provide_Type WHERE Child_Num = '00000005')"_s});
    // Both timers are stopped before the screen opens, so that their work can't run in the middle
    // of the test's steps.
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    form.F_Setup1->AdvShapeButton3Click();
    return qobject_cast<TF_Set_Provide *>(U_Public::findOpenForm(u"F_Set_Provide"_s));
}

// Takes one warehouse through add, rename and delete, and checks three places after it: the list
// on the screen, the WareBasic table and the operator's own list in U_Public::Ware_Name.
TEST_F(SettingsScreens, warehousesAreAddedRenamedAndDeletedWithTheOperatorsList)
{
    // Seeds the operator's list with the warehouse that the database already has, so that the
    // later saves have something to follow.
    U_Public::Ware_Name = {u"总仓库"_s};
    // openModal returns when the screen closes, so the steps have to run inside this handler. The
    // same holds for the editors: each inner onNext is set before the click that opens its dialog.
    onNext<TF_Set_WareHouse>([this](TF_Set_WareHouse &list) {
        test_support::screenshot(list, u"TF_Set_WareHouse"_s);
        onNext<TF_Set_Ware_Add>([](TF_Set_Ware_Add &editor) {
            test_support::screenshot(editor, u"TF_Set_Ware_Add"_s);
            // The blanks are typed on purpose. The next editor is expected to show 东仓 without
            // them.
            editor.AdvEdit1->setText(u" 东仓 "_s);
            editor.Button1->click();
        });
        list.Button1->click();
        EXPECT_EQ(list.CDS_Ware.RecordCount(), 2);
        onNext<TF_Set_Ware_Add>([](TF_Set_Ware_Add &editor) {
            EXPECT_EQ(editor.AdvEdit1->text(), u"东仓"_s);
            editor.AdvEdit1->setText(u"东一仓"_s);
            editor.Button1->click();
        });
        // The editor opens on the current row, which after the add is the new warehouse.
        list.Button2->click();
        EXPECT_EQ(list.CDS_Ware.FieldByName(u"W_Name").asString(), u"东一仓"_s);
        // Empty names are refused before the server is asked.
        onNext<TF_Set_Ware_Add>([](TF_Set_Ware_Add &editor) {
            editor.AdvEdit1->setText(u"  "_s);
            editor.Button1->click();
            // The refused save leaves the editor open, so the handler has to close it itself.
            editor.reject();
        });
        list.Button1->click();
        // A delete asks first, and No keeps the warehouse.
        list.CDS_Ware.Last();
        // No answer has been queued at this point, and the question then counts as answered with
        // No.
        list.Button3->click();
        EXPECT_EQ(list.CDS_Ware.RecordCount(), 2);
        EXPECT_EQ(column(u"SELECT W_Name FROM WareBasic ORDER BY id"_s), u"总仓库|东一仓"_s);
        // A warehouse with stock stays; the refusal is shown as the server gave it.
        dialogs->answers = {true, true};
        // The stock row ties 总仓库 alone. Of the two deletes answered with Yes, the first is
        // therefore refused and leaves 2 rows, and the second removes 东一仓 and leaves 1.
        exec({u"INSERT INTO Stock (P_ID, W_Name, Part_SL) VALUES ('A', '总仓库', 1)"_s});
        list.CDS_Ware.First();
        list.Button3->click();
        EXPECT_EQ(list.CDS_Ware.RecordCount(), 2);
        list.CDS_Ware.Last();
        list.Button3->click();
        EXPECT_EQ(list.CDS_Ware.RecordCount(), 1);
        // Closes the list so that openModal below returns and the final checks can run.
        list.reject();
    });
    screens::openModal(u"TF_Set_WareHouse"_s, 1, 14);
    // The texts come in the order shown: the empty name, the delete answered with No, the delete
    // that the server refused, and the delete that went through, which adds no message of its own.
    EXPECT_EQ(shown(), u"仓库名称不能为空！|是否要删除该仓库吗?|是否要删除该仓库吗?|"
                       "服务器返回提示！仓库“总仓库”已有库存或业务数据，不能删除！|是否要删除该仓库吗?"_s);
    // 东仓 was added, renamed to 东一仓 and removed, so the operator's list is back at its seed.
    EXPECT_EQ(U_Public::Ware_Name, QStringList{u"总仓库"_s});
    EXPECT_EQ(column(u"SELECT W_Name FROM WareBasic ORDER BY id"_s), u"总仓库"_s);
}

TEST_F(SettingsScreens, branchesAreAddedOneAfterAnotherAndTheHeadOfficeStays)
{
    onNext<TF_Chain>([this](TF_Chain &list) {
        test_support::screenshot(list, u"TF_Chain"_s);
        onNext<TF_ChainAdd>([](TF_ChainAdd &editor) {
            test_support::screenshot(editor, u"TF_ChainAdd"_s);
            // With this box ticked the editor stays open after a save, which lets one dialog take
            // both branches.
            editor.CheckBox3->setChecked(true);
            for (const QString &id : {u"11"_s, u"12"_s}) {
                editor.AdvEdit1->setText(id);
                editor.AdvEdit2->setText(u"分店"_s + id);
                editor.Button1->click();
                // The emptied number field shows that the save was accepted and the editor is
                // ready for the next branch.
                EXPECT_EQ(editor.AdvEdit1->text(), u""_s);
            }
            editor.reject();
        });
        list.Button1->click();
        EXPECT_EQ(list.CDS_Chain.RecordCount(), 1); // the list shows them after its next query
        // The click on the check box runs the query again, and now the head office 01 and the new
        // branches 11 and 12 are there.
        list.CheckBox1->click();
        EXPECT_EQ(list.CDS_Chain.RecordCount(), 3);
        // The head office can be edited but not stopped.
        ASSERT_TRUE(list.CDS_Chain.Locate({u"Chain_ID"_s}, {u"01"_s}));
        onNext<TF_ChainAdd>([](TF_ChainAdd &editor) {
            EXPECT_EQ(editor.windowTitle(), u"修改分店"_s);
            EXPECT_FALSE(editor.AdvEdit1->isEnabled());
            EXPECT_TRUE(editor.CheckBox3->isHidden());
            // The first save is refused because of the stop and leaves the editor open. With the
            // stop taken back, the second save stores the phone and closes it.
            editor.CheckBox1->setChecked(true);
            editor.Button1->click();
            editor.CheckBox1->setChecked(false);
            editor.AdvEdit3->setText(u"0571-888"_s);
            editor.Button1->click();
        });
        list.Button2->click();
        EXPECT_EQ(list.CDS_Chain.FieldByName(u"Chain_Tel").asString(), u"0571-888"_s);
        // The row is still the head office. It is refused without a question, so the answer for
        // branch 12 is queued after this click.
        list.Button3->click();
        dialogs->answers = {true};
        ASSERT_TRUE(list.CDS_Chain.Locate({u"Chain_ID"_s}, {u"12"_s}));
        list.Button3->click();
        list.reject();
    });
    screens::openModal(u"TF_Chain"_s, 1, 27);
    EXPECT_EQ(shown(), u"总店不能停止使用！|该分店为系统默认不能被删除！|是否要删除该分店信息吗?"_s);
    EXPECT_EQ(column(u"SELECT Chain_ID FROM Chain ORDER BY Chain_ID"_s), u"01|11"_s);
}

// Follows one supplier through its life: saved with an opening debt, renamed, moved to the root
// category and refused for deletion. Later steps rely on the state that the earlier ones leave
// behind, so their order matters.
TEST_F(SettingsScreens, aSupplierWithAnOpeningDebtAndAMoveToACategory)
{
    TForm1 form;
    TF_Set_Provide *list = openSupplierList(form);
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem *tyres = list->RzTreeView1->topLevelItem(0)->child(0);
    ASSERT_NE(tyres, nullptr);
    EXPECT_EQ(tyres->text(0), u"轮胎"_s);

    onNext<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd &editor) {
        EXPECT_EQ(editor.AdvEdit1->text(), u"00001"_s);
        // Unticked, so that a successful save closes the editor.
        editor.CheckBox3->setChecked(false);
        editor.AdvEdit2->setText(u"杭州配件厂"_s);
        editor.Button1->click(); // no category yet
        editor.Button3->click();
        test_support::screenshot(editor, u"TF_Set_ProvideAdd"_s);
        editor.RzTreeView1->setCurrentItem(editor.RzTreeView1->topLevelItem(0));
        editor.Button4->click(); // the root cannot be chosen
        // Panel1 holds the category choice. It stays open after the root was refused and closes
        // once a real category is taken.
        EXPECT_FALSE(editor.Panel1->isHidden());
        editor.RzTreeView1->setCurrentItem(editor.RzTreeView1->topLevelItem(0)->child(0));
        editor.Button4->click();
        EXPECT_TRUE(editor.Panel1->isHidden());
        // The opening debt is entered as a negative amount and stored with its sign in
        // Provide_Money.
        editor.AdvEdit6->setText(u"-12.5"_s);
        editor.Button1->click();
    });
    list->Button1->click();
    EXPECT_EQ(shown(), u"供货商类型不能为空，请重新输入！"_s);
    // After the save the list stands on the new supplier and already shows the name of its
    // category.
    EXPECT_EQ(list->CDS_Ghs.FieldByName(u"Provide_id").asString(), u"00001"_s);
    EXPECT_EQ(list->CDS_Ghs.FieldByName(u"NoteName").asString(), u"轮胎"_s);
    // Compared as a number, because the text of a decimal may carry trailing zeros, such as
    // -12.50.
    EXPECT_EQ(column(u"SELECT Provide_Money FROM ProvideBasic"_s).toDouble(), -12.5);

    // A change keeps the debt and cannot touch it.
    onNext<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd &editor) {
        EXPECT_FALSE(editor.AdvEdit6->isEnabled());
        EXPECT_TRUE(editor.CheckBox3->isHidden());
        editor.AdvEdit2->setText(u"杭州汽配厂"_s);
        editor.Button1->click();
    });
    list->Button2->click();
    // left(6) keeps the five characters of the name and the blank after it, and so cuts off the
    // amount, which is checked as a number below.
    EXPECT_EQ(column(u"SELECT Provide_Name || ' ' || CAST(Provide_Money AS TEXT) FROM ProvideBasic"_s).left(6),
              u"杭州汽配厂 "_s);
    EXPECT_EQ(column(u"SELECT Provide_Money FROM ProvideBasic"_s).toDouble(), -12.5);

    // Moving the supplier to the root, then deleting it: its debt keeps it.
    list->moveSelectedTo(list->RzTreeView1->topLevelItem(0));
    // 00000001 is the root's id, the father of 轮胎. The row on the screen and the one in the table
    // must both carry it.
    EXPECT_EQ(list->CDS_Ghs.FieldByName(u"p_type").asString(), u"00000001"_s);
    EXPECT_EQ(column(u"SELECT P_Type FROM ProvideBasic"_s), u"00000001"_s);
    test_support::screenshot(*list, u"TF_Set_Provide"_s);
    // Empties the recorded texts, so that shown() below starts with this delete.
    dialogs->clear();
    dialogs->answers = {true};
    list->Button3->click();
    EXPECT_EQ(shown(),
              u"是否要删除选中的[1]条供货商信息?|服务器返回提示！以下供货商已有业务往来或欠款，不能删除：00001"_s);
    EXPECT_EQ(list->CDS_Ghs.RecordCount(), 1);

    // A category that holds suppliers is not deleted, nor the root.
    dialogs->clear();
    // Puts the supplier back under 轮胎 directly in the table, so that the category is in use when
    // its delete is tried.
    exec({u"UPDATE ProvideBasic SET P_Type = '00000005'"_s});
    list->RzTreeView1->setCurrentItem(list->RzTreeView1->topLevelItem(0)->child(0));
    dialogs->answers = {true};
    list->findChild<QPushButton *>(u"Button9"_s)->click();
    list->RzTreeView1->setCurrentItem(list->RzTreeView1->topLevelItem(0));
    dialogs->answers = {true};
    list->findChild<QPushButton *>(u"Button9"_s)->click();
    // The two refusals have different reasons: 轮胎 still holds the supplier, while the root has 轮胎
    // below it.
    EXPECT_EQ(shown(), u"是否要删除该类型?|该类型下有供货商，不能删除！|是否要删除该类型?|该类型下有子类型不能删除!"_s);
    list->close();
}

// Regression: with "保存后继续添加" ticked the editor closes with its cancel result, and the list
// stayed as it was, without the suppliers just saved.
TEST_F(SettingsScreens, suppliersSavedOneAfterAnotherShowInTheList)
{
    TForm1 form;
    TF_Set_Provide *list = openSupplierList(form);
    ASSERT_NE(list, nullptr);
    onNext<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd &editor) {
        editor.CheckBox3->setChecked(true);
        // The category is chosen once and serves both saves, since the editor stays open between
        // them.
        editor.RzTreeView1->setCurrentItem(editor.RzTreeView1->topLevelItem(0)->child(0));
        editor.Button3->click();
        editor.Button4->click();
        for (const QString &name : {u"甲配件厂"_s, u"乙配件厂"_s}) {
            editor.AdvEdit2->setText(name);
            editor.Button1->click();
        }
        // The editor is left with its cancel button after two saves, which is the case that the
        // list has to cope with.
        editor.Button2->click();
    });
    list->Button1->click();
    // The list stands on the supplier saved last; the first one is looked for separately.
    EXPECT_EQ(list->CDS_Ghs.FieldByName(u"Provide_Name").asString(), u"乙配件厂"_s) << shown().toStdString();
    EXPECT_TRUE(list->CDS_Ghs.Locate({u"Provide_Name"_s}, {u"甲配件厂"_s}));
    list->close();
}

TEST_F(SettingsScreens, theLogIsEmptiedOnlyWithItsRight)
{
    // The entry is dated today, as the handler searches without setting any dates on the screen.
    exec({u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES ('%1 08:00:00', 'admin', '登录系统')"_s.arg(
        QDate::currentDate().toString(u"yyyy-MM-dd"_s))});
    onNext<TF_Log>([this](TF_Log &log) {
        EXPECT_EQ(log.ComboBox1->itemText(0), u"所有操作员"_s);
        log.BitBtn1->click();
        EXPECT_EQ(log.CDS_Log.RecordCount(), 1);
        test_support::screenshot(log, u"TF_Log"_s);
        log.PageControl1->setCurrentIndex(1);
        log.BitBtn2->click();
        EXPECT_EQ(log.Memo1->toPlainText(), u""_s);
        test_support::screenshot(log, u"TF_Log_push"_s);
        // Without right 1/22 the no-right notice comes and the log stays.
        U_Public::Qx[1] = QString(30, u'1');
        // Rights count from 1 and the string from 0, so right 22 is character 21. The others stay
        // granted, which leaves this one as the sole cause of the notice.
        U_Public::Qx[1][21] = u'0';
        const QString admin = U_Public::U_Name;
        // The name is changed for this click alone. Back under admin the next click empties the
        // log although the right is still 0, so admin is not held to the rights string.
        U_Public::U_Name = u"someone"_s;
        log.Button1->click();
        U_Public::U_Name = admin;
        EXPECT_EQ(log.CDS_Log.RecordCount(), 1);
        dialogs->answers = {true};
        log.Button1->click();
        EXPECT_EQ(log.CDS_Log.RecordCount(), 0);
        log.reject();
    });
    // Handlers are taken in the order they were set: the log screen gets the first and the
    // no-right notice gets this one, which does nothing.
    dialogs->onDialog([](QDialog &) {}); // TF_Popedom
    screens::openModal(u"TF_Log"_s, 1, 21);
    EXPECT_TRUE(dialogs->executed.contains(u"F_Popedom"_s)) << dialogs->executed.join(u',').toStdString();
    // Emptying the log writes an entry about itself, so one row is left and the inserted one is
    // gone.
    EXPECT_EQ(column(u"SELECT U_Name || ':' || Content FROM UseLog"_s), u"admin:admin清空了操作日志"_s);
}

TEST_F(SettingsScreens, theCompanyLogoIsStoredAsJpeg)
{
    QTemporaryDir dir;
    // Width and height differ, so the size check after the save would also notice a swapped or
    // scaled picture.
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::darkBlue);
    const QString bmp = dir.filePath(u"logo.bmp"_s);
    ASSERT_TRUE(bitmap.save(bmp, "BMP"));
    const QString text = dir.filePath(u"notes.jpg"_s);
    {
        // The block ends the file's life here, which closes it and writes out its content before
        // the screen opens it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    onNext<TF_Company>([&](TF_Company &company) {
        company.C_Name->setText(u"宏达汽修"_s);
        company.C_Tel->setText(u"0571-1234"_s);
        EXPECT_TRUE(company.openPicture(bmp));
        // JPEG data starts with the bytes FF D8, while a BMP starts with "BM", so this shows that
        // the picture was converted.
        EXPECT_TRUE(company.jpeg().startsWith("\xFF\xD8"));
        EXPECT_FALSE(company.openPicture(text));
        // A file that can't be read as a picture leaves the earlier logo in place.
        EXPECT_TRUE(company.jpeg().startsWith("\xFF\xD8"));
        test_support::screenshot(company, u"TF_Company"_s);
        company.Button1->click();
    });
    screens::openModal(u"TF_Company"_s, 1, 20);
    EXPECT_EQ(shown(), u"保存成功！"_s);
    // The save must reach the values held in U_Public as well as the Company table, so both are
    // checked.
    EXPECT_EQ(U_Public::C_Name, u"宏达汽修"_s);
    ASSERT_TRUE(U_Public::C_Jpg.has_value());
    EXPECT_EQ(U_Public::C_Jpg->size(), QSize(40, 20));
    const auto row = query::firstRow(u"SELECT C_Tel, C_Image FROM Company"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->FieldByName(u"C_Tel").asString(), u"0571-1234"_s);
    EXPECT_TRUE(row->FieldByName(u"C_Image").asBytes().startsWith("\xFF\xD8"));

    // Without a picture the logo goes.
    onNext<TF_Company>([](TF_Company &company) {
        EXPECT_EQ(company.C_Name->text(), u"宏达汽修"_s);
        company.deletePicture();
        company.Button1->click();
    });
    screens::openModal(u"TF_Company"_s, 1, 20);
    // The logo has to go from memory and from the table, where C_Image becomes NULL instead of
    // empty data.
    EXPECT_FALSE(U_Public::C_Jpg.has_value());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM Company WHERE C_Image IS NULL"_s), u"1"_s);
}

TEST_F(SettingsScreens, theUpgradeAndTheOtherSettingsPanel)
{
    onNext<TF_SET_UpdateDB>([](TF_SET_UpdateDB &upgrade) {
        test_support::screenshot(upgrade, u"TF_SET_UpdateDB"_s);
        upgrade.Button1->click();
    });
    screens::openModal(u"TF_SET_UpdateDB"_s);
    EXPECT_EQ(shown(), u"升级数据库完成！"_s);

    dialogs->clear();
    onNext<TF_Set_Other>([this](TF_Set_Other &panel) {
        test_support::screenshot(panel, u"TF_Set_Other"_s);
        QStringList captions;
        for (QPushButton *b : panel.buttons) {
            captions << b->text();
        }
        // Compares captions and their order, so a new, renamed or moved button has to be entered
        // here too.
        EXPECT_EQ(captions.join(u','), u"修改密码,数据备份,数据恢复,本单位信息,参数设置,系统初始化,报表设计,查看日志,"
                                       "期初建账,升级数据库,维修类别,故障描述,汽车电子档案设置,车身颜色,"
                                       "移动端扫描车牌接口设置,公众号设置,预约内容"_s);
        // A forwarded button tests the right of its menu entry.
        U_Public::Qx[1] = QString(30, u'0');
        const QString admin = U_Public::U_Name;
        U_Public::U_Name = u"someone"_s;
        dialogs->onDialog([](QDialog &) {});
        panel.button(u"本单位信息"_s)->click();
        U_Public::U_Name = admin;
        panel.reject();
    });
    screens::openModal(u"TF_Set_Other"_s);
    EXPECT_TRUE(dialogs->executed.contains(u"F_Popedom"_s)) << dialogs->executed.join(u',').toStdString();
    // The company screen must not have been opened at all, so the right is tested before the
    // screen is created.
    EXPECT_FALSE(dialogs->executed.contains(u"F_Company"_s));
}

} // namespace
