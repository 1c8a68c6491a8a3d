// The sales and purchase summaries and the daily and monthly sales reports offscreen through the
// real proxy on both backends. The fixture is three weeks of receipts and sales posted by the real
// save methods; every figure a screen shows is checked against sums the test works out itself
// from the fixture's lines.
#include "base/U_Public.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "pickers/sales_part_picker.h"
#include "purchasing/stock_bill_packets.h"
#include "reports/TF_P_cghz.h"
#include "reports/TF_p_ghsspxs.h"
#include "reports/TF_p_jjfx.h"
#include "reports/TF_p_jjfx_tb.h"
#include "reports/TF_s_khxfnl.h"
#include "reports/TF_s_xshz.h"
#include "reports/counterparty_box.h"
#include "reports/monthly_analysis.h"
#include "reports/period_report.h"
#include "reports/period_sales.h"
#include "reports/purchase_summary.h"
#include "reports/report_chart.h"
#include "reports/reports_screens.h"
#include "reports/sales_summary.h"
#include "sales/sale_save.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"
#include "transport/TServerMethods1Client.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks nine sales and purchase report screens, and the SQL behind the summaries and period
// reports, against sums over two small tables of bought and sold lines. SetUp posts those lines as
// bills through the server's save methods. A test then opens a screen, queries it and compares its
// data sets, read through rows(), with totals looped from received and sold, so most expected
// figures move along when a fixture line changes. Bill days count from 21 days ago, which keeps
// the bills in the recent past on whatever day the test runs.
const QDate firstDay = QDate::currentDate().addDays(-21);

// A part with a PartBasic row. P2 carries category Z, for which SetUp leaves no Part_Class row, so
// the category reports are tested with a code that has no name.
struct Part
{
    QString id, name, category; // category code; "Z" has no category row
};
const QList<Part> parts = {{u"P1"_s, u"机油"_s, u"A"_s}, {u"P2"_s, u"滤芯"_s, u"Z"_s}};

// One line bought from supplier G1 or sent back. Lines of the same day are posted as one bill, so
// a day must be either a receipt or a return, not both.
struct Received
{
    int day; // after firstDay
    QString part;
    double quantity, price, rate;
    bool returned = false; // a purchase return of `quantity`
    // quantity is positive for a return too, because the save methods are given it that way; the
    // sign is added here for the expected net figures.
    double signedQuantity() const { return returned ? -quantity : quantity; }
};
// P1 comes to 10 × 40 × 0.9 + 4 × 50 = 560 for 14 pieces and P2 to 100 − 20 = 80 for 4, together
// 640.
const QList<Received> received = {
    {0, u"P1"_s, 10, 40, 0.9}, {0, u"P2"_s, 5, 20, 1}, {7, u"P1"_s, 4, 50, 1}, {10, u"P2"_s, 1, 20, 1, true}};

// One line sold to a customer or taken back. The sales of a day make one bill, and so do its
// returns, so the lines of each must share the customer.
struct Sold
{
    int day;
    QString customer, customerName;
    QString part; // "临时配件" for a temporary part named `name`
    QString name;
    double quantity, price, rate;
    bool returned = false; // a sales return of `quantity`
    double signedQuantity() const { return returned ? -quantity : quantity; }
    double amount() const { return signedQuantity() * price * rate; }
};
const QString temporary = u"临时配件"_s;
// Net totals: P1 180 − 90 + 100 = 190 for 2 pieces, P2 50 and the temporary part 30, together 270;
// by customer K2 220 and K0 50. The groups differ in amount, which the lists ordered by amount
// need.
const QList<Sold> sold = {{1, u"K2"_s, u"张三汽修"_s, u"P1"_s, u"机油"_s, 2, 100, 0.9},
                          {1, u"K2"_s, u"张三汽修"_s, temporary, u"雨刮片"_s, 1, 30, 1},
                          {8, u"K0"_s, u"散客"_s, u"P2"_s, u"滤芯"_s, 1, 50, 1},
                          {9, u"K2"_s, u"张三汽修"_s, u"P1"_s, u"机油"_s, 1, 100, 0.9, true},
                          {15, u"K2"_s, u"张三汽修"_s, u"P1"_s, u"机油"_s, 1, 100, 1}};

// Up to 12 significant digits without trailing zeros, so a sum such as 190.00000000000003 and a
// field value of 190 give the same text.
QString n(double v)
{
    return QString::number(v, 'g', 12);
}

// Turns a data set into text for comparison, a row as its fields joined by a slash. Numbers pass
// through n(); a date such as 2026-03-01 is not a number and stays as it is. The walk moves the
// cursor to the end, so a test that needs a certain row has to go there afterwards.
QStringList rows(ClientDataSet &ds, const QStringList &fields)
{
    QStringList out;
    // A closed data set yields an empty list and no error, so a query that failed shows up as a
    // difference from the expected rows.
    if (!ds.active()) {
        return out;
    }
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (const QString &f : fields) {
            const QString cell = ds.FieldByName(f).asString();
            bool number = false;
            const double v = cell.toDouble(&number);
            cells << (number ? n(v) : cell);
        }
        out << cells.join(u'/');
    }
    return out;
}

