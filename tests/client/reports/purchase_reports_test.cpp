// The purchase-side reports and the charts offscreen through the real proxy on both backends: the
// purchase summary on every tab and under a table of filters, the period reads by operator, the price
// trend, the supplier part sales, the monthly analyses and the palette of the charts.
#include "grids/data_grid.h"
#include "posted_bills_fixture.h"
#include "reports/TF_P_cghz.h"
#include "reports/TF_p_ghsspxs.h"
#include "reports/TF_p_jjfx.h"
#include "reports/TF_p_jjfx_tb.h"
#include "reports/counterparty_box.h"
#include "reports/monthly_analysis.h"
#include "reports/period_sales.h"
#include "reports/purchase_summary.h"
#include "reports/report_chart.h"
#include "screenshot.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace report_fixture;

namespace {

// Runs each filter through each grouping and compares the grand total with a sum over `received`,
// then does the same for the period reads against `sold`. It calls the SQL builders directly,
// without a screen, so a failure here points at the queries or the merge.
TEST_F(SalesPurchaseReports, everyPurchaseGroupingAndThePeriodReadsApplyTheirFilters)
{
    struct Case
    {
        const char *name;
        // `set` changes the default filter and `keeps` says which fixture lines should survive it.
        // The two must describe the same condition, since the expected total comes from `keeps`
        // alone.
        std::function<void(reports::SummaryFilter &)> set;
        std::function<bool(const Received &)> keeps;
    };
    // The expected totals are 640, -20, 0, 80, 560 and 0 in this order. The supplier case expects
    // nothing although 王伟 begins the supplier's name, so that filter must not match part of a
    // name, while the part text 滤 does find 滤芯. The category code carries its own SQL quotes.
    const Case cases[] = {
        {"everything", [](reports::SummaryFilter &) {}, [](const Received &) { return true; }},
        {"returns only", [](reports::SummaryFilter &f) { f.kinds = reports::purchaseKindsAt(2); },
         [](const Received &r) { return r.returned; }},
        {"supplier", [](reports::SummaryFilter &f) { f.counterparty = u"王伟"_s; },
         [](const Received &) { return false; }},
        {"part text", [](reports::SummaryFilter &f) { f.partText = u"滤"_s; },
         [](const Received &r) { return r.part == u"P2"_s; }},
        {"category", [](reports::SummaryFilter &f) { f.categoryCodes = u"'A'"_s; },
         [](const Received &r) { return categoryOf(r.part) == u"A"_s; }},
        {"one warehouse", [](reports::SummaryFilter &f) { f.warehouse = u"二号库"_s; },
         [](const Received &) { return false; }},
    };
    const reports::PurchaseGrouping groupings[] = {reports::PurchaseGrouping::Part, reports::PurchaseGrouping::Category,
                                                   reports::PurchaseGrouping::Supplier};
    // The way of grouping must not change the total. With P2's code missing from Part_Class, a
    // category query that dropped unknown codes would show 560 instead of 640.
    for (const Case &c : cases) {
        reports::SummaryFilter f;
        f.days = {firstDay, QDate::currentDate()};
        f.kinds = reports::purchaseKindsAt(0);
        f.warehouses = {u"总仓库"_s};
        // Runs after the defaults are filled in, so a case can replace any of them, as "returns
        // only" does with the kinds.
        c.set(f);
        double expected = 0;
        for (const Received &r : received) {
            expected += c.keeps(r) ? r.signedQuantity() * r.price * r.rate : 0;
        }
        for (reports::PurchaseGrouping g : groupings) {
            ClientDataSet groups;
            ASSERT_TRUE(U_Public::Select_SQL(reports::purchaseSummarySql(g, f), groups)) << c.name << shownTexts();
            // The raw groups go through the merge before they are summed, so the check covers both
            // the SQL and the merge step.
            const DataPacket merged = reports::mergePurchaseSummary(g, groups.packet());
            double shown = 0;
            for (int r = 0; r < merged.rowCount(); ++r) {
                shown += merged.currency(r, merged.fieldIndex(u"zje")).toDouble();
            }
            // The sum runs over doubles such as 40 * 0.9, so a small tolerance is allowed; the
            // case and grouping are printed because all share this one line.
            EXPECT_NEAR(shown, expected, 1e-9) << c.name << " grouping " << int(g);
        }
    }

    // The period reads of one operator: the fixture's bills are all the admin's.
    double sales = 0;
    // This comes to 270, with the sales return taken off and the temporary part's 30 included.
    for (const Sold &s : sold) {
        sales += s.amount();
    }
    // The second name belongs to nobody and must give 0, which shows that the operator filter is
    // applied and that an empty result is still a valid read.
    for (const auto &[who, total] : {std::pair{U_Public::U_Name, sales}, std::pair{u"无此人"_s, 0.0}}) {
        const reports::PeriodFilter f{reports::Period::Month, {firstDay, QDate::currentDate()}, who};
        ClientDataSet parts, money;
        ASSERT_TRUE(U_Public::Select_SQL(reports::periodPartSalesSql(f), parts)) << shownTexts();
        ASSERT_TRUE(U_Public::Select_SQL(reports::periodMoneySql(f), money)) << shownTexts();
        double partSum = 0, dueSum = 0;
        for (parts.First(); !parts.Eof(); parts.Next()) {
            partSum += parts.FieldByName(u"xsje").asFloat();
        }
        for (money.First(); !money.Eof(); money.Next()) {
            dueSum += money.FieldByName(u"ysje").asFloat();
        }
        // The part lines and the bill headers are read by separate queries, and both must reach
        // the same total because each bill's due is the sum of its lines.
        EXPECT_NEAR(partSum, total, 1e-9) << who.toStdString();
        EXPECT_NEAR(dueSum, total, 1e-9) << who.toStdString();
    }
}

// Checks quantity and amount per key on each tab of the screen, then the average price of one
// part. Unlike the filter test, it goes through the screen's own controls.
TEST_F(SalesPurchaseReports, thePurchaseSummaryPricesEveryTabAtTheDiscountedPrice)
{
    auto *screen = open<TF_P_cghz>(u"TF_P_cghz"_s, 2, 12);
    ASSERT_NE(screen, nullptr);
    // The range has to begin on firstDay to take in the receipt of day 0; the end date is left as
    // the screen set it.
    screen->dates.from->setDate(firstDay);
    // The map yields its keys in ascending order, so the list comes out sorted. By part it is
    // "P1/14/560" and "P2/4/80", by supplier the single row "G1/18/640".
    const auto expected = [](auto key) {
        QMap<QString, std::pair<double, double>> sums;
        for (const Received &r : received) {
            sums[key(r)].first += r.signedQuantity();
            sums[key(r)].second += r.signedQuantity() * r.price * r.rate;
        }
        QStringList out;
        for (auto it = sums.begin(); it != sums.end(); ++it) {
            out << it.key() + u'/' + n(it.value().first) + u"/"_s + n(it.value().second);
        }
        return out;
    };
    const QList<std::pair<int, QString>> tabs = {{0, u"spid"_s}, {1, u"lxid"_s}, {2, u"ghsid"_s}};
    // Indexed by tab number, so the order must follow `tabs`: part, category, supplier.
    const std::function<QString(const Received &)> keys[] = {[](const Received &r) { return r.part; },
                                                             [](const Received &r) { return categoryOf(r.part); },
                                                             [](const Received &) { return u"G1"_s; }};
    for (const auto &[tab, key] : tabs) {
        // The tab is chosen before the click, and the result is then read from the page that
        // belongs to that tab.
        screen->PageControl1->setCurrentIndex(tab);
        screen->BitBtn1->click();
        QStringList shown = rows(screen->summaryPages[tab]->summary, {key, u"zsl"_s, u"zje"_s});
        // Sorted to match `expected`, so the order of the rows on the screen is not checked here.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected(keys[tab])) << "tab " << tab;
    }
    test_support::screenshot(*screen, u"TF_P_cghz_suppliers"_s);
    screen->PageControl1->setCurrentIndex(0);
    screen->BitBtn1->click();
    // P1's average price weighs each line's net price by its quantity.
    ASSERT_TRUE(screen->summaryPages[0]->summary.Locate({u"spid"_s}, {u"P1"_s}));
    // The weighted average is (360 + 200) / 14 = 40. The plain mean of the two net prices 36 and
    // 50 would be 43, so the two ways of averaging cannot be confused.
    EXPECT_DOUBLE_EQ(screen->summaryPages[0]->summary.FieldByName(u"dj").asFloat(), (10 * 40 * 0.9 + 4 * 50) / 14);
    test_support::screenshot(*screen, u"TF_P_cghz_parts"_s);
}

// Checks that the list leaves out returns, then opens the chart for one part and compares its
// points with the net price of each receipt.
TEST_F(SalesPurchaseReports, thePriceTrendPlotsEachReceiptOfThePartAtItsNetPrice)
{
    auto *screen = open<TF_p_jjfx>(u"TF_p_jjfx"_s, 2, 15);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    screen->BitBtn1->click();
    int receipts = 0;
    for (const Received &r : received) {
        receipts += r.returned ? 0 : 1;
    }
    // Returns are not listed; a line's amount is its price times its quantity.
    ASSERT_EQ(screen->CDS_DJ.RecordCount(), receipts);
    // Makes P1 the current row, which decides the part that the chart is drawn for.
    ASSERT_TRUE(screen->CDS_DJ.Locate({u"P_ID"_s}, {u"P1"_s}));
    QStringList expected;
    for (const Received &r : received) {
        if (r.part == u"P1"_s && !r.returned) {
            // P1 gives two points, 36 on day 0 and 50 on day 7. Dates written year first sort as
            // text in time order, so `expected` is already sorted.
            expected << firstDay.addDays(r.day).toString(u"yyyy-MM-dd"_s) + u'/' + n(r.price * r.rate);
        }
    }
    QString title;
    QStringList points;
    QList<QColor> colours;
    // The handler has to be in place before the click that opens the dialog. It copies title,
    // points and colours into locals, so the checks below do not need the window any more.
    dialogs->onDialog([&](QDialog &d) {
        // The cast is unchecked, so the next dialog to open must be the chart window.
        auto &window = static_cast<TF_p_jjfx_tb &>(d);
        title = window.Chart3->chart()->title();
        for (const reports::ChartPoint &p : window.Chart3->points()) {
            points << p.label + u'/' + n(p.value);
        }
        colours = window.Chart3->colours();
        test_support::screenshot(window, u"TF_p_jjfx_tb_trend"_s);
    });
    screen->SpeedButton13Click();
    EXPECT_EQ(title, u"进价走势图(商品名称：机油)"_s);
    // A sorted copy is compared, so the order in which the points were plotted does not matter to
    // this check.
    QStringList sortedPoints = points;
    std::sort(sortedPoints.begin(), sortedPoints.end());
    EXPECT_EQ(sortedPoints, expected);
    // One colour per point is expected, and the count is asserted first so that first() is not
    // called on an empty list.
    ASSERT_EQ(colours.size(), expected.size());
    EXPECT_EQ(colours.first(), U_Public::ys[0]);
    test_support::screenshot(*screen, u"TF_p_jjfx"_s);
}

// Checks the prompt for a missing supplier, then the totals per part, then the detail lines below
// them and their filter.
TEST_F(SalesPurchaseReports, theSupplierPartSalesSetTheSupplierPurchasesBesideTheSalesAndStockOfItsParts)
{
    auto *screen = open<TF_p_ghsspxs>(u"TF_p_ghsspxs"_s, 2, 13);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    // This first click is made on purpose with no supplier chosen, and must lead to the prompt
    // checked next.
    screen->BitBtn1->click();
    EXPECT_TRUE(dialogs->texts().contains(u"请选择要查询的供货商"_s)) << shownTexts();

    screen->supplier->edit->setText(u"王伟配件"_s);
    screen->BitBtn1->click();
    QStringList expected;
    // The rows are "G1/P1/14/560/2/190/12" and "G1/P2/4/80/1/50/3". The temporary part is not in
    // `parts` and so adds no row. The lists are compared unsorted, so the screen must show P1
    // before P2.
    for (const Part &p : parts) {
        double bought = 0, boughtAmount = 0, soldQuantity = 0, soldAmount = 0;
        for (const Received &r : received) {
            if (r.part == p.id) {
                bought += r.signedQuantity();
                boughtAmount += r.signedQuantity() * r.price * r.rate;
            }
        }
        for (const Sold &s : sold) {
            if (s.part == p.id) {
                soldQuantity += s.signedQuantity();
                soldAmount += s.amount();
            }
        }
        // The last figure is the stock on hand. It equals bought minus sold because SetUp emptied
        // the stock before posting.
        expected << QStringList{u"G1"_s,
                                p.id,
                                n(bought),
                                n(boughtAmount),
                                n(soldQuantity),
                                n(soldAmount),
                                n(bought - soldQuantity)}
                        .join(u'/');
    }
    EXPECT_EQ(
        rows(screen->ClientDataSet1, {u"ghsid"_s, u"spid"_s, u"jhsl"_s, u"jhzje"_s, u"xssl"_s, u"xszje"_s, u"kcsl"_s}),
        expected);
    // The lines of the current part: its receipts and sales, or either alone.
    int p1Lines = 0, p1Receipts = 0;
    // Returns count as lines of their own: P1 has 2 receipts and 3 sales lines, one of them the
    // return, so 5 in all.
    for (const Received &r : received) {
        p1Lines += r.part == u"P1"_s ? 1 : 0;
        p1Receipts += r.part == u"P1"_s ? 1 : 0;
    }
    for (const Sold &s : sold) {
        p1Lines += s.part == u"P1"_s ? 1 : 0;
    }
    EXPECT_EQ(screen->Label4->text(), u"P1"_s);
    EXPECT_EQ(screen->CDS_MX.RecordCount(), p1Lines);
    // Narrows the detail lines to the purchase side, from 5 to 2.
    screen->RadioButton2->click();
    EXPECT_EQ(screen->CDS_MX.RecordCount(), p1Receipts);
    test_support::screenshot(*screen, u"TF_p_ghsspxs"_s);
}

// Compares the month columns of the purchase analysis and the yearly quantities of the sales
// analysis with the fixture, then checks the labels and colours of the twelve-month chart.
TEST_F(SalesPurchaseReports, theMonthlyAnalysesSpreadTheYearOverMonthColumnsAndChartTwelveMonths)
{
    // The fixture can reach into the previous year. On a run on 10 January, firstDay is 20
    // December and day 8 still lies in December, so each expected sum first filters its lines by
    // year.
    const int year = QDate::currentDate().year();
    // Returns the full date, not the month; callers take the year or the month from it.
    const auto monthOf = [](int day) { return firstDay.addDays(day); };
    auto *purchases = open<TF_p_jhyfx>(u"TF_p_jhyfx"_s, 2, 16);
    ASSERT_NE(purchases, nullptr);
    purchases->BitBtn1->click();
    ASSERT_TRUE(purchases->ClientDataSet1.active()) << shownTexts();
    for (const Part &p : parts) {
        QMap<int, double> amounts;
        double total = 0;
        for (const Received &r : received) {
            if (r.part == p.id && monthOf(r.day).year() == year) {
                amounts[monthOf(r.day).month()] += r.signedQuantity() * r.price * r.rate;
                total += r.signedQuantity() * r.price * r.rate;
            }
        }
        ASSERT_TRUE(purchases->ClientDataSet1.Locate({u"spid"_s}, {p.id})) << p.id.toStdString();
        EXPECT_DOUBLE_EQ(purchases->ClientDataSet1.FieldByName(u"zje").asFloat(), total);
        // All twelve columns are read, je1 to je12. A month without purchases is missing from the
        // map, and value() then gives 0, so an amount put in the wrong month fails twice.
        for (int m = 1; m <= 12; ++m) {
            EXPECT_DOUBLE_EQ(purchases->ClientDataSet1.FieldByName(u"je%1"_s.arg(m)).asFloat(), amounts.value(m))
                << p.id.toStdString() << " month " << m;
        }
    }
    test_support::screenshot(*purchases, u"TF_p_jhyfx"_s);

    auto *salesSide = open<TF_s_xsyfx>(u"TF_s_xsyfx"_s, 3, 22);
    ASSERT_NE(salesSide, nullptr);
    salesSide->BitBtn1->click();
    ASSERT_TRUE(salesSide->ClientDataSet1.active()) << shownTexts();
    // Keyed by name, not by part id, because a temporary part is told apart just by its name. With
    // all days in one year this gives 机油 2, 滤芯 1 and 雨刮片 1.
    QMap<QString, double> quantities;
    for (const Sold &s : sold) {
        if (monthOf(s.day).year() == year) {
            quantities[s.name] += s.signedQuantity();
        }
    }
    QStringList expected;
    for (auto it = quantities.begin(); it != quantities.end(); ++it) {
        expected << it.key() + u'/' + n(it.value());
    }
    QStringList shown = rows(salesSide->ClientDataSet1, {u"spmc"_s, u"zsl"_s});
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);

