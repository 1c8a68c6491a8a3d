// The stock overview on a fixed stock, on both backends: the stock list summed over warehouses with
// its weighted cost, the zero-stock switch, the class filter and the summaries; the limit colours;
// the average-cost adjustment and disabling a part through the screen.
#include "../master_data/main_window_host.h"
#include "base/U_Public.h"
#include "base/query.h"
#include "inventory/TF_ChangeCB.h"
#include "inventory/TF_KC_Stock.h"
#include "inventory/TF_Kcyj.h"
#include "inventory/stock_closing.h"
#include "inventory/stock_overview.h"
#include "inventory_fixture.h"
#include "screenshot.h"
#include "shell/screen_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <client_dataset.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using inventory::LimitColour;

namespace {

// Each limit counts on its own and 0 means it is not set: 500 with no upper limit stays
// uncoloured, and -3 is below a lower limit of 1 but not below an unset one. The comparison is
// strict, so 10 against an upper limit of 10 has no colour while 11 has.
TEST(StockLimits, onlySetLimitsColourAndALimitItselfDoesNot)
{
    const struct
    {
        double quantity, upper, lower;
        LimitColour colour;
    } cases[] = {
        {11, 10, 2, LimitColour::AboveUpper}, {10, 10, 2, LimitColour::None}, {1, 10, 2, LimitColour::BelowLower},
        {2, 10, 2, LimitColour::None},        {500, 0, 0, LimitColour::None}, {-3, 0, 0, LimitColour::None},
        {-3, 0, 1, LimitColour::BelowLower},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(inventory::limitColour(c.quantity, c.upper, c.lower), c.colour) << c.quantity;
    }
}

// closingPeriod() gets today's date as an argument, so these cases give the same result on
// whatever day the tests run.
TEST(StockClosing, theMonthTypedNamesItsYearAndThePeriodEndsInIt)
{
    // A day in early January makes the typed month 12 lie after the current month, which is the
    // case where the year has to step back to 2026.
    const QDate today(2027, 1, 10);
    const struct
    {
        int typed;
        // An invalid date, QDate(), stands for no earlier closing.
        QDate latestEnd;
        QString month, from, to;
    } cases[] = {
        // December closed in January belongs to last year and ends on its last day.
        {12, QDate(2026, 11, 30), u"2026-12"_s, u"2026-12-01"_s, u"2026-12-31"_s},
        // The current month ends today.
        {1, QDate(2026, 12, 31), u"2027-01"_s, u"2027-01-01"_s, u"2027-01-10"_s},
        // Without an earlier closing the period starts on the month's first day.
        {1, QDate(), u"2027-01"_s, u"2027-01-01"_s, u"2027-01-10"_s},
    };
    for (const auto &c : cases) {
        // The result is optional. The assertion below ends the test before an empty one could be
        // dereferenced.
        const std::optional<inventory::ClosingPeriod> p = inventory::closingPeriod(c.typed, today, c.latestEnd);
        ASSERT_TRUE(p) << c.typed;
        EXPECT_EQ(p->month, c.month);
        EXPECT_EQ(p->from.toString(u"yyyy-MM-dd"_s), c.from) << c.month.toStdString();
        EXPECT_EQ(p->to.toString(u"yyyy-MM-dd"_s), c.to) << c.month.toStdString();
    }
    // The text must be a whole number from 1 to 12. Empty text, fractions and letters give no
    // month instead of a default one.
    for (const QString &bad : {u""_s, u"0"_s, u"13"_s, u"1.5"_s, u"x"_s}) {
        EXPECT_FALSE(inventory::typedMonth(bad)) << bad.toStdString();
    }
    // A leading zero is accepted, and the closing test further down relies on it when it types the
    // month as "MM".
    EXPECT_EQ(inventory::typedMonth(u"07"_s), 7);
    // Stored days are read from their first ten characters; other texts give no date.
    EXPECT_EQ(inventory::storedDay(u"2026-06-30 00:00:00"_s), QDate(2026, 6, 30));
    // This text is also ten characters long, so it is the order of day, month and year that makes
    // it invalid, not its length.
    EXPECT_FALSE(inventory::storedDay(u"30/06/2026"_s).isValid());
}

class StockOverviewTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        // Without a login there is nothing to prepare. The early return leaves host empty, and
        // TearDown copes with that because resetting an empty pointer does nothing.
        if (!setUpLoggedIn()) {
            return;
        }
        // A1 in two warehouses; B1 with no class row; C1 sold out; D1 in a warehouse not permitted.
        exec({u"DELETE FROM Stock"_s, u"DELETE FROM CB_Change"_s,
              u"DELETE FROM PartBasic WHERE P_ID IN ('A1', 'B1', 'C1', 'D1')"_s,
              u"DELETE FROM WareBasic WHERE W_Name IN ('一号库', '二号库', '三号库')"_s,
              u"INSERT INTO WareBasic (W_Name) VALUES ('一号库'), ('二号库'), ('三号库')"_s,
              u"DELETE FROM Part_Class WHERE Child_Num = '00009901'"_s,
              u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00009901', '滤清器')"_s,
              u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Specifications, P_RetailPrice, P_StockUp, "
              "P_StockDown, Kc_SP, P_StopUse) VALUES ('A1', '机油滤芯', 'jylx', '个', '00009901', 20, 10, 2, 0, 0), "
              "('B1', '火花塞', 'hhs', '个', '00009977', 8, 0, 0, 0, 0), "
              "('C1', '刹车片', 'scp', '副', '00009901', 100, 0, 5, 0, 0), "
              "('D1', '雨刮', 'yg', '副', '00009901', 30, 0, 0, 0, 0)"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) VALUES "
              "('A1', '一号库', 12, 5, 0, 3), ('A1', '二号库', 4, 9, 0, 1), ('B1', '一号库', 6, 2, 0, 0), "
              "('C1', '一号库', 0, 60, 0, 2), ('D1', '三号库', 7, 10, 0, 0)"_s});
        // The screen takes its permitted warehouses from this global list. 三号库 is left out, so D1
        // must not appear when the screen lists the stock.
        U_Public::Ware_Name = {u"一号库"_s, u"二号库"_s};
        // Drops the texts recorded so far, because the tests compare the complete list of shown
        // texts with what the screen itself said.
        dialogs->clear();
        host = hostMainWindow();
    }

    // "P_ID zsl cb" per row, ordered by part.
    QString listed(const QString &sql, const QString &columns = u"P_ID || ' ' || CAST(zsl AS INTEGER) || ' ' || "
                                                                "CAST(cb * 100 AS INTEGER)"_s)
    {
        // Wraps the query and builds one text per row. Sorting by that text makes two results
        // comparable whatever order they arrive in, but it also hides the query's own order. Both
        // parts are filled in by one arg() call, so the per cent signs of a LIKE '%69%' are not
        // taken for place markers.
        const std::optional<QStringList> texts =
            query::firstColumn(u"SELECT %1 FROM (%2) q ORDER BY 1"_s.arg(columns, sql));
        // A failed query is recorded as a failure here and then reads as an empty text, so a test
        // that expects no rows cannot pass on a broken statement.
        EXPECT_TRUE(texts) << shownTexts();
        return texts.value_or(QStringList()).join(u'|');
    }
    void TearDown() override
    {
        // Closed tabs may still wait for their deferred deletion, and no event loop runs between
        // tests to carry it out. They are deleted here while the main window still exists, and the
        // window goes before the login is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
        LoggedInClient::TearDown();
    }

    std::unique_ptr<TForm1> host;
};

