// The consumption line dialogs against the real server: the price right, the staff commission
// list, the stock and times checks, an emptied quantity, and the product-package dialog with its
// warehouse memory.
#include "base/client_settings.h"
#include "checkout_fixture.h"
#include "lookups/U_Public_settings.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;
using namespace member_consumption;

namespace {

// Works the line dialogs by setting their fields and calling their click methods, then reads the
// other fields, the recorded messages and result(). The dialogs are built directly, without a
// checkout window, so a test fills in what an opener would have set, such as dj, W_Name or cs.
// Rights, the stock switch and the remembered warehouse come from shared settings, which the tests
// change before building a dialog.
class LineDialogs : public CheckoutFixture
{
protected:
    // U_Name and Fkc outlive a test, so they are put back even after a failed assertion; a
    // left-over value would change what later tests see.
    void TearDown() override
    {
        U_Public::U_Name = u"admin"_s;
        U_Public::Fkc = false;
        CheckoutFixture::TearDown();
    }
};

TEST_F(LineDialogs, PriceFieldsFollowTheRightToChangePrices)
{
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    const QString saved = U_Public::Qx[9];
    U_Public::Qx[9] = u"1011111111111"_s; // position 2 (services) denied, 3 (products) granted
    // The right is read while the dialogs are built, so the settings can be put back before the
    // fields are looked at.
    TF_Consumption_xfhl service;
    TF_Consumption_xfcp product;
    U_Public::Qx[9] = saved;
    U_Public::U_Name = admin;
    EXPECT_TRUE(service.AdvEdit10->isReadOnly());
    EXPECT_TRUE(service.AdvEdit1->isReadOnly());
    EXPECT_FALSE(product.AdvEdit10->isReadOnly());
    // The opener's member discount still applies to the price.
    service.dj = 40;
    // 40 x 0.9 = 36, then 36 x 3 = 108. A read-only field still takes setText; only typing is
    // barred.
    service.AdvEdit10->setText(u"0.9"_s);
    EXPECT_EQ(service.AdvEdit1->text(), u"36.00"_s);
    service.AdvEdit2->setText(u"3"_s);
    EXPECT_EQ(service.AdvEdit3->text(), u"108.00"_s);
}

TEST_F(LineDialogs, StaffCommissionsRefuseDuplicatesAndUnknownNames)
{
    TF_Consumption_xfhl dialog;
    StaffCommissionEditor &staff = *dialog.staff();
    const struct
    {
        QString name;
        bool percent;
        QString amount;
        QString refusal;
    } steps[] = {
        {u""_s, false, u"5"_s, u"服务员工不能为空，请重新输入！"_s},
        {u"王建国"_s, false, u"5"_s, {}},
        {u"王建国"_s, true, u"10"_s, u"该员工已经添加过提成，请重新输入！"_s},
        {u"王建"_s, false, u"5"_s, u"服务员工输入有误，请重新输入！"_s},
        {u"刘晓燕"_s, true, u"10"_s, {}},
    };
    // The steps build on one another: the second 王建国 is a duplicate only because the first was
    // accepted.
    for (const auto &s : steps) {
        dialogs->clear();
        staff.AdvEditBtn1->setText(s.name);
        (s.percent ? staff.RadioButton2 : staff.RadioButton1)->setChecked(true);
        (s.percent ? staff.AdvEdit5 : staff.AdvEdit4)->setText(s.amount);
        staff.AddClick();
        EXPECT_EQ(dialogs->texts().join(u"|"_s), s.refusal) << s.name.toStdString();
    }
    EXPECT_EQ(staff.staffNames(), u"王建国;刘晓燕;"_s);
    staff.CDS_Ygtc1->First();
    // tclx 2 is a fixed amount kept in tcje; 3 is a percentage kept in tcbl, with tcje left at 0.
    EXPECT_EQ(staff.CDS_Ygtc1->FieldByName(u"tclx").asInteger(), 2);
    EXPECT_EQ(staff.CDS_Ygtc1->FieldByName(u"tcje").asFloat(), 5);
    EXPECT_EQ(staff.CDS_Ygtc1->FieldByName(u"bz").asString(), u"按固定金额提成"_s);
    staff.CDS_Ygtc1->Last();
    EXPECT_EQ(staff.CDS_Ygtc1->FieldByName(u"tclx").asInteger(), 3);
    EXPECT_EQ(staff.CDS_Ygtc1->FieldByName(u"tcbl").asFloat(), 10);
    EXPECT_EQ(staff.CDS_Ygtc1->FieldByName(u"tcje").asFloat(), 0);
    // The picker lists the branch's staff by the start of a number, name or short code.
    staff.searchStaff(u"lxy"_s);
    EXPECT_TRUE(staff.Panel1->isVisibleTo(&dialog));
    ASSERT_EQ(staff.CDS_Ygxx->RecordCount(), 1);
    staff.takeStaff();
    EXPECT_EQ(staff.AdvEditBtn1->text(), u"刘晓燕"_s);
    staff.searchStaff(QString());
    EXPECT_FALSE(staff.Panel1->isVisibleTo(&dialog));
    // Deleting asks first.
    dialogs->answers.push_back(true);
    staff.DeleteClick();
    EXPECT_EQ(staff.CDS_Ygtc1->RecordCount(), 1);
}

TEST_F(LineDialogs, ProductQuantityIsCheckedAgainstTheWarehouseStock)
{
    const struct
    {
        QString part;
        QString quantity;
        bool belowZeroAllowed;
        bool accepted;
    } cases[] = {
        {u"J01"_s, u"3"_s, false, true},  // three in stock
        {u"J01"_s, u"4"_s, false, false}, // one too many
        {u"J01"_s, u"4"_s, true, true},   // the shop sells below zero stock
        {u"J03"_s, u"1"_s, false, false}, // no stock row: none in stock
        {u"J01"_s, u""_s, false, true},   // an emptied quantity closes with 0
    };
    for (const auto &c : cases) {
        dialogs->clear();
        // Set on each round before the dialog is used, since the value would otherwise carry over
        // into the next case.
        U_Public::Fkc = c.belowZeroAllowed;
        TF_Consumption_xfcp dialog;
        dialog.Label2->setText(c.part);
        dialog.W_Name = warehouse;
        dialog.AdvEdit2->setText(c.quantity);
        dialog.Button1Click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted)
            << c.part.toStdString() << " " << c.quantity.toStdString();
        EXPECT_EQ(dialogs->texts().join(u"|"_s), c.accepted ? QString() : u"销售数量大于库存数量，请重新输入！"_s);
        // An emptied quantity counts as 0, which the stock of 3 covers, and the discount reads
        // 1.00.
        if (c.accepted && c.quantity.isEmpty()) {
            EXPECT_EQ(dialog.AdvEdit2->text(), u"0"_s);
            EXPECT_EQ(dialog.AdvEdit10->text(), u"1.00"_s);
        }
    }
}

