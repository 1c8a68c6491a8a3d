// The staff list with its editor and the commission dialog, and the payment-method list with its
// editor, offscreen through the real proxy: what reaches the database and what the lists show.
#include "base/U_Public.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "grids/grid_footer.h"
#include "master_data_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <master_data/TF_Set_Personnel.h>
#include <master_data/TF_Set_PersonnelAdd.h>
#include <master_data/TF_Set_Settlement.h>
#include <master_data/TF_Set_SettlementAdd.h>
#include <master_data/TF_ygtc.h>
#include <master_data/master_data_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the staff list with its editor and commission dialog, and the payment-method list with
// its editor, comparing stored rows with what the lists show. SetUp clears the tables involved and
// shows a main window for the tab screens. A test puts its rows in place with exec(), queues a
// lambda for the coming dialog and then triggers the control that opens it; the lambda has
// finished by the time that call returns. The payment-method list is itself modal, so its test
// runs inside one lambda and queues further ones for the editor. value() reads single results
// back.
class StaffAndPaymentScreens : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // Without this return a skipped test would still run the deletes and build the window.
        if (IsSkipped()) {
            return;
        }
        // The 现金 method is kept, which is why the payment test compares row counts with the number
        // it finds on opening.
        exec({u"DELETE FROM PersonnelBasic"_s, u"DELETE FROM Personnel_Tc"_s, u"DELETE FROM StockChange"_s,
              u"DELETE FROM Settlement WHERE Settlement <> '现金'"_s});
        // Tab screens dock in the main window.
        form = std::make_unique<TForm1>();
        form->show();
        // Stopped after show(), so that neither timer can fire while a dialog or a check is
        // running.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
    }
    void TearDown() override
    {
        form.reset();
        MasterDataTest::TearDown();
    }

    std::unique_ptr<TForm1> form;

    // Gives the first row only. A failed query, an empty result and an empty value all come back
    // as an empty string.
    QString value(const QString &sql)
    {
        const std::optional<QStringList> rows = query::firstColumn(sql);
        return rows && !rows->isEmpty() ? rows->first() : QString();
    }
};

TEST_F(StaffAndPaymentScreens, staffAddedOneAfterAnotherKeepTheBranchAndTheListFindsThem)
{
    auto *list = qobject_cast<TF_Set_Personnel *>(screens::openTab(u"TF_Set_Personnel"_s, 1, 15));
    ASSERT_NE(list, nullptr) << shownTexts();
    QStringList codes;
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_PersonnelAdd &>(d);
        editor.CheckBox3->setChecked(true);
        codes << editor.AdvEdit1->text();
        // The name is checked before the branch. Each refused click shows one message and leaves
        // the editor open, which gives the two texts expected below, in that order.
        editor.BitBtn1->click(); // no name
        editor.AdvEdit2->setText(u"张师傅"_s);
        editor.BitBtn1->click(); // no branch chosen yet
        editor.AdvComboBox1->setCurrentIndex(editor.AdvComboBox1->findText(u"总店"_s));
        editor.AdvEdit3->setText(u"机修"_s);
        test_support::screenshot(editor, u"TF_Set_PersonnelAdd"_s);
        editor.BitBtn1->click();
        // After a save the editor moves to code 00002, keeps the branch and clears AdvEdit3, so
        // the second person needs only a name.
        codes << editor.AdvEdit1->text() << editor.AdvComboBox1->currentText() << editor.AdvEdit3->text();
        editor.AdvEdit2->setText(u"李师傅"_s);
        editor.BitBtn1->click();
        // CheckBox3 is still on, so the second save does not close the editor; BitBtn2 does.
        editor.BitBtn2->click();
    });
    list->SpeedButton1->click();
    EXPECT_EQ(codes, (QStringList{u"00001"_s, u"00002"_s, u"总店"_s, u""_s}));
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"员工姓名不能为空，请重新输入！"_s, u"所属分店不能为空，请重新输入！"_s}));
    // The branch was chosen only for the first person, so finding 总店 here proves it was carried
    // over. lsf is made of the pinyin initials of 李师傅.
    EXPECT_EQ(
        value(u"SELECT Chain_Name || '|' || Personnel_NameShort FROM PersonnelBasic WHERE Personnel_id = '00002'"_s),
        u"总店|lsf"_s);

    // The search also matches the short name, so lsf narrows the list to one row and makes it the
    // current row for N6Click().
    list->AdvEdit1->setText(u"lsf"_s);
    list->BitBtn1->click();
    ASSERT_EQ(list->CDS.RecordCount(), 1);
    EXPECT_EQ(list->CDS.FieldByName(u"Personnel_Name").asString(), u"李师傅"_s);
    list->N6Click();
    EXPECT_EQ(value(u"SELECT CAST(Personnel_Stop AS TEXT) FROM PersonnelBasic WHERE Personnel_id = '00002'"_s), u"1"_s);
    EXPECT_TRUE(list->CDS.FieldByName(u"Personnel_Stop").asBoolean()) << "stays listed until the next query";
    test_support::screenshot(*list, u"TF_Set_Personnel"_s);
}