// The stock list's SQL as it was before the stock was summed ahead of the join: the rows and every
// figure of the list must stay as they were, whatever the filter.
QString stockListGroupedAfterTheJoin(const inventory::StockListFilter &f)
{
    // Joins first and sums afterwards, so the part's columns repeat on each of its stock rows. The
    // LEFT JOIN keeps parts without a class row, the CASE avoids dividing by a zero quantity, and
    // WHERE 1 = 1 lets each filter below be appended with AND.
    QString sql = u"SELECT s.P_ID, p.P_Name, p.P_Unit, c.NoteName, p.P_Type, SUM(s.Part_SL) AS zsl, "
                  "SUM(s.Begin_SL) AS Begin_SL, SUM(s.Part_SL * s.Part_CB) AS zje, p.P_Tm AS p_tm, p.P_Sycx, "
                  "p.P_StockUp, p.P_StockDown, CASE WHEN SUM(s.Part_SL) = 0 THEN 0 "
                  "ELSE SUM(s.Part_SL * s.Part_CB) / SUM(s.Part_SL) END AS cb, p.P_RetailPrice, "
                  "SUM(p.P_RetailPrice * s.Part_SL) AS xsze, p.P_Brand, p.hjwz, p.P_Address, SUM(s.Xssl) AS xssl, "
                  "SUM(s.Begin_SL * s.Part_CB) AS Begin_Cb FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID "
                  "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE 1 = 1"_s;
    // A chosen warehouse replaces the permitted list instead of narrowing it. The list is inserted
    // as it stands, so its names must already be quoted and separated by commas.
    sql += f.warehouse.isEmpty() ? u" AND s.W_Name IN (%1)"_s.arg(f.permittedWarehouses)
                                 : u" AND s.W_Name = '%1'"_s.arg(f.warehouse);
    // This tests single stock rows before they are summed. A part with 3 in one warehouse and -3
    // in another would still be listed, with a total of 0 and a cost of 0.
    if (f.hideEmpty) {
        sql += u" AND s.Part_SL <> 0"_s;
    }
    if (!f.search.isEmpty()) {
        QStringList tests;
        for (const QString &column : {u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s, u"p.P_Sycx"_s,
                                      u"p.P_Type"_s, u"p.P_Brand"_s}) {
            // A match in one column is enough. A column that is null does not stop a part from
            // being found through another, since null OR true is true.
            tests << column + u" LIKE '%"_s + f.search + u"%'"_s;
        }
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    if (!f.classCodes.isEmpty()) {
        // The class codes come with a leading comma, as in ,'00009901', and mid(1) cuts it off to
        // leave a valid IN list.
        sql += u" AND p.P_Specifications IN (%1)"_s.arg(f.classCodes.mid(1));
    }
    // Each selected column that is not summed has to be named here. The part number is among them,
    // so different parts never share a row.
    return sql + u" GROUP BY s.P_ID, p.P_Name, p.P_Unit, c.NoteName, p.P_Type, p.P_RetailPrice, p.P_Brand, p.P_Tm, "
                 "p.hjwz, p.P_Address, p.P_Sycx, p.P_StockUp, p.P_StockDown"_s;
}

TEST_F(StockOverviewTest, theStockListShowsTheSameRowsAndFiguresAsWhenItGroupedAfterTheJoin)
{
    // Joining with || gives null as soon as one cell is null, which would blank the whole row.
    // COALESCE writes such a cell as "-", so a null in one query and a value in the other still
    // show up as a difference.
    QStringList cells;
    for (const char16_t *text : {u"P_ID", u"P_Name", u"P_Unit", u"NoteName", u"P_Type", u"p_tm", u"P_Sycx", u"P_Brand",
                                 u"hjwz", u"P_Address"}) {
        cells << u"COALESCE(CAST(%1 AS TEXT), '-')"_s.arg(QString::fromUtf16(text));
    }
    // Figures are rounded to four places, so that tiny differences from adding in another order do
    // not count as a change.
    for (const char16_t *number : {u"zsl", u"Begin_SL", u"zje", u"P_StockUp", u"P_StockDown", u"cb", u"P_RetailPrice",
                                   u"xsze", u"xssl", u"Begin_Cb"}) {
        cells << u"COALESCE(CAST(ROUND(CAST(%1 AS NUMERIC), 4) AS TEXT), '-')"_s.arg(QString::fromUtf16(number));
    }
    const QString row = cells.join(u" || '|' || "_s);
    // Gives A1 values in columns that would otherwise compare as empty or zero. With 2 at the
    // beginning in both warehouses, Begin_SL sums to 4 and Begin_Cb to 2 × 5 + 2 × 9 = 28.
    exec({u"UPDATE Stock SET Begin_SL = 2 WHERE P_ID = 'A1'"_s,
          u"UPDATE PartBasic SET P_Tm = '690123', P_Brand = '博世', hjwz = 'A-1' WHERE P_ID = 'A1'"_s});
    inventory::StockListFilter f;
    f.permittedWarehouses = u"'一号库', '二号库', '三号库'"_s;
    // The lambda holds the filter by reference, so each call runs both queries with the filter as
    // it stands then. It returns the rows for further checks.
    const auto sameAsBefore = [&](const char *what) {
        const QString now = listed(inventory::stockListSql(f), row);
        EXPECT_EQ(now, listed(stockListGroupedAfterTheJoin(f), row)) << what;
        return now;
    };
    sameAsBefore("every permitted warehouse");
    // Stays off for the rest of the test, so the later comparisons also cover C1 with its zero
    // quantity.
    f.hideEmpty = false;
    sameAsBefore("with the parts out of stock");
    f.warehouse = u"一号库"_s;
    sameAsBefore("one warehouse");
    f.warehouse.clear();
    f.classCodes = u",'00009901'"_s;
    sameAsBefore("one class");
    f.classCodes.clear();
    f.search = u"69"_s;
    // The text 69 is found in the barcode 690123 set above. Checking the start of the rows also
    // rules out that both queries merely agreed on an empty result.
    EXPECT_TRUE(sameAsBefore("a search").startsWith(u"A1|"_s));
    // The screen's rows come in the order of the part numbers, as the grouping gave them.
    f.search.clear();
    // The query runs directly here because listed() sorts for itself and would hide a lost order.
    const std::optional<QStringList> order = query::firstColumn(inventory::stockListSql(f));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->join(u','), u"A1,B1,C1,D1"_s);
}

