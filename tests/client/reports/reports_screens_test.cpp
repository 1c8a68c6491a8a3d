// The staff and member reports offscreen through the real proxy on both backends: a fixture of a week
// of sales, returns, repair and car-care lines with their headers and commissions, and the figures
// each page shows against sums the test works out from the same fixture.
#include "base/U_Public.h"
#include "grids/data_grid.h"
#include "logged_in_client.h"
#include "reports/TF_MemberXF.h"
#include "reports/TF_R_Ygtc.h"
#include "reports/TF_s_ygxsfx.h"
#include "reports/TF_ygyj.h"
#include "reports/reports_screens.h"
#include "screenshot.h"
#include "shell/TForm1.h"
#include "shell/screen_openers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs four report screens over one set of rows written straight into the tables with fixed March
// 2026 times, so that the edges of the period can be tested to the second. SetUp fills the tables
// and shows the main form; a test then opens a screen, presses its query button and compares the
// screen's data sets, read as text through rows(), with figures worked out from the same numbers.
// The sales page is checked against the lines in StockChange, the commission page also against the
// bill headers, bands and commission entries, so a changed line may need its header changed too.
const QDate firstDay(2026, 3, 1);
const QDate lastDay(2026, 3, 6);

// One row of StockChange. The amount is quantity × price × rate and the cost is cost × quantity,
// so the first XS1 line is worth 2 × 100 × 0.9 = 180 at a cost of 120. A return has a negative
// quantity and commission, which lets plain sums come out net.
struct Line
{
    const char *id;
    // Stored in zt: 4 is a sale, 5 a sales return, 6 a repair and 46 a car-care bill. The summary
    // sets only kind 5 apart as returned.
    int kind;
    const char *when;
    const char *part; // empty: a temporary part
    double quantity, price, rate, cost;
    QString handler;
    double commission;
    // A non-zero value keeps the line out of the part figures and gives its row tc_id 7, the key
    // under which 刘晓燕's repair commission of 8 is stored in Items_Ygtc.
    int serviceLine = 0; // wx_zt
};

// P1 is of category A, P2 of category B; the first and last lines fall outside the days.
const QList<Line> lines = {
    {"XS0", 4, "2026-02-28 23:59:59", "P1", 1, 100, 1, 60, u"王建国"_s, 9},
    {"XS1", 4, "2026-03-01 00:00:00", "P1", 2, 100, 0.9, 60, u"王建国"_s, 4},
    {"XS1", 4, "2026-03-01 00:00:00", "", 1, 50, 1, 30, u"王建国"_s, 0},
    {"TH1", 5, "2026-03-03 09:00:00", "P1", -1, 100, 0.9, 60, u"王建国"_s, -2},
    {"WX1", 6, "2026-03-04 10:00:00", "P2", 3, 40, 1, 25, u"刘晓燕"_s, 0},
    {"WX1", 6, "2026-03-04 10:00:00", "", 1, 80, 1, 0, u"刘晓燕"_s, 0, 1},
    {"MR1", 46, "2026-03-05 11:00:00", "P2", 1, 40, 1, 25, u"王建国"_s, 1.5},
    {"XS2", 4, "2026-03-05 12:00:00", "P1", 1, 100, 1, 60, u""_s, 0},
    {"XS3", 4, "2026-03-06 23:59:59", "P2", 2, 40, 1, 25, u"陈刚"_s, 0},
    {"XS4", 4, "2026-03-07 00:00:00", "P1", 1, 100, 1, 60, u"王建国"_s, 9},
};

// Compares the day alone, so both end days count in full. XS3 at 23:59:59 on 6 March is in; XS4
// one second later and XS0 one second before 1 March are out.
bool inDays(const Line &l)
{
    const QDate d = QDate::fromString(QString::fromLatin1(l.when).left(10), u"yyyy-MM-dd"_s);
    return d >= firstDay && d <= lastDay;
}

QString text(double v)
{
    return QString::number(v, 'f', 4);
}

