// The sales exchange: the amount rules as a table of cases, and the screen offscreen through the
// real proxy on both backends: an exchange saved and read back (stock both ways, signed header,
// the customer's balance, found by the sales query), an even exchange whose overpayment becomes
// a prepayment, the refusals in their order with the bill kept, and the price and date rights.
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/query.h"
#include "grids/data_grid.h"
#include "pdf_capture.h"
#include "printing/U_Print.h"
#include "sales/TF_S_HH.h"
#include "sales/sale_lines.h"
#include "sales/sales_exchange.h"
#include "sales/sales_query.h"
#include "sales/sales_screens.h"
#include "sales_screen_fixture.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <client_dataset.h>
#include <gtest/gtest.h>
#include <pickers/TF_Sl_Ck.h>
#include <pickers/pickers_screens.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ExchangeAmounts, theDifferenceIsPaidByTheSideThatOwesItAndTheHeaderCarriesItsSign)
{
    struct Case
    {
        const char *name;
        double returned, issued;
        bool onAccount;
        const char16_t *caption;
        double paid, debt;                        // what the rule sets on the screen
        double signedDue, signedPaid, debtChange; // what the header and the balance get
    };
    const Case cases[] = {
        {"the shop pays back", 150, 100, false, u"实退金额：", 50, 0, -50, -50, 0},
        {"the customer pays", 100, 150, false, u"实收金额：", 50, 0, 50, 50, 0},
        {"even", 100, 100, false, u"实收金额：", 0, 0, 0, 0, 0},
        {"only returned lines", 80, 0, false, u"实退金额：", 80, 0, -80, -80, 0},
        {"on account, customer owes", 100, 150, true, u"实收金额：", 0, 50, 50, 0, 50},
        {"on account, shop owes", 150, 100, true, u"实退金额：", 0, 50, -50, 0, -50},
        {"cents", 10.005, 20.01, false, u"实收金额：", 10.005, 0, 10.005, 10.005, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const sales::ExchangeTotals t{c.returned, c.issued};
        EXPECT_EQ(sales::paidCaption(t), QString::fromUtf16(c.caption));
        const double paid = sales::paidByRule(t, c.onAccount);
        EXPECT_DOUBLE_EQ(paid, c.paid);
        EXPECT_DOUBLE_EQ(sales::exchangeDebt(t, paid, 0), c.debt);
        const sales::SignedAmounts a = sales::signedAmounts(t, paid, 0);
        EXPECT_DOUBLE_EQ(a.due, c.signedDue);
        EXPECT_DOUBLE_EQ(a.paid, c.signedPaid);
        EXPECT_DOUBLE_EQ(sales::customerDebtChange(a), c.debtChange);
    }
}

// An overpayment leaves a negative debt on the screen. When the customer pays, the extra is the
// customer's prepayment; when the shop pays back more than it owes, the customer owes the extra.
// At equal totals the caption says the customer pays, so the header must carry the customer's sign
// too, or the extra money paid in would be booked as a debt.
TEST(ExchangeAmounts, anOverpaymentMovesTheBalanceTheWayTheCaptionSays)
{
    struct Case
    {
        const char *name;
        double returned, issued, paid, discount;
        double debt, debtChange, signedDiscount;
    };
    const Case cases[] = {
        {"customer pays more", 100, 150, 60, 0, -10, -10, 0},
        {"even, customer pays in", 100, 100, 5, 0, -5, -5, 0},
        {"shop pays back more", 150, 100, 60, 0, -10, 10, 0},
        {"shop pays back less and gives a discount", 150, 100, 30, 5, 15, -15, -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const sales::ExchangeTotals t{c.returned, c.issued};
        EXPECT_DOUBLE_EQ(sales::exchangeDebt(t, c.paid, c.discount), c.debt);
        const sales::SignedAmounts a = sales::signedAmounts(t, c.paid, c.discount);
        EXPECT_DOUBLE_EQ(sales::customerDebtChange(a), c.debtChange);
        EXPECT_DOUBLE_EQ(a.discount, c.signedDiscount);
    }
}

TEST(ExchangeHeader, carriesBothWarehousesAfterTheDateAndTheIssuedOneAsTheBillsWarehouse)
{
    sales::ExchangeHeader h;
    h.customerId = u"K2"_s;
    h.customerName = u"张三汽修"_s;
    h.billTime = QDateTime(QDate(2026, 12, 15), QTime(9, 5, 30));
    h.returnedWarehouse = u"退货仓"_s;
    h.issuedWarehouse = u"总仓库"_s;
    h.amounts = {-50, -40, -10};
    ClientDataSet header;
    sales::fillExchangeHeader(header, h);
    ASSERT_EQ(header.RecordCount(), 1);
    const DataPacket packet = header.packet();
    EXPECT_EQ(packet.fieldIndex(u"rq") + 1, packet.fieldIndex(u"ckmc_t"));
    EXPECT_EQ(packet.fieldIndex(u"ckmc_t") + 1, packet.fieldIndex(u"ckmc_s"));
    EXPECT_EQ(header.FieldByName(u"rq").asString(), u"2026-12-15 09:05"_s);
    EXPECT_EQ(header.FieldByName(u"ckmc").asString(), u"总仓库"_s);
    EXPECT_EQ(header.FieldByName(u"ckmc_t").asString(), u"退货仓"_s);
    EXPECT_DOUBLE_EQ(header.FieldByName(u"yfje").asFloat(), -50);
    EXPECT_DOUBLE_EQ(header.FieldByName(u"sfje").asFloat(), -40);
    EXPECT_DOUBLE_EQ(header.FieldByName(u"yhje").asFloat(), -10);
    EXPECT_DOUBLE_EQ(header.FieldByName(u"yfk").asFloat(), 0);
    for (QStringView absent : {u"TH_ID", u"KhHyZt", u"FK_czk"}) {
        EXPECT_FALSE(header.FindField(absent)) << absent.toString().toStdString();
    }
    EXPECT_TRUE(header.FieldByName(u"DD_ID").isNull());
}

class ExchangeScreen : public SalesScreenTest
{
protected:
    ExchangeScreen() : SalesScreenTest(std::nullopt) {}

    void SetUp() override
    {
        SalesScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        seed({u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"CustomerBasic"_s, u"PersonnelBasic"_s},
             {
                 twoPartsSql(),
                 twoPartsStockSql(),
                 u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Tel, C_Linkman, C_Money, mr, mrsj) VALUES "
                 "('K0', '散客', '', '', 0, 1, 0), ('K2', '张三汽修', '13800000000', '张三', 20, 0, 0)"_s,
                 handlerSql(),
             });
    }
    // Scans `barcode` into the tab's barcode field and takes `quantity` in the line dialog; the
    // dialog's price field reports whether the price could be changed.
    void scan(QLineEdit *field, const QString &barcode, const QString &quantity, bool *priceEditable = nullptr)
    {
        dialogs->onDialog([quantity, priceEditable](QDialog &d) {
            auto &line = static_cast<TF_Sl_Ck &>(d);
            if (priceEditable) {
                *priceEditable = line.AdvEdit2->isEnabled();
            }
            line.AdvEdit3->setText(quantity);
            line.AdvComboBox_ck->setCurrentIndex(line.AdvComboBox_ck->findText(u"总仓库"_s));
            line.Button1Click();
        });
        field->setText(barcode);
        emit field->returnPressed();
    }
    void ready(TF_S_HH &screen, const QString &customer)
    {
        screen.SelectKH(customer);
        screen.AdvComboBox_jbr->setCurrentIndex(screen.AdvComboBox_jbr->findText(u"陈刚"_s));
        screen.AdvComboBox_fkfs->setCurrentIndex(screen.AdvComboBox_fkfs->findText(u"现金"_s));
        screen.AdvEdit_yhje->setText(u"0"_s);
        screen.paymentMethodChanged();
        screen.CheckBox2->setChecked(false);
    }
    QString exchanges() { return column(u"SELECT id FROM PJ_CK WHERE id LIKE 'HH%' ORDER BY id"_s); }
};

TEST_F(ExchangeScreen, aSavedExchangeMovesStockBothWaysAndSignsItsHeaderByWhoPays)
{
    // Opened as the sales hub opens it, docked in the main window.
    TForm1 form;
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    auto *opened = qobject_cast<TF_S_HH *>(screens::openTab(u"TF_S_HH"_s, 3, 33));
    ASSERT_NE(opened, nullptr) << shownTexts();
    TF_S_HH &screen = *opened;
    EXPECT_EQ(screen.KhID, u"K0"_s) << "a new exchange starts with the default customer";
    ready(screen, u"K2"_s);
    EXPECT_EQ(screen.Label_khqk->text(), u"客户欠款："_s);
    EXPECT_EQ(screen.AdvEdit_khqk->text(), u"20.00"_s);

    // Back: 2 brake pads at the retail 100 = 200; out: 3 oil filters at 50 = 150. The shop pays 50 back.
    scan(screen.AdvEdit_tm_t, u" 6901 "_s, u"2"_s);
    screen.PageControl1->setCurrentIndex(1);
    scan(screen.AdvEdit_tm_s, u"6902"_s, u"3"_s);
    EXPECT_TRUE(screen.AdvEdit_tm_s->text().isEmpty()) << "the barcode field is ready for the next part";
    ASSERT_EQ(screen.CDS_XSTH.RecordCount(), 1);
    ASSERT_EQ(screen.CDS_XS.RecordCount(), 1);
    EXPECT_EQ(screen.AdvEdit_tje->text(), u"200.00"_s);
    EXPECT_EQ(screen.AdvEdit_sje->text(), u"150.00"_s);
    EXPECT_EQ(screen.Label_ssje->text(), u"实退金额："_s);
    EXPECT_EQ(screen.AdvEdit_ssje->text(), u"50.00"_s);
    EXPECT_EQ(screen.AdvEdit_qkje->text(), u"0.00"_s);
    // The shop pays back 40 and keeps 10 as the customer's credit.
    screen.AdvEdit_ssje->setText(u"40"_s);
    emit screen.AdvEdit_ssje->textEdited(u"40"_s);
    EXPECT_EQ(screen.AdvEdit_qkje->text(), u"10.00"_s);
    form.resize(1366, 768);
    screen.PageControl1->setCurrentIndex(0);
    test_support::screenshot(screen, u"TF_S_HH"_s);
    screen.PageControl1->setCurrentIndex(1);
    test_support::screenshot(screen, u"TF_S_HH_issued"_s);

    ASSERT_TRUE(screen.save()) << shownTexts();
    EXPECT_TRUE(screen.CDS_XSTH.IsEmpty() && screen.CDS_XS.IsEmpty()) << "the next exchange starts empty";
    const QString number = exchanges();
    ASSERT_TRUE(number.startsWith(u"HH"_s)) << number.toStdString();
    const QString bill = sql::quoted(number);
    EXPECT_EQ(column(u"SELECT YS_je FROM PJ_CK WHERE id = "_s + bill).toDouble(), -50.0);
    EXPECT_EQ(column(u"SELECT SS_je FROM PJ_CK WHERE id = "_s + bill).toDouble(), -40.0);
    EXPECT_EQ(column(u"SELECT P_ID || ':' || CAST(sl AS INTEGER) FROM StockChange WHERE id = "_s + bill +
                     u" ORDER BY Auto_ID"_s),
              u"B01:-2|B02:3"_s)
        << "the returned lines come in first, with negative quantities";
    EXPECT_EQ(stockText(u"B01"_s).toDouble(), 12.0);
    EXPECT_EQ(stockText(u"B02"_s).toDouble(), 7.0);
    EXPECT_EQ(column(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K2'"_s).toDouble(), 10.0)
        << "20 owed before, less the 10 the shop still owes on this exchange";
    EXPECT_EQ(core::IniFile(u"SysSetup.ini"_s).readString(u"F_S_HH"_s, u"KH"_s), u"K2"_s)
        << "a confirmed save remembers the customer";

    // The sales query lists the exchange among the day's bills.
    sales::SalesFilter filter;
    filter.from = filter.to = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    filter.listedWarehouses = sql::quoted(u"总仓库"_s);
    EXPECT_TRUE(column(sales::salesBillsSql(filter)).split(u'|').contains(number)) << shownTexts();
    EXPECT_TRUE(screen.close()) << "an empty exchange closes without a question";
}

TEST_F(ExchangeScreen, anEvenExchangePaidIntoBecomesAPrepaymentOnlyAfterTheQuestion)
{
    TF_S_HH screen;
    ready(screen, u"K2"_s);
    scan(screen.AdvEdit_tm_t, u"6901"_s, u"1"_s); // 100
    scan(screen.AdvEdit_tm_s, u"6902"_s, u"2"_s); // 100
    EXPECT_EQ(screen.Label_ssje->text(), u"实收金额："_s);
    EXPECT_EQ(screen.AdvEdit_ssje->text(), u"0.00"_s);
    screen.AdvEdit_ssje->setText(u"5"_s);
    emit screen.AdvEdit_ssje->textEdited(u"5"_s);
    EXPECT_EQ(screen.AdvEdit_qkje->text(), u"-5.00"_s);

    dialogs->answers = {false};
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf16(sales::exchangeNegativeDebt)});
    EXPECT_EQ(exchanges(), QString()) << "No sends nothing";
    EXPECT_EQ(screen.CDS_XS.RecordCount(), 1);

    dialogs->answers = {true};
    ASSERT_TRUE(screen.save()) << shownTexts();
    EXPECT_EQ(column(u"SELECT SS_je FROM PJ_CK WHERE id LIKE 'HH%'"_s).toDouble(), 5.0);
    EXPECT_EQ(column(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K2'"_s).toDouble(), 15.0)
        << "the 5 paid in is the customer's, not a new debt";
}

// Paying back more than the difference would leave the customer owing the excess, which the
// prepayment question would misname: it is refused and nothing is sent.
TEST_F(ExchangeScreen, payingBackMoreThanTheDifferenceIsRefused)
{
    TF_S_HH screen;
    ready(screen, u"K2"_s);
    scan(screen.AdvEdit_tm_t, u"6901"_s, u"1"_s); // 100 back, nothing issued
    EXPECT_EQ(screen.Label_ssje->text(), u"实退金额："_s);
    screen.AdvEdit_ssje->setText(u"120"_s);
    emit screen.AdvEdit_ssje->textEdited(u"120"_s);
    dialogs->clear();
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf16(sales::exchangeRefundAboveDifference)});
    EXPECT_EQ(exchanges(), QString());
    EXPECT_EQ(screen.CDS_XSTH.RecordCount(), 1);
}

TEST_F(ExchangeScreen, refusalsStopInTheirOrderAndKeepTheExchange)
{
    TF_S_HH screen;
    ready(screen, u"K2"_s);
    // A barcode is matched exactly: a part of that barcode only in part is not found.
    scan(screen.AdvEdit_tm_t, u"690"_s, u"1"_s);
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf16(sales::exchangePartNotFound)});
    EXPECT_TRUE(screen.AdvEdit_tm_t->text().isEmpty());
    dialogs->handlers.clear();

    struct Case
    {
        const char *name;
        std::function<void()> spoil;
        const char16_t *shown;
    };
    const Case local[] = {
        {"no lines", [] {}, sales::exchangeNoLines},
        {"no customer", [&] { screen.SelectKH(u"K9"_s); }, sales::exchangeNoCustomer},
        {"no handler", [&] { screen.AdvComboBox_jbr->setCurrentIndex(-1); }, sales::exchangeNoHandler},
        {"no payment method", [&] { screen.AdvComboBox_fkfs->setCurrentIndex(-1); }, sales::exchangeNoPaymentMethod},
        {"paid not a number", [&] { screen.AdvEdit_ssje->setText(u"5元"_s); }, sales::notANumber},
        {"discount not a number", [&] { screen.AdvEdit_yhje->setText(u"abc"_s); }, sales::notANumber},
    };
    bool first = true;
    for (const Case &c : local) {
        SCOPED_TRACE(c.name);
        ready(screen, u"K2"_s);
        if (!first && screen.CDS_XS.IsEmpty()) {
            scan(screen.AdvEdit_tm_s, u"6902"_s, u"1"_s);
        }
        first = false;
        c.spoil();
        dialogs->clear();
        EXPECT_FALSE(screen.save());
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf16(c.shown)});
    }

    // The server refuses to issue more than the stock: its message, the bill kept, nothing booked.
    ready(screen, u"K2"_s);
    screen.CDS_XS.First();
    screen.CDS_XS.Edit();
    screen.CDS_XS.FieldByName(u"sl").setFloat(11);
    screen.CDS_XS.FieldByName(u"zje").setFloat(550);
    screen.CDS_XS.Post();
    dialogs->clear();
    EXPECT_FALSE(screen.save());
    ASSERT_EQ(dialogs->texts().size(), 1) << shownTexts();
    EXPECT_TRUE(dialogs->texts().value(0).startsWith(u"服务器返回提示："_s)) << shownTexts();
    EXPECT_TRUE(dialogs->texts().value(0).contains(u"库存数量小于出库数量"_s)) << shownTexts();
    EXPECT_EQ(screen.CDS_XS.RecordCount(), 1);
    EXPECT_EQ(exchanges(), QString());
    EXPECT_EQ(stockText(u"B02"_s).toDouble(), 10.0);

    // Closing with lines asks; No keeps the screen.
    dialogs->answers = {false};
    EXPECT_FALSE(screen.close());
    EXPECT_EQ(dialogs->texts().last(), u"有配件正在换货是否确认要退出?"_s);
}