// The class summary as it was before the stock was summed by part ahead of the join.
QString classSummaryGroupedAfterTheJoin(const QString &classCodes)
{
    // zcb is valued at stock cost and zje at retail price. There is no warehouse filter, so D1 in
    // 三号库 counts too.
    QString sql = u"SELECT c.NoteName, p.P_Specifications, SUM(s.Part_SL) AS zsl, SUM(s.Part_SL * s.Part_CB) AS zcb, "
                  "SUM(s.Part_SL * p.P_RetailPrice) AS zje FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID "
                  "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications"_s;
    if (!classCodes.isEmpty()) {
        sql += u" WHERE p.P_Specifications IN (%1)"_s.arg(classCodes.mid(1));
    }
    return sql + u" GROUP BY c.NoteName, p.P_Specifications"_s;
}

TEST_F(StockOverviewTest, theClassSummaryShowsTheSameRowsAndSumsAsWhenItGroupedAfterTheJoin)
{
    // Brings a fraction into the costs: class 00009901 then has 12 × 5.25 + 4 × 9 + 7 × 10 = 169
    // as zcb. C1's price of 19.5 meets a quantity of 0 and adds nothing.
    exec({u"UPDATE Stock SET Part_CB = 5.25 WHERE P_ID = 'A1' AND W_Name = '一号库'"_s,
          u"UPDATE PartBasic SET P_RetailPrice = 19.5 WHERE P_ID = 'C1'"_s});
    QStringList cells{u"COALESCE(NoteName, '-')"_s, u"P_Specifications"_s};
    for (const char16_t *number : {u"zsl", u"zcb", u"zje"}) {
        cells << u"COALESCE(CAST(ROUND(CAST(%1 AS NUMERIC), 4) AS TEXT), '-')"_s.arg(QString::fromUtf16(number));
    }
    const QString row = cells.join(u" || '|' || "_s);
    for (const QString &classes : {QString(), u",'00009901'"_s, u",'00009977', '00009901'"_s}) {
        const QString before = listed(classSummaryGroupedAfterTheJoin(classes), row);
        // Two empty results would be equal as well, so the reference must have rows before the
        // comparison means anything.
        EXPECT_FALSE(before.isEmpty()) << classes.toStdString();
        EXPECT_EQ(listed(inventory::classSummarySql(classes), row), before) << classes.toStdString();
    }
}