// Master data is inserted with SQL, while the bills are posted by receive(), sell() and
// returnSale(). Each of these turns the fixture lines of one day into one bill, so a new day in
// the fixture also needs its call in SetUp; otherwise the tests would add up a bill that was never
// posted.
class SalesPurchaseReports : public LoggedInClient
{
protected:
    static void SetUpTestSuite()
    {
        LoggedInClient::SetUpTestSuite();
        reports::registerScreens();
    }
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Kept for TearDown, since the warehouse list is global and is cut down next to the one
        // warehouse the bills use.
        m_warehouses = U_Public::Ware_Name;
        U_Public::Ware_Name = {u"总仓库"_s};
        U_Public::Set_Ys();
        for (const QString &table : {u"PartBasic"_s, u"Stock"_s, u"StockChange"_s, u"PJ_CK"_s, u"PJ_RK"_s,
                                     u"CustomerBasic"_s, u"Member"_s, u"ProvideBasic"_s, u"PersonnelBasic"_s}) {
            // An empty text means success. The tables are emptied so that exact row lists hold and
            // fixed codes such as P1 can be inserted again.
            ASSERT_EQ(server->execInAccountSet(u"DELETE FROM "_s + table), QString());
        }
        QStringList sql;
        for (const Part &p : parts) {
            sql << u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, P_Specifications, Kc_SP, P_StopUse) VALUES "
                   "(%1, %2, '个', %3, 0, 0)"_s.arg(sql::quoted(p.id), sql::quoted(p.name), sql::quoted(p.category));
        }
        // Z is deleted and not put back, so P2 keeps a category code without a row. K3 is a
        // stopped customer whose short name begins like that of K2, and the member H1 gives the
        // counterparty box someone to find who is not a customer.
        sql << u"DELETE FROM Part_Class WHERE Child_Num IN ('A', 'Z')"_s
            << u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES "
               "('00000001', 'A', '油品', 0, 0)"_s
            << u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Money, C_Stop, mr, mrsj) VALUES "
               "('K0', '散客', 'sk', '', 0, 0, 1, 0), ('K2', '张三汽修', 'zsqx', '13800000000', 0, 0, 0, 0), "
               "('K3', '张三停用', 'zsty', '', 0, 1, 0, 0)"_s
            << u"INSERT INTO Member (M_ID, M_Name, M_NameShort, M_Tel, M_Money, M_State) VALUES "
               "('H1', '李四', 'ls', '13900000000', 0, 0)"_s
            << u"INSERT INTO ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Stop) VALUES "
               "('G1', '王伟配件', 'wwpj', 0)"_s
            << u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop, Chain_Name) VALUES "
               "('Y1', '陈刚', 0, %1)"_s.arg(sql::quoted(U_Public::Chain_Name));
        exec(sql);
        // The receipts are posted before the sales so that there is stock to sell from. The bill
        // dates come from the fixture, not from the order of these calls.
        receive(0);
        receive(7);
        receive(10);
        for (int day : {1, 8, 15}) {
            sell(day);
        }
        returnSale(9);
        form = std::make_unique<TForm1>();
        form->show();
        // With both timers stopped, nothing they start can run in the middle of a test.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
    }
    void TearDown() override
    {
        // The main form goes while the client is still set up; the base class takes that down
        // last.
        form.reset();
        U_Public::Ware_Name = m_warehouses;
        LoggedInClient::TearDown();
    }

    // A receipt, or a return to the supplier, of the day's lines through Save_cgjh or Save_cgth.
    void receive(int day)
    {
        // Set from the lines below, it decides both the kind of header and the save method, so the
        // last line of the day speaks for the whole bill.
        bool returned = false;
        purchasing::BillHeader h;
        h.supplierId = u"G1"_s;
        h.supplierName = u"王伟配件"_s;
        h.date = firstDay.addDays(day);
        h.time = QTime(10, 0);
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.account = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        ClientDataSet header, lines;
        lines.createDataSet(purchasing::billLineFields());
        for (const Received &r : received) {
            if (r.day != day) {
                continue;
            }
            returned = r.returned;
            lines.Append();
            lines.FieldByName(u"P_ID").setString(r.part);
            lines.FieldByName(u"T_P_Unit").setString(u"个"_s);
            lines.FieldByName(u"dj").setFloat(r.price);
            // Positive for a return as well; what makes the bill a return is the header kind and
            // the save method chosen below.
            lines.FieldByName(u"sl").setFloat(r.quantity);
            lines.FieldByName(u"dzl").setFloat(r.rate);
            lines.FieldByName(u"zje").setFloat(r.price * r.quantity * r.rate);
            lines.FieldByName(u"Kc_SP").setInteger(0);
            lines.Post();
            // The sum grows with the lines, so header and lines agree: day 0 comes to 360 + 100 =
            // 460.
            h.due += r.price * r.quantity * r.rate;
        }
        // Paid in full, so the header leaves nothing owed to the supplier.
        h.paid = h.due;
        purchasing::fillSettledHeader(header, h,
                                      returned ? purchasing::SettledKind::Return : purchasing::SettledKind::Receipt);
        QString number;
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return returned ? s.Save_cgth(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                                          header.packet())
                            : s.Save_cgjh(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                                          header.packet());
        })) << shownTexts();
    }

    // A return of the day's returned lines through Save_XsTh, not tied to a sale.
    void returnSale(int day)
    {
        purchasing::BillHeader h;
        h.date = firstDay.addDays(day);
        h.time = QTime(11, 0);
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.account = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.counterpartyKind = 0;
        ClientDataSet header, lines;
        lines.createDataSet(purchasing::billLineFields());
        for (const Sold &s : sold) {
            // Takes the returned lines alone; sell() takes the others, so a day could hold a sale
            // and a return as two separate bills.
            if (s.day != day || !s.returned) {
                continue;
            }
            // The header type is shared with purchasing and names the other side a supplier; here
            // these fields hold the customer.
            h.supplierId = s.customer;
            h.supplierName = s.customerName;
            lines.Append();
            lines.FieldByName(u"P_ID").setString(s.part);
            lines.FieldByName(u"P_Name").setString(s.name);
            lines.FieldByName(u"dj").setFloat(s.price);
            lines.FieldByName(u"sl").setFloat(s.quantity);
            lines.FieldByName(u"dzl").setFloat(s.rate);
            lines.FieldByName(u"zje").setFloat(s.price * s.quantity * s.rate);
            lines.FieldByName(u"Kc_SP").setInteger(0);
            lines.Post();
            h.due += s.price * s.quantity * s.rate;
        }
        h.paid = h.due;
        purchasing::fillSettledHeader(header, h, purchasing::SettledKind::SalesReturn);
        QString number;
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Save_XsTh(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(),
                               header.packet());
        })) << shownTexts();
    }

    // Posts the day's sales as one bill through Save_PfXs. Customer and sum are gathered while the
    // lines are added and the header is built from them afterwards; day 1 gives 180 + 30 = 210,
    // paid in full.
    void sell(int day)
    {
        ClientDataSet lines;
        lines.createDataSet(sales::saleLineFields());
        double due = 0;
        QString customer, customerName;
        for (const Sold &s : sold) {
            if (s.day != day || s.returned) {
                continue;
            }
            customer = s.customer;
            customerName = s.customerName;
            pickers::PickedLine l;
            l.partId = s.part;
            l.partName = s.name;
            l.price = s.price;
            l.quantity = s.quantity;
            l.rate = s.rate;
            l.total = s.price * s.quantity * s.rate;
            // Marks the temporary part, whose id is the general text 临时配件, so that only its name
            // tells what was sold.
            l.notStocked = s.part == temporary ? 1 : 0;
            l.warehouse = u"总仓库"_s;
            // The text is a constant that parses, so the optional can be dereferenced directly.
            // The tests here compare no cost or profit, so one cost serves each line.
            l.cost = *Currency::parse(u"12"_s);
            pickers::appendPickedLine(lines, l);
            due += l.total;
        }
        sales::SaleHeader h;
        h.counterpartyId = customer;
        h.counterpartyName = customerName;
        h.billTime = QDateTime(firstDay.addDays(day), QTime(9, 0));
        h.warehouse = u"总仓库"_s;
        h.handler = u"陈刚"_s;
        h.paymentMethod = u"现金"_s;
        h.operatorName = U_Public::U_Name;
        h.branchId = U_Public::Chain_ID;
        h.operatorId = U_Public::Uses_ID;
        // A sum that cannot be converted would become zero here and show up as a missing amount in
        // the reports.
        h.due = h.paid = Currency::fromDouble(due).value_or(Currency());
        QString number;
        const DataPacket head = sales::settledHeaderPacket(h);
        EXPECT_TRUE(core::callServer(core::prefix::hint, [&](TServerMethods1Client &s) {
            return s.Save_PfXs(U_Public::Client_Database, U_Public::Result_Str, number, lines.packet(), head);
        })) << shownTexts();
    }

    // Records a failure and returns null if the screen did not open, so the caller checks the
    // pointer. The period stays as the screen chose it; a test sets the dates it needs.
    template <typename Screen> Screen *open(const QString &className, int group, int position)
    {
        auto *screen = qobject_cast<Screen *>(screens::openTab(className, group, position));
        EXPECT_NE(screen, nullptr) << shownTexts();
        return screen;
    }

    // Sums of the fixture's sales per key, ordered by amount descending as the summary is.
    template <typename Key> static QStringList salesBy(Key key)
    {
        // Sales and returns with the same key fall into one net entry. By part name the result is
        // 机油/2/190, 滤芯/1/50, 雨刮片/1/30.
        QMap<QString, std::pair<double, double>> sums; // quantity, amount
        for (const Sold &s : sold) {
            auto &v = sums[key(s)];
            v.first += s.signedQuantity();
            v.second += s.amount();
        }
        QList<std::pair<double, QString>> ordered;
        for (auto it = sums.begin(); it != sums.end(); ++it) {
            ordered << std::pair{it.value().second,
                                 it.key() + u'/' + n(it.value().first) + u"/"_s + n(it.value().second)};
        }
        // std::sort keeps no order among equal amounts, so the key must form groups whose amounts
        // differ.
        std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QStringList out;
        for (const auto &o : ordered) {
            out << o.second;
        }
        return out;
    }

    std::unique_ptr<TForm1> form;
    QStringList m_warehouses;
};

