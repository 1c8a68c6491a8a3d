// A new shop's purchasing walked through the real screens, proxy and server: an order with its
// deposit received as a goods receipt, part of it returned against the receipt, a payment of the
// rest by amount, the return reversed into a temporary bill and posted again from the temporary
// list. Each step is checked where the operator would see it (stock, the supplier's balance, the
// bill's state), and the server's books check agrees at the end.
#include "pickers/pickers_screens.h"
#include "purchasing/TF_FK.h"
#include "purchasing/TF_FK_FKD.h"
#include "purchasing/TF_P_RKTH.h"
#include "purchasing/TF_P_TH.h"
#include "purchasing/TF_p_DD.h"
#include "purchasing_fixture.h"
#include "sales/TF_Temp_dj.h"
#include "sales/sales_screens.h"
#include "test_server.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <grids/data_grid.h>
#include <grids/dataset_model.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PurchaseWalk : public PurchasingTest
{
protected:
    static void SetUpTestSuite()
    {
        PurchasingTest::SetUpTestSuite();
        // The real dialogs and the temporary list; SetUp then answers the part picker and the
        // save-mode question itself.
        pickers::registerScreens();
        sales::registerScreens();
    }
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The shop's one supplier, new and owed nothing, is the default one; the accounts hold their
        // opening balances again, as the bills of an earlier test are gone.
        exec({u"DELETE FROM ProvideBasic"_s, u"DELETE FROM GhsFk"_s, u"UPDATE Settlement SET dqje = S_Money"_s,
              u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Linkman, Provide_Tel, "
              "Provide_Address, Provide_Money, Provide_BZ, Provide_Stop, Provide_Qcje, mr) VALUES "
              "('G9', '东风配件', 'DFPJ', '王经理', '0571-9', '杭州', 0, '', 0, 0, 1)"_s});
    }

    double stock() { return number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A1' AND W_Name = '总仓库'"_s); }
    double balance() { return number(u"SELECT Provide_Money FROM ProvideBasic WHERE Provide_id = 'G9'"_s); }
};

TEST_F(PurchaseWalk, orderReceiptReturnPaymentAndAReversedReturnPostedAgainKeepTheBooks)
{
    ASSERT_EQ(server->booksCheck(), QString()) << "a new account set agrees with itself";

    // 1. The order: four filters at 50 with a deposit of 60 in cash.
    auto order = open<TF_p_DD>();
    order->SelectGhs(u"G9"_s);
    pick(*order, {line(u"A1"_s, 50, 4)});
    type(order->AdvEdit_yddj, u"60"_s);
    ASSERT_TRUE(order->save()) << shownTexts();
    const QString orderId = column(u"SELECT DISTINCT id FROM TempSheet WHERE zt = 22"_s);
    ASSERT_FALSE(orderId.isEmpty());
    EXPECT_DOUBLE_EQ(balance(), -60) << "the deposit is paid ahead to the supplier";

    // 2. The order received: its lines and its deposit, taken as the deduction; the rest owed.
    auto receipt = openReceipt();
    dialogs->onDialog([&orderId](QDialog &host) {
        auto *orders = host.findChild<TF_p_DD *>();
        ASSERT_NE(orders, nullptr);
        ASSERT_TRUE(orders->CDS_Ddcx.Locate({u"id"_s}, {orderId}));
        orders->receiveOrder();
    });
    receipt->openOrder();
    EXPECT_EQ(receipt->CGDD_ID, orderId);
    EXPECT_EQ(receipt->lines().RecordCount(), 1);
    EXPECT_EQ(amounts(*receipt), u"200.00 0.00 0.00 60.00 140.00"_s);
    ASSERT_TRUE(receipt->save()) << shownTexts();
    const QString receiptId = column(u"SELECT id FROM PJ_RK WHERE Dj_zt = 1"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(orderId)), u"1"_s);
    EXPECT_DOUBLE_EQ(stock(), 4);
    EXPECT_DOUBLE_EQ(balance(), 140);

    // 3. One filter goes back against the receipt, refunded in cash.
    auto goingBack = open<TF_P_TH>();
    dialogs->onDialog([&receiptId](QDialog &host) {
        auto *query = host.findChild<TF_P_RKTH *>();
        ASSERT_NE(query, nullptr);
        query->BitBtn1Click();
        ASSERT_TRUE(query->CDS_DJ.Locate({u"id"_s}, {receiptId}));
        query->PickClick();
    });
    goingBack->openReceipt();
    ASSERT_EQ(goingBack->lines().RecordCount(), 1) << shownTexts();
    grids::DataSetModel *model = goingBack->DBGridEh1->dataSetModel();
    ASSERT_TRUE(model->setData(model->index(0, goingBack->DBGridEh1->columnIndex(u"sl")), 1));
    EXPECT_EQ(goingBack->AdvEdit_ysje->text(), u"50.00"_s);
    ASSERT_TRUE(goingBack->save()) << shownTexts();
    const QString returnId = column(u"SELECT id FROM PJ_RK WHERE Dj_zt = 2"_s);
    ASSERT_FALSE(returnId.isEmpty());
    EXPECT_DOUBLE_EQ(stock(), 3);
    EXPECT_DOUBLE_EQ(balance(), 140) << "a cash refund leaves the debt";

    // 4. 100 of the debt paid from the payables screen.
    TF_FK payables;
    payables.BitBtn1Click();
    ASSERT_TRUE(payables.CDS_YFKTJ.Locate({u"Provide_id"_s}, {u"G9"_s})) << shownTexts();
    dialogs->onDialog([](QDialog &d) {
        auto &voucher = static_cast<TF_FK_FKD &>(d);
        voucher.AdvComboBox_fkfs->setCurrentIndex(voucher.AdvComboBox_fkfs->findText(u"现金"_s));
        voucher.AdvComboBox_jbr->setCurrentIndex(voucher.AdvComboBox_jbr->findText(u"陈刚"_s));
        voucher.CheckBox1->setChecked(false);
        voucher.RadioButton2->click();
        voucher.AdvEdit_fkje->setText(u"100"_s);
        voucher.SaveClick();
    });
    dialogs->answers.push_back(true);
    payables.PayClick();
    EXPECT_DOUBLE_EQ(balance(), 40) << shownTexts();
    EXPECT_EQ(column(u"SELECT FkTo_ID FROM GhsFk"_s), receiptId);

    // 5. The return reversed: its stock comes back and it waits among the temporary bills.
    TF_P_RKTH query;
    query.BitBtn1Click();
    ASSERT_TRUE(query.CDS_DJ.Locate({u"id"_s}, {returnId}));
    dialogs->clear();
    dialogs->onDialog([](QDialog &d) { d.accept(); });
    query.ReverseClick();
    EXPECT_EQ(dialogs->texts(), QStringList{u"反结账单据完成，删除记录可以在临时单据查询中查找！"_s}) << shownTexts();
    EXPECT_DOUBLE_EQ(stock(), 4);

    // 6. Posted again from the purchasing side's temporary list: the return form reopens with it and
    // its settled save replaces the temporary bill.
    TF_Temp_dj list;
    list.zt = 6;
    list.QueryClick();
    ASSERT_TRUE(list.CDS_Ddcx.Locate({u"id"_s}, {returnId})) << shownTexts();
    dialogs->onDialog([](QDialog &host) {
        auto *form = host.findChild<TF_P_TH *>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GhsID, u"G9"_s);
        EXPECT_EQ(form->lines().RecordCount(), 1);
        form->CheckBox2->setChecked(false);
        form->save();
    });
    list.PostClick();
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(returnId)), u"1"_s);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_RK WHERE Dj_zt = 2"_s), u"1"_s);
    EXPECT_DOUBLE_EQ(stock(), 3);
    EXPECT_DOUBLE_EQ(balance(), 40);

    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