TEST_F(StockOverviewTest, theStockListSumsOverWarehousesWithAWeightedCost)
{
    inventory::StockListFilter f;
    f.permittedWarehouses = u"'一号库', '二号库'"_s;
    // (12 × 5 + 4 × 9) / 16 = 6; B1 is listed without a class row; C1's zero stock is hidden.
    EXPECT_EQ(listed(inventory::stockListSql(f)), u"A1 16 600|B1 6 200"_s);
    f.hideEmpty = false;
    // With a quantity of 0 the cost is shown as 0 and not as C1's stored 60, because there is
    // nothing to weight it by.
    EXPECT_EQ(listed(inventory::stockListSql(f)), u"A1 16 600|B1 6 200|C1 0 0"_s);
    f.warehouse = u"二号库"_s;
    // Within one warehouse the cost is that warehouse's own 9, not the average of 6. B1 has no
    // stock row there and drops out.
    EXPECT_EQ(listed(inventory::stockListSql(f)), u"A1 4 900"_s);
    f.warehouse.clear();
    f.classCodes = u",'00009901'"_s;
    EXPECT_EQ(listed(inventory::stockListSql(f)), u"A1 16 600|C1 0 0"_s);
    f.classCodes.clear();
    // The short code is stored as hhs, so an upper-case search has to find it.
    f.search = u"HHS"_s;
    EXPECT_EQ(listed(inventory::stockListSql(f)), u"B1 6 200"_s);
    // A per cent sign is searched for as a character. As a wildcard it would list all the parts,
    // but none contains it.
    f.search = u"%"_s;
    EXPECT_EQ(listed(inventory::stockListSql(f)), u""_s);
    f.search.clear();
    f.permittedWarehouses = u"'无'"_s;
    EXPECT_EQ(listed(inventory::stockListSql(f)), u""_s);

    const QString sums = u"w_name || ' ' || CAST(zsl AS INTEGER) || ' ' || CAST(zcb AS INTEGER) || ' ' || "
                         "CAST(zje AS INTEGER)"_s;
    // For 一号库 the quantity is 12 + 6 + 0 = 18, the cost 12 × 5 + 6 × 2 = 72 and the retail value
    // 12 × 20 + 6 × 8 = 288.
    EXPECT_EQ(listed(inventory::warehouseSummarySql({}, u"'一号库', '二号库'"_s), sums),
              u"一号库 18 72 288|二号库 4 36 80"_s);
    EXPECT_EQ(listed(inventory::warehouseSummarySql({}, u"'无'"_s), sums), u""_s);
    // The class summary covers every warehouse, and the parts whose class row is missing.
    EXPECT_EQ(listed(inventory::classSummarySql({}),
                     u"P_Specifications || ' ' || COALESCE(NoteName, '-') || ' ' || CAST(zsl AS INTEGER)"_s),
              u"00009901 滤清器 23|00009977 - 6"_s);
}

