// The purchase return and the purchase order offscreen through the real proxy on both backends:
// the return's warehouse first and its lock, its refused negative debt, the invoice number and the
// returned receipt it sends; the order saved with and without a deposit, listed, edited with its
// delivery date, received as a goods receipt that takes the deposit, and deleted by the server.
#include "purchasing/TF_P_TH.h"
#include "purchasing/TF_p_DD.h"
#include "purchasing_fixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class ReturnAndOrder : public PurchasingTest
{
protected:
    // A settled receipt of A1 × 5 at 10 from G2; its number.
    QString receiveFive()
    {
        auto receipt = openReceipt();
        receipt->SelectGhs(u"G2"_s);
        pick(*receipt, {line(u"A1"_s, 10, 5)});
        EXPECT_TRUE(receipt->save()) << shownTexts();
        return column(u"SELECT MAX(id) FROM PJ_RK WHERE Dj_zt = 1"_s);
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        emit field->textEdited(text);
    }
};

TEST_F(ReturnAndOrder, aReturnNeedsItsWarehouseKeepsItAndRefusesANegativeDebt)
{
    const QString receipt = receiveFive();
    auto screen = open<TF_P_TH>();
    screen->AdvComboBox_ck->setCurrentIndex(-1);
    screen->addLines();
    screen->AdvEdit_search->setText(u"A1"_s);
    screen->quickSearch();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"请先选择仓库！|请先选择仓库！"_s);
    EXPECT_TRUE(screen->AdvEdit_search->text().isEmpty());
    EXPECT_TRUE(stockPicks.empty());

    // Against the receipt: its supplier and lines, the warehouse locked while lines are on the bill.
    screen->returnReceipt(receipt);
    EXPECT_EQ(screen->TH_ID, receipt);
    EXPECT_EQ(screen->GhsID, u"G2"_s);
    EXPECT_EQ(screen->AdvComboBox_ck->currentText(), u"总仓库"_s);
    EXPECT_FALSE(screen->AdvComboBox_ck->isEnabled());
    ASSERT_EQ(screen->lines().RecordCount(), 1);
    screen->lines().Edit();
    screen->lines().FieldByName(u"sl").setFloat(2);
    screen->lines().FieldByName(u"zje").setFloat(20);
    screen->lines().Post();
    EXPECT_EQ(screen->AdvEdit_ysje->text(), u"20.00"_s);
    EXPECT_EQ(screen->AdvEdit_ssje->text(), u"20.00"_s);
    typeInto(screen->AdvEdit_ssje, u"25"_s);
    EXPECT_EQ(screen->AdvEdit_qkje->text(), u"-5.00"_s);
    dialogs->clear();
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(dialogs->texts().join(u'|'), u"欠款金额不能为负数，请调整后再保存！"_s);
    EXPECT_TRUE(modeRequests.size() == 1u); // the receipt's only

    typeInto(screen->AdvEdit_ssje, u"15"_s);
    typeInto(screen->AdvEdit_fph, u"FP-9"_s);
    screen->show();
    test_support::screenshot(*screen, u"TF_P_TH"_s);
    ASSERT_TRUE(screen->save()) << shownTexts();
    ASSERT_EQ(modeRequests.size(), 2u);
    EXPECT_EQ(modeRequests[1].amounts.size(), 4);
    EXPECT_EQ(modeRequests[1].amounts[0].caption, u"本单应收金额："_s);
    EXPECT_EQ(column(u"SELECT InvoiceNO FROM PJ_RK WHERE Dj_zt = 2"_s), u"FP-9"_s);
    EXPECT_EQ(number(u"SELECT TH_Zt FROM PJ_RK WHERE id = '"_s + receipt + u"'"_s), 1);
    EXPECT_EQ(number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A1'"_s), 3);
    // The next bill is free-standing, its warehouse free again.
    EXPECT_TRUE(screen->TH_ID.isEmpty());
    EXPECT_TRUE(screen->AdvComboBox_ck->isEnabled());

    // Stock-only picking names the warehouse; deleting the last line unlocks it.
    nextPicked = {line(u"A1"_s, 10, 1)};
    screen->addLines();
    ASSERT_EQ(stockPicks.size(), 1u);
    EXPECT_EQ(stockPicks[0].warehouse, u"总仓库"_s);
    EXPECT_FALSE(screen->AdvComboBox_ck->isEnabled());
    dialogs->answers = {true};
    screen->deleteLine();
    EXPECT_TRUE(screen->AdvComboBox_ck->isEnabled());
}