// A part that is not in the list, which here means the temporary part, gets 0, the code the
// category summary is expected to show for it.
const auto categoryOf = [](const QString &part) {
    for (const Part &p : parts) {
        if (p.id == part) {
            return p.category;
        }
    }
    return u"0"_s;
};

TEST_F(SalesPurchaseReports, theSalesSummaryShowsThePostedSalesOnEveryTabWithLinesAndBars)
{
    auto *screen = open<TF_s_xshz>(u"TF_s_xshz"_s, 3, 13);
    ASSERT_NE(screen, nullptr);
    // The start is moved back to take in the first bill; the end stays as the screen set it on
    // opening.
    screen->dates.from->setDate(firstDay);
    screen->BitBtn1->click();
    // A tab of PageControl1 has its summary, lines and chart in the entry of summaryPages with the
    // same index, and the query button fills the current tab, so the button is pressed again after
    // each change of tab.
    reports::SummaryPage *byPart = screen->summaryPages[0];
    EXPECT_EQ(rows(byPart->summary, {u"spmc"_s, u"zsl"_s, u"zje"_s}), salesBy([](const Sold &s) { return s.name; }));
    double soldP1 = 0, returnedP1 = 0;
    for (const Sold &s : sold) {
        (s.returned ? returnedP1 : soldP1) += s.part == u"P1"_s ? s.quantity : 0;
    }
    // P1 was sold 2 + 1 times and returned once; the row keeps these apart as 3 and 1 beside the
    // net 2.
    ASSERT_TRUE(byPart->summary.Locate({u"spid"_s}, {u"P1"_s}));
    EXPECT_EQ(byPart->summary.FieldByName(u"xssl").asFloat(), soldP1);
    EXPECT_EQ(byPart->summary.FieldByName(u"thsl").asFloat(), returnedP1);
    // The temporary part stands under its own category, with a blank specification.
    EXPECT_EQ(rows(byPart->summary, {u"spid"_s, u"splx"_s, u"thsl"_s}).last(),
              temporary + u"/"_s + temporary + u"/0"_s);
    // The last row is current and its lines are shown.
    EXPECT_EQ(byPart->keyLabel->text(), temporary);
    // Reading the rows above moved the cursor to the last one, which is the temporary part because
    // its 30 is the smallest amount.
    EXPECT_EQ(rows(byPart->detail, {u"P_Name"_s, u"sl"_s, u"zje"_s}), (QStringList{u"雨刮片/1/30"_s}));
    // One bar per row in the list's order, by amount, then by quantity.
    QStringList bars;
    for (const reports::ChartPoint &p : byPart->chart->points()) {
        bars << p.label + u'/' + n(p.value);
    }
    QStringList expected;
    for (const QString &r : rows(byPart->summary, {u"spmc"_s, u"zje"_s})) {
        expected << r;
    }
    EXPECT_EQ(bars, expected);
    // The button redraws the same chart, so its points are read afresh and compared with the
    // quantity column in the same row order.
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
    // A with 190, Z with 50 and 0 with 30. A join that insisted on a category row would lose the
    // 50.
    EXPECT_EQ(rows(byCategory->summary, {u"lxid"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &s) { return categoryOf(s.part); }));
    ASSERT_TRUE(byCategory->summary.Locate({u"lxid"_s}, {u"A"_s}));
    EXPECT_EQ(byCategory->summary.FieldByName(u"splx").asString(), u"油品"_s);
    // The cursor was moved in code, so the test raises the page's own request for the lines of
    // category A before reading them.
    emit byCategory->detailWanted();
    QStringList categoryLines;
    for (const Sold &s : sold) {
        if (categoryOf(s.part) == u"A"_s) {
            categoryLines << s.part;
        }
    }
    // Three lines of P1, the return among them. The texts are equal, so this checks their number
    // and not their order.
    EXPECT_EQ(rows(byCategory->detail, {u"P_ID"_s}), categoryLines);
    test_support::screenshot(*screen, u"TF_s_xshz_categories"_s);

    screen->PageControl1->setCurrentIndex(2);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->summaryPages[2]->summary, {u"khid"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &s) { return s.customer; }));
    test_support::screenshot(*screen, u"TF_s_xshz_customers"_s);

    screen->PageControl1->setCurrentIndex(3);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->summaryPages[3]->summary, {u"ygmc"_s, u"zsl"_s, u"zje"_s}),
              salesBy([](const Sold &) { return u"陈刚"_s; }));

    // Returns alone: positive returned figures, negative net ones.
    double returnedQuantity = 0, returnedAmount = 0;
    for (const Sold &s : sold) {
        if (s.returned) {
            returnedQuantity += s.quantity;
            returnedAmount += s.quantity * s.price * s.rate;
        }
    }
    // Entry 2 limits the query to sales returns; entry 0, chosen further down, takes both kinds
    // again.
    screen->AdvComboBox_djlx->setCurrentIndex(2);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->summaryPages[3]->summary, {u"ygmc"_s, u"xssl"_s, u"thsl"_s, u"thje"_s, u"zsl"_s, u"zje"_s}),
              QStringList{u"陈刚/0/"_s + n(returnedQuantity) + u'/' + n(returnedAmount) + u'/' + n(-returnedQuantity) +
                          u'/' + n(-returnedAmount)});

    // A refused query leaves the tab empty: no rows, no bars, no lines.
    screen->PageControl1->setCurrentIndex(0);
    screen->AdvComboBox_djlx->setCurrentIndex(0);
    screen->BitBtn1->click();
    // There must be rows before the refusal, or the empty tab afterwards would prove nothing.
    ASSERT_FALSE(byPart->summary.IsEmpty());
    // Earlier messages are dropped so that the next check sees only what the refused query
    // reports.
    dialogs->clear();
    screen->SelectID = u"'A',"_s; // a broken code list makes the server refuse the text
    screen->BitBtn1->click();
    EXPECT_FALSE(dialogs->texts().isEmpty());
    // The old rows must not stay, as they could be taken for the answer to the new filter. Chart,
    // lines and label have to go with them.
    EXPECT_FALSE(byPart->summary.active());
    EXPECT_TRUE(byPart->chart->points().isEmpty());
    EXPECT_FALSE(byPart->detail.active());
    EXPECT_TRUE(byPart->keyLabel->text().isEmpty());
}