class StaffReports : public LoggedInClient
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
        // A skip raised in the base class ends only the base SetUp, so it has to be looked at here
        // before the tables are touched.
        if (IsSkipped()) {
            return;
        }
        QStringList sql{
            u"DELETE FROM StockChange"_s,        u"DELETE FROM PJ_CK"_s,      u"DELETE FROM PersonnelBasic"_s,
            u"DELETE FROM Personnel_Tc"_s,       u"DELETE FROM Items_Ygtc"_s, u"DELETE FROM ygtcjl"_s,
            u"DELETE FROM Member_Consumption"_s, u"DELETE FROM PartBasic"_s,  u"DELETE FROM Member"_s,
            u"DELETE FROM RepairBasic"_s};
        sql << u"INSERT INTO PartBasic (P_ID, P_Name, P_Specifications) VALUES ('P1', '机油', 'A')"_s
            << u"INSERT INTO PartBasic (P_ID, P_Name, P_Specifications) VALUES ('P2', '滤芯', 'B')"_s;
        // The first arg() call fills %1 to %11 and the second the remaining %12 to %14, so a value
        // put in by the first must not itself contain a percent sign followed by a digit.
        for (const Line &l : lines) {
            // A temporary part is stored with an empty P_ID, TempSpxx_Kc_SP 1 and its name in
            // TempSpxx_Spmc, as it has no PartBasic row to take a name from.
            const bool temporary = QString::fromLatin1(l.part).isEmpty();
            sql << u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, P_ID, TempSpxx_Kc_SP, TempSpxx_Spmc, sl, "
                   u"dj, "
                   "dzl, cb, DW_Name, Personnel_Name, U_Name, W_Name, tcje, tc_id) VALUES (%1, %2, '', %3, %4, %5, %6, "
                   "%7, %8, %9, %10, %11, '客户甲', %12, 'admin', '总库', %13, %14)"_s
                       .arg(sql::quoted(QString::fromLatin1(l.id)), QString::number(l.kind),
                            QString::number(l.serviceLine), sql::quoted(QString::fromLatin1(l.when)),
                            sql::quoted(QString::fromLatin1(l.part)), temporary ? u"1"_s : u"0"_s,
                            sql::quoted(temporary ? u"临时件"_s : QString()), text(l.quantity), text(l.price),
                            text(l.rate), text(l.cost))
                       .arg(sql::quoted(l.handler), text(l.commission), l.serviceLine ? u"7"_s : u"0"_s);
        }
        // Headers: XS1 220 net of 10 discount at cost 150, the return −90 at −60, the repair bill
        // 200 at 75, the car-care bill 40 at 25, and 陈刚's sale 80 at 50.
        sql << u"INSERT INTO PJ_CK (id, Dj_zt, Date_Time, Personnel_Name, YS_je, YH_je, XS_CB) VALUES "
               "('XS0', 1, '2026-02-28 23:59:59', '王建国', 100, 0, 60), "
               "('XS1', 1, '2026-03-01 00:00:00', '王建国', 230, 10, 150), "
               "('TH1', 2, '2026-03-03 09:00:00', '王建国', -90, 0, -60), "
               "('WX1', 4, '2026-03-04 10:00:00', '刘晓燕', 200, 0, 75), "
               "('MR1', 5, '2026-03-05 11:00:00', '王建国', 40, 0, 25), "
               "('XS3', 1, '2026-03-06 23:59:59', '陈刚', 80, 0, 50)"_s
            << u"INSERT INTO PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop, Personnel_Tc, "
               "Personnel_Tc_Je) VALUES ('0001', '王建国', 0, 1, 0), ('0002', '刘晓燕', 0, 2, 0), "
               "('0003', '陈刚', 1, 3, 10), ('0004', '赵磊', 0, 4, 0), ('0005', '王建', 0, 0, 0)"_s
            << u"INSERT INTO Personnel_Tc (Personnel_id, Personnel_Name, Tc_SX, Tc_XX, Tc_JE, Tc_bz) VALUES "
               "('0002', '刘晓燕', 100, 1000, 5, '高档'), ('0002', '刘晓燕', 0, 100, 3, '低档'), "
               "('0004', '赵磊', 0, 1000, 50, '固定')"_s
            << u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje) VALUES ('WX1', 7, '0002', '刘晓燕', 8)"_s
            << u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES ('80001', '赵敏', '普通会员')"_s
            << u"INSERT INTO ygtcjl (ygmc, Date_Time, t_id, t_name, m_id, xfje, tcje, u_name, bz, djid) VALUES "
               "('王建国', '2026-03-05 11:00:00', 'S1', '精致洗车', '80001', 40, 6, 'admin', '', 'MR1'), "
               "('王建国', '2026-03-02 08:00:00', 'S2', '打蜡', '80001', 120, 12, 'admin', '', 'MR0'), "
               "('刘晓燕', '2026-03-07 00:00:00', 'S1', '精致洗车', '80001', 40, 3, 'admin', '', 'MR2')"_s
            << u"INSERT INTO Member_Consumption (Consumption_id, Member_ID, Date_Time, zt, T_ID, T_Name, dj, sl, tcyg) "
               "VALUES ('MR1', '80001', '2026-03-05 11:00:00', 1, 'S1', '精致洗车', 40, 1, '王建国;'), "
               "('MR1', '80001', '2026-03-05 11:00:00', 2, 'P2', '滤芯', 40, 2, '王建国;王建;'), "
               "('MR3', '80001', '2026-03-06 15:00:00', 3, 'S2', '打蜡', 30, 2, '王建国王建;'), "
               "('MR3', '80001', '2026-03-06 15:00:00', 4, 'P1', '机油', 20, 1, '王建;')"_s;
        // The batch holds cases that are easy to lose in an edit: 王建 is the beginning of the name
        // 王建国, one service line runs the two names together without a semicolon, 陈刚 is stopped but
        // has sold, 赵磊 has a band but no sales, and XS2 has no header, so its 100 counts in the
        // line figures only.
        exec(sql);
        form = std::make_unique<TForm1>();
        form->show();
        // Both timers of the main form are stopped so that nothing they start runs in the middle
        // of a test.
        form->Timer_Mrtx->stop();
        form->Timer_ShowTx->stop();
    }
    void TearDown() override
    {
        form.reset();
        LoggedInClient::TearDown();
    }

    // Opens a screen and sets its period to the fixture's days; Screen must have a dates member
    // with from and to. A failure is recorded with EXPECT, since ASSERT cannot be used in a
    // function that returns a value, and null comes back, so the caller has to check the pointer
    // before using it.
    template <typename Screen> Screen *open(const QString &className, int group, int position)
    {
        auto *screen = qobject_cast<Screen *>(screens::openTab(className, group, position));
        EXPECT_NE(screen, nullptr) << shownTexts();
        if (screen) {
            screen->dates.from->setDate(firstDay);
            screen->dates.to->setDate(lastDay);
        }
        return screen;
    }

    // The rows in the grid's order, each as its fields' texts joined by "/".
    static QStringList rows(ClientDataSet &ds, const QStringList &fields)
    {
        QStringList out;
        if (!ds.active()) {
            return out;
        }
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (const QString &f : fields) {
                const QString cell = ds.FieldByName(f).asString();
                // Text that parses as a number is rewritten with up to 12 significant digits, so
                // 90.0000 and 90 compare equal. A code made of digits goes through this too: 0001
                // would come out as 1. The walk leaves the cursor at the end of the data set.
                bool number = false;
                const double v = cell.toDouble(&number);
                cells << (number ? QString::number(v, 'g', 12) : cell);
            }
            out << cells.join(u'/');
        }
        return out;
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(StaffReports, theSummaryFoldsEveryLineOfTheDaysPerHandlerAndTheDetailListsThem)
{
    auto *screen = open<TF_s_ygxsfx>(u"TF_s_ygxsfx"_s, 3, 18);
    ASSERT_NE(screen, nullptr);
    screen->BitBtn1->click();

    // The figures worked out from the fixture: per handler, sales and returns apart, then net.
    struct Sums
    {
        double xssl = 0, xsje = 0, thsl = 0, thje = 0, zsl = 0, zje = 0, cb = 0;
    };
    QMap<QString, Sums> sums;
    int detailRows = 0;
    for (const Line &l : lines) {
        // The repair service line is left out, so seven of the eight lines in the period count,
        // and the lines page is expected to have the same number of rows.
        if (!inDays(l) || l.serviceLine) {
            continue;
        }
        ++detailRows;
        Sums &s = sums[l.handler.isEmpty() ? u"无经办人"_s : l.handler];
        const double amount = l.quantity * l.price * l.rate;
        // Returned figures are turned positive while the net ones below keep their sign. For 王建国
        // that gives 270 sold and 90 returned, net 180, and with a cost of 120 + 30 − 60 + 25 =
        // 115 a profit of 65.
        if (l.kind == 5) {
            s.thsl -= l.quantity;
            s.thje -= amount;
        } else {
            s.xssl += l.quantity;
            s.xsje += amount;
        }
        s.zsl += l.quantity;
        s.zje += amount;
        s.cb += l.cost * l.quantity;
    }
    QList<std::pair<double, QString>> expected;
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        const Sums &s = it.value();
        expected << std::pair{s.zje,
                              QStringList{it.key(), QString::number(s.xssl, 'g', 12), QString::number(s.xsje, 'g', 12),
                                          QString::number(s.thsl, 'g', 12), QString::number(s.thje, 'g', 12),
                                          QString::number(s.zsl, 'g', 12), QString::number(s.zje, 'g', 12),
                                          QString::number(s.cb, 'g', 12), QString::number(s.zje - s.cb, 'g', 12)}
                                  .join(u'/')};
    }
    // The screen lists the largest net amount first: 180, 120, 100, 80. Two equal amounts would
    // leave the order open, as std::sort is not stable, so the fixture has to keep them different.
    std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList expectedRows;
    for (const auto &e : expected) {
        expectedRows << e.second;
    }
    // Stopped staff and lines without a handler count under "所有员工".
    EXPECT_EQ(rows(screen->ClientDataSet4,
                   {u"ygmc"_s, u"xssl"_s, u"xsje"_s, u"thsl"_s, u"thje"_s, u"zsl"_s, u"zje"_s, u"cb"_s, u"lr"_s}),
              expectedRows);
    test_support::screenshot(*screen, u"TF_s_ygxsfx_summary"_s);

    // Category A holds P1 only: the temporary part and P2 drop out.
    screen->SelectID = u"'A'"_s;
    // SelectID holds codes already in quotes. With A alone 王建国 keeps 180 − 90 = 90 and falls
    // behind the 100 without a handler, so the order changes as well.
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->ClientDataSet4, {u"ygmc"_s, u"zsl"_s, u"zje"_s}),
              (QStringList{u"无经办人/1/100"_s, u"王建国/1/90"_s}));
    screen->SelectID.clear();

    screen->PageControl1->setCurrentIndex(1);
    screen->BitBtn1->click();
    EXPECT_EQ(screen->ClientDataSet2.RecordCount(), detailRows);
    EXPECT_EQ(rows(screen->ClientDataSet2, {u"id"_s, u"P_Name"_s, u"zje"_s, u"lr"_s}).first(), u"XS3/滤芯/80/30"_s);
    EXPECT_TRUE(rows(screen->ClientDataSet2, {u"id"_s, u"P_Name"_s}).contains(u"XS1/临时件"_s));
    test_support::screenshot(*screen, u"TF_s_ygxsfx_lines"_s);

    screen->AdvComboBox1->setCurrentIndex(screen->AdvComboBox1->findText(u"刘晓燕"_s));
    screen->BitBtn1->click();
    // WX1 also has a service line of quantity 1; a second row WX1/1 here would mean that it had
    // slipped in.
    EXPECT_EQ(rows(screen->ClientDataSet2, {u"id"_s, u"sl"_s}), (QStringList{u"WX1/3"_s}));
}

