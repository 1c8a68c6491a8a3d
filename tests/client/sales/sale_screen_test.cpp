// The parts sale screen and its courier dialogs offscreen through the real proxy, on both
// backends: a line found by the quick search and settled with a courier, a member's sale settled
// by card behind the card's password, the short-stock box, a temporary bill saved and reopened
// with both kinds of lines, and the courier changed after the sale.
#include "base/U_Public.h"
#include "base/query.h"
#include "lookups/TF_M_Pass.h"
#include "lookups/U_Public_settings.h"
#include "sales/TF_KdxxAdd.h"
#include "sales/TF_S_XS.h"
#include "sales/TF_Xs_Kdxx.h"
#include "sales/sales_entries.h"
#include "sales/sales_screens.h"
#include "sales_screen_fixture.h"
#include "screenshot.h"
#include "settings/TF_Set_Parameter.h"
#include "settings/settings_screens.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <messaging/messaging_screens.h>
#include <pickers/TF_Hint.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/TF_TempSpxx.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Operates the sale and courier forms through their own widgets, then checks the messages shown
// and the rows left in the database. A line enters by the quick search or the temporary-part
// dialog, the totals follow, and Button1Click checks the bill and asks for the save mode before it
// is stored. Success empties the line set, while a refusal keeps it for another try. The shared
// dialogs object scripts modal dialogs and records their texts, so answers must be queued before
// the call that opens the dialog, and old texts cleared before the next comparison.
class SaleScreen : public SalesScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the inherited one, so the base setup has to be called by
        // name. The screens are registered once for the whole suite.
        LoggedInClient::SetUpTestSuite();
        pickers::registerScreens();
        messaging::registerScreens();
        sales::registerScreens();
    }
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        // A skip raised in the base SetUp returns only from that function; without this test the
        // seeding below would still run.
        if (IsSkipped()) {
            return;
        }
        // The numbers in the tests come from these rows: B01 costs 60, sells at 100 and has 5 in
        // stock; the courier charges 12; the member's card holds 60. B02 shares the short name scp
        // but is stopped, so searching scp leaves only B01.
        seed({u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"TempSheet"_s, u"CustomerBasic"_s, u"Kdxx"_s,
              u"PersonnelBasic"_s, u"Member"_s, u"Member_Account"_s, u"MemberSecret"_s},
             {
                 u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand, P_Tm, P_TradePrice1, "
                 "P_RetailPrice, Kc_SP, P_StopUse) VALUES ('B01', '刹车片', 'scp', '套', 'GDB1330', '博世', '6901', "
                 "80, 100, 0, 0), ('B02', '刹车盘', 'scp', '个', 'BD-2', '博世', '6902', 200, 260, 0, 1)"_s,
                 u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES ('B01', '总仓库', 5, 60)"_s,
                 u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Money, mr, mrsj) VALUES "
                 "('K1', '张三汽修', '13800000000', 0, 1, 0)"_s,
                 handlerSql(),
                 u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Type, M_Tel, M_Money, M_Pass) VALUES "
                 "('H1', '李四', 'ls', '普通会员', '13900000000', 60, '1234')"_s,
                 u"INSERT INTO Kdxx (Kdxx_Mc, Kdxx_Lxr, Kdxx_Lxdh, Kdxx_Dj, Chain_ID) VALUES ('顺丰', '李四', '95338', "
                 "12, %1)"_s.arg(sql::quoted(U_Public::Chain_ID)),
             });
    }
    // findText gives -1 for a name that is not listed, and setting -1 clears the choice, so a
    // missing seed row would surface later as a refused save.
    void chooseHandlerAndMethod(TF_S_XS &sale)
    {
        sale.AdvComboBox_jbr->setCurrentIndex(sale.AdvComboBox_jbr->findText(u"陈刚"_s));
        sale.AdvComboBox_fkfs->setCurrentIndex(sale.AdvComboBox_fkfs->findText(u"现金"_s));
    }
};