TEST_F(StaffAndPaymentScreens, aStaffMemberOnABillStaysAndOneWithoutGoes)
{
    // The bill line refers to staff by name, not by code, and that alone makes Y1 count as used.
    exec({u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name) VALUES ('Y1', '张师傅'), ('Y2', '李师傅')"_s,
          u"INSERT INTO StockChange (id, P_ID, Personnel_Name) VALUES ('CK1', 'A', '张师傅')"_s});
    auto *list = qobject_cast<TF_Set_Personnel *>(screens::openTab(u"TF_Set_Personnel"_s, 1, 15));
    ASSERT_NE(list, nullptr);
    list->BitBtn1Click();
    // One Yes for each delete. Y1 is confirmed and then refused by the server; Y2 is confirmed and
    // removed.
    dialogs->answers = {true, true};
    ASSERT_TRUE(list->CDS.Locate({u"Personnel_id"_s}, {u"Y1"_s}));
    list->SpeedButton3->click();
    ASSERT_TRUE(list->CDS.Locate({u"Personnel_id"_s}, {u"Y2"_s}));
    list->SpeedButton3->click();
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"是否要删除该员工信息吗?"_s, u"服务器返回提示！该员工已经发生过业务，不能删除！"_s,
                           u"是否要删除该员工信息吗?"_s}));
    EXPECT_EQ(*query::firstColumn(u"SELECT Personnel_id FROM PersonnelBasic"_s), QStringList{u"Y1"_s});
    EXPECT_EQ(list->CDS.RecordCount(), 1);
}

TEST_F(StaffAndPaymentScreens, theCommissionDialogSavesTheShownModesTiers)
{
    exec(
        {u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Section) VALUES ('Y1', '张师傅', '机修')"_s});
    auto *list = qobject_cast<TF_Set_Personnel *>(screens::openTab(u"TF_Set_Personnel"_s, 1, 15));
    ASSERT_NE(list, nullptr);
    list->BitBtn1Click();
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_ygtc &>(d);
        EXPECT_EQ(dialog.Label_ygxm->text(), u"张师傅"_s);
        dialog.RadioButton[2]->click();
        // Enters one tier as the operator would: addTier() starts it, the three fields take lower
        // limit, upper limit and rate, and BitBtn3 confirms it.
        auto tier = [&](const QString &low, const QString &high, const QString &value) {
            dialog.addTier();
            dialog.AdvEdit1->setText(low);
            dialog.AdvEdit2->setText(high);
            dialog.AdvEdit3->setText(value);
            dialog.BitBtn3->click();
        };
        // Both limits share the whole part 100, so only a comparison that includes the decimals
        // finds 100.90 above 100.40.
        tier(u"100.90"_s, u"100.40"_s, u"1"_s); // inverted
        tier(u"0"_s, u"5000"_s, u"3"_s);
        // Starts 0.01 above the previous upper limit, so the tiers neither overlap nor leave a
        // gap.
        tier(u"5000.01"_s, u"10000"_s, u"5"_s);
        EXPECT_EQ(dialog.CDS_Tc1.FieldByName(u"Tc_bz").asString(), u"5000.01至10000.00元提成5.00%"_s);
        test_support::screenshot(dialog, u"TF_ygtc"_s);
        dialog.BitBtn1->click();
    });
    list->SpeedButton6->click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"等级下限不能大于等级上限！"_s});
    // Three tiers were entered and two are stored; the inverted one never reaches the table.
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM Personnel_Tc WHERE Personnel_id = 'Y1' AND Tc_zt = 0"_s),
              u"2"_s);
    EXPECT_EQ(list->CDS.FieldByName(u"Personnel_Tc").asInteger(), 2);

    // Opened again, the dialog shows the stored tiers; mode 3 keeps only the percentage.
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_ygtc &>(d);
        EXPECT_EQ(dialog.CDS_Tc1.RecordCount(), 2);
        dialog.RadioButton[3]->click();
        dialog.AdvEdit4->setText(u"12.5"_s);
        dialog.BitBtn1->click();
    });
    list->SpeedButton6->click();
    // Saving in mode 3 deletes both tiers stored earlier, and the entered 12.5 is kept on the
    // staff row, shown as 12.50.
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM Personnel_Tc"_s), u"0"_s);
    EXPECT_EQ(list->CDS.FieldByName(u"Personnel_Tc_Je").asCurrency().toString(2), u"12.50"_s);
}