TEST_F(StaffReports, theCommissionPageComputesEachModeAndListsThePartLinesOfAPerPartCommission)
{
    auto *screen = open<TF_s_ygxsfx>(u"TF_s_ygxsfx"_s, 3, 18);
    ASSERT_NE(screen, nullptr);
    screen->PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(screen->AdvEditBtn1->isEnabled());
    screen->BitBtn1->click();

    // 王建国: bills 230 − 10, −90 and 40; profit 220 − 150, −90 + 60, 40 − 25; part commissions
    // 4 − 2 + 1.5 of kinds 4, 5 and 46; car care 6 + 12.
    const double wangSales = (230 - 10) - 90 + 40;
    const double wangProfit = (220 - 150) + (-90 + 60) + (40 - 25);
    // The commission of 9 on XS0 and on XS4 lies outside the period and must not be added to these
    // 3.5.
    const double wangParts = 4 - 2 + 1.5;
    const double wangCare = 6 + 12;
    // 刘晓燕: 200 in the band 100 to 1000 at 5%; repair commission 8.
    const double liuSales = 200;
    // 陈刚 has stopped but sold: 10% of 80 − 50.
    const double chenProfit = 80 - 50;
    const auto n = [](double v) { return QString::number(v, 'g', 12); };
    // 刘晓燕 gets 200 × 5 % = 10 plus 8 for the repair; the car-care entry of 7 March is past the
    // period, so that column stays 0. 陈刚 gets 10 % of 30 = 3. 赵磊 has a band from 0 to 1000 with a
    // fixed 50, yet sales of 0 count as outside it and earn nothing.
    EXPECT_EQ(rows(screen->ClientDataSet1,
                   {u"ygmc"_s, u"xsje"_s, u"xslr"_s, u"tcms"_s, u"tcje"_s, u"wxtc"_s, u"mrtc"_s, u"tczje"_s, u"bz"_s}),
              (QStringList{u"王建国/%1/%2/按商品销售提成/%3/0/%4/%5/"_s.arg(n(wangSales), n(wangProfit), n(wangParts),
                                                                            n(wangCare), n(wangParts + wangCare)),
                           u"刘晓燕/%1/%2/按销售额分等级百分比提成/%3/8/0/%4/高档"_s.arg(
                               n(liuSales), n(200 - 75), n(liuSales * 5 / 100), n(liuSales * 5 / 100 + 8)),
                           u"陈刚/80/30/按销售利润百分比提成/%1/0/0/%1/按销售利润的10%提成"_s.arg(n(chenProfit / 10)),
                           u"赵磊/0/0/按销售额分等级固定金额提成/0/0/0/0/销售金额不在提成等级中"_s,
                           u"王建/0/0/不提成/0/0/0/0/"_s}));
    // The first row is current: its part lines, kind 46 included.
    EXPECT_EQ(screen->Label_ygmc->text(), u"王建国"_s);
    double detailCommission = 0;
    for (const QString &row : rows(screen->ClientDataSet3, {u"tcje"_s})) {
        detailCommission += row.toDouble();
    }
    // 王建国's two XS1 lines, TH1 and MR1. The temporary part has a commission of 0 and is listed all
    // the same.
    EXPECT_EQ(screen->ClientDataSet3.RecordCount(), 4);
    EXPECT_DOUBLE_EQ(detailCommission, wangParts);
    test_support::screenshot(*screen, u"TF_s_ygxsfx_commission"_s);

    // Another mode closes the detail.
    screen->ClientDataSet1.Next();
    // The test asks for the detail itself after moving the cursor. Only 王建国 has the per-part mode,
    // so on another row the data set must be closed and the name cleared.
    screen->loadCommissionDetail();
    EXPECT_FALSE(screen->ClientDataSet3.active());
    EXPECT_EQ(screen->Label_ygmc->text(), QString());
}