TEST_F(SaleScreen, aQuickSearchLineIsSettledWithItsCourierAndPrinted)
{
    TF_S_XS sale;
    EXPECT_EQ(sale.KhID, u"K1"_s) << "the default customer";
    chooseHandlerAndMethod(sale);

    sale.AdvEdit_tm->setText(u"刹车盘"_s);
    sale.QuickSearch();
    EXPECT_EQ(dialogs->texts(), QStringList{u"商品不存在，请重新输入！"_s}) << "a stopped part is not offered";
    dialogs->clear();

    quickLine(sale, u"scp"_s, u"2"_s);
    ASSERT_EQ(sale.CDS_XS->RecordCount(), 1);
    EXPECT_EQ(sale.AdvEdit_ysje->text(), u"200.00"_s) << "level 0 sells at the retail price";
    EXPECT_EQ(sale.AdvEdit_ssje->text(), u"200.00"_s);

    sale.AdvComboBox_Kdmc->setCurrentIndex(sale.AdvComboBox_Kdmc->findText(u"顺丰"_s));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand to bring in the courier's fee.
    emit sale.AdvComboBox_Kdmc->activated(sale.AdvComboBox_Kdmc->currentIndex());
    EXPECT_EQ(sale.AdvEdit_Kdje->text(), u"12.00"_s);
    sale.AdvEdit_Kddh->setText(u"SF100"_s);
    sale.CheckBox2->setChecked(false);
    test_support::screenshot(sale, u"TF_S_XS"_s);

    // Must be queued before Button1Click, which opens the save-mode dialog while it runs. True
    // settles the bill; false stores it as a temporary one.
    answerSaveMode(true);
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // Amounts may come back with different numbers of decimals, so zeros are stripped before
    // comparing. The longer pattern has to go first: replacing ".0" in "200.0000" would leave
    // "200000".
    EXPECT_EQ(column(u"SELECT C_id || ' ' || YS_je || ' ' || Kdmc || ' ' || Kdje || ' ' || Kddh FROM PJ_CK"_s)
                  .replace(u".0000"_s, QString())
                  .replace(u".0"_s, QString()),
              u"K1 200 顺丰 12 SF100"_s);
    EXPECT_EQ(column(u"SELECT XS_CB FROM PJ_CK"_s).toDouble(), 132) << "2 × 60 and the fee";
    EXPECT_EQ(sale.CDS_XS->RecordCount(), 0) << "a docked sale starts a new bill";
    EXPECT_EQ(sale.AdvEdit_ysje->text(), u"0.00"_s);
}

// A member's sale is settled with the card paying what it holds and cash the rest, but only after
// the card's password: cancelling it sends nothing.
TEST_F(SaleScreen, aMembersSaleIsSettledByCardBehindTheCardsPassword)
{
    TF_S_XS sale;
    chooseHandlerAndMethod(sale);
    sale.SpeedButton_Hy->click();
    sale.SelectHy(u"H1"_s);
    EXPECT_EQ(sale.AdvEdit_Knje->text(), u"60.00"_s);
    // A click on a disabled box does nothing, so the test stops here rather than fail on the
    // amounts below.
    ASSERT_TRUE(sale.CheckBox_yfk->isEnabled());
    quickLine(sale, u"B01"_s, u"1"_s);
    EXPECT_EQ(sale.AdvEdit_ysje->text(), u"100.00"_s);
    // The card pays the 60 it holds of the 100 due, which leaves 40 in cash and no debt.
    sale.CheckBox_yfk->click();
    EXPECT_EQ(sale.AdvEdit_yfk->text(), u"60.00"_s);
    EXPECT_EQ(sale.AdvEdit_ssje->text(), u"40.00"_s);
    EXPECT_EQ(sale.AdvEdit_qkje->text(), u"0.00"_s);
    sale.CheckBox2->setChecked(false);
    test_support::screenshot(sale, u"TF_S_XS_member"_s);

    answerSaveMode(true);
    onNext<TF_M_Pass>([](TF_M_Pass &pass) { pass.Button2->click(); });
    sale.Button1Click();
    // A handler leaves the list once its dialog has opened, so an empty list proves the prompt
    // appeared.
    EXPECT_TRUE(dialogs->handlers.empty()) << "the password was asked";
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK"_s), u"0"_s);
    EXPECT_EQ(sale.CDS_XS->RecordCount(), 1) << "the bill stays for another try";

    dialogs->clear();
    // The first try used up its scripted answers, so both the save mode and the password dialog
    // are scripted again.
    answerSaveMode(true);
    onNext<TF_M_Pass>([](TF_M_Pass &pass) {
        pass.Edit1->setText(u"1234"_s);
        pass.Button1->click();
    });
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // For a member's bill C_id holds the member number and KhHyZt is 1.
    EXPECT_EQ(column(u"SELECT C_id || ' ' || KhHyZt FROM PJ_CK"_s), u"H1 1"_s);
    EXPECT_DOUBLE_EQ(column(u"SELECT FK_czk FROM PJ_CK"_s).toDouble(), 60);
    EXPECT_DOUBLE_EQ(column(u"SELECT ss FROM PJ_CK"_s).toDouble(), 40) << "cash pays the rest";
    EXPECT_DOUBLE_EQ(column(u"SELECT M_Money FROM Member WHERE M_ID = 'H1'"_s).toDouble(), 0);
    EXPECT_EQ(sale.CDS_XS->RecordCount(), 0) << "a docked sale starts a new bill";
}

