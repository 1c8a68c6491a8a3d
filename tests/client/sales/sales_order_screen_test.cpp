// The sales order screen offscreen through the real proxy, on both backends: the save checks in
// their order, an order saved with its deposit and changed under the same number, the list and
// its lines, the refusals of a sold order, the deletion through the server and the hand-over of
// an order to the sale screen. The line dialog and the sale screen are stood in for at their
// entry points.
#include "base/U_Public.h"
#include "base/query.h"
#include "grid_clicks.h"
#include "logged_in_client.h"
#include "sales/TF_S_DD.h"
#include "sales/sales_entries.h"
#include "sales/sales_screens.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test the same small stock of data: one part P1, one customer K1 with a credit of 50
// and one handler Y1. The two entry points that would open further screens are replaced by
// recorders, so a test drives TF_S_DD through its buttons, then reads lineRequests and sold for
// what left the screen and value() for what reached the database.
class SalesOrderScreen : public LoggedInClient
{
protected:
    // A static set-up hides the one of the base class, so the base version has to be called by
    // hand; the screens are registered once for the whole suite.
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        sales::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        // A skip in the base set-up only leaves that function. Without this return the statements
        // below would run although the base had given up.
        if (IsSkipped()) {
            return;
        }
        // Emptying the tables lets the tests read MAX(id) and COUNT(*) as statements about their
        // own order. C_Money -50 is money the customer has already paid in, and mrsj 1 goes with
        // the trade price the first test expects.
        exec({u"DELETE FROM PJ_CK"_s, u"DELETE FROM TempSheet"_s, u"DELETE FROM PartBasic"_s,
              u"DELETE FROM CustomerBasic"_s, u"DELETE FROM PersonnelBasic"_s, u"UPDATE Settlement SET dqje = 0"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Tm, P_Brand, P_Type, P_RetailPrice, P_TradePrice1) "
              "VALUES ('P1', '机油滤清器', '个', 'TM001', '博世', 'W712', 12, 10)"_s,
              u"INSERT INTO CustomerBasic (C_ID, C_Name, C_Linkman, C_Tel, C_Stop, C_Type, C_Money, mr, mrsj) VALUES "
              "('K1', '王五', '王先生', '13800000001', 0, '00000001', -50, 0, 1)"_s,
              u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) VALUES ('Y1', '陈刚', 0)"_s});
        pickers::enterSalesLine.install([this](const pickers::SalesLineRequest &request) {
            lineRequests.append(request);
            return std::optional<pickers::SalesLineEntry>(
                pickers::SalesLineEntry{request.price, 2, 1, u"急用"_s, u"总仓库"_s});
        });
        sales::sellOrder.install([this](const sales::OrderForSale &order) { sold.append(order); });
    }
    void TearDown() override
    {
        // Both recorders hold this fixture's pointer and the fixture is destroyed after each test,
        // so they must be taken out here. Tear-down also runs after a skipped set-up, when there
        // is nothing to remove.
        pickers::enterSalesLine.install({});
        sales::sellOrder.install({});
        LoggedInClient::TearDown();
    }

    // Joins the rows of the first column with "|", the same sign the queries use between columns.
    // A failed query is reported without ending the test and gives an empty text.
    QString value(const QString &sql)
    {
        const std::optional<QStringList> texts = query::firstColumn(sql);
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    // With no message shown yet the answer is empty, since back() on an empty list is not allowed.
    QString lastText() { return dialogs->shown.empty() ? QString() : dialogs->shown.back().text; }

    QList<pickers::SalesLineRequest> lineRequests;
    QList<sales::OrderForSale> sold;
};

