// The sales-side reports offscreen through the real proxy on both backends: the sales summary on
// every tab and under a table of filters, the daily and monthly reports, the counterparty picker, the
// customer ranking, and each screen's entry behind its right.
#include "grids/data_grid.h"
#include "grids/grid_footer.h"
#include "posted_bills_fixture.h"
#include "reports/TF_s_khxfnl.h"
#include "reports/TF_s_xshz.h"
#include "reports/counterparty_box.h"
#include "reports/period_report.h"
#include "reports/report_chart.h"
#include "reports/sales_summary.h"
#include "screenshot.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace report_fixture;

namespace {

// Expected figures are computed from the `sold` list by `salesBy`, with one key function per tab,
// and compared as ordered text rows. Each tab has its own summary page, so a tab must be made
// current and BitBtn1 clicked before its page is read.
TEST_F(SalesPurchaseReports, theSalesSummaryShowsThePostedSalesOnEveryTabWithLinesAndBars)
{
    auto *screen = open<TF_s_xshz>(u"TF_s_xshz"_s, 3, 13);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    screen->BitBtn1->click();
    reports::SummaryPage *byPart = screen->summaryPages[0];
    EXPECT_EQ(rows(byPart->summary, {u"spmc"_s, u"zsl"_s, u"zje"_s}), salesBy([](const Sold &s) { return s.name; }));
    double soldP1 = 0, returnedP1 = 0;
    // The conditional picks which of the two sums is added to. Returned quantities are added as
    // positive numbers, because thsl shows them without a sign.
    for (const Sold &s : sold) {
        (s.returned ? returnedP1 : soldP1) += s.part == u"P1"_s ? s.quantity : 0;
    }
    // Locate also makes the found row current, and the two FieldByName calls below read that row.
    // Without a match they would read some other part, so the test stops here.
    ASSERT_TRUE(byPart->summary.Locate({u"spid"_s}, {u"P1"_s}));
    EXPECT_EQ(byPart->summary.FieldByName(u"xssl").asFloat(), soldP1);
    EXPECT_EQ(byPart->summary.FieldByName(u"thsl").asFloat(), returnedP1);
    // The temporary part stands under its own category, with a blank size.
    EXPECT_EQ(rows(byPart->summary, {u"spid"_s, u"splx"_s, u"thsl"_s}).last(),
              temporary + u"/"_s + temporary + u"/0"_s);
    // The last row is current and its lines are shown.
    EXPECT_EQ(byPart->keyLabel->text(), temporary);
    EXPECT_EQ(rows(byPart->detail, {u"P_Name"_s, u"sl"_s, u"zje"_s}), (QStringList{u"雨刮片/1/30"_s}));
    // One bar per row in the list's order, by amount, then by quantity.
    QStringList bars;
    // Labels and values are joined in the form `rows` gives, so comparing the lists checks the
    // order of the bars as well as their figures.
    for (const reports::ChartPoint &p : byPart->chart->points()) {
        bars << p.label + u'/' + n(p.value);
    }
    QStringList expected;
    for (const QString &r : rows(byPart->summary, {u"spmc"_s, u"zje"_s})) {
        expected << r;
    }
    EXPECT_EQ(bars, expected);
    // The switch to quantity redraws the bars from the rows already loaded; BitBtn1 is not clicked
    // again.
    byPart->byQuantity->click();
    QStringList quantityBars;
    for (const reports::ChartPoint &p : byPart->chart->points()) {
        quantityBars << p.label + u'/' + n(p.value);
    }
    EXPECT_EQ(quantityBars, rows(byPart->summary, {u"spmc"_s, u"zsl"_s}));
    screen->RadioButton2->click();
    test_support::screenshot(*screen, u"TF_s_xshz_chart"_s);
    screen->RadioButton1->click();
    test_support::screenshot(*screen, u"TF_s_xshz_parts"_s);

    // By category: the part of a missing category still counts; only the temporary row lists the
    // temporary lines.
    screen->PageControl1->setCurrentIndex(1);
    screen->BitBtn1->click();
    reports::SummaryPage *byCategory = screen->summaryPages[1];
    EXPECT_EQ(rows(byCategory->summary, {u"lxid"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &s) { return categoryOf(s.part); }));
    // Category A has to be the current row before detailWanted is emitted, since the lines asked
    // for are those of the current group.
    ASSERT_TRUE(byCategory->summary.Locate({u"lxid"_s}, {u"A"_s}));
    EXPECT_EQ(byCategory->summary.FieldByName(u"splx").asString(), u"油品"_s);
    emit byCategory->detailWanted();
    QStringList categoryLines;
    // One entry per sold line, not per part: a part sold twice stands twice, in the order of
    // `sold`. The detail must list them the same way.
    for (const Sold &s : sold) {
        if (categoryOf(s.part) == u"A"_s) {
            categoryLines << s.part;
        }
    }
    EXPECT_EQ(rows(byCategory->detail, {u"P_ID"_s}), categoryLines);
    test_support::screenshot(*screen, u"TF_s_xshz_categories"_s);

    screen->PageControl1->setCurrentIndex(2);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->summaryPages[2]->summary, {u"khid"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &s) { return s.customer; }));
    test_support::screenshot(*screen, u"TF_s_xshz_customers"_s);

    // Every sale has the same handler, so the constant key folds all of `sold` into a single
    // expected row.
    screen->PageControl1->setCurrentIndex(3);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->summaryPages[3]->summary, {u"ygmc"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &) { return u"陈刚"_s; }));

    // Returns alone: positive returned figures, negative net ones.
    double returnedQuantity = 0, returnedAmount = 0;
    // Both sums stay positive here and the expectation below negates them for the net columns. A
    // single return of 2 at price 10 and rate 1 would give 0 sold, 2 returned for 20, and a net of
    // -2 and -20.
    for (const Sold &s : sold) {
        if (s.returned) {
            returnedQuantity += s.quantity;
            returnedAmount += s.quantity * s.price * s.rate;
        }
    }
    screen->AdvComboBox_djlx->setCurrentIndex(2);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->summaryPages[3]->summary, {u"ygmc"_s, u"xssl"_s, u"thsl"_s, u"thje"_s, u"zsl"_s, u"zje"_s}),
              QStringList{u"陈刚/0/"_s + n(returnedQuantity) + u'/' + n(returnedAmount) + u'/' + n(-returnedQuantity) +
                          u'/' + n(-returnedAmount)});

    // A refused query leaves the tab empty: no rows, no bars, no lines.
    screen->PageControl1->setCurrentIndex(0);
    // The kind goes back to the first choice and the list must have rows again. Otherwise the
    // emptiness checked below could come from the returns filter and not from the refused query.
    screen->AdvComboBox_djlx->setCurrentIndex(0);
    screen->BitBtn1->click();
    ASSERT_FALSE(byPart->summary.IsEmpty());
    // Texts of earlier dialogs are dropped, so one found below can only come from the refused
    // query.
    dialogs->clear();
    screen->SelectID = u"'A',"_s; // a broken code list makes the server refuse the text
    screen->BitBtn1->click();
    EXPECT_FALSE(dialogs->texts().isEmpty());
    // An inactive dataset is closed, which is more than having no rows: the result of the previous
    // query must not stay on the screen.
    EXPECT_FALSE(byPart->summary.active());
    EXPECT_TRUE(byPart->chart->points().isEmpty());
    EXPECT_FALSE(byPart->detail.active());
    EXPECT_TRUE(byPart->keyLabel->text().isEmpty());
}

