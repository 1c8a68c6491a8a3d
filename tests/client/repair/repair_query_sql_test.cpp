// The repair query's SQL text run through GetSearchData on both backends: outside text stays a
// literal in every filter (quotes, LIKE wildcards and the escape character find only themselves),
// an unusable counterparty is never offered, and the list of permitted warehouses is the only way
// past "所有仓库".
#include "base/U_Public.h"
#include "dataset_rows.h"
#include "repair/repair_query_sql.h"
#include "repair_query_fixture.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs each generated query through U_Public::Select_SQL and compares one column of the result
// with the fixture's rows, so the tests check what the SQL finds and not how its text is written.
class RepairQuerySql : public RepairQueryFixture
{
protected:
    // Bill numbers held in the fixture's map come back as their short keys, such as B1, while a
    // value the map lacks, such as K1 or P1, passes through unchanged. That lets one helper serve
    // every query here.
    QStringList ids(const QString &sql, const QString &field = u"id"_s)
    {
        ClientDataSet rows;
        // Without this check a query that failed to run could pass for one that found nothing,
        // which is the result most of the tests below expect.
        EXPECT_TRUE(U_Public::Select_SQL(sql, rows)) << sql.toStdString() << shownTexts();
        QStringList out;
        for (const QString &v : datasetRows(rows, {field})) {
            out << bill.key(v, v);
        }
        return out;
    }
};

TEST_F(RepairQuerySql, outsideTextIsALiteralEverywhere)
{
    // A "%" left as a wildcard would match the bills of the year and list them, whereas as a
    // literal it finds none.
    const QString hostile[] = {u"' OR '1'='1"_s, u"%"_s, u"_"_s, u"\\"_s, u"'; DELETE FROM PJ_CK; --"_s};
    for (const QString &text : hostile) {
        SCOPED_TRACE(text.toStdString());
        repair::BillQuery b{u"2026-01-01"_s, u"2026-12-31"_s};
        b.party = text;
        EXPECT_EQ(ids(repair::billsSql(b)), QStringList());
        // Each filter is cleared before the next is set, since one that already finds nothing
        // would hide a fault in the one after it.
        b.party.clear();
        b.plate = text;
        EXPECT_EQ(ids(repair::billsSql(b)), QStringList());
        b.plate.clear();
        b.other = text;
        EXPECT_EQ(ids(repair::billsSql(b)), QStringList());
        b.other.clear();
        b.handler = text;
        EXPECT_EQ(ids(repair::billsSql(b)), QStringList());

        repair::ServiceLineQuery s{u"2026-01-01"_s, u"2026-12-31"_s};
        s.mechanic = text;
        EXPECT_EQ(ids(repair::serviceLinesSql(s)), QStringList());
        s.mechanic.clear();
        s.item = text;
        EXPECT_EQ(ids(repair::serviceLinesSql(s)), QStringList());

        repair::PartLineQuery p{u"2026-01-01"_s, u"2026-12-31"_s};
        // The list must name warehouses here: with an empty one the query returns no rows whatever
        // the filter holds, and the checks below would prove nothing.
        p.listedWarehouses = u"'总仓库','二仓库'"_s;
        p.part = text;
        EXPECT_EQ(ids(repair::partLinesSql(p)), QStringList());
        p.part.clear();
        p.warehouse = text;
        EXPECT_EQ(ids(repair::partLinesSql(p)), QStringList());
        p.warehouse.clear();
        p.drawnUnsettled = true;
        p.bill = text;
        EXPECT_EQ(ids(repair::partLinesSql(p)), QStringList());

        EXPECT_EQ(ids(repair::counterpartiesSql(repair::PartyKind::All, text)), QStringList());
        EXPECT_EQ(ids(repair::purchaseRecordsSql(text)), QStringList());
        EXPECT_EQ(ids(repair::billPartLinesSql(text), u"P_ID"_s), QStringList());
    }
    // The DELETE text comes last in the array, so counting after the loop shows that all five
    // bills outlived it.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PJ_CK"_s), u"5"_s);
}

TEST_F(RepairQuerySql, counterpartiesByKindAndSearch)
{
    struct Case
    {
        repair::PartyKind kind;
        QString search;
        QStringList listed;
    };
    const Case cases[] = {
        {repair::PartyKind::All, {}, {u"K1"_s, u"K2"_s, u"K3"_s, u"H1"_s}}, // K9 is out of use
        {repair::PartyKind::Customer, {}, {u"K1"_s, u"K2"_s, u"K3"_s}},
        {repair::PartyKind::Member, {}, {u"H1"_s}},
        {repair::PartyKind::All, u"zs"_s, {u"K1"_s, u"K2"_s}},
        {repair::PartyKind::All, u"0002"_s, {u"K2"_s}},
        {repair::PartyKind::Customer, u"李四"_s, {}},
        {repair::PartyKind::All, u"停用"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        // The rows are compared unsorted, so the query's order counts too: customers K1 to K3 come
        // before member H1.
        EXPECT_EQ(ids(repair::counterpartiesSql(c.kind, c.search)), c.listed);
    }
}

TEST_F(RepairQuerySql, allWarehousesMeansThePermittedOnes)
{
    // No warehouse is chosen in this query, so only the permitted list, replaced for each case,
    // decides which parts appear.
    repair::PartLineQuery p{u"2026-01-01"_s, u"2026-12-31"_s};
    struct Case
    {
        QString listed;
        QStringList parts;
    };
    const Case cases[] = {
        {u"'总仓库','二仓库'"_s, {u"P1"_s, u"P2"_s, u"临时配件"_s}},
        {u"'三仓库'"_s, {u"P3"_s}},
        {QString(), {}}, // no permitted warehouse: nothing, never everything
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed.toStdString());
        p.listedWarehouses = c.listed;
        QStringList parts = ids(repair::partLinesSql(p), u"P_ID"_s);
        // Order is not under test here; sorting puts P1 and P2 before 临时配件, as the cases spell
        // them.
        parts.sort();
        EXPECT_EQ(parts, c.parts);
    }
}

} // namespace