TEST_F(SalesOrderScreen, savesInTheOrderOfItsChecksAndChangesAnOrderUnderItsNumber)
{
    TF_S_DD screen;
    screen.CheckBox2->setChecked(false);
    EXPECT_TRUE(screen.KhID.isEmpty()); // no default customer
    test_support::screenshot(screen, u"TF_S_DD"_s);

    // The save right is tested before anything else.
    const QString admin = U_Public::U_Name;
    U_Public::U_Name = u"clerk"_s;
    U_Public::Qx[3] = QString(40, u'1');
    // Only position 23 is withheld among forty granted ones, so the refusal can be traced to this
    // one right.
    U_Public::Qx[3][23] = u'0';
    dialogs->onDialog([](QDialog &d) { d.reject(); });
    screen.Button_Save->click();
    EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s});
    // The order has no lines yet, but the message about missing parts must not appear: the rights
    // dialog alone ends the attempt.
    EXPECT_TRUE(dialogs->shown.empty()) << shownTexts();
    U_Public::U_Name = admin;

    screen.Button_Save->click();
    EXPECT_EQ(lastText(), u"请选择配件信息！"_s);

    // Barcodes match exactly; the edit is cleared either way.
    screen.AdvEdit_tm->setText(u"TM00"_s);
    emit screen.AdvEdit_tm->returnPressed();
    EXPECT_EQ(lastText(), u"配件不存在，请重新输入！"_s);
    EXPECT_TRUE(screen.AdvEdit_tm->text().isEmpty());
    screen.SelectCustomer(u"K1"_s);
    // The stored balance of -50 is shown without its sign; the caption tells that it is a
    // prepayment.
    EXPECT_EQ(screen.Label_khqk->text(), u"客户预付："_s);
    EXPECT_EQ(screen.AdvEdit_khqk->text(), u"50.00"_s);
    // The blanks around the barcode must be dropped before the search, otherwise the exact match
    // would fail.
    screen.AdvEdit_tm->setText(u" TM001 "_s);
    emit screen.AdvEdit_tm->returnPressed();
    ASSERT_EQ(screen.CDS_DD.RecordCount(), 1) << shownTexts();
    ASSERT_EQ(lineRequests.size(), 1);
    EXPECT_EQ(lineRequests[0].price, Currency::fromInteger(10)); // trade price 1 for price level 1
    EXPECT_EQ(lineRequests[0].otherPrices.size(), 5);
    EXPECT_EQ(lineRequests[0].otherPrices[3].kind, u"零售价格：12.00"_s);
    EXPECT_EQ(screen.AdvEdit_dhje->text(), u"20.00"_s);

    // The price chooser lists the part's four prices and the last price charged; the chosen one is
    // kept to four decimals and the total follows.
    QStringList offered;
    master_data::choosePrice.install([&offered](const QList<master_data::PriceOption> &options) {
        for (const master_data::PriceOption &o : options) {
            offered << o.kind + u"="_s + o.price.toString(2);
        }
        return std::optional<Currency>(*Currency::fromDouble(11.23456));
    });
    screen.SelectPriceClick();
    master_data::choosePrice.install({});
    // Trade prices 2 and 3 were not given when the part was inserted and are listed as 0.00 rather
    // than left out.
    EXPECT_EQ(offered, (QStringList{u"批发价格1=10.00"_s, u"批发价格2=0.00"_s, u"批发价格3=0.00"_s, u"零售价格=12.00"_s,
                                    u"最近售价=0.00"_s}));
    // 11.23456 is rounded to 11.2346 on the line; twice that is 22.4692, shown as 22.47.
    EXPECT_DOUBLE_EQ(screen.CDS_DD.FieldByName(u"dj").asFloat(), 11.2346);
    EXPECT_EQ(screen.AdvEdit_dhje->text(), u"22.47"_s);

    struct Step
    {
        std::function<void()> act;
        QString refusal;
    };
    // The steps build on each other, so their order matters. The second restores the handler,
    // clears the payment method and enters a deposit of 30; the third changes only the deposit.
    const Step steps[] = {
        {[&] { screen.AdvComboBox_jbr->setCurrentIndex(-1); }, u"请选择经办人！"_s},
        {[&] {
             screen.AdvComboBox_jbr->setCurrentText(u"陈刚"_s);
             screen.AdvComboBox_fkfs->setCurrentIndex(-1);
             screen.AdvEdit_yfje->setText(u"30"_s);
         },
         u"请选择付款方式！"_s},
        {[&] { screen.AdvEdit_yfje->setText(u"-5"_s); }, u"预付订金不能为负数！"_s},
    };
    for (const Step &s : steps) {
        s.act();
        screen.Button_Save->click();
        EXPECT_EQ(lastText(), s.refusal);
    }
    // A refused save must leave no trace, so after all these attempts the table is still empty.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet"_s), u"0"_s);

    screen.AdvEdit_yfje->setText(u"30"_s);
    screen.AdvComboBox_fkfs->setCurrentText(u"现金"_s);
    screen.DateTimePicker_jhrq->setDate(QDate(2026, 12, 20));
    screen.Button_Save->click();
    // The table was emptied in the set-up, so the highest id is the number just given to this
    // order.
    const QString number = value(u"SELECT MAX(id) FROM TempSheet"_s);
    ASSERT_TRUE(number.startsWith(u"XD"_s)) << shownTexts();
    EXPECT_EQ(value(u"SELECT zt || '|' || SaveZT || '|' || Provide_id || '|' || W_Name || '|' || "
                    "Personnel_Name || '|' || Settlement || '|' || bz || '|' || substr(JhRQ, 1, 10) FROM TempSheet"_s),
              u"44|0|K1|总仓库|陈刚|现金|急用|2026-12-20"_s);
    // The deposit lowers the balance: -50 - 30 = -80. The cast to an integer keeps decimals out of
    // the compared text.
    EXPECT_EQ(value(u"SELECT CAST(C_Money AS INTEGER) FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"-80"_s);
    // A new order starts; the delivery date stays.
    EXPECT_TRUE(screen.CDS_DD.IsEmpty());
    EXPECT_TRUE(screen.KhID.isEmpty());
    EXPECT_EQ(screen.AdvEdit_yfje->text(), u"0.00"_s);
    EXPECT_EQ(screen.DateTimePicker_jhrq->date(), QDate(2026, 12, 20));

    // The list shows it; "修改" loads it back and saving keeps its number.
    screen.DateTimePicker3->setDate(QDate::currentDate().addDays(-1));
    screen.BitBtn_cx->click();
    // No row is clicked: the caption and the lines below already belong to the order that is
    // current after the query.
    ASSERT_EQ(screen.CDS_Ddcx.RecordCount(), 1);
    EXPECT_EQ(screen.Label_mx->text(), u"该单据的订货明细  单据号："_s + number);
    EXPECT_EQ(screen.CDS_Ddcx_mx.RecordCount(), 1);
    screen.PageControl1->setCurrentIndex(1);
    test_support::screenshot(screen, u"TF_S_DD_query"_s);
    screen.Button_Modify->click();
    EXPECT_EQ(screen.PageControl1->currentIndex(), 0);
    // Old_id now carries the number of the loaded order, and the save below has to store under
    // that same number.
    EXPECT_EQ(screen.Old_id, number);
    EXPECT_EQ(screen.KhID, u"K1"_s);
    EXPECT_EQ(screen.AdvEdit_yfje->text(), u"30.00"_s);
    EXPECT_EQ(screen.AdvEdit_dhje->text(), u"22.47"_s);
    screen.AdvEdit_yfje->setText(u"40"_s);
    screen.Button_Save->click();
    // An order can take several rows, so ids are counted once each. One id equal to the old number
    // shows that the order was neither copied nor renumbered, and 40 that the new deposit was
    // stored.
    EXPECT_EQ(
        value(u"SELECT COUNT(DISTINCT id) || '|' || MAX(id) || '|' || CAST(MAX(yfje) AS INTEGER) FROM TempSheet"_s),
        u"1|"_s + number + u"|40"_s);

    // "订单出库" hands the stored order to the sale screen.
    screen.BitBtn_cx->click();
    screen.Button_Ckd->click();
    ASSERT_EQ(sold.size(), 1);
    EXPECT_EQ(sold[0].orderId, number);
    EXPECT_EQ(sold[0].customerId, u"K1"_s);
    EXPECT_EQ(sold[0].warehouse, u"总仓库"_s);
    EXPECT_EQ(sold[0].deposit, Currency::fromInteger(40));
    EXPECT_EQ(sold[0].account, u"现金"_s);
}

TEST_F(SalesOrderScreen, aSoldOrderIsOnlyViewedWhileAnOpenOneIsDeletedWithItsDeposit)
{
    TF_S_DD screen;
    screen.CheckBox2->setChecked(false);
    screen.SelectCustomer(u"K1"_s);
    screen.AdvEdit_tm->setText(u"TM001"_s);
    emit screen.AdvEdit_tm->returnPressed();
    screen.AdvComboBox_jbr->setCurrentText(u"陈刚"_s);
    screen.AdvComboBox_fkfs->setCurrentText(u"现金"_s);
    screen.AdvEdit_yfje->setText(u"30"_s);
    screen.Button_Save->click();
    const QString number = value(u"SELECT MAX(id) FROM TempSheet"_s);
    ASSERT_FALSE(number.isEmpty()) << shownTexts();
    screen.DateTimePicker3->setDate(QDate::currentDate().addDays(-1));
    screen.BitBtn_cx->click();
    ASSERT_EQ(screen.CDS_Ddcx.RecordCount(), 1);

    // The sale screen is replaced in these tests, so the sold state is written straight into the
    // table.
    exec({u"UPDATE TempSheet SET SaveZT = 1"_s});
    screen.CheckBox1->setChecked(true);
    screen.BitBtn_cx->click();
    ASSERT_EQ(screen.CDS_Ddcx.RecordCount(), 1);
    struct Case
    {
        QPushButton *button;
        QString refusal;
    };
    // All three buttons act on the one order in the list, and each has its own wording for the
    // same state.
    const Case cases[] = {{screen.Button_Modify, u"该订单已经销售，不能再修改了！"_s},
                          {screen.Button_Ckd, u"该订单已经销售，不能再销售了！"_s},
                          {screen.Button_Delete, u"该订单已经销售，不能删除！"_s}};
    for (const Case &c : cases) {
        c.button->click();
        EXPECT_EQ(lastText(), c.refusal);
    }
    // A message alone is not enough: nothing may have been handed over, and the order must still
    // be stored.
    EXPECT_TRUE(sold.isEmpty());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet"_s), u"1"_s);

    exec({u"UPDATE TempSheet SET SaveZT = 0"_s});
    // The list was read while the order counted as sold, so it is queried again before the
    // deletion is tried.
    screen.BitBtn_cx->click();
    // The answer is queued before the click because the question is asked while the click is being
    // handled. "No" comes first and must leave the order in place.
    dialogs->answers.push_back(false);
    screen.Button_Delete->click();
    EXPECT_EQ(lastText(), u"是否要删除该订单信息?"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet"_s), u"1"_s);
    dialogs->answers.push_back(true);
    screen.Button_Delete->click();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TempSheet"_s), u"0"_s) << shownTexts();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PJ_CK"_s), u"0"_s);
    // The deposit of 30 had brought the balance from -50 to -80; deleting the order returns it to
    // -50.
    EXPECT_EQ(value(u"SELECT CAST(C_Money AS INTEGER) FROM CustomerBasic WHERE C_ID = 'K1'"_s), u"-50"_s);
    EXPECT_TRUE(screen.CDS_Ddcx.IsEmpty());
}