TEST_F(LineDialogs, PackageUsesAreCheckedAgainstWhatIsLeft)
{
    TF_Consumption_xftc service;
    service.cs = 2;
    service.AdvEdit2->setText(u"3"_s);
    // 2 - 3 = -1 is shown as it is; the refusal waits for the click.
    EXPECT_EQ(service.AdvEdit3->text(), u"-1"_s);
    service.Button1Click();
    EXPECT_NE(service.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs->texts().join(u"|"_s), u"消费次数大于剩余次数，请重新输入！"_s);
    service.AdvEdit2->setText(u"2"_s);
    EXPECT_EQ(service.AdvEdit3->text(), u"0"_s);
    service.Button1Click();
    EXPECT_EQ(service.result(), QDialog::Accepted);

    dialogs->clear();
    // Written before the dialog is built, which looks up the remembered name in its list.
    core::IniFile(u"SysSetup.ini"_s).writeString(u"F_Consumption_tccp"_s, u"AdvComboBox_ck"_s, u"没有的仓库"_s);
    {
        TF_Consumption_tccp product;
        EXPECT_EQ(product.AdvComboBox_ck->currentIndex(), -1); // an unknown warehouse selects none
        product.AdvEdit1->setText(u"2"_s);
        product.AdvEdit2->setText(u"3"_s);
        product.Button1Click();
        product.AdvEdit2->setText(u"2"_s);
        product.Button1Click();
        // The quantity is checked before the warehouse: 3 of 2 gives the first message, 2 of 2
        // gets as far as the second.
        EXPECT_EQ(dialogs->texts().join(u"|"_s), u"消费数量大于剩余数量！|请选择要出货的仓库！"_s);
        product.AdvComboBox_ck->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
        // sends it.
        emit product.AdvComboBox_ck->activated(0);
        product.Button1Click();
        EXPECT_EQ(product.result(), QDialog::Accepted);
    }
    TF_Consumption_tccp again;
    // The choice made in the first dialog replaces the unknown name for the next one.
    EXPECT_EQ(again.AdvComboBox_ck->currentText(), warehouse);
}

} // namespace