TEST_F(SalesPurchaseReports, everySalesGroupingAppliesTheFiltersAsTheyAreMeant)
{
    auto *screen = open<TF_s_xshz>(u"TF_s_xshz"_s, 3, 13);
    ASSERT_NE(screen, nullptr);
    // set changes one thing in an otherwise open filter, and keeps tells which sold lines should
    // survive it. Its flag is true for the customer and handler groupings, where the category
    // filter also drops the temporary line.
    struct Case
    {
        const char *name;
        std::function<void(reports::SummaryFilter &)> set;
        std::function<bool(const Sold &, bool wholeLineGrouping)> keeps;
    };
    // In order the filters should leave 270, 360, 50, 190, 0, then for the category 190 by
    // customer and handler but 220 by part and category, then 0 and 0. The text with the quote
    // must find nothing; if it ended the SQL string, its OR would match further lines.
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
            reports::SummaryFilter f;
            f.days = {firstDay, QDate::currentDate()};
            f.kinds = reports::salesKindsAt(0);
            // An empty warehouse list selects nothing, as the last case checks, so the basic
            // filter has to name the warehouse.
            f.warehouses = {u"总仓库"_s};
            // Applied after the defaults so that a case can override them.
            c.set(f);
            double expected = 0;
            for (const Sold &s : sold) {
                expected += c.keeps(s, whole) ? s.amount() : 0;
            }
            ClientDataSet groups;
            ASSERT_TRUE(U_Public::Select_SQL(reports::salesSummarySql(g, f), groups)) << c.name << shownTexts();
            // The sum is taken after the merge, so the fold into rows is tested together with the
            // SQL: it may neither lose an amount nor count one twice.
            const DataPacket merged = reports::mergeSalesSummary(g, groups.packet());
            double shown = 0;
            for (int r = 0; r < merged.rowCount(); ++r) {
                shown += merged.currency(r, merged.fieldIndex(u"zje")).toDouble();
            }
            EXPECT_DOUBLE_EQ(shown, expected) << c.name << " grouping " << int(g);
        }
    }
}

