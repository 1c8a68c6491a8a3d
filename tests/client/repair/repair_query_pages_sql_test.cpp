// The SQL text of the repair query's staff and vehicle pages, run through Select_SQL on the
// workshop of the fixture, on both backends.
#include "repair/repair_query_pages_sql.h"
#include "repair_query_pages_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList sorted(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// A line shared by n mechanics counts 1/n of its quantity and amount for each, so the column sums
// are the lines' own totals: December's credited lines are R1 60 (王工, 李工), R2 100 × 2 × 0.9
// (王工) and R2 90 (王工, 李工, 陈刚); the 50 line of B1 has no commission and is not counted.
TEST_F(RepairQueryPages, staffSummarySharesALineAmongItsMechanics)
{
    using repair::StaffResultFilter;
    const struct Case
    {
        const char *name;
        StaffResultFilter filter;
        QStringList rows; // ygmc cs zje tcje
    } cases[] = {
        {"every staff member in December",
         {december1, december16, {}},
         {u"李工 0.83 60.00 15.00"_s, u"王工 2.83 240.00 21.00"_s, u"陈刚 0.33 30.00 3.00"_s}},
        {"one staff member", {december1, december16, u"李工"_s}, {u"李工 0.83 60.00 15.00"_s}},
        {"the staff filter is an exact name", {december1, december16, u"李"_s}, {}},
        {"November: a bill and a settled job",
         {november1, november30, {}},
         {u"王工 1.00 70.00 5.00"_s, u"陈刚 1.00 55.00 4.00"_s}},
        {"a quoted name stays a name", {december1, december16, u"王工' OR ''='"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows =
            rowsOf(repair::staffSummarySql(c.filter), {u"ygmc"_s, u"cs#"_s, u"zje#"_s, u"tcje#"_s});
        EXPECT_EQ(sorted(rows), sorted(c.rows));
    }
    double count = 0, total = 0;
    for (const QString &row : rowsOf(repair::staffSummarySql({december1, december16, {}}), {u"cs#"_s, u"zje#"_s})) {
        count += row.section(u' ', 0, 0).toDouble();
        total += row.section(u' ', 1, 1).toDouble();
    }
    EXPECT_NEAR(count, 4, 0.02);
    EXPECT_NEAR(total, 60 + 180 + 90, 0.02);
}

namespace {

// The staff summary as it was before each pair counted its line's pairs in a window: joined with
// the commission rows and with a grouped count of them.
QString staffSummaryJoinedWithTheGroupedCount(const repair::StaffResultFilter &filter)
{
    QString sql = u"SELECT y.ygmc, SUM(y.tcje) AS tcje, SUM(a.sl / n.staff) AS cs, "
                  "SUM(a.dj * a.sl * a.dzl / n.staff) AS zje FROM StockChange a JOIN Items_Ygtc y "
                  "ON a.tc_id = y.tc_id AND a.id = y.djid JOIN (SELECT djid, tc_id, COUNT(*) AS staff "
                  "FROM Items_Ygtc GROUP BY djid, tc_id) n ON n.tc_id = a.tc_id AND n.djid = a.id "
                  "WHERE substr(a.Date_Time, 1, 10) BETWEEN '%1' AND '%2'"_s.arg(filter.from.toString(u"yyyy-MM-dd"_s),
                                                                                 filter.to.toString(u"yyyy-MM-dd"_s));
    if (!filter.staff.isEmpty()) {
        sql += u" AND y.ygmc = '%1'"_s.arg(filter.staff);
    }
    return sql + u" GROUP BY y.ygmc ORDER BY y.ygmc"_s;
}

} // namespace

// The workshop's lines shared by two and by three mechanics, a line of one and one without
// commission, and besides them a second ledger line under the key of a shared line and a commission
// row naming its bill in lower case: every figure to nine places, in the same order, for every staff
// member and for one, over the month, the year and a month without lines.
TEST_F(RepairQueryPages, staffSummaryShowsTheSameFiguresAsWhenItJoinedAGroupedCount)
{
    exec({u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, dj, dzl, Date_Time, tc_id) SELECT id, zt, ztsm, "
          "wx_zt, P_ID, 3, 40, 0.5, Date_Time, tc_id FROM StockChange WHERE Auto_ID = (SELECT MIN(a.Auto_ID) FROM "
          "StockChange a JOIN Items_Ygtc y ON y.djid = a.id AND y.tc_id = a.tc_id)"_s,
          u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje) SELECT lower(id), tc_id, 'Y9', 'Tom', 7 "
          "FROM StockChange WHERE Auto_ID = (SELECT MAX(a.Auto_ID) FROM StockChange a JOIN Items_Ygtc y "
          "ON y.djid = a.id AND y.tc_id = a.tc_id)"_s});
    const auto figures = [this](const QString &sql) {
        QStringList cells{u"ygmc"_s};
        for (const char16_t *number : {u"cs", u"zje", u"tcje"}) {
            cells << u"COALESCE(CAST(ROUND(CAST(%1 AS NUMERIC), 9) AS TEXT), '-')"_s.arg(QString::fromUtf16(number));
        }
        return rowsOf(u"SELECT %1 AS line FROM (%2) s ORDER BY s.ygmc"_s.arg(cells.join(u" || '|' || "_s), sql),
                      {u"line"_s});
    };
    const repair::StaffResultFilter filters[] = {
        {december1, december16, {}}, {december1, december16, u"李工"_s}, {december1, december16, u"tom"_s},
        {november1, november30, {}}, {november1, december16, {}},        {QDate(2026, 3, 1), QDate(2026, 3, 31), {}},
    };
    for (const repair::StaffResultFilter &f : filters) {
        SCOPED_TRACE(f.from.toString(u"yyyy-MM-dd"_s).toStdString() + " " + f.staff.toStdString());
        const QStringList before = figures(staffSummaryJoinedWithTheGroupedCount(f));
        EXPECT_EQ(before.isEmpty(), f.from.month() == 3);
        EXPECT_EQ(figures(repair::staffSummarySql(f)), before);
    }
    // The lower-case commission row counts with its line's other rows.
    EXPECT_TRUE(
        figures(staffSummaryJoinedWithTheGroupedCount({november1, december16, {}})).join(u' ').contains(u"Tom"));
}