TEST_F(SalesOrderScreen, asThePickerOfTheSaleScreenItShowsOnlyTheListAndHandsBackTheChosenOrder)
{
    // Both question marks are replaced by the same quoted moment of today, so the text may contain
    // no other question mark. The list is queried below without setting any dates, so the order
    // must fall into the range the screen starts with.
    exec({u"INSERT INTO TempSheet (id, zt, SaveZT, Provide_id, Date_Time, Temp_DateTime, W_Name, Personnel_Name, "
          "Settlement, yfje, dj_bz, P_ID, T_P_Unit, dj, sl, dzl, bz) VALUES "
          "('XD202612150001', 44, 0, 'K1', ?, ?, '总仓库', '陈刚', '现金', 30, '加急', 'P1', '个', 10, 2, 1, '')"_s
              .replace(u"?"_s, sql::quoted(QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u" 09:00:00"_s))});
    // Starts as true so that the check below fails if the dialog never opens and the callback does
    // not run.
    bool entryShown = true;
    // Runs while pickSalesOrder() has its dialog open, and finds the screen as a child of that
    // dialog. The button that normally starts a sale here ends the picker with the current order.
    dialogs->onDialog([&](QDialog &d) {
        auto *screen = d.findChild<TF_S_DD *>();
        ASSERT_NE(screen, nullptr);
        entryShown = screen->PageControl1->isTabVisible(0);
        screen->BitBtn_cx->click();
        screen->Button_Ckd->click();
    });
    const std::optional<sales::OrderForSale> chosen = sales::pickSalesOrder();
    EXPECT_FALSE(entryShown);
    ASSERT_TRUE(chosen) << shownTexts();
    EXPECT_EQ(chosen->orderId, u"XD202612150001"_s);
    // The remark handed back is the order's own dj_bz; the line's bz is empty in this order.
    EXPECT_EQ(chosen->remark, u"加急"_s);
    EXPECT_EQ(chosen->handler, u"陈刚"_s);
    EXPECT_TRUE(sold.isEmpty()); // the picker does not open a sale itself

    dialogs->onDialog([](QDialog &d) { d.reject(); });
    // Rejecting the dialog gives no order at all rather than an empty one.
    EXPECT_FALSE(sales::pickSalesOrder());
}