    // Selects the row whose months the chart will show.
    ASSERT_TRUE(salesSide->ClientDataSet1.Locate({u"spid"_s}, {u"P1"_s}));
    QStringList labels;
    QList<QColor> colours;
    // Registered before N1Click opens the window, and copies out what is checked afterwards.
    dialogs->onDialog([&](QDialog &d) {
        auto &window = static_cast<TF_p_jjfx_tb &>(d);
        for (const reports::ChartPoint &p : window.Chart3->points()) {
            labels << p.label;
        }
        colours = window.Chart3->colours();
        test_support::screenshot(window, u"TF_p_jjfx_tb_months"_s);
    });
    salesSide->N1Click(1);
    // Twelve labels are needed even when the part was sold in one month alone; the assertion also
    // guards the first() and last() calls below.
    ASSERT_EQ(labels.size(), 12);
    EXPECT_EQ(labels.first(), u"一月"_s);
    EXPECT_EQ(labels.last(), u"十二月"_s);
    // The palette has nine colours, so the tenth bar, at index 9, takes the first colour again.
    EXPECT_EQ(colours.at(9), U_Public::ys[0]);
    test_support::screenshot(*salesSide, u"TF_s_xsyfx"_s);
}

// Needs no login or posted bills: it builds a chart directly and looks at the series behind it.
TEST(ReportChartColours, barsTakeThePaletteInTurnAndStartAgainAfterTheNinth)
{
    // Nine colours that differ just in their red part, so a bar that takes the wrong entry is
    // noticed.
    U_Public::ys = {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0), QColor(5, 0, 0),
                    QColor(6, 0, 0), QColor(7, 0, 0), QColor(8, 0, 0), QColor(9, 0, 0)};
    reports::ReportChart chart(u"c"_s, u"t"_s);
    QList<reports::ChartPoint> bars;
    // Eleven bars go two past the end of the palette, which shows both the restart and the step
    // after it.
    for (int i = 0; i < 11; ++i) {
        bars << reports::ChartPoint{u"b%1"_s.arg(i), double(i)};
    }
    chart.showBars(bars);
    ASSERT_EQ(chart.chart()->series().size(), 1);
    auto *series = static_cast<QAbstractBarSeries *>(chart.chart()->series().first());
    // Each bar is a set of its own in the one series, which is what lets it have its own colour.
    ASSERT_EQ(series->count(), 11);
    for (int i = 0; i < 11; ++i) {
        // Bars 9 and 10 wrap round to entries 0 and 1.
        EXPECT_EQ(series->barSets().at(i)->color(), U_Public::ys[size_t(i % 9)]) << i;
        // The value of bar i sits at position i of its own set, so it is drawn above its own
        // label.
        EXPECT_EQ(series->barSets().at(i)->at(i), double(i));
    }
}

} // namespace