TEST_F(SaleScreen, aShortPartStopsTheSettlementWithTheServersList)
{
    TF_S_XS sale;
    chooseHandlerAndMethod(sale);
    quickLine(sale, u"B01"_s, u"4"_s);
    // Neither line alone exceeds the stock of 5, but 4 + 2 = 6 does. The list must therefore add
    // up the lines of a part, and it names B01 once.
    quickLine(sale, u"B01"_s, u"2"_s);
    answerSaveMode(true);
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(),
              QStringList{u"以下配件库存数量小于出库数量：\r配件编号[B01]，库存数量[5]，出库数量[6]\r"_s});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK"_s), u"0"_s);
    EXPECT_EQ(sale.CDS_XS->RecordCount(), 2) << "the refused bill stays on the screen";
}

// The credit rule chosen in "参数设置" holds for the next bill of the same client, without a new
// login: a bill of 200 on account for a customer allowed 100 is refused, then only asked about.
TEST_F(SaleScreen, theCreditRuleSavedInTheParametersHoldsForTheNextBill)
{
    settings::registerScreens();
    exec({u"UPDATE CustomerBasic SET C_Xyed = 100 WHERE C_ID = 'K1'"_s});
    // Saves the rule by its index in the combo box: 1 refuses a bill that reaches the limit, 0
    // asks.
    const auto chooseRule = [this](int rule) {
        onNext<TF_Set_Parameter>([rule](TF_Set_Parameter &d) {
            d.Setup_Xyed->setCurrentIndex(rule);
            d.Button1->click();
            // Ends the modal dialog after the save so that openModal can return.
            d.reject();
        });
        // A failed ASSERT inside a lambda returns from the lambda only, so the test itself would
        // carry on.
        ASSERT_TRUE(screens::openModal(u"TF_Set_Parameter"_s, 1, 23));
        ASSERT_EQ(dialogs->texts(), QStringList{u"保存成功！"_s});
        dialogs->clear();
    };
    // The form is built before either rule is saved and stays open throughout, so the rule has to
    // be picked up at save time and not kept from construction.
    TF_S_XS sale;
    const auto onAccount = [&] {
        chooseHandlerAndMethod(sale);
        quickLine(sale, u"scp"_s, u"2"_s);
        // Nothing paid on 2 × 100 leaves a debt of 200 against the limit of 100. setText does not
        // emit editingFinished, so the signal is sent by hand as if the user had left the field.
        sale.AdvEdit_ssje->setText(u"0"_s);
        emit sale.AdvEdit_ssje->editingFinished();
        answerSaveMode(true);
        sale.Button1Click();
    };
    chooseRule(1);
    onAccount();
    EXPECT_EQ(dialogs->texts(), QStringList{u"欠款金额已经达到该客户的信用额度[100]元，该单据不能保存。"_s});
    dialogs->clear();
    chooseRule(0);
    // The refused bill is still on the screen, so it is saved again as it stands; false answers
    // the credit question with No.
    dialogs->answers = {false};
    answerSaveMode(true);
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"欠款金额已经达到该客户的信用额度[100]元，是否确定继续?"_s});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK"_s), u"0"_s);
}