TEST_F(StaffReports, carCarePerformanceAndLinesCreditOnlyWholeNames)
{
    auto *screen = open<TF_ygyj>(u"TF_ygyj"_s, 9, 16);
    ASSERT_NE(screen, nullptr);
    screen->BitBtn1->click();
    // Active staff in the combo's order; 王建 is credited with the product line naming it alone.
    const QStringList shown = rows(screen->CDS_Ygyj, {u"ygmc"_s, u"fwcs"_s, u"fwje"_s, u"cpze"_s});
    // The product line of 2 × 40 = 80 names both 王建国 and 王建 and counts in full for each. The
    // service line with the names run together belongs to neither, and the line of 20 with zt 4 is
    // not in 王建's product figure.
    EXPECT_TRUE(shown.contains(u"王建国/1/40/80"_s)) << shown.join(u' ').toStdString();
    EXPECT_TRUE(shown.contains(u"王建/0/0/80"_s)) << shown.join(u' ').toStdString();
    EXPECT_FALSE(shown.join(u' ').contains(u"陈刚"_s));
    test_support::screenshot(*screen, u"TF_ygyj"_s);

    screen->AdvComboBox1->setCurrentIndex(screen->AdvComboBox1->findText(u"王建"_s));
    screen->PageControl1->setCurrentIndex(1);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS_Cpyj, {u"T_ID"_s, u"zje"_s}), (QStringList{u"P2/80"_s}));
    screen->PageControl1->setCurrentIndex(2);
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS_Fwyj.RecordCount(), 0);
    // Entry 0 of the combo sets no staff filter: the S2 line that was credited to nobody appears
    // again with 2 × 30 = 60, ahead of the older S1.
    screen->AdvComboBox1->setCurrentIndex(0);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS_Fwyj, {u"T_ID"_s, u"sl"_s, u"zje"_s}), (QStringList{u"S2/2/60"_s, u"S1/1/40"_s}));
    test_support::screenshot(*screen, u"TF_ygyj_services"_s);
}