TEST_F(RepairQueryPages, commissionLinesAreTheStaffMembersShareNewestFirst)
{
    const QStringList fields{u"id"_s, u"R_Name"_s, u"sl#"_s, u"ze#"_s, u"tcje#"_s, u"CarNO"_s, u"CType"_s};
    EXPECT_EQ(rowsOf(repair::staffCommissionLinesSql(december1, december16, u"王工"_s), fields),
              (QStringList{sharedBill + u" 四轮定位 0.33 30.00 3.00 粤B222 轿车"_s,
                           settledBill + u" 更换机油 0.50 30.00 8.00 粤B111 轿车"_s,
                           settledBill + u" 四轮定位 2.00 180.00 10.00 粤B111 轿车"_s}));
    EXPECT_EQ(rowsOf(repair::staffCommissionLinesSql(november1, november30, u"王工"_s), fields),
              QStringList{novemberBill + u" 更换机油 1.00 70.00 5.00 粤B111 轿车"_s});
    EXPECT_EQ(rowsOf(repair::staffCommissionLinesSql(december1, december16, u"王"_s), fields), QStringList());
}

TEST_F(RepairQueryPages, workshopVehiclesByArrivalStateAndPlate)
{
    using repair::WorkshopState;
    const struct Case
    {
        const char *name;
        repair::WorkshopFilter filter;
        QStringList rows; // CarNO wxzt Wxdid
    } cases[] = {
        {"every vehicle that arrived in December",
         {december1, december16, WorkshopState::All, {}},
         {u"粤B111 维修完成 "_s + settledBill, u"粤C333 正在维修 "_s, u"粤D444 等待维修 "_s}},
        {"waiting", {december1, december16, WorkshopState::Waiting, {}}, {u"粤D444 等待维修 "_s}},
        {"in the workshop", {december1, december16, WorkshopState::InWork, {}}, {u"粤C333 正在维修 "_s}},
        {"done", {december1, december16, WorkshopState::Done, {}}, {u"粤B111 维修完成 "_s + settledBill}},
        {"a part of the plate", {december1, december16, WorkshopState::All, u"C3"_s}, {u"粤C333 正在维修 "_s}},
        {"a wildcard in the plate is a character", {december1, december16, WorkshopState::All, u"%"_s}, {}},
        {"arrived in November, quoted in December",
         {november1, november30, WorkshopState::All, {}},
         {u"粤E555 等待维修 "_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(rowsOf(repair::workshopVehiclesSql(c.filter), {u"CarNO"_s, u"wxzt"_s, u"Wxdid"_s})),
                  sorted(c.rows));
    }
}

TEST_F(RepairQueryPages, aVehiclesWorkFollowsTheStateOfItsJob)
{
    const QStringList services{u"P_id"_s, u"r_name"_s, u"sl#"_s, u"zje#"_s};
    const QStringList parts{u"P_ID"_s, u"P_Name"_s, u"P_Brand"_s, u"T_P_Unit"_s, u"sl#"_s, u"zje#"_s};
    const struct Case
    {
        const char *name;
        int state;
        QString plate, bill;
        QStringList services, parts;
    } cases[] = {
        {"waiting: the plate's waiting quotation lines",
         0,
         u"粤D444"_s,
         {},
         {u"R1 项目R1 1.00 45.00"_s},
         {u"P1 机油滤芯 曼牌 个 1.00 40.00"_s}},
        {"dispatched: every dispatch line of the plate, only the unsettled requisition",
         1,
         u"粤C333"_s,
         {},
         {u"R2 项目R2 1.00 80.00"_s, u"R1 项目R1 1.00 30.00"_s},
         {u"P1 机油滤芯 曼牌 个 2.00 80.00"_s}},
        {"parts drawn reads the same",
         2,
         u"粤C333"_s,
         {},
         {u"R2 项目R2 1.00 80.00"_s, u"R1 项目R1 1.00 30.00"_s},
         {u"P1 机油滤芯 曼牌 个 2.00 80.00"_s}},
        {"done: only the lines of its bill, newest line first",
         3,
         u"粤B111"_s,
         {},
         {u"R1 更换机油 1.00 50.00"_s, u"R2 四轮定位 2.00 180.00"_s, u"R1 更换机油 1.00 60.00"_s},
         {u"P1 机油滤芯 曼牌 个 1.00 40.00"_s, u"临时配件 名称临时配件  个 1.00 25.00"_s}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == 3) {
            c.bill = settledBill;
        }
        EXPECT_EQ(rowsOf(repair::vehicleServicesSql(c.state, c.plate, c.bill), services), c.services);
        EXPECT_EQ(rowsOf(repair::vehiclePartsSql(c.state, c.plate, c.bill), parts), c.parts);
    }
    EXPECT_EQ(repair::vehicleServicesSql(4, u"粤B111"_s, settledBill), QString());
    EXPECT_EQ(repair::vehiclePartsSql(-1, u"粤B111"_s, settledBill), QString());
    // A plate is compared as a literal, quotes and all.
    EXPECT_EQ(rowsOf(repair::vehicleServicesSql(1, u"粤C333' OR ''='"_s, {}), services), QStringList());
}