// "打开临时保存单" of the goods receipt through the real temporary list: it lists only temporary
// receipts, "过账" hands the chosen one to the form with the warehouse of the line in front, and the
// form's settled save replaces it.
TEST_F(PurchaseWalk, theReceiptReopensATemporaryReceiptChosenInTheList)
{
    auto first = openReceipt();
    first->SelectGhs(u"G9"_s);
    pick(*first, {line(u"A1"_s, 30, 2), line(u"A2"_s, 40, 1)});
    mode = pickers::SaveMode::Temporary;
    ASSERT_TRUE(first->save()) << shownTexts();
    auto goingBack = open<TF_P_TH>();
    pick(*goingBack, {line(u"A1"_s, 30, 1)});
    ASSERT_TRUE(goingBack->save()) << shownTexts();
    mode = pickers::SaveMode::Settle;
    const QString temporaryReceipt = column(u"SELECT DISTINCT id FROM TempSheet WHERE zt = 2"_s);
    ASSERT_FALSE(temporaryReceipt.isEmpty());

    auto receipt = openReceipt();
    QStringList listed;
    dialogs->onDialog([&listed](QDialog &host) {
        auto *list = host.findChild<TF_Temp_dj *>();
        ASSERT_NE(list, nullptr);
        list->QueryClick();
        for (list->CDS_Ddcx.First(); !list->CDS_Ddcx.Eof(); list->CDS_Ddcx.Next()) {
            listed << list->CDS_Ddcx.FieldByName(u"ztsm").asString();
        }
        list->CDS_Ddcx.First();
        list->PostClick();
    });
    QAction *reopen = menuEntry(*receipt, u"打开临时保存单"_s);
    ASSERT_NE(reopen, nullptr);
    reopen->trigger();
    EXPECT_EQ(listed, QStringList{u"采购入库"_s}) << "the return is not the receipt's to reopen";
    EXPECT_EQ(receipt->Temp_ID, temporaryReceipt);
    EXPECT_EQ(receipt->GhsID, u"G9"_s);
    EXPECT_EQ(receipt->AdvComboBox_ck->currentText(), u"总仓库"_s);
    EXPECT_EQ(receipt->lines().RecordCount(), 2);
    ASSERT_TRUE(receipt->save()) << shownTexts();
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(temporaryReceipt)), u"1"_s);
    EXPECT_DOUBLE_EQ(stock(), 2);
    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

} // namespace