TEST_F(StockOverviewTest, anAverageCostIsAdjustedInOneWarehouseAndAPartDisabled)
{
    auto *screen = qobject_cast<TF_KC_Stock *>(screens::openTab(u"TF_KC_Stock"_s, 5, 9));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->resize(1366, 700);
    screen->show();
    EXPECT_TRUE(screen->CDS_Kcqk->IsEmpty() || !screen->CDS_Kcqk->active()); // no query at opening
    // Two rows remain, A1 and B1: C1 has no stock and D1 lies in a warehouse that is not
    // permitted.
    screen->BitBtn1->click();
    ASSERT_EQ(screen->CDS_Kcqk->RecordCount(), 2) << shownTexts();
    test_support::screenshot(*screen, u"TF_KC_Stock"_s);

    // No warehouse is chosen yet. A cost belongs to one warehouse, so the call must stop at this
    // message.
    screen->ChangeCost();
    EXPECT_EQ(dialogs->texts(), QStringList{u"请先选择仓库名称！"_s});
    // Setting the index in code does not emit activated(), which Qt sends for a user's choice, so
    // the signal is emitted by hand.
    screen->AdvComboBox1->setCurrentIndex(1);
    emit screen->AdvComboBox1->activated(1);
    // ChangeCost() works on the current row, so the cursor has to be on A1. Its position is kept
    // to check that the list returns to it afterwards.
    ASSERT_TRUE(screen->CDS_Kcqk->Locate({u"P_ID"_s}, {u"A1"_s}));
    const int row = screen->CDS_Kcqk->RecNo();
    // The handler must be in place before ChangeCost() opens the dialog, since it does the user's
    // part while the dialog is open.
    dialogs->onDialog([](QDialog &d) {
        auto &dialog = static_cast<TF_ChangeCB &>(d);
        // 5 is the cost in the chosen warehouse. The average over both would be 6.
        EXPECT_EQ(dialog.Label8->text(), u"5元"_s);
        EXPECT_EQ(dialog.Edit1->text(), u"5.00"_s);
        dialog.Edit1->setText(u"7.5"_s);
        test_support::screenshot(dialog, u"TF_ChangeCB"_s);
        dialog.accept();
    });
    dialogs->clear();
    screen->ChangeCost();
    EXPECT_EQ(dialogs->texts(), QStringList()) << shownTexts();
    EXPECT_EQ(screen->CDS_Kcqk->RecNo(), row);
    EXPECT_DOUBLE_EQ(screen->CDS_Kcqk->FieldByName(u"cb").asFloat(), 7.5);
    // Costs are multiplied by 10 so that 7.5 survives the cast to an integer. 二号库 must keep its 9,
    // which reads as 90.
    const std::optional<QStringList> stock = query::firstColumn(
        u"SELECT W_Name || ' ' || CAST(Part_CB * 10 AS INTEGER) FROM Stock WHERE P_ID = 'A1' ORDER BY W_Name"_s);
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->join(u'|'), u"一号库 75|二号库 90"_s);
    // Exactly one change is logged, with the old cost 5, the new cost 7.5 and the 12 pieces it
    // applied to.
    const std::optional<QStringList> change = query::firstColumn(
        u"SELECT W_Name || ' ' || CAST(y_cb AS INTEGER) || ' ' || CAST(h_cb * 10 AS INTEGER) || ' ' || "
        "CAST(sl AS INTEGER) FROM CB_Change"_s);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->join(u'|'), u"一号库 5 75 12"_s);

    // The answer to the confirmation is queued before DisablePart() asks for it.
    dialogs->answers.push_back(true);
    screen->DisablePart();
    const std::optional<QStringList> stopped =
        query::firstColumn(u"SELECT P_StopUse FROM PartBasic WHERE P_ID = 'A1'"_s);
    ASSERT_TRUE(stopped);
    // The flag reads as 1 or as true depending on the backend.
    EXPECT_TRUE(stopped->join(u'|') == u"1"_s || stopped->join(u'|').compare(u"true"_s, Qt::CaseInsensitive) == 0)
        << stopped->join(u'|').toStdString();

    screen->PageControl1->setCurrentIndex(3);
    EXPECT_FALSE(screen->SpeedButton_cb->isEnabled());
    screen->BitBtn4->click();
    EXPECT_EQ(screen->CDS_Flhz->RecordCount(), 2);
    screen->PageControl1->setCurrentIndex(4);
    screen->BitBtn5->click();
    EXPECT_EQ(screen->CDS_Spflhz->RecordCount(), 2);
    test_support::screenshot(*screen, u"TF_KC_Stock_classes"_s);
    screen->close();
}

