// The profit statement offscreen through the real proxy: every line against the period's rows of
// the books added up here, a period without business, a failed sum that leaves no figures, and
// the export read back from the written file.
#include "finance/TF_Money_Jyqk.h"
#include "finance/profit_statement.h"
#include "finance_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <spreadsheet_reader.h>
#include <xlsx_writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One PJ_CK bill, filled by position. The payment fields default to 0, so just the bill whose
// income is the sum of its payments has to list them.
struct Sale
{
    int kind;
    double due, discount, card, cost;
    double cash = 0, creditCard = 0, voucher = 0, alipay = 0, weChat = 0;
};

// Empties three of the tables the statement sums and gives the tests short helpers for writing
// bills and stock rows.
class ProfitStatement : public FinanceClient
{
protected:
    void SetUp() override
    {
        FinanceClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const QString &table : {u"StockChange"_s, u"CB_Change"_s, u"Member_Account"_s}) {
            seed(u"DELETE FROM "_s + table);
        }
    }
    // Writes a bill at ten o'clock on the given day. The counter makes the ids X1, X2 and so on,
    // and the arg calls must keep the order of the markers, since each call fills the lowest one
    // left.
    void sale(const Sale &s, const QString &day)
    {
        seed(u"INSERT INTO PJ_CK (id, Dj_zt, Date_Time, YS_je, YH_je, FK_czk, XS_CB, FK_xj, FK_xyk, FK_djq, FK_zfb, "
             "Fk_wx) VALUES ('X%1', %2, '%3 10:00:00', %4, %5, %6, %7, %8, %9, %10, %11, %12)"_s.arg(++m_bills)
                 .arg(s.kind)
                 .arg(day)
                 .arg(s.due)
                 .arg(s.discount)
                 .arg(s.card)
                 .arg(s.cost)
                 .arg(s.cash)
                 .arg(s.creditCard)
                 .arg(s.voucher)
                 .arg(s.alipay)
                 .arg(s.weChat));
    }
    // Quantity is signed: the tests pass a negative one for goods that leave the stock, while the
    // statement shows the resulting amount as positive.
    void stock(int kind, double price, double cost, double quantity, const QString &day)
    {
        seed(u"INSERT INTO StockChange (id, zt, Date_Time, dj, cb, sl) VALUES ('S', %1, '%2 10:00:00', %3, %4, %5)"_s
                 .arg(kind)
                 .arg(day)
                 .arg(price)
                 .arg(cost)
                 .arg(quantity));
    }
    static QString today() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }
    int m_bills = 0;
};

// Reads the amount column in the iterator's order, parents before their children, which is the
// order of the profit lines. If the tree had fewer items, the remaining entries would stay empty.
std::array<QString, finance::profitLineCount> shownAmounts(TF_Money_Jyqk &w)
{
    std::array<QString, finance::profitLineCount> shown;
    QTreeWidgetItemIterator it(w.TreeView1);
    for (int line = 0; *it && line < finance::profitLineCount; ++it, ++line) {
        shown[line] = (*it)->text(1);
    }
    return shown;
}

