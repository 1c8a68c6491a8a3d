// The repair query's bills against the shape they replaced, on the bench generator's small year
// with bills of a second branch whose id they spell in other letters, bills of a branch that is
// gone and bills of one moment: on both backends the page shows exactly the fields, rows, figures
// and order it showed before, for the filters of its page.
#include "account_set_generator.h"
#include "logged_in_client.h"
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

} // namespace
