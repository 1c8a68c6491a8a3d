// A new shop's parts sales walked through the real screens, proxy and server: a prepayment taken
// from the customer, a sale that deducts it and goes out by courier, reprinted and found on every
// page of the sales query, reversed into a temporary bill; an order with its deposit sold through
// "订单出库"; and a receipt that clears what the customer still owes. Each step is checked where the
// operator would see it (stock, the customer's balance, the printed bill, the lists), and the
// server's books check agrees at the end.
#include "../print/pdf_capture.h"
#include "../purchasing/purchasing_fixture.h"
#include "messaging/messaging_screens.h"
#include "pickers/TF_Sl_Ck.h"
#include "pickers/pickers_screens.h"
#include "printing/U_Print.h"
#include "sales/TF_SK_SKD.h"
#include "sales/TF_S_DD.h"
#include "sales/TF_S_XS.h"
#include "sales/TF_S_XS_TH.h"
#include "sales/TF_Temp_dj.h"
#include "sales/sales_screens.h"
#include "sales/temporary_bill_list.h"

#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SalesWalk : public PurchasingTest
{
protected:
    static void SetUpTestSuite()
    {
        PurchasingTest::SetUpTestSuite();
        // The real dialogs; SetUp then answers the purchase picker and the save-mode question itself.
        pickers::registerScreens();
        messaging::registerScreens();
        sales::registerScreens();
    }
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // One supplier and one customer, both new and owing nothing; the accounts hold their opening
        // balances again, as the bills of an earlier test are gone.
        exec(
            {u"DELETE FROM ProvideBasic"_s, u"DELETE FROM GhsFk"_s, u"DELETE FROM PJ_CK"_s,
             u"DELETE FROM CustomerBasic"_s, u"DELETE FROM Kdxx"_s, u"UPDATE Settlement SET dqje = S_Money"_s,
             u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Linkman, Provide_Tel, "
             "Provide_Address, Provide_Money, Provide_BZ, Provide_Stop, Provide_Qcje, mr) VALUES "
             "('G9', '东风配件', 'DFPJ', '王经理', '0571-9', '杭州', 0, '', 0, 0, 1)"_s,
             u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Linkman, C_Tel, C_Address, C_Stop, C_Type, C_Money, mr, "
             "mrsj) VALUES ('K1', '张三汽修', '张先生', '13800000000', '长安路1号', 0, '00000001', 0, 1, 0)"_s,
             u"INSERT INTO Kdxx (Kdxx_Mc, Kdxx_Lxr, Kdxx_Lxdh, Kdxx_Dj, Chain_ID) VALUES ('顺丰', '李四', '95338', 12, "
             "%1)"_s.arg(sql::quoted(U_Public::Chain_ID))});
        U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
        U_Print::setReportOutput(std::make_unique<PdfCapture>(m_printed.path(), &reports));
    }
    void TearDown() override
    {
        U_Print::setReportOutput(nullptr);
        U_Print::setReportFolder(QString());
        PurchasingTest::TearDown();
    }

    double stock() { return number(u"SELECT Part_SL FROM Stock WHERE P_ID = 'A1' AND W_Name = '总仓库'"_s); }
    double owed() { return number(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s); }
    template <typename T> void onNext(std::function<void(T &)> act)
    {
        dialogs->onDialog([act = std::move(act)](QDialog &d) {
            auto *screen = qobject_cast<T *>(&d);
            if (!screen) {
                screen = d.findChild<T *>();
            }
            ASSERT_NE(screen, nullptr) << "a " << T::staticMetaObject.className() << " was expected";
            act(*screen);
        });
    }
    // The quantity and price dialog answered with `quantity` from the main warehouse.
    void takeLine(const QString &quantity)
    {
        onNext<TF_Sl_Ck>([quantity](TF_Sl_Ck &line) {
            line.AdvEdit3->setText(quantity);
            line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(u"总仓库"_s));
            line.Button1Click();
        });
    }
    static void choose(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }
    static void typePaid(TF_S_XS &sale, const QString &paid)
    {
        type(sale.AdvEdit_ssje, paid);
        emit sale.AdvEdit_ssje->editingFinished();
    }
    // The receipt voucher for K1, its handler and cash chosen.
    static void prepareVoucher(TF_SK_SKD &voucher)
    {
        voucher.CheckBox1->setChecked(false);
        voucher.LoadCustomer(u"K1"_s);
        voucher.AdvComboBox_fkfs->setCurrentText(u"现金"_s);
        voucher.AdvComboBox_jbr->setCurrentText(u"陈刚"_s);
    }
    // The ids of the rows of `rows` in their field `field`.
    static QStringList listed(ClientDataSet &rows, const QString &field)
    {
        QStringList ids;
        for (rows.First(); rows.active() && !rows.Eof(); rows.Next()) {
            ids << rows.FieldByName(field).asString();
        }
        return ids;
    }

    std::vector<CapturedReport> reports;

private:
    QTemporaryDir m_printed;
};