TEST_F(ReturnAndOrder, anOrderIsSavedListedEditedWithItsDeliveryDateAndDeleted)
{
    auto screen = open<TF_p_DD>();
    screen->SelectGhs(u"G2"_s);
    pick(*screen, {line(u"A1"_s, 10, 4)});
    EXPECT_EQ(screen->AdvEdit_dhje->text(), u"40.00"_s);
    screen->AdvComboBox_fkfs->setCurrentIndex(-1);
    typeInto(screen->AdvEdit_yddj, u"30"_s);
    dialogs->clear();
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(dialogs->texts().join(u'|'), u"请选择付款方式！"_s);
    StockBillEntry::selectText(screen->AdvComboBox_fkfs, u"现金"_s);
    screen->DateTimePicker_jhrq->setDate(QDate(2027, 1, 20));
    screen->show();
    test_support::screenshot(*screen, u"TF_p_DD"_s);
    ASSERT_TRUE(screen->save()) << shownTexts();
    EXPECT_TRUE(modeRequests.empty()); // an order has no save-mode question
    const QString order = column(u"SELECT MAX(id) FROM TempSheet WHERE zt = 22"_s);
    EXPECT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G2'"_s), -10);
    EXPECT_TRUE(screen->lines().IsEmpty());

    // Without a deposit no payment method is needed.
    screen->SelectGhs(u"G2"_s);
    pick(*screen, {line(u"A2"_s, 40, 1)});
    screen->AdvComboBox_fkfs->setCurrentIndex(-1);
    ASSERT_TRUE(screen->save()) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(DISTINCT id) FROM TempSheet WHERE zt = 22"_s), u"2"_s);

    // The list and the order's lines.
    screen->DateTimePicker3->setDate(QDate(2020, 1, 1));
    screen->DateTimePicker4->setDate(QDate(2099, 12, 31));
    screen->AdvEdit7->setText(u"机油"_s);
    screen->BitBtn2Click();
    ASSERT_EQ(screen->CDS_Ddcx.RecordCount(), 2);
    ASSERT_TRUE(screen->CDS_Ddcx.Locate({u"id"_s}, {order}));
    screen->showOrderLines();
    EXPECT_EQ(screen->Label_mx->text(), u"该单据的订货明细  单据号："_s + order);
    EXPECT_EQ(screen->CDS_Ddcx_mx.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(screen->CDS_Ddcx.FieldByName(u"zje").asFloat(), 40);
    screen->PageControl1->setCurrentIndex(1);
    test_support::screenshot(*screen, u"TF_p_DD_list"_s);

    // Edited: the delivery date comes back with it; saved again under its own number.
    screen->editOrder();
    EXPECT_EQ(screen->Old_id, order);
    EXPECT_EQ(screen->DateTimePicker_jhrq->date(), QDate(2027, 1, 20));
    EXPECT_EQ(screen->AdvEdit_yddj->text(), u"30.00"_s);
    EXPECT_EQ(screen->PageControl1->currentIndex(), 0);
    ASSERT_TRUE(screen->save()) << shownTexts();
    EXPECT_EQ(column(u"SELECT DISTINCT CAST(JhRQ AS TEXT) FROM TempSheet WHERE id = '"_s + order + u"'"_s).left(10),
              u"2027-01-20"_s);
    EXPECT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G2'"_s), -10);

    // Deleted: the deposit goes back to the supplier.
    screen->BitBtn2Click();
    ASSERT_TRUE(screen->CDS_Ddcx.Locate({u"id"_s}, {order}));
    dialogs->answers = {true};
    screen->deleteOrder();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM TempSheet WHERE id = '"_s + order + u"'"_s), u"0"_s);
    EXPECT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G2'"_s), 20);
    EXPECT_EQ(screen->CDS_Ddcx.RecordCount(), 1);
}

TEST_F(ReturnAndOrder, aReceivedOrderTakesItsDepositAndCanNeitherBeReceivedNorDeletedAgain)
{
    auto screen = open<TF_p_DD>();
    screen->SelectGhs(u"G2"_s);
    pick(*screen, {line(u"A1"_s, 10, 10)});
    typeInto(screen->AdvEdit_yddj, u"50"_s);
    ASSERT_TRUE(screen->save()) << shownTexts();
    const QString order = column(u"SELECT MAX(id) FROM TempSheet WHERE zt = 22"_s);
    ASSERT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G2'"_s), -30);
    screen->DateTimePicker3->setDate(QDate(2020, 1, 1));
    screen->BitBtn2Click();
    ASSERT_EQ(screen->CDS_Ddcx.RecordCount(), 1);

    // "订单入库": the receipt comes preloaded; the deposit is the prepayment it deducts.
    dialogs->onDialog([&](QDialog &host) {
        auto *receipt = host.findChild<TF_P_Purchase *>();
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(receipt->CGDD_ID, order);
        EXPECT_EQ(receipt->GhsID, u"G2"_s);
        EXPECT_EQ(receipt->lines().RecordCount(), 1);
        EXPECT_TRUE(receipt->amounts().deductionActive());
        EXPECT_DOUBLE_EQ(receipt->amounts().deduction, 30);
        EXPECT_DOUBLE_EQ(receipt->amounts().paid, 0);
        EXPECT_DOUBLE_EQ(receipt->amounts().debt, 70);
        EXPECT_TRUE(receipt->save()) << shownTexts();
    });
    screen->receiveOrder();
    EXPECT_EQ(number(u"SELECT MIN(SaveZT) FROM TempSheet WHERE id = '"_s + order + u"'"_s), 1);
    EXPECT_EQ(number(u"SELECT yfk_je FROM PJ_RK WHERE Dj_zt = 1"_s), 30);
    EXPECT_EQ(number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G2'"_s), 70);
    EXPECT_TRUE(screen->CDS_Ddcx.IsEmpty()); // received orders are hidden

    screen->CheckBox3->setChecked(true);
    screen->BitBtn2Click();
    ASSERT_EQ(screen->CDS_Ddcx.RecordCount(), 1);
    dialogs->clear();
    screen->receiveOrder();
    screen->editOrder();
    EXPECT_EQ(dialogs->texts().join(u'|'), u"该订单已经入库，不能再入库了！|该订单已经入库，不能再修改了！"_s);
    dialogs->clear();
    dialogs->answers = {true};
    screen->deleteOrder();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_TRUE(dialogs->shown[1].text.startsWith(u"服务器返回提示！"_s)) << shownTexts();
    EXPECT_TRUE(dialogs->shown[1].text.contains(u"已经入库"_s)) << shownTexts();
    EXPECT_EQ(column(u"SELECT COUNT(DISTINCT id) FROM TempSheet WHERE id = '"_s + order + u"'"_s), u"1"_s);
}

} // namespace