TEST_F(SalesPurchaseReports, everyPurchaseGroupingAndThePeriodReadsApplyTheirFilters)
{
    struct Case
    {
        const char *name;
        std::function<void(reports::SummaryFilter &)> set;
        std::function<bool(const Received &)> keeps;
    };
    // The expected sums are 640, −20, 0, 80, 560 and 0. The supplier 王伟 finds nothing because the
    // filter wants the whole name, which is 王伟配件.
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
    for (const Case &c : cases) {
        reports::SummaryFilter f;
        f.days = {firstDay, QDate::currentDate()};
        f.kinds = reports::purchaseKindsAt(0);
        f.warehouses = {u"总仓库"_s};
        c.set(f);
        // Worked out once for a case, as the three groupings must arrive at the same total.
        double expected = 0;
        for (const Received &r : received) {
            expected += c.keeps(r) ? r.signedQuantity() * r.price * r.rate : 0;
        }
        for (reports::PurchaseGrouping g : groupings) {
            ClientDataSet groups;
            ASSERT_TRUE(U_Public::Select_SQL(reports::purchaseSummarySql(g, f), groups)) << c.name << shownTexts();
            const DataPacket merged = reports::mergePurchaseSummary(g, groups.packet());
            double shown = 0;
            for (int r = 0; r < merged.rowCount(); ++r) {
                shown += merged.currency(r, merged.fieldIndex(u"zje")).toDouble();
            }
            EXPECT_NEAR(shown, expected, 1e-9) << c.name << " grouping " << int(g);
        }
    }

    // The period reads of one operator: the fixture's bills are all the admin's.
    double sales = 0;
    for (const Sold &s : sold) {
        sales += s.amount();
    }
    // The second name has no bills, so its sums of 0 prove that the operator filter works; without
    // it both passes would give 270.
    for (const auto &[who, total] : {std::pair{U_Public::U_Name, sales}, std::pair{u"无此人"_s, 0.0}}) {
        const reports::PeriodFilter f{reports::Period::Month, {firstDay, QDate::currentDate()}, who};
        ClientDataSet parts, money;
        ASSERT_TRUE(U_Public::Select_SQL(reports::periodPartSalesSql(f), parts)) << shownTexts();
        ASSERT_TRUE(U_Public::Select_SQL(reports::periodMoneySql(f), money)) << shownTexts();
        double partSum = 0, dueSum = 0;
        // The days may touch two months and the query returns separate groups, so the rows are
        // added up before the comparison.
        for (parts.First(); !parts.Eof(); parts.Next()) {
            partSum += parts.FieldByName(u"xsje").asFloat();
        }
        for (money.First(); !money.Eof(); money.Next()) {
            dueSum += money.FieldByName(u"ysje").asFloat();
        }
        EXPECT_NEAR(partSum, total, 1e-9) << who.toStdString();
        // The headers give the same total as the part lines because the bills carry no discount:
        // 210 + 50 − 90 + 100 = 270.
        EXPECT_NEAR(dueSum, total, 1e-9) << who.toStdString();
    }
}

TEST_F(SalesPurchaseReports, thePurchaseSummaryPricesEveryTabAtTheDiscountedPrice)
{
    auto *screen = open<TF_P_cghz>(u"TF_P_cghz"_s, 2, 12);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    // Builds one row per key, in key order because QMap sorts its keys. The screen's rows are
    // sorted as text before the comparison, so the screen's own order is not tested here.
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
    // Must stay in the order of tabs, since the tab number is the index. The amounts use the price
    // after the rate: P1 has 14 pieces for 560, not the 600 that the prices before it would give.
    const std::function<QString(const Received &)> keys[] = {[](const Received &r) { return r.part; },
                                                             [](const Received &r) { return categoryOf(r.part); },
                                                             [](const Received &) { return u"G1"_s; }};
    for (const auto &[tab, key] : tabs) {
        screen->PageControl1->setCurrentIndex(tab);
        screen->BitBtn1->click();
        QStringList shown = rows(screen->summaryPages[tab]->summary, {key, u"zsl"_s, u"zje"_s});
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected(keys[tab])) << "tab " << tab;
    }
    test_support::screenshot(*screen, u"TF_P_cghz_suppliers"_s);
    // The loop ended on the supplier tab, so the part tab is queried again before its row is
    // located.
    screen->PageControl1->setCurrentIndex(0);
    screen->BitBtn1->click();
    // P1's average price weighs each line's net price by its quantity.
    ASSERT_TRUE(screen->summaryPages[0]->summary.Locate({u"spid"_s}, {u"P1"_s}));
    // (360 + 200) / 14 = 40, whereas the plain mean of the net prices 36 and 50 would be 43.
    EXPECT_DOUBLE_EQ(screen->summaryPages[0]->summary.FieldByName(u"dj").asFloat(), (10 * 40 * 0.9 + 4 * 50) / 14);
    test_support::screenshot(*screen, u"TF_P_cghz_parts"_s);
}