TEST_F(ProfitStatement, everyLineAddsUpThePeriodsRowsOfItsSource)
{
    const QString day = today();
    // Kinds 1 and 2 feed the sales line, 4 the repair line and 5 the car care line. The negative
    // kind 2 bill lowers both income and cost.
    const Sale sales[] = {
        {1, 300, 20, 50, 150}, {2, -100, 0, 0, -60},
        {3, 500, 0, 0, 0}, // a customer receipt adds to nothing
        {4, 400, 10, 0, 120},  {5, 65, 0, 0, 8, 30, 20, 5, 0, 10},
    };
    for (const Sale &s : sales) {
        sale(s, day);
    }
    sale({1, 999, 0, 0, 500}, u"2020-01-01"_s); // outside the period
    // Just the row with Consumption_ZT 1 counts as member income, so 200 is expected and the 70
    // must not show up.
    seed(u"INSERT INTO Member_Account (Member_ID, Date_Time, Consumption_ZT, SS) VALUES "
         "('M1', '%1 09:00:00', 1, 200), ('M1', '%1 09:30:00', 2, 70)"_s.arg(day));
    // Surplus is valued at price, 12 * 2 = 24, and loss at cost, 14 * 2 = 28. A purchase return
    // counts the difference between price and cost, (11 - 10) * 3 = 3.
    stock(10, 12, 9, 2, day);  // surplus
    stock(3, 11, 10, -3, day); // purchase return
    stock(9, 20, 14, -2, day); // loss
    // The sign of the difference picks the side: A has y_cb above h_cb and adds (10 - 8) * 5 = 10
    // to income, B has it below and adds (7 - 6) * 4 = 4 to spending.
    seed(u"INSERT INTO CB_Change (P_ID, y_cb, h_cb, sl, Date_Time) VALUES ('A', 10, 8, 5, '%1 11:00:00'), "
         "('B', 6, 7, 4, '%1 11:00:00')"_s.arg(day));
    // zt separates the two entries: 1 is other income, 0 is an expense.
    seed(u"INSERT INTO Fy_Sr_jl (mc, je, rq, jrrq, Personnel_Name, Settlement, bz, zt, U_Name, Chain_name, dqje) "
         "VALUES ('废品', 15, '%1', '%1', '陈刚', '现金', '', 1, 'admin', '', 0), "
         "('房租', 45, '%1', '%1', '陈刚', '现金', '', 0, 'admin', '', 0)"_s.arg(day));

    // Sales count due less discount and card: 230 from the first bill and -100 from the second
    // make 130.
    const double sales1 = (300 - 20 - 50) + (-100 - 0 - 0);
    const double repair = 400 - 10 - 0;
    const double carCare = 30 + 20 + 5 + 0 + 10;
    const double members = 200;
    const double surplus = 12 * 2, costUp = (10 - 8) * 5, returns = (11 - 10) * 3;
    const double goodsIn = surplus + costUp + returns;
    const double otherIncome = 15;
    const double income = sales1 + repair + carCare + members + goodsIn + otherIncome;
    const double cost = 150 - 60 + 120 + 8;
    const double loss = 14 * 2, costDown = (7 - 6) * 4;
    const double goodsOut = loss + costDown;
    const double expenses = 45;
    const double spending = cost + goodsOut + expenses;
    const double expected[] = {income,   sales1, repair,   carCare,     members,  goodsIn,
                               surplus,  costUp, returns,  otherIncome, spending, cost,
                               goodsOut, loss,   costDown, 0,           expenses, income - spending};

    TF_Money_Jyqk w; // computes today at opening
    w.show();
    ASSERT_TRUE(w.amounts()) << shown().toStdString();
    const std::array<QString, finance::profitLineCount> shownNow = shownAmounts(w);
    // Checks the computed value and the text in the tree separately, so a wrong sum can be told
    // from a wrong display.
    for (int line = 0; line < finance::profitLineCount; ++line) {
        EXPECT_EQ((*w.amounts())[line], yuan(expected[line])) << finance::profitLines()[line].name.toStdString();
        EXPECT_EQ(shownNow[line], QString::number(expected[line], 'f', 2)) << line;
    }
    EXPECT_EQ(finance::profitLineText(15, (*w.amounts())[15]), u"销售退货差价;￥0.00"_s);
    test_support::screenshot(w, u"TF_Money_Jyqk"_s);

    // A period without business shows 0.00 everywhere.
    w.DateTimePicker1->setDate(QDate(2019, 1, 1));
    w.DateTimePicker2->setDate(QDate(2019, 12, 31));
    w.BitBtn1->click();
    for (const QString &amount : shownAmounts(w)) {
        EXPECT_EQ(amount, u"0.00"_s);
    }

    // A sum that fails leaves no figures of either period behind.
    seed(u"ALTER TABLE CB_Change RENAME TO CB_Change_away"_s);
    // Drops messages collected earlier, so that the later check for a shown message can be met
    // just by this failure.
    dialogs->clear();
    w.BitBtn1->click();
    seed(u"ALTER TABLE CB_Change_away RENAME TO CB_Change"_s);
    EXPECT_FALSE(w.amounts());
    EXPECT_FALSE(shown().isEmpty());
    for (const QString &amount : shownAmounts(w)) {
        // Blank, not 0.00, keeps a failed calculation distinct from a period without business.
        EXPECT_EQ(amount, u""_s);
    }
}

TEST_F(ProfitStatement, theExportHoldsATitleRowAndTheLinesInTreeOrder)
{
    // Fills two lines that have no parts, sales at 1 and expenses at 16. profitAmounts derives the
    // totals and the final 100 - 30.5 = 69.5.
    std::array<Currency, finance::profitLineCount> sums{};
    sums[1] = yuan(100);
    sums[16] = yuan(30.5);
    const auto amounts = finance::profitAmounts(sums);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"profit.xlsx"_s);
    QString error;
    ASSERT_TRUE(spreadsheet::writeXlsx(finance::profitSheet(amounts), path, &error)) << error.toStdString();
    const auto sheet = spreadsheet::readFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->cell(1, 1) + sheet->cell(1, 2), u"科目名称累计发生金额"_s);
    for (int line = 0; line < finance::profitLineCount; ++line) {
        // Sheet cells count from 1 and row 1 holds the titles, so line n is in row n + 2: sales in
        // row 3, expenses in 18, the profit in 19.
        EXPECT_EQ(sheet->cell(line + 2, 1), finance::profitLines()[line].name);
    }
    EXPECT_EQ(sheet->cell(3, 2), u"￥100.00"_s);
    EXPECT_EQ(sheet->cell(18, 2), u"￥30.50"_s);
    EXPECT_EQ(sheet->cell(19, 2), u"￥69.50"_s);
}

TEST_F(ProfitStatement, theHubOpensTheStatement)
{
    QString title;
    // The test has no pointer to the dialog that openModal creates, so the handler copies its
    // title while the dialog exists.
    dialogs->onDialog([&](QDialog &d) { title = d.windowTitle(); });
    EXPECT_TRUE(screens::openModal(u"TF_Money_Jyqk"_s, 6, 4));
    EXPECT_EQ(title, u"经营情况表(利润表)"_s);
}

} // namespace