// Works on the query and the merge directly instead of through the filter controls: for each
// filter and grouping, the merged total of zje must equal the amounts of the sold lines that the
// filter's predicate keeps.
TEST_F(SalesPurchaseReports, everySalesGroupingAppliesTheFiltersAsTheyAreMeant)
{
    auto *screen = open<TF_s_xshz>(u"TF_s_xshz"_s, 3, 13);
    ASSERT_NE(screen, nullptr);
    struct Case
    {
        const char *name;
        std::function<void(reports::SummaryFilter &)> set;
        // The flag is true for the customer and handler groupings. Those apply the category to
        // temporary lines too, while the part and category groupings keep such lines whatever the
        // category, so one filter can have two expected totals.
        std::function<bool(const Sold &, bool wholeLineGrouping)> keeps;
    };
    // The counterparty filter takes the customer's name while `sold` holds the code, hence 散客
    // against K0. The text with a quote must be searched for as it stands and find nothing; read
    // as SQL, its OR would let other lines through.
    const Case cases[] = {
        {"everything", [](reports::SummaryFilter &) {}, [](const Sold &, bool) { return true; }},
        {"sales only", [](reports::SummaryFilter &f) { f.kinds = {4}; },
         [](const Sold &s, bool) { return !s.returned; }},
        {"one customer", [](reports::SummaryFilter &f) { f.counterparty = u"散客"_s; },
         [](const Sold &s, bool) { return s.customer == u"K0"_s; }},
        {"part text", [](reports::SummaryFilter &f) { f.partText = u"机"_s; },
         [](const Sold &s, bool) { return s.name.contains(u"机"_s); }},
        {"a quote in the text", [](reports::SummaryFilter &f) { f.partText = u"机' OR '1'='1"_s; },
         [](const Sold &, bool) { return false; }},
        // The category leaves the temporary halves of the part and category groupings alone.
        {"category", [](reports::SummaryFilter &f) { f.categoryCodes = u"'A'"_s; },
         [](const Sold &s, bool whole) { return categoryOf(s.part) == u"A"_s || (!whole && s.part == temporary); }},
        {"handler", [](reports::SummaryFilter &f) { f.handler = u"王建国"_s; },
         [](const Sold &, bool) { return false; }},
        {"no warehouse", [](reports::SummaryFilter &f) { f.warehouses.clear(); },
         [](const Sold &, bool) { return false; }},
    };
    const reports::SalesGrouping groupings[] = {reports::SalesGrouping::Part, reports::SalesGrouping::Category,
                                                reports::SalesGrouping::Customer, reports::SalesGrouping::Handler};
    for (const Case &c : cases) {
        for (reports::SalesGrouping g : groupings) {
            const bool whole = g == reports::SalesGrouping::Customer || g == reports::SalesGrouping::Handler;
            // A fresh filter for each pair, so that a change made by one case cannot carry over
            // into the next. `set` runs last and overrides these defaults.
            reports::SummaryFilter f;
            f.days = {firstDay, QDate::currentDate()};
            f.kinds = reports::salesKindsAt(0);
            f.warehouses = {u"总仓库"_s};
            c.set(f);
            double expected = 0;
            for (const Sold &s : sold) {
                expected += c.keeps(s, whole) ? s.amount() : 0;
            }
            ClientDataSet groups;
            ASSERT_TRUE(U_Public::Select_SQL(reports::salesSummarySql(g, f), groups)) << c.name << shownTexts();
            const DataPacket merged = reports::mergeSalesSummary(g, groups.packet());
            double shown = 0;
            // With no rows the loop leaves zero, which is the expected total of the cases that
            // keep no line.
            for (int r = 0; r < merged.rowCount(); ++r) {
                shown += merged.currency(r, merged.fieldIndex(u"zje")).toDouble();
            }
            // The groupings add the same amounts in different orders, so the sums may differ in
            // their last bits and are not compared exactly.
            EXPECT_DOUBLE_EQ(shown, expected) << c.name << " grouping " << int(g);
        }
    }
}