TEST_F(StaffReports, commissionTotalsPerStaffWithTheEntriesOfTheCurrentOne)
{
    auto *screen = open<TF_R_Ygtc>(u"TF_R_Ygtc"_s, 9, 17);
    ASSERT_NE(screen, nullptr);
    screen->BitBtn1->click();
    // 刘晓燕 has an entry too, but dated 7 March, so one row is left. The detail below lists the
    // newer entry first and shows the member's name for the id kept in the entry.
    EXPECT_EQ(rows(screen->CDS_Tchz, {u"Staff_name"_s, u"zje"_s}), (QStringList{u"王建国/%1"_s.arg(6 + 12)}));
    EXPECT_EQ(screen->Label_mx->text(), u"  [王建国]的提成明细"_s);
    EXPECT_EQ(rows(screen->CDS_Tcmx, {u"t_name"_s, u"m_name"_s, u"tcje"_s}),
              (QStringList{u"精致洗车/赵敏/6"_s, u"打蜡/赵敏/12"_s}));
    EXPECT_EQ(screen->CDS_Tclb.RecordCount(), 2);
    test_support::screenshot(*screen, u"TF_R_Ygtc"_s);

    // A typed name without entries: an empty summary asks for nobody's entries.
    screen->AdvComboBox1->setEditText(u"无此人"_s);
    // The first query left two detail rows, so the zero below shows that they were cleared and not
    // merely never loaded.
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS_Tchz.RecordCount(), 0);
    EXPECT_EQ(screen->Label_mx->text(), u"  []的提成明细"_s);
    EXPECT_EQ(screen->CDS_Tcmx.RecordCount(), 0);
}

