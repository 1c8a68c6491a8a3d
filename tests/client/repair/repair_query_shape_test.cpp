// The repair query's bills and staff summary against the shapes they replaced, on the bench
// generator's small year with bills of a second branch whose id they spell in other letters, bills
// of a branch that is gone and bills of one moment, and commission rows of one, two and three
// mechanics on the service lines: on both backends each page shows exactly the fields, rows,
// figures and order it showed before, for the filters of its page.
#include "account_set_generator.h"
#include "logged_in_client.h"
#include "repair/repair_query_pages_sql.h"
#include "repair/repair_query_sql.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The bills as they were written before, their branch matched on the case-blind ids alone.
QString billsMatchingTheBranchWithoutCase(const repair::BillQuery &q)
{
    const QString now = repair::billsSql(q);
    const QString before =
        QString(now).replace(u"LEFT JOIN Chain ON (CAST(Chain.Chain_ID AS TEXT) = CAST(PJ_CK.Chain_ID AS TEXT) OR "
                             "Chain.Chain_ID = PJ_CK.Chain_ID)"_s,
                             u"LEFT JOIN Chain ON Chain.Chain_ID = PJ_CK.Chain_ID"_s);
    EXPECT_NE(before, now);
    return before;
}

// The staff summary as it was before it summed the pairs by the name as spelled: grouped and sorted
// on the case-blind name.
QString staffSummaryGroupedOnTheCaseBlindName(const repair::StaffResultFilter &filter)
{
    QString sql =
        u"SELECT t.ygmc, SUM(t.tcje) AS tcje, SUM(t.sl / t.staff) AS cs, SUM(t.je / t.staff) AS zje "
        "FROM (SELECT y.ygmc, y.tcje, a.sl, a.dj * a.sl * a.dzl AS je, "
        "COUNT(*) OVER (PARTITION BY a.Auto_ID) AS staff FROM StockChange a JOIN Items_Ygtc y "
        "ON a.tc_id = y.tc_id AND a.id = y.djid WHERE substr(a.Date_Time, 1, 10) BETWEEN '%1' AND '%2') t"_s.arg(
            filter.from.toString(u"yyyy-MM-dd"_s), filter.to.toString(u"yyyy-MM-dd"_s));
    if (!filter.staff.isEmpty()) {
        sql += u" WHERE t.ygmc = '%1'"_s.arg(filter.staff);
    }
    return sql + u" GROUP BY t.ygmc ORDER BY t.ygmc"_s;
}

class RepairQueryShape : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped() || !firstOfSuite()) {
            return;
        }
        exec(bench::financeYearSql(bench::financeYearOf(6000), QDate(2026, 1, 1)));
        exec({u"INSERT INTO Chain (Chain_ID, Chain_Name) VALUES ('A2', '二分店')"_s,
              u"UPDATE PJ_CK SET Chain_ID = 'a2' WHERE Dj_zt = 4 AND id LIKE '%3'"_s,
              u"UPDATE PJ_CK SET Chain_ID = 'A2' WHERE Dj_zt = 4 AND id LIKE '%5'"_s,
              u"UPDATE PJ_CK SET Chain_ID = 'Q9' WHERE Dj_zt = 4 AND id LIKE '%7'"_s,
              u"UPDATE PJ_CK SET Date_Time = '2026-02-01 14:00:00', KhHyZt = 1 WHERE Dj_zt = 4 AND id LIKE '%1'"_s,
              u"UPDATE PJ_CK SET SS_je = YS_je WHERE Dj_zt = 4 AND id LIKE '%2'"_s});
        // The service lines keyed 1 within their bill as the repair order saves them, some of
        // several units at a discount; 王工 on every line, Tom on every third (spelled TOM on some
        // of those) and 李工 on every fifth, some rows naming their bill in lower case.
        exec({u"UPDATE StockChange SET tc_id = 1 WHERE zt = 6 AND wx_zt = 1"_s,
              u"UPDATE StockChange SET sl = 3, dzl = 0.9 WHERE zt = 6 AND wx_zt = 1 AND id LIKE '%4'"_s,
              u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl) SELECT id, 1, 'Y1', '王工', 5, "
              "'按固定金额', 0 FROM StockChange WHERE zt = 6 AND wx_zt = 1"_s,
              u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl) SELECT id, 1, 'Y2', "
              "CASE WHEN id LIKE '%0' OR id LIKE '%5' THEN 'Tom' ELSE 'TOM' END, 7, '按固定金额', 0 FROM StockChange "
              "WHERE zt = 6 AND wx_zt = 1 AND Auto_ID % 3 = 0"_s,
              u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl) SELECT id, 1, 'Y3', '李工', 3, "
              "'按固定金额', 0 FROM StockChange WHERE zt = 6 AND wx_zt = 1 AND Auto_ID % 5 = 0"_s,
              u"UPDATE Items_Ygtc SET djid = lower(djid) WHERE djid LIKE '%6'"_s});
    }
};

TEST_F(RepairQueryShape, theBillsShowWhatTheyShowedWhenTheirBranchWasMatchedWithoutCaseAlone)
{
    const repair::BillQuery year{u"2026-01-01"_s, u"2026-12-31"_s};
    const auto with = [&year](auto change) {
        repair::BillQuery q = year;
        change(q);
        return q;
    };
    const struct
    {
        const char *what;
        repair::BillQuery query;
    } cases[] = {
        {"the year", year},
        {"the debts", with([](repair::BillQuery &q) { q.debtsOnly = true; })},
        {"members", with([](repair::BillQuery &q) { q.kind = repair::PartyKind::Member; })},
        {"a customer", with([](repair::BillQuery &q) { q.party = u"客户3"_s; })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = shown(billsMatchingTheBranchWithoutCase(c.query));
        EXPECT_GT(before.size(), 1);
        EXPECT_EQ(shown(repair::billsSql(c.query)), before);
    }
    // Bills of the branch spelled in other letters are named, those of a branch that is gone are not.
    int named = 0, gone = 0;
    for (const QString &row : shown(repair::billsSql(year))) {
        named += row.endsWith(u"|二分店"_s);
        gone += row.endsWith(u"|-"_s);
    }
    EXPECT_GT(named, 4);
    EXPECT_GT(gone, 1);
}

// A staff member's rows spelled in other letters are one member, as before; which spelling names
// them was never fixed, so the rows are compared without case.
TEST_F(RepairQueryShape, theStaffSummaryShowsWhatItShowedWhenGroupedOnTheCaseBlindName)
{
    const auto withoutCase = [this](const QString &sql) {
        QStringList rows = shown(sql);
        for (QString &row : rows) {
            row = row.toLower();
        }
        return rows;
    };
    const struct
    {
        const char *what;
        repair::StaffResultFilter filter;
        int members;
    } cases[] = {
        {"the year", {QDate(2026, 1, 1), QDate(2026, 12, 31), {}}, 3},
        {"a month", {QDate(2026, 3, 1), QDate(2026, 3, 31), {}}, 3},
        {"one member", {QDate(2026, 1, 1), QDate(2026, 12, 31), u"李工"_s}, 1},
        {"one member in other letters", {QDate(2026, 1, 1), QDate(2026, 12, 31), u"tom"_s}, 1},
        {"a day without lines", {QDate(2025, 1, 1), QDate(2025, 1, 1), {}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = withoutCase(staffSummaryGroupedOnTheCaseBlindName(c.filter));
        ASSERT_EQ(before.size(), c.members + 1); // the fields, then a row for each member
        EXPECT_EQ(withoutCase(repair::staffSummarySql(c.filter)), before);
    }
}

} // namespace