TEST_F(StockOverviewTest, aMonthIsClosedOnceListedAndOnlyTheLatestDeleted)
{
    // The opening entries are dated today, so they fall into the period that ends today.
    const QString now = QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u" 08:00:00"_s;
    exec({u"DELETE FROM Stock_Yj"_s, u"DELETE FROM StockChange"_s,
          u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, sl, Unit_SL, dj, dzl, cb, W_Name, "
          "TempSpxx_Kc_SP) VALUES ('QC1', 1, '期初库存', 0, '%1', 'A1', 12, 12, 5, 1, 5, '一号库', 0), "
          "('QC1', 1, '期初库存', 0, '%1', 'A1', 4, 4, 9, 1, 9, '二号库', 0)"_s.arg(now)});
    const QString month = QDate::currentDate().toString(u"yyyy-MM"_s);
    // One dialog handles three attempts in a row: month 13 is refused, the current month is
    // closed, and the same month again is refused. The three texts checked below follow that
    // order.
    dialogs->onDialog([&](QDialog &d) {
        auto &dialog = static_cast<TF_Kcyj &>(d);
        EXPECT_EQ(dialog.Label2->text(), u"无"_s);
        EXPECT_EQ(dialog.Label4->text(), u"无"_s);
        const QDate today = QDate::currentDate();
        // With Stock_Yj emptied there is no earlier closing, so the period runs from the first of
        // the month to today.
        EXPECT_EQ(dialog.Label6->text(), QDate(today.year(), today.month(), 1).toString(u"yyyy-MM-dd"_s) + u"至"_s +
                                             today.toString(u"yyyy-MM-dd"_s));
        test_support::screenshot(dialog, u"TF_Kcyj"_s);
        dialog.Edit1->setText(u"13"_s);
        dialog.Button1Click();
        dialog.Edit1->setText(today.toString(u"MM"_s));
        dialog.Button1Click();
        dialog.Button1Click();
    });
    auto *screen = qobject_cast<TF_KC_Stock *>(screens::openTab(u"TF_KC_Stock"_s, 5, 9));
    ASSERT_NE(screen, nullptr) << shownTexts();
    screen->BitBtn2->click();
    EXPECT_EQ(dialogs->texts(), (QStringList{u"请输入正确的月份！"_s, u"月结完成！"_s,
                                             u"["_s + month + u"]月已经做过月结，不能重复月结！"_s}));

    // The tab sums the closing per part over the warehouses, costs as quantity × unit cost.
    screen->PageControl1->setCurrentIndex(2);
    screen->BitBtn3->click();
    ASSERT_TRUE(screen->ClientDataSet1->Locate({u"P_ID"_s}, {u"A1"_s})) << shownTexts();
    // 12 + 4 = 16 pieces, worth 12 × 5 + 4 × 9 = 96.
    EXPECT_DOUBLE_EQ(screen->ClientDataSet1->FieldByName(u"Yj_Qmkc").asFloat(), 16);
    EXPECT_DOUBLE_EQ(screen->ClientDataSet1->FieldByName(u"Yj_Qmje").asFloat(), 96);
    test_support::screenshot(*screen, u"TF_KC_Stock_closings"_s);

    dialogs->clear();
    // addMonths() falls back to the last day when the earlier month is shorter, so 31 March
    // becomes a day in February and this is always the previous month.
    screen->DateTimePicker3->setDate(QDate::currentDate().addMonths(-1));
    dialogs->answers.push_back(true);
    screen->BitBtn_del->click();
    const QString earlier = QDate::currentDate().addMonths(-1).toString(u"yyyy-MM"_s);
    EXPECT_EQ(dialogs->texts().last(), u"["_s + earlier + u"]不是最近的月结日期，不能删除！"_s);
    // Back to the month closed above, which is the latest and may be deleted.
    screen->DateTimePicker3->setDate(QDate::currentDate());
    dialogs->answers.push_back(true);
    screen->BitBtn_del->click();
    EXPECT_EQ(dialogs->texts().last(), u"删除完成！"_s) << shownTexts();
    // One deletion removes the closing's rows for both warehouses.
    const std::optional<QStringList> left = query::firstColumn(u"SELECT COUNT(*) FROM Stock_Yj"_s);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->join(u'|'), u"0"_s);
    screen->close();
}

} // namespace