TEST_F(SalesWalk, aDeductedCourierSaleReversedAnOrderSoldAndTheDebtReceivedKeepTheBooks)
{
    ASSERT_EQ(server->booksCheck(), QString()) << "a new account set agrees with itself";

    // 0. Ten filters come in at 50 from the supplier, paid in cash.
    auto receipt = openReceipt();
    receipt->SelectGhs(u"G9"_s);
    pick(*receipt, {line(u"A1"_s, 50, 10)});
    ASSERT_TRUE(receipt->save()) << shownTexts();
    ASSERT_DOUBLE_EQ(stock(), 10);

    // 1. The customer pays 100 ahead.
    {
        TF_SK_SKD voucher;
        prepareVoucher(voucher);
        voucher.RadioButton3->click();
        voucher.AdvEdit_yfje->setText(u"100"_s);
        dialogs->answers.push_back(true);
        voucher.Button_Save->click();
        EXPECT_EQ(voucher.result(), QDialog::Accepted) << shownTexts();
    }
    EXPECT_DOUBLE_EQ(owed(), -100);

    // 2. One filter sold at 150: the prepayment deducted, 30 paid in cash, 20 left owing, sent by
    // courier for a fee of 12.
    TF_S_XS sale;
    sale.resize(1366, 700);
    EXPECT_EQ(sale.KhID, u"K1"_s) << "the default customer";
    EXPECT_EQ(sale.Label_khqk->text(), u"客户预付："_s);
    EXPECT_EQ(sale.AdvEdit_khqk->text(), u"100.00"_s);
    choose(sale.AdvComboBox_jbr, u"陈刚"_s);
    choose(sale.AdvComboBox_fkfs, u"现金"_s);
    takeLine(u"1"_s);
    sale.AdvEdit_tm->setText(u"A1"_s);
    sale.QuickSearch();
    ASSERT_EQ(sale.CDS_XS->RecordCount(), 1) << shownTexts();
    EXPECT_EQ(sale.AdvEdit_ysje->text(), u"150.00"_s);
    ASSERT_TRUE(sale.CheckBox_yfk->isEnabled());
    sale.CheckBox_yfk->click();
    EXPECT_EQ(sale.AdvEdit_yfk->text(), u"100.00"_s);
    typePaid(sale, u"30"_s);
    EXPECT_EQ(sale.AdvEdit_qkje->text(), u"20.00"_s);
    choose(sale.AdvComboBox_Kdmc, u"顺丰"_s);
    emit sale.AdvComboBox_Kdmc->activated(sale.AdvComboBox_Kdmc->currentIndex());
    EXPECT_EQ(sale.AdvEdit_Kdje->text(), u"12.00"_s);
    sale.AdvEdit_Kddh->setText(u"SF100"_s);
    sale.CheckBox2->setChecked(false);
    sale.Button1Click();
    const QString saleId = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 1"_s);
    ASSERT_TRUE(saleId.startsWith(u"CK"_s)) << saleId.toStdString() << shownTexts();
    EXPECT_EQ(sale.CDS_XS->RecordCount(), 0) << "a docked sale starts a new bill";
    EXPECT_DOUBLE_EQ(stock(), 9);
    EXPECT_DOUBLE_EQ(owed(), 20);
    EXPECT_DOUBLE_EQ(number(u"SELECT XS_CB FROM PJ_CK WHERE id = "_s + sql::quoted(saleId)), 62)
        << "the filter's cost and the courier fee";

    // 3. The sales query finds it on every page; its reprint shows the deduction and the courier.
    TF_S_XS_TH query;
    query.resize(1366, 700);
    query.DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
    query.DateTimePicker2->setDate(QDate::currentDate());
    query.BitBtn_cx->click();
    EXPECT_EQ(listed(query.CDS_XSTHD, u"id"_s), QStringList{saleId}) << shownTexts();
    EXPECT_EQ(query.Label_djh->text(), u"单据号码："_s + saleId);
    EXPECT_EQ(listed(query.CDS_XSTHD_mx, u"P_ID"_s), QStringList{u"A1"_s});
    query.PageControl1->setCurrentIndex(1);
    query.BitBtn_cx->click();
    EXPECT_EQ(listed(query.CDS_XTHZ, u"P_ID"_s), QStringList{u"A1"_s});
    query.PageControl1->setCurrentIndex(2);
    query.BitBtn_cx->click();
    EXPECT_EQ(listed(query.CDS_XTLS, u"id"_s), QStringList{saleId});
    query.PageControl1->setCurrentIndex(3);
    query.BitBtn_cx->click();
    EXPECT_EQ(query.ClientDataSet1.RecordCount(), 1) << "the filter's one category";
    query.PageControl1->setCurrentIndex(0);
    query.BitBtn_cx->click();
    query.ViewClick();
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    for (const QString &fragment :
         {u"单号："_s + saleId, u"张三汽修"_s, u"机油滤芯"_s, u"应收金额：150"_s, u"实收金额：30"_s, u"欠款金额：20"_s,
          u"预付款扣除：100"_s, u"快递：顺丰"_s, u"快递单号：SF100"_s}) {
        EXPECT_TRUE(reports[0].text.contains(fragment)) << fragment.toStdString() << " in\n"
                                                        << reports[0].text.toStdString();
    }

    // 4. Reversed: the stock and the prepayment come back and the bill waits among the temporary
    // sales.
    dialogs->clear();
    dialogs->onDialog([](QDialog &d) { d.accept(); });
    query.FjzClick();
    EXPECT_EQ(dialogs->texts(), QStringList{u"反结账单据完成，删除记录可以在临时单据查询中查找！"_s}) << shownTexts();
    EXPECT_TRUE(query.CDS_XSTHD.IsEmpty()) << "the list is read again";
    EXPECT_DOUBLE_EQ(stock(), 10);
    EXPECT_DOUBLE_EQ(owed(), -100);
    TF_Temp_dj temporary;
    temporary.zt = int(sales::TemporaryListing::Sales);
    temporary.QueryClick();
    EXPECT_EQ(listed(temporary.CDS_Ddcx, u"id"_s), QStringList{saleId}) << shownTexts();

    // 5. An order for two filters with a deposit of 50, sold through "订单出库": the deposit joins the
    // prepayment, the sale deducts both and leaves the rest owed.
    TF_S_DD order;
    order.resize(1366, 700);
    order.CheckBox2->setChecked(false);
    order.SelectCustomer(u"K1"_s);
    takeLine(u"2"_s);
    order.AdvEdit_tm->setText(u"690001"_s);
    emit order.AdvEdit_tm->returnPressed();
    ASSERT_EQ(order.CDS_DD.RecordCount(), 1) << shownTexts();
    choose(order.AdvComboBox_jbr, u"陈刚"_s);
    choose(order.AdvComboBox_fkfs, u"现金"_s);
    order.AdvEdit_yfje->setText(u"50"_s);
    order.Button_Save->click();
    const QString orderId = column(u"SELECT DISTINCT id FROM TempSheet WHERE zt = 44"_s);
    ASSERT_TRUE(orderId.startsWith(u"XD"_s)) << shownTexts();
    EXPECT_DOUBLE_EQ(owed(), -150);
    order.DateTimePicker3->setDate(QDate::currentDate().addDays(-1));
    order.BitBtn_cx->click();
    ASSERT_TRUE(order.CDS_Ddcx.Locate({u"id"_s}, {orderId})) << shownTexts();
    onNext<TF_S_XS>([&](TF_S_XS &fromOrder) {
        EXPECT_EQ(fromOrder.XSDD_ID, orderId);
        EXPECT_EQ(fromOrder.CDS_XS->RecordCount(), 1);
        EXPECT_EQ(fromOrder.AdvEdit_ysje->text(), u"300.00"_s);
        EXPECT_EQ(fromOrder.AdvEdit_khqk->text(), u"150.00"_s);
        fromOrder.CheckBox_yfk->click();
        EXPECT_EQ(fromOrder.AdvEdit_yfk->text(), u"150.00"_s);
        typePaid(fromOrder, u"0"_s);
        EXPECT_EQ(fromOrder.AdvEdit_qkje->text(), u"150.00"_s);
        fromOrder.CheckBox2->setChecked(false);
        fromOrder.Button1Click();
        EXPECT_TRUE(fromOrder.saved) << shownTexts();
    });
    order.Button_Ckd->click();
    const QString soldAs = column(u"SELECT id FROM PJ_CK WHERE Dj_zt = 1"_s);
    ASSERT_TRUE(soldAs.startsWith(u"CK"_s)) << shownTexts();
    EXPECT_EQ(column(u"SELECT DISTINCT SaveZT FROM TempSheet WHERE id = "_s + sql::quoted(orderId)), u"1"_s);
    EXPECT_FALSE(order.CDS_Ddcx.Locate({u"id"_s}, {orderId})) << "the sold order leaves the list of open orders";
    EXPECT_DOUBLE_EQ(stock(), 8);
    EXPECT_DOUBLE_EQ(owed(), 150);

    // 6. The receipt lists the sale still owed and clears it.
    TF_SK_SKD voucher;
    prepareVoucher(voucher);
    // The voucher once took the deducted prepayment off the debt a second time and showed the
    // customer owing nothing.
    EXPECT_EQ(voucher.Label_khqk->text(), u"客户欠款："_s);
    EXPECT_EQ(voucher.AdvEdit_khqk->text(), u"150.00"_s);
    EXPECT_EQ(listed(voucher.CDS_mx, u"id"_s), QStringList{soldAs});
    voucher.RadioButton1->click();
    voucher.AdvEdit_fkje->setText(u"150"_s);
    dialogs->answers.push_back(true);
    voucher.Button_Save->click();
    EXPECT_EQ(voucher.result(), QDialog::Accepted) << shownTexts();
    EXPECT_DOUBLE_EQ(owed(), 0);

    EXPECT_EQ(server->booksCheck().toStdString(), std::string());
}

} // namespace