TEST_F(SaleScreen, theSaveChecksComeFirstAndAnEmptyBillIsRefused)
{
    TF_S_XS sale;
    // The bill has no lines either, yet the handler message must come first.
    sale.AdvComboBox_jbr->setCurrentIndex(-1);
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选择经办人！"_s});
    dialogs->clear();
    chooseHandlerAndMethod(sale);
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请选择配件信息！"_s});
    EXPECT_TRUE(dialogs->executed.isEmpty()) << "no save-mode dialog for a refused bill";
}

TEST_F(SaleScreen, aTemporaryBillComesBackWithBothKindsOfLinesInOrder)
{
    TF_S_XS sale;
    chooseHandlerAndMethod(sale);
    quickLine(sale, u"B01"_s, u"1"_s);
    // Queued before TemporaryPart, which opens this dialog. The line costs 3.5 and sells at 8, two
    // pieces.
    onNext<TF_TempSpxx>([](TF_TempSpxx &d) {
        d.AdvComboBox_Spmc->setEditText(u"玻璃水"_s);
        d.AdvEdit_Jj->setText(u"3.5"_s);
        d.AdvEdit_Dj->setText(u"8"_s);
        d.AdvEdit_Sl->setText(u"2"_s);
        d.AdvComboBox_ck->setCurrentIndex(d.AdvComboBox_ck->findText(u"总仓库"_s));
        d.Button3Click();
    });
    sale.TemporaryPart();
    // This is the barcode of B01, so the same part is found a second way and must remain a line of
    // its own after the temporary one.
    quickLine(sale, u"6901"_s, u"3"_s);
    ASSERT_EQ(sale.CDS_XS->RecordCount(), 3) << shownTexts();
    answerSaveMode(false);
    sale.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    // The stored lines share one bill number, so DISTINCT reduces them to a single value.
    const QString id = column(u"SELECT DISTINCT id FROM TempSheet"_s);
    ASSERT_FALSE(id.isEmpty());

    // Stands for the bill a user would pick from a list; only the number comes from the save, the
    // other fields are filled by hand.
    sales::ChosenBill bill;
    bill.id = id;
    bill.counterpartyId = u"K1"_s;
    bill.dateTime = u"2026-12-01 10:00:00"_s;
    bill.handler = u"陈刚"_s;
    bill.paymentMethod = u"现金"_s;
    bill.warehouse = u"总仓库"_s;
    bill.remark = u"上次的"_s;
    sale.loadTemporaryBill(bill);
    QStringList lines;
    for (sale.CDS_XS->First(); !sale.CDS_XS->Eof(); sale.CDS_XS->Next()) {
        lines << sale.CDS_XS->FieldByName(u"P_Name").asString() + u' ' +
                     QString::number(sale.CDS_XS->FieldByName(u"sl").asFloat()) + u' ' +
                     sale.CDS_XS->FieldByName(u"Cb").asCurrency().toWire() + u' ' +
                     QString::number(sale.CDS_XS->FieldByName(u"Kc_SP").asInteger());
    }
    // Kc_SP is 1 for the temporary part, which brings back its cost of 3.5, while the stock parts
    // show 0 for both. The total is 1 × 100 + 2 × 8 + 3 × 100 = 416.
    EXPECT_EQ(lines, (QStringList{u"刹车片 1 0 0"_s, u"玻璃水 2 3.5 1"_s, u"刹车片 3 0 0"_s}));
    EXPECT_EQ(sale.Temp_id, id);
    EXPECT_EQ(sale.DateTimePicker_djrq->date(), QDate(2026, 12, 1));
    EXPECT_EQ(sale.AdvEdit_ysje->text(), u"416.00"_s);
}