// The line grid's "修改" and "删除" cells run the menu's edit and delete on the line clicked.
TEST_F(SalesOrderScreen, theLineGridsButtonCellsEditAndDeleteTheLineClicked)
{
    TF_S_DD screen;
    // Qt lays out the widgets when the window is shown, so the grid has its size before the cells
    // are clicked.
    screen.resize(1366, 700);
    screen.show();
    screen.SelectCustomer(u"K1"_s);
    // Entering the same barcode twice gives two lines, not one line with a larger quantity.
    for (int i = 0; i < 2; ++i) {
        screen.AdvEdit_tm->setText(u"TM001"_s);
        emit screen.AdvEdit_tm->returnPressed();
    }
    ASSERT_EQ(screen.CDS_DD.RecordCount(), 2) << shownTexts();
    screen.CDS_DD.First();
    screen.CDS_DD.Edit();
    screen.CDS_DD.FieldByName(u"bz"_s).setString(u"第一行"_s);
    screen.CDS_DD.Post();
    // Drops the two requests made while the lines were entered; the count below then belongs to
    // the edit alone.
    lineRequests.clear();
    test_support::screenshot(screen, u"TF_S_DD_buttons"_s);

    test_support::clickCell(*screen.DBGridEh1, 0, u"修改"_s);
    ASSERT_EQ(lineRequests.size(), 1) << "the line dialog opens";
    EXPECT_EQ(lineRequests[0].remark, u"第一行"_s);
    EXPECT_EQ(lineRequests[0].priceCaption, u"售价："_s);
    screen.CDS_DD.First();
    screen.CDS_DD.Edit();
    screen.CDS_DD.FieldByName(u"bz"_s).setString(u"第一行"_s);
    screen.CDS_DD.Post();

    dialogs->answers.push_back(false);
    test_support::clickCell(*screen.DBGridEh1, 0, u"删除"_s);
    EXPECT_EQ(lastText(), u"是否要删除该配件信息?"_s);
    EXPECT_EQ(screen.CDS_DD.RecordCount(), 2);
    dialogs->answers.push_back(true);
    test_support::clickCell(*screen.DBGridEh1, 0, u"删除"_s);
    ASSERT_EQ(screen.CDS_DD.RecordCount(), 1);
    screen.CDS_DD.First();
    // Only the unmarked line still has this remark, so finding it shows that the marked line was
    // removed.
    EXPECT_EQ(screen.CDS_DD.FieldByName(u"bz"_s).asString(), u"急用"_s) << "the clicked line went";
}

} // namespace