// "打印" previews the exchange as it stands once it issues a line, with the caption of the side that
// pays; after a save with "保存后打印单据" the saved bill is printed directly by its number, with the
// returned quantities negative.
TEST_F(ExchangeScreen, printsThePreviewOnceALineIsIssuedAndTheSavedBillAfterTheSave)
{
    QTemporaryDir output;
    std::vector<CapturedReport> reports;
    U_Print::setReportFolder(QDir(qEnvironmentVariable("WX_SOURCE_DIR")).filePath(u"report"_s));
    U_Print::setReportOutput(std::make_unique<PdfCapture>(output.path(), &reports));
    TF_S_HH screen;
    ready(screen, u"K2"_s);
    scan(screen.AdvEdit_tm_t, u"6901"_s, u"1"_s); // 100 back
    screen.Button_print->click();
    EXPECT_TRUE(reports.empty()) << "nothing issued yet";
    scan(screen.AdvEdit_tm_s, u"6902"_s, u"1"_s); // 50 out
    // The shop pays back 40 of the 50: the customer's 20 owed falls to 10, not to 30.
    screen.AdvEdit_ssje->setText(u"40"_s);
    emit screen.AdvEdit_ssje->textEdited(u"40"_s);
    screen.Button_print->click();
    ASSERT_EQ(reports.size(), 1u) << shownTexts();
    EXPECT_TRUE(reports[0].preview);
    for (const QString &shown :
         {u"张三汽修"_s, u"刹车片"_s, u"机油格"_s, u"应退金额：50"_s, u"实退金额：40"_s, u"客户欠款：10.00"_s}) {
        EXPECT_TRUE(reports[0].text.contains(shown)) << shown.toStdString() << " in\n" << reports[0].text.toStdString();
    }

    screen.CheckBox2->setChecked(true);
    ASSERT_TRUE(screen.save()) << shownTexts();
    ASSERT_EQ(reports.size(), 2u) << shownTexts();
    EXPECT_FALSE(reports[1].preview);
    for (const QString &shown : {exchanges(), u"刹车片"_s, u"-1"_s, u"机油格"_s}) {
        EXPECT_TRUE(reports[1].text.contains(shown)) << shown.toStdString() << " in\n" << reports[1].text.toStdString();
    }
    U_Print::setReportOutput(nullptr);
    U_Print::setReportFolder(QString());
}