// Covers the check of the dates, a row for each period including those without sales, and the
// lines of a chosen day.
TEST_F(SalesPurchaseReports, theDailyAndMonthlyReportsHaveARowPerPeriodWithThatPeriodsSales)
{
    auto *daily = open<TF_s_xsrb>(u"TF_s_xsrb"_s, 3, 20);
    ASSERT_NE(daily, nullptr);
    // The start is one day after the end, so the report must show its message and leave the
    // dataset closed.
    daily->DateTimePicker1->setDate(firstDay.addDays(1));
    daily->DateTimePicker2->setDate(firstDay);
    daily->BitBtn1->click();
    EXPECT_TRUE(dialogs->texts().contains(u"开始日期不能大于截止日期！"_s)) << shownTexts();
    EXPECT_FALSE(daily->ClientDataSet1.active());

    daily->DateTimePicker1->setDate(firstDay);
    daily->DateTimePicker2->setDate(firstDay.addDays(20));
    daily->BitBtn1->click();
    QStringList expected;
    // Both end dates count, so days 0 to 20 make 21 rows. A day without sales keeps its row with
    // zero amounts.
    for (int day = 0; day <= 20; ++day) {
        double amount = 0;
        for (const Sold &s : sold) {
            amount += s.day == day ? s.amount() : 0;
        }
        expected << firstDay.addDays(day).toString(u"yyyy-MM-dd"_s) + u'/' + n(amount) + u'/' + n(amount);
    }
    EXPECT_EQ(rows(daily->ClientDataSet1, {u"rq"_s, u"xsje"_s, u"ysje"_s}), expected);
    EXPECT_EQ(daily->DBGridEh1->footer()->text(0), u"记录数：21"_s);
    EXPECT_EQ(daily->Chart1->points().size(), 21);
    // The tenth bar has the colour of the first: with 21 bars the colours start over.
    EXPECT_EQ(daily->Chart1->colours().at(9), daily->Chart1->colours().at(0));

    // The clicked day lists its part lines, the temporary part under its own name.
    daily->ClientDataSet1.setRecNo(2);
    // The handler works on the current record, so the record is set first. Records count from one,
    // so record 2 is the day after firstDay.
    daily->DBGridEh1CellClick();
    EXPECT_EQ(daily->Label4->text(), firstDay.addDays(1).toString(u"yyyy-MM-dd"_s));
    QStringList names = rows(daily->CDS_Mx, {u"P_Name"_s});
    // The order of the lines within a day is not checked, so the names are sorted to match the
    // fixed list below.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QStringList{u"机油"_s, u"雨刮片"_s}));
    test_support::screenshot(*daily, u"TF_s_xsrb"_s);
    daily->RadioButton2->click();
    test_support::screenshot(*daily, u"TF_s_xsrb_chart"_s);

    auto *monthly = open<TF_s_xsyb>(u"TF_s_xsyb"_s, 3, 21);
    ASSERT_NE(monthly, nullptr);
    monthly->DateTimePicker1->setDate(firstDay);
    monthly->DateTimePicker2->setDate(QDate::currentDate());
    monthly->BitBtn1->click();
    QMap<QString, double> byMonth;
    // Starting from the first of the month keeps the current month in: stepping from the 20th, the
    // loop would end a month early when today is the 5th. The zeros give months without sales
    // their row.
    for (QDate d(firstDay.year(), firstDay.month(), 1); d <= QDate::currentDate(); d = d.addMonths(1)) {
        byMonth[d.toString(u"yyyy-MM"_s)] = 0;
    }
    for (const Sold &s : sold) {
        byMonth[firstDay.addDays(s.day).toString(u"yyyy-MM"_s)] += s.amount();
    }
    QStringList months;
    // QMap runs through its keys in ascending order, and for yyyy-MM texts that is the order of
    // the months.
    for (auto it = byMonth.begin(); it != byMonth.end(); ++it) {
        months << it.key() + u'/' + n(it.value());
    }
    EXPECT_EQ(rows(monthly->ClientDataSet1, {u"rq"_s, u"xsje"_s}), months);
    test_support::screenshot(*monthly, u"TF_s_xsyb"_s);
}