TEST_F(SalesPurchaseReports, theDailyAndMonthlyReportsHaveARowPerPeriodWithThatPeriodsSales)
{
    auto *daily = open<TF_s_xsrb>(u"TF_s_xsrb"_s, 3, 20);
    ASSERT_NE(daily, nullptr);
    // A start after the end must be refused with a message and without a query, so the data set
    // has to be still closed.
    daily->DateTimePicker1->setDate(firstDay.addDays(1));
    daily->DateTimePicker2->setDate(firstDay);
    daily->BitBtn1->click();
    EXPECT_TRUE(dialogs->texts().contains(u"开始日期不能大于截止日期！"_s)) << shownTexts();
    EXPECT_FALSE(daily->ClientDataSet1.active());

    daily->DateTimePicker1->setDate(firstDay);
    daily->DateTimePicker2->setDate(firstDay.addDays(20));
    daily->BitBtn1->click();
    QStringList expected;
    // Days without bills are expected as rows with 0, which makes 21 rows. Both money columns are
    // equal because the bills have no discount; day 1 shows 210 and day 9, with the return alone,
    // −90.
    for (int day = 0; day <= 20; ++day) {
        double amount = 0;
        for (const Sold &s : sold) {
            amount += s.day == day ? s.amount() : 0;
        }
        expected << firstDay.addDays(day).toString(u"yyyy-MM-dd"_s) + u'/' + n(amount) + u'/' + n(amount);
    }
    EXPECT_EQ(rows(daily->ClientDataSet1, {u"rq"_s, u"xsje"_s, u"ysje"_s}), expected);
    EXPECT_EQ(daily->Chart1->points().size(), 21);
    // The palette has nine colours, so the tenth bar takes the colour of the first.
    EXPECT_EQ(daily->Chart1->colours().at(9), daily->Chart1->colours().at(0));

    // The clicked day lists its part lines, the temporary part under its own name.
    daily->ClientDataSet1.setRecNo(2);
    // Record numbers start at 1, so record 2 is the day after firstDay, the one with two sold
    // lines. The click handler is called directly and works on that current row.
    daily->DBGridEh1CellClick();
    EXPECT_EQ(daily->Label4->text(), firstDay.addDays(1).toString(u"yyyy-MM-dd"_s));
    QStringList names = rows(daily->CDS_Mx, {u"P_Name"_s});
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
    // Starts each month at 0 so that one without sales is expected as a row too. Beginning at the
    // first of the month keeps addMonths() from stepping over a short month, and the yyyy-MM keys
    // sort in time order.
    for (QDate d(firstDay.year(), firstDay.month(), 1); d <= QDate::currentDate(); d = d.addMonths(1)) {
        byMonth[d.toString(u"yyyy-MM"_s)] = 0;
    }
    for (const Sold &s : sold) {
        byMonth[firstDay.addDays(s.day).toString(u"yyyy-MM"_s)] += s.amount();
    }
    QStringList months;
    for (auto it = byMonth.begin(); it != byMonth.end(); ++it) {
        months << it.key() + u'/' + n(it.value());
    }
    EXPECT_EQ(rows(monthly->ClientDataSet1, {u"rq"_s, u"xsje"_s}), months);
    test_support::screenshot(*monthly, u"TF_s_xsyb"_s);
}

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
    // The fixture matches these in different ways: 李四 is the name of a member, zs the beginning of
    // the short name zsqx, and K the beginning of the codes K0 and K2.
    const Case cases[] = {{u"无此客户"_s, 0, u"无此客户"_s},
                          {u"李四"_s, 1, u"李四"_s},
                          {u"zs"_s, 1, u"张三汽修"_s}, // the stopped customer is not offered
                          {u"K"_s, 2, u"K"_s}};
    for (const Case &c : cases) {
        // Hidden first, as the case before may have left the panel open.
        box->panel->hide();
        box->edit->setText(c.typed);
        QTest::keyClick(box->edit, Qt::Key_Return);
        EXPECT_EQ(box->rows.RecordCount(), c.matches) << c.typed.toStdString();
        EXPECT_EQ(box->edit->text(), c.boxAfter) << c.typed.toStdString();
        // A single match is taken at once and the list stays shut; with no match or several it
        // opens.
        EXPECT_EQ(box->panel->isVisible(), c.matches != 1) << c.typed.toStdString();
    }
    test_support::screenshot(*screen, u"TF_s_xshz_picker"_s);

    // Taking a row filters the summary by its whole name.
    ASSERT_TRUE(box->rows.Locate({u"id"_s}, {u"K2"_s}));
    // Relies on the last case, K, having left K2 among the rows. The query button is not pressed
    // before the summary is read, so taking the row has to run the query as well. For K2 that
    // gives 机油 and 雨刮片.
    box->take();
    EXPECT_EQ(box->edit->text(), u"张三汽修"_s);
    QStringList names = rows(screen->summaryPages[0]->summary, {u"spmc"_s});
    std::sort(names.begin(), names.end());
    QStringList expected;
    for (const Sold &s : sold) {
        if (s.customer == u"K2"_s && !expected.contains(s.name)) {
            expected << s.name;
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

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
    // The chart is drawn for the current row, so the cursor is put on P1 first.
    ASSERT_TRUE(screen->CDS_DJ.Locate({u"P_ID"_s}, {u"P1"_s}));
    // Day 0 gives 40 × 0.9 = 36 and day 7 gives 50. The list is in date order, which for
    // yyyy-MM-dd is also the text order that the points are sorted into below.
    QStringList expected;
    for (const Received &r : received) {
        if (r.part == u"P1"_s && !r.returned) {
            expected << firstDay.addDays(r.day).toString(u"yyyy-MM-dd"_s) + u'/' + n(r.price * r.rate);
        }
    }
    QString title;
    QStringList points;
    QList<QColor> colours;
    // Has to be set before SpeedButton13Click(), which brings up the chart window as a dialog. The
    // title, points and colours are copied out while the window exists, and checked after it has
    // closed.
    dialogs->onDialog([&](QDialog &d) {
        // Relies on the chart window being the dialog that comes up; another dialog would be read
        // as the wrong type.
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
    QStringList sortedPoints = points;
    std::sort(sortedPoints.begin(), sortedPoints.end());
    EXPECT_EQ(sortedPoints, expected);
    ASSERT_EQ(colours.size(), expected.size());
    EXPECT_EQ(colours.first(), U_Public::ys[0]);
    test_support::screenshot(*screen, u"TF_p_jjfx"_s);
}

TEST_F(SalesPurchaseReports, theSupplierPartSalesSetTheSupplierPurchasesBesideTheSalesAndStockOfItsParts)
{
    auto *screen = open<TF_p_ghsspxs>(u"TF_p_ghsspxs"_s, 2, 13);
    ASSERT_NE(screen, nullptr);
    screen->dates.from->setDate(firstDay);
    screen->BitBtn1->click();
    EXPECT_TRUE(dialogs->texts().contains(u"请选择要查询的供货商"_s)) << shownTexts();

    screen->supplier->edit->setText(u"王伟配件"_s);
    screen->BitBtn1->click();
    QStringList expected;
    // One row per part in the order of this list: P1 bought 14 for 560, sold 2 for 190, leaving
    // 12; P2 bought 4 for 80, sold 1 for 50, leaving 3. No row is expected for the temporary part,
    // which was not bought from the supplier.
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
    // Lines are counted here, not quantities: P1 has two receipts and three sales lines, its
    // return included, so five are expected and two once RadioButton2 narrows them to the
    // receipts.
    for (const Received &r : received) {
        p1Lines += r.part == u"P1"_s ? 1 : 0;
        p1Receipts += r.part == u"P1"_s ? 1 : 0;
    }
    for (const Sold &s : sold) {
        p1Lines += s.part == u"P1"_s ? 1 : 0;
    }
    EXPECT_EQ(screen->Label4->text(), u"P1"_s);
    EXPECT_EQ(screen->CDS_MX.RecordCount(), p1Lines);
    screen->RadioButton2->click();
    EXPECT_EQ(screen->CDS_MX.RecordCount(), p1Receipts);
    test_support::screenshot(*screen, u"TF_p_ghsspxs"_s);
}

TEST_F(SalesPurchaseReports, theMonthlyAnalysesSpreadTheYearOverMonthColumnsAndChartTwelveMonths)
{
    const int year = QDate::currentDate().year();
    // Despite its name it gives the whole date; the year is needed as well as the month.
    const auto monthOf = [](int day) { return firstDay.addDays(day); };
    auto *purchases = open<TF_p_jhyfx>(u"TF_p_jhyfx"_s, 2, 16);
    ASSERT_NE(purchases, nullptr);
    purchases->BitBtn1->click();
    ASSERT_TRUE(purchases->ClientDataSet1.active()) << shownTexts();
    for (const Part &p : parts) {
        QMap<int, double> amounts;
        double total = 0;
        for (const Received &r : received) {
            // Early in January the fixture reaches back into the old year, and those lines do not
            // belong in the columns of this year.
            if (r.part == p.id && monthOf(r.day).year() == year) {
                amounts[monthOf(r.day).month()] += r.signedQuantity() * r.price * r.rate;
                total += r.signedQuantity() * r.price * r.rate;
            }
        }
        ASSERT_TRUE(purchases->ClientDataSet1.Locate({u"spid"_s}, {p.id})) << p.id.toStdString();
        EXPECT_DOUBLE_EQ(purchases->ClientDataSet1.FieldByName(u"zje").asFloat(), total);
        // value() gives 0 for a month without receipts, so the remaining columns have to read 0.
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
    QMap<QString, double> quantities;
    for (const Sold &s : sold) {
        if (monthOf(s.day).year() == year) {
            // Counted by name, so the temporary part is expected beside the stocked ones: 机油/2,
            // 滤芯/1 and 雨刮片/1 when the whole period lies in this year.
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

    ASSERT_TRUE(salesSide->ClientDataSet1.Locate({u"spid"_s}, {u"P1"_s}));
    QStringList labels;
    QList<QColor> colours;
    // As with the price trend, the handler is set before the call that opens the window. The
    // labels are later expected to be the twelve months, whether or not there were sales in them.
    dialogs->onDialog([&](QDialog &d) {
        auto &window = static_cast<TF_p_jjfx_tb &>(d);
        for (const reports::ChartPoint &p : window.Chart3->points()) {
            labels << p.label;
        }
        colours = window.Chart3->colours();
        test_support::screenshot(window, u"TF_p_jjfx_tb_months"_s);
    });
    salesSide->N1Click(1);
    ASSERT_EQ(labels.size(), 12);
    EXPECT_EQ(labels.first(), u"一月"_s);
    EXPECT_EQ(labels.last(), u"十二月"_s);
    // October is the tenth bar and starts the nine colours again.
    EXPECT_EQ(colours.at(9), U_Public::ys[0]);
    test_support::screenshot(*salesSide, u"TF_s_xsyfx"_s);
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
                  // The temporary line gets an empty key, and the filter for texts beginning with
                  // K then drops its group. K2 is left with 2 pieces for 190 and K0 with 1 for 50.
                  return s.part == temporary ? QString() : s.customer;
              }).filter(QRegularExpression(u"^K"_s)));
    ASSERT_TRUE(screen->ClientDataSet3.Locate({u"khid"_s}, {u"K2"_s}));
    double returned = 0;
    for (const Sold &s : sold) {
        returned += s.returned && s.customer == u"K2"_s ? s.quantity : 0;
    }
    EXPECT_EQ(screen->ClientDataSet3.FieldByName(u"thsl").asFloat(), returned);
    screen->RadioButton2->click();
    EXPECT_EQ(screen->charts[0]->points().size(), screen->ClientDataSet3.RecordCount());
    test_support::screenshot(*screen, u"TF_s_khxfnl_chart"_s);
    screen->RadioButton1->click();

    screen->PageControl1->setCurrentIndex(1);
    screen->BitBtn1->click();
    double all = 0;
    for (const Sold &s : sold) {
        all += s.amount();
    }
    // A single row with the whole net 270; the 30 of the temporary part, missing from the first
    // page, is in it.
    EXPECT_EQ(rows(screen->ClientDataSet1, {u"zje"_s}), QStringList{n(all)});
    test_support::screenshot(*screen, u"TF_s_khxfnl"_s);
}

TEST_F(SalesPurchaseReports, eachScreenOpensFromItsEntryOnlyWithItsRight)
{
    // group selects the rights string U_Public::Qx[group] and position the character in it,
    // counted from 1.
    struct Entry
    {
        const char16_t *className;
        int group, position;
    };
    const Entry entries[] = {{u"TF_s_xshz", 3, 13},    {u"TF_s_khxfnl", 3, 16}, {u"TF_s_xsrb", 3, 20},
                             {u"TF_s_xsyb", 3, 21},    {u"TF_s_xsyfx", 3, 22},  {u"TF_P_cghz", 2, 12},
                             {u"TF_p_ghsspxs", 2, 13}, {u"TF_p_jjfx", 2, 15},   {u"TF_p_jhyfx", 2, 16}};
    // The user name and the rights strings are global, so they are put back at the end. Groups 2
    // and 3 are the ones the entries use; an entry of another group would need its string saved
    // here too.
    const QString admin = U_Public::U_Name;
    const QString rights[] = {U_Public::Qx[2], U_Public::Qx[3]};
    U_Public::U_Name = u"clerk"_s;
    for (const Entry &e : entries) {
        const QString name = QString::fromUtf16(e.className);
        // Grants everything except the one right under test, so a screen that looked at a wrong
        // position would open and fail the check. For TF_s_xshz that is index 12 of group 3.
        U_Public::Qx[e.group] = QString(40, u'1');
        U_Public::Qx[e.group][e.position - 1] = u'0';
        dialogs->executed.clear();
        // The refusal shows the F_Popedom dialog; the handler rejects it so that openTab() can
        // return.
        dialogs->onDialog([](QDialog &d) { d.reject(); });
        EXPECT_EQ(screens::openTab(name, e.group, e.position), nullptr) << name.toStdString();
        EXPECT_EQ(dialogs->executed, QStringList{u"F_Popedom"_s}) << name.toStdString();
        // Takes away the rejecting handler before the second attempt, which has the right and
        // should open the screen.
        dialogs->handlers.clear();

        U_Public::Qx[e.group] = QString(40, u'1');
        QWidget *screen = screens::openTab(name, e.group, e.position);
        ASSERT_NE(screen, nullptr) << name.toStdString() << shownTexts();
        // metaObject() gives the class that was really created, so an entry that leads to the
        // wrong screen is caught.
        EXPECT_EQ(QString::fromLatin1(screen->metaObject()->className()), name);
        screen->close();
    }
    U_Public::U_Name = admin;
    U_Public::Qx[2] = rights[0];
    U_Public::Qx[3] = rights[1];
}

// Needs neither server nor main form, so it is a plain TEST. It fills the global palette itself
// with nine colours that differ in their red value, which tells them apart.
TEST(ReportChartColours, barsTakeThePaletteInTurnAndStartAgainAfterTheNinth)
{
    U_Public::ys = {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0), QColor(5, 0, 0),
                    QColor(6, 0, 0), QColor(7, 0, 0), QColor(8, 0, 0), QColor(9, 0, 0)};
    reports::ReportChart chart(u"c"_s, u"t"_s);
    QList<reports::ChartPoint> bars;
    for (int i = 0; i < 11; ++i) {
        bars << reports::ChartPoint{u"b%1"_s.arg(i), double(i)};
    }
    chart.showBars(bars);
    // The chart puts its bars into one series with a bar set for each, as Qt Charts colours by
    // set; eleven bars therefore mean eleven sets.
    ASSERT_EQ(chart.chart()->series().size(), 1);
    auto *series = static_cast<QAbstractBarSeries *>(chart.chart()->series().first());
    ASSERT_EQ(series->count(), 11);
    for (int i = 0; i < 11; ++i) {
        // Bars 9 and 10 come back to colours 0 and 1.
        EXPECT_EQ(series->barSets().at(i)->color(), U_Public::ys[size_t(i % 9)]) << i;
        // Set i holds its value at index i, which places the bar over its own label.
        EXPECT_EQ(series->barSets().at(i)->at(i), double(i));
    }
}

} // namespace