TEST_F(ExchangeScreen, functionKeysShowEachTabsBarcodeFieldAndSave)
{
    TForm1 form;
    form.show();
    form.Timer_Mrtx->stop();
    form.Timer_ShowTx->stop();
    auto *screen = qobject_cast<TF_S_HH *>(screens::openTab(u"TF_S_HH"_s, 3, 33));
    ASSERT_NE(screen, nullptr) << shownTexts();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    screen->AdvEdit_bz->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(screen->PageControl1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), screen->AdvEdit_tm_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(screen->PageControl1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), screen->AdvEdit_tm_t);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf16(sales::exchangeNoLines)});
    EXPECT_TRUE(screen->close());
}

// The issued lines follow the sale's price right (2), the returned lines the return's (4), and
// the bill date the date right of sales and returns (23), whatever the other positions say.
TEST_F(ExchangeScreen, eachSideHasItsOwnPriceRightAndTheDateItsOwn)
{
    const QString admin = U_Public::U_Name;
    const QString rights = U_Public::Qx[3];
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[3] = QString(40, u'1');
    U_Public::Qx[3][2 - 1] = u'0';
    U_Public::Qx[3][23 - 1] = u'0';
    {
        TF_S_HH screen;
        EXPECT_FALSE(screen.DateTimePicker_djrq->isEnabled());
        bool returnedEditable = false;
        bool issuedEditable = true;
        scan(screen.AdvEdit_tm_t, u"6901"_s, u"1"_s, &returnedEditable);
        scan(screen.AdvEdit_tm_s, u"6902"_s, u"1"_s, &issuedEditable);
        EXPECT_TRUE(returnedEditable);
        EXPECT_FALSE(issuedEditable);
        EXPECT_TRUE(screen.CDS_XS.IsEmpty() == false && screen.CDS_XSTH.IsEmpty() == false) << shownTexts();
        dialogs->answers = {true};
    }
    U_Public::Qx[3] = QString(40, u'1');
    U_Public::Qx[3][4 - 1] = u'0';
    {
        TF_S_HH screen;
        EXPECT_TRUE(screen.DateTimePicker_djrq->isEnabled());
        bool returnedEditable = true;
        scan(screen.AdvEdit_tm_t, u"6901"_s, u"1"_s, &returnedEditable);
        EXPECT_FALSE(returnedEditable);
        dialogs->answers = {true};
    }
    U_Public::U_Name = admin;
    U_Public::Qx[3] = rights;
}

} // namespace