TEST_F(SaleScreen, theCourierDialogsStoreWhatTheServerTook)
{
    TF_KdxxAdd add;
    add.Button1Click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"快递名称不能为空，请重新输入！"_s});
    dialogs->clear();
    // The leading blanks are dropped from the stored name but stay in front of the short code; the
    // expected row pins both.
    add.AdvEdit_mc->setText(u"  圆通快递"_s);
    add.AdvEdit_dj->setText(u"8.5"_s);
    add.AdvEdit_lxr->setText(u"王五"_s);
    test_support::screenshot(add, u"TF_KdxxAdd"_s);
    add.Button1Click();
    EXPECT_EQ(add.result(), QDialog::Accepted) << shownTexts();
    EXPECT_EQ(column(u"SELECT Kdxx_Mc || '|' || Kdxx_Mcjm || '|' || Kdxx_Lxr FROM Kdxx WHERE Kdxx_Lxr = '王五'"_s),
              u"圆通快递|  ytkd|王五"_s);

    // A sale with the first courier, then the courier changed and removed from the sales query.
    TF_S_XS sale;
    chooseHandlerAndMethod(sale);
    quickLine(sale, u"B01"_s, u"1"_s);
    sale.AdvComboBox_Kdmc->setCurrentIndex(sale.AdvComboBox_Kdmc->findText(u"顺丰"_s));
    emit sale.AdvComboBox_Kdmc->activated(sale.AdvComboBox_Kdmc->currentIndex());
    sale.CheckBox2->setChecked(false);
    answerSaveMode(true);
    sale.Button1Click();
    const QString bill = column(u"SELECT id FROM PJ_CK"_s);
    ASSERT_FALSE(bill.isEmpty()) << shownTexts();

    TF_Xs_Kdxx change;
    // Describes the bill just saved: one B01 at cost 60 plus the fee of 12 makes the cost of 72.
    sales::SaleCourier stored{bill,
                              u"张三汽修"_s,
                              u"2026-12-15"_s,
                              *Currency::fromDouble(100),
                              u"顺丰"_s,
                              *Currency::fromDouble(12),
                              *Currency::fromDouble(72),
                              u""_s};
    change.setBill(stored);
    // The record carries no phone number; the dialog has to look it up by the courier's name.
    EXPECT_EQ(change.AdvEdit_Kdlxdh->text(), u"95338"_s);
    change.AdvComboBox_Kdmc->setCurrentIndex(change.AdvComboBox_Kdmc->findText(u"圆通快递"_s));
    change.courierChosen();
    EXPECT_EQ(change.AdvEdit_Kdje->text(), u"8.50"_s) << "the courier's default fee replaces the typed one";
    change.AdvEdit_Kddh->setText(u"YT1"_s);
    test_support::screenshot(change, u"TF_Xs_Kdxx"_s);
    change.Button1Click();
    EXPECT_EQ(change.result(), QDialog::Accepted) << shownTexts();
    EXPECT_EQ(column(u"SELECT Kdmc || '|' || Kddh FROM PJ_CK"_s), u"圆通快递|YT1"_s);
    // The old fee leaves the cost and the new one enters it: 72 - 12 + 8.5 = 68.5.
    EXPECT_DOUBLE_EQ(column(u"SELECT XS_CB FROM PJ_CK"_s).toDouble(), 68.5);

    TF_Xs_Kdxx none;
    // The record still names the first courier with 12 and 72, though the row now holds 8.5 and
    // 68.5. Taking the fee off gives 60 from either pair.
    none.setBill(stored);
    // Entry 0 stands for no courier: the fee becomes 0 and the cost falls back to that of the
    // part.
    none.AdvComboBox_Kdmc->setCurrentIndex(0);
    none.courierChosen();
    none.Button1Click();
    // COALESCE keeps the row readable if the courier is stored as null, since joining a null with
    // || would make the whole text null.
    EXPECT_EQ(column(u"SELECT COALESCE(Kdmc, '') || '|' || Kdje || '|' || XS_CB FROM PJ_CK"_s)
                  .replace(u".0000"_s, QString())
                  .replace(u".0"_s, QString()),
              u"|0|60"_s);
}

} // namespace