TEST_F(StaffReports, memberConsumptionListsMemberLinesAndTotalsEveryKindOfThem)
{
    // Replaces the shared lines with member purchases. XS2 belongs to a customer (KhHyZt 0) and
    // XS3 falls on 7 March, so neither may show. XS4 carries today's date for the check of the
    // freshly opened screen. The two XS1 lines lie one second apart, which fixes their order in a
    // list sorted by time.
    exec({u"DELETE FROM StockChange"_s,
          u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('S1', '精致洗车', 40)"_s,
          u"INSERT INTO StockChange (id, zt, wx_zt, Date_Time, P_ID, TempSpxx_Kc_SP, TempSpxx_Spmc, sl, dj, dzl, cb, "
          "DW_ID, DW_Name, KhHyZt, Car_NO) VALUES "
          "('XS1', 4, 0, '2026-03-02 10:00:00', 'P1', 0, '', 2, 100, 0.9, 60, '80001', '赵敏', 1, '京A1'), "
          "('XS1', 4, 0, '2026-03-02 10:00:01', 'LS', 1, '临时件', 1, 50, 1, 30, '80001', '赵敏', 1, '京A1'), "
          "('TH1', 5, 0, '2026-03-03 10:00:00', 'P1', 0, '', -1, 100, 0.9, 60, '80001', '赵敏', 1, '京A1'), "
          "('MR1', 46, 1, '2026-03-04 10:00:00', 'S1', 0, '', 1, 40, 1, 0, '80001', '赵敏', 1, '京A1'), "
          "('XS2', 4, 0, '2026-03-04 11:00:00', 'P2', 0, '', 1, 40, 1, 25, 'C01', '客户乙', 0, ''), "
          "('XS3', 4, 0, '2026-03-07 00:00:00', 'P2', 1, '', 1, 40, 1, 25, '80001', '赵敏', 1, '')"_s,
          u"INSERT INTO StockChange (id, zt, wx_zt, Date_Time, P_ID, TempSpxx_Kc_SP, TempSpxx_Spmc, sl, dj, dzl, cb, "
          "DW_ID, DW_Name, KhHyZt, Car_NO) VALUES (%1)"_s.arg(
              u"'XS4', 4, 0, '%1 09:00:00', 'P2', 0, '', 3, 40, 1, 25, '80002', '钱多', 1, ''"_s.arg(
                  QDate::currentDate().toString(u"yyyy-MM-dd"_s)))});
    // Opened without open(), which would set the dates and hide the period the screen chooses for
    // itself.
    auto *screen = qobject_cast<TF_MemberXF *>(screens::openTab(u"TF_MemberXF"_s, 8, 11));
    ASSERT_NE(screen, nullptr) << shownTexts();
    // Both pages are filled for this month as the screen opens, before any "查询".
    EXPECT_EQ(rows(screen->CDS_Hyxf, {u"id"_s, u"zje"_s}), QStringList{u"XS4/120"_s});
    EXPECT_EQ(rows(screen->CDS_Hyhz, {u"DW_ID"_s, u"xssl"_s, u"xsje"_s}), QStringList{u"80002/3/120"_s});
    screen->PageControl1->setCurrentIndex(1);
    test_support::screenshot(*screen, u"TF_MemberXF_opened"_s);
    screen->PageControl1->setCurrentIndex(0);
    screen->dates.from->setDate(firstDay);
    screen->dates.to->setDate(lastDay);
    screen->BitBtn1->click();
    // Newest first. The service takes its name from RepairBasic, the temporary part from its own
    // line and 机油 from PartBasic; the amount is after the rate, 2 × 100 × 0.9 = 180.
    EXPECT_EQ(rows(screen->CDS_Hyxf, {u"id"_s, u"P_Name"_s, u"zje"_s}),
              (QStringList{u"MR1/精致洗车/40"_s, u"TH1/机油/-90"_s, u"XS1/临时件/50"_s, u"XS1/机油/180"_s}));
    // A quantity of 2 + 1 − 1 + 1 for 180 + 50 − 90 + 40.
    EXPECT_EQ(rows(screen->CDS_Hyhz, {u"DW_ID"_s, u"xssl"_s, u"xsje"_s}),
              (QStringList{u"80001/%1/%2"_s.arg(2 + 1 - 1 + 1).arg(180 + 50 - 90 + 40)}));
    test_support::screenshot(*screen, u"TF_MemberXF"_s);

    // The goods text narrows the lines only.
    screen->AdvEdit2->setText(u"洗车"_s);
    screen->BitBtn1->click();
    EXPECT_EQ(rows(screen->CDS_Hyxf, {u"id"_s}), (QStringList{u"MR1"_s}));
    EXPECT_EQ(screen->CDS_Hyhz.RecordCount(), 1);
    screen->AdvEdit2->clear();
    screen->AdvEdit1->setText(u"O'Brien%"_s);
    // The quote would end an unescaped SQL string and the percent sign is a LIKE wildcard; as part
    // of a name they must match nobody on either page.
    screen->BitBtn1->click();
    EXPECT_EQ(screen->CDS_Hyxf.RecordCount(), 0) << shownTexts();
    EXPECT_EQ(screen->CDS_Hyhz.RecordCount(), 0);
}

} // namespace