TEST_F(StaffAndPaymentScreens, paymentMethodsAreAddedRenamedAndDeletedOnlyWhenUnused)
{
    // Queued now but run only when openModal() below shows the list, so everything inside happens
    // while the list is open.
    dialogs->onDialog([&](QDialog &d) {
        auto &list = static_cast<TF_Set_Settlement &>(d);
        const int before = list.CDS.RecordCount();
        // Queued from inside the running list lambda, in time for the editor that
        // SpeedButton1Click() opens on top of the list.
        dialogs->onDialog([&](QDialog &e) {
            auto &editor = static_cast<TF_Set_SettlementAdd &>(e);
            editor.AdvEdit1->setText(u" 银行 "_s);
            editor.AdvEdit2->setText(u"500.00"_s);
            editor.CheckBox2->setChecked(true);
            test_support::screenshot(editor, u"TF_Set_SettlementAdd"_s);
            editor.BitBtn1->click();
        });
        list.SpeedButton1Click();
        EXPECT_EQ(list.CDS.RecordCount(), before + 1);
        EXPECT_EQ(list.DBGridEh1->footer()->text(1), u"500.00"_s);
        test_support::screenshot(list, u"TF_Set_Settlement"_s);

        // Used on a bill line: the opening amount is locked, the name may change.
        exec({u"INSERT INTO StockChange (id, P_ID, Settlement) VALUES ('CK1', 'A', '银行')"_s});
        bool locked = false;
        dialogs->onDialog([&](QDialog &e) {
            auto &editor = static_cast<TF_Set_SettlementAdd &>(e);
            locked = !editor.AdvEdit2->isEnabled();
            editor.AdvEdit1->setText(u"建设银行"_s);
            editor.BitBtn1->click();
        });
        // The edit works on the current row, so the list has to stand on the method used by the
        // bill line.
        ASSERT_TRUE(list.CDS.Locate({u"Settlement"_s}, {u"银行"_s}));
        list.SpeedButton2Click();
        EXPECT_TRUE(locked);
        EXPECT_EQ(list.CDS.FieldByName(u"Settlement").asString(), u"建设银行"_s);
        // The rename is carried into the bill line. The method therefore still counts as used
        // under its new name, and the delete that follows is refused.
        EXPECT_EQ(value(u"SELECT Settlement FROM StockChange WHERE id = 'CK1'"_s), u"建设银行"_s);

        dialogs->answers = {true};
        list.SpeedButton3Click();
        EXPECT_EQ(list.CDS.RecordCount(), before + 1);
        EXPECT_EQ(dialogs->texts().last(), u"服务器返回提示！该付款方式已经在使用，不能删除！"_s);
        // With the bill line gone nothing refers to the method, so the same delete now succeeds
        // and the count returns to its starting value.
        exec({u"DELETE FROM StockChange"_s});
        dialogs->answers = {true};
        list.SpeedButton3Click();
        EXPECT_EQ(list.CDS.RecordCount(), before);
        // Closes the list; until then openModal() does not return.
        list.SpeedButton4->click();
    });
    EXPECT_TRUE(screens::openModal(u"TF_Set_Settlement"_s, 1, 26));
    // The pattern matches both 银行 and 建设银行, so a row left under either name would be counted.
    EXPECT_EQ(value(u"SELECT CAST(COUNT(*) AS TEXT) FROM Settlement WHERE Settlement LIKE '%银行'"_s), u"0"_s);
}

TEST_F(StaffAndPaymentScreens, billScreensAddStaffAndPaymentMethodsThroughTheEntryPoints)
{
    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_PersonnelAdd &>(d);
        // isVisibleTo() asks whether the widget would show along with the editor, so the check
        // does not depend on the editor being on screen.
        EXPECT_FALSE(editor.CheckBox3->isVisibleTo(&editor));
        EXPECT_FALSE(editor.AdvComboBox1->isVisibleTo(&editor));
        editor.AdvEdit2->setText(u" 赵师傅 "_s);
        editor.BitBtn1->click();
    });
    // With the branch box hidden, no branch is asked for and Chain_Name is stored empty. The name
    // comes back trimmed, as it was saved.
    EXPECT_EQ(master_data::addStaff(false), u"赵师傅"_s);
    EXPECT_EQ(value(u"SELECT Chain_Name FROM PersonnelBasic WHERE Personnel_Name = '赵师傅'"_s), u""_s);

    dialogs->onDialog([&](QDialog &d) {
        auto &editor = static_cast<TF_Set_SettlementAdd &>(d);
        editor.AdvEdit1->setText(u"微信"_s);
        editor.CheckBox1->setChecked(true);
        editor.BitBtn1->click();
    });
    const std::optional<master_data::PaymentMethod> added = master_data::addPaymentMethod();
    ASSERT_TRUE(added) << shownTexts();
    // CheckBox1 shows up twice: as onAccountPurchases in the returned method and as jhqk 1 in the
    // stored row.
    EXPECT_TRUE(added->onAccountPurchases);
    EXPECT_EQ(value(u"SELECT CAST(jhqk AS TEXT) FROM Settlement WHERE Settlement = '微信'"_s), u"1"_s);
}

} // namespace