// Typing a text and pressing Return searches. A single match is taken at once and its name
// replaces the text; with none or several the text stays and the panel opens.
TEST_F(SalesPurchaseReports, theCounterpartyBoxTakesASingleMatchAndListsSeveral)
{
    auto *screen = open<TF_s_xshz>(u"TF_s_xshz"_s, 3, 13);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    reports::CounterpartyBox *box = screen->counterparty;

    struct Case
    {
        QString typed;
        int matches;
        QString boxAfter; // the text the box holds afterwards
    };
    const Case cases[] = {{u"无此客户"_s, 0, u"无此客户"_s},
                          {u"李四"_s, 1, u"李四"_s},
                          {u"zs"_s, 1, u"张三汽修"_s}, // the stopped customer is not offered
                          {u"K"_s, 2, u"K"_s}};
    for (const Case &c : cases) {
        // The panel is hidden before each search, so its visibility afterwards is the result of
        // this search and not of the one before.
        box->panel->hide();
        box->edit->setText(c.typed);
        QTest::keyClick(box->edit, Qt::Key_Return);
        EXPECT_EQ(box->rows.RecordCount(), c.matches) << c.typed.toStdString();
        EXPECT_EQ(box->edit->text(), c.boxAfter) << c.typed.toStdString();
        EXPECT_EQ(box->panel->isVisible(), c.matches != 1) << c.typed.toStdString();
    }
    test_support::screenshot(*screen, u"TF_s_xshz_picker"_s);

    // Taking a row filters the summary by its whole name.
    ASSERT_TRUE(box->rows.Locate({u"id"_s}, {u"K2"_s}));
    // The rows are still those of the last case, K, which is why K2 can be located. Taking it also
    // refreshes the summary, as BitBtn1 is not clicked before the names are read.
    box->take();
    EXPECT_EQ(box->edit->text(), u"张三汽修"_s);
    QStringList names = rows(screen->summaryPages[0]->summary, {u"spmc"_s});
    std::sort(names.begin(), names.end());
    QStringList expected;
    for (const Sold &s : sold) {
        // The summary shows a part once however many lines it was sold on, so each name is
        // collected once.
        if (s.customer == u"K2"_s && !expected.contains(s.name)) {
            expected << s.name;
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(SalesPurchaseReports, theCustomerRankingFoldsEachCustomersSalesAndReturns)
{
    auto *screen = open<TF_s_khxfnl>(u"TF_s_khxfnl"_s, 3, 16);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    screen->BitBtn1->click();
    // Temporary parts count only by category.
    EXPECT_EQ(rows(screen->ClientDataSet3, {u"khid"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &s) {
                  // Temporary lines get an empty key, and the pattern then drops their row because
                  // it does not begin with K. This way they are left out of the customers' sums as
                  // well.
                  return s.part == temporary ? QString() : s.customer;
              }).filter(QRegularExpression(u"^K"_s)));
    ASSERT_TRUE(screen->ClientDataSet3.Locate({u"khid"_s}, {u"K2"_s}));
    double returned = 0;
    for (const Sold &s : sold) {
        returned += s.returned && s.customer == u"K2"_s ? s.quantity : 0;
    }
    EXPECT_EQ(screen->ClientDataSet3.FieldByName(u"thsl").asFloat(), returned);
    screen->RadioButton2->click();
    // The first chart belongs to the customer tab and has one bar per customer row.
    EXPECT_EQ(screen->charts[0]->points().size(), screen->ClientDataSet3.RecordCount());
    test_support::screenshot(*screen, u"TF_s_khxfnl_chart"_s);
    screen->RadioButton1->click();

    screen->PageControl1->setCurrentIndex(1);
    screen->BitBtn1->click();
    // On the second tab all sales, temporary parts included, fall into one row, so its amount is
    // the total of `sold`.
    double all = 0;
    for (const Sold &s : sold) {
        all += s.amount();
    }
    EXPECT_EQ(rows(screen->ClientDataSet1, {u"zje"_s}), QStringList{n(all)});
    test_support::screenshot(*screen, u"TF_s_khxfnl"_s);
}

// Each screen is opened twice: first with every right of its group except its own, when it must be
// refused with the F_Popedom dialog, then with all of them, when it must open.
TEST_F(SalesPurchaseReports, eachScreenOpensFromItsEntryOnlyWithItsRight)
{
    struct Entry
    {
        const char16_t *className;
        int group, position;
    };
    const Entry entries[] = {{u"TF_s_xshz", 3, 13},    {u"TF_s_khxfnl", 3, 16}, {u"TF_s_xsrb", 3, 20},
                             {u"TF_s_xsyb", 3, 21},    {u"TF_s_xsyfx", 3, 22},  {u"TF_P_cghz", 2, 12},
                             {u"TF_p_ghsspxs", 2, 13}, {u"TF_p_jjfx", 2, 15},   {u"TF_p_jhyfx", 2, 16}};
    // The user name and the rights are static and outlive this test, so they are kept here and put
    // back at the end.
    const QString admin = U_Public::U_Name;
    const QString rights[] = {U_Public::Qx[2], U_Public::Qx[3]};
    U_Public::U_Name = u"clerk"_s;
    for (const Entry &e : entries) {
        const QString name = QString::fromUtf16(e.className);
        U_Public::Qx[e.group] = QString(40, u'1');
        // Positions count from one and the characters of the string from zero: position 13 is
        // character 12. All others stay 1, so a refusal can only come from this right.
        U_Public::Qx[e.group][e.position - 1] = u'0';
        dialogs->executed.clear();
        // The dialog is answered by rejecting it, so the refused opening returns. The handler is
        // removed again before the second opening, which should need no answer.
        dialogs->onDialog([](QDialog &d) { d.reject(); });
        EXPECT_EQ(screens::openTab(name, e.group, e.position), nullptr) << name.toStdString();
        EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s}) << name.toStdString();
        dialogs->handlers.clear();

        U_Public::Qx[e.group] = QString(40, u'1');
        QWidget *screen = screens::openTab(name, e.group, e.position);
        ASSERT_NE(screen, nullptr) << name.toStdString() << shownTexts();
        // The class name is compared too, so an entry that opens some other screen does not pass.
        EXPECT_EQ(QString::fromLatin1(screen->metaObject()->className()), name);
        screen->close();
    }
    U_Public::U_Name = admin;
    U_Public::Qx[2] = rights[0];
    U_Public::Qx[3] = rights[1];
}

} // namespace
