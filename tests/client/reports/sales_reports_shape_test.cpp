// The monthly part analysis, the slow movers and the part sales analysis's last purchases, each
// against the shape it replaced, on the bench generator's small year of sales with temporary parts,
// codes and supplier names in both cases added: on both backends every screen shows exactly the
// rows, figures and order it showed before, for the filters of its page.
#include "account_set_generator.h"
#include "base/query.h"
#include "dataset_rows.h"
#include "logged_in_client.h"
#include "pickers/picker_search.h"
#include "reports/monthly_parts.h"
#include "reports/report_sql.h"
#include "reports/sales_summary.h"
#include "reports/slow_movers.h"
#include "reports/staff_sales.h"

#include <client_dataset.h>
#include <functional>
#include <gtest/gtest.h>
#include <span>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate firstDay(2026, 1, 1);

// The monthly part analysis as it was before: every line joined with its part before grouping, and
// sorted on the case-blind columns.
QString monthlyPartsJoinedBeforeGrouping(reports::MonthlySide side, int year, const reports::SummaryFilter &f)
{
    const QString month = u"substr(s.Date_Time, 1, 7)"_s;
    const QString places = reports::placeConditions(f);
    const QString years = reports::dayCondition(u"s.Date_Time"_s, {QDate(year, 1, 1), QDate(year, 12, 31)});
    const QString regular =
        u"SELECT g.P_ID, p.P_Name, p.P_Unit, COALESCE(p.P_Type, '') AS P_Type, g.rq, g.sl, g.je FROM (SELECT "
        "s.P_ID, %1 AS rq, SUM(s.sl) AS sl, SUM(s.sl * s.dj * s.dzl) AS je FROM StockChange s JOIN PartBasic p "
        "ON p.P_ID = s.P_ID WHERE "_s.arg(month) +
        years +
        (side == reports::MonthlySide::Purchases ? u" AND s.zt IN (1, 2, 3)"_s
                                                 : u" AND s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND "
                                                   "COALESCE(s.TempSpxx_Kc_SP, 0) <> 1"_s) +
        places + reports::codesCondition(u"p.P_Specifications"_s, f.categoryCodes) +
        pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, f.partText) +
        u" GROUP BY s.P_ID, "_s + month + u") g JOIN PartBasic p ON p.P_ID = g.P_ID"_s;
    if (side == reports::MonthlySide::Purchases) {
        return regular + u" ORDER BY g.P_ID, g.rq"_s;
    }
    return regular +
           u" UNION ALL SELECT s.P_ID, s.TempSpxx_Spmc AS P_Name, ' ' AS P_Unit, ' ' AS P_Type, %1 AS rq, "
           "SUM(s.sl) AS sl, SUM(s.sl * s.dj * s.dzl) AS je FROM StockChange s WHERE "_s.arg(month) +
           years + u" AND s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND s.TempSpxx_Kc_SP = 1"_s + places +
           pickers::anyColumnContains({u"s.P_ID"_s, u"s.TempSpxx_Spmc"_s}, f.partText) +
           u" GROUP BY s.P_ID, s.TempSpxx_Spmc, "_s + month + u" ORDER BY P_ID, P_Name, rq"_s;
}

// The monthly part analysis as it was before it grouped on the lowered code: grouped on the
// case-blind code and the month, the warehouses compared without case.
QString monthlyPartsGroupedOnTheCaseBlindCode(reports::MonthlySide side, int year, const reports::SummaryFilter &f)
{
    const QString month = u"substr(s.Date_Time, 1, 7)"_s;
    const QString places = reports::placeConditions(f);
    const QString years = reports::dayCondition(u"s.Date_Time"_s, {QDate(year, 1, 1), QDate(year, 12, 31)});
    const QString partFilters =
        reports::codesCondition(u"p.P_Specifications"_s, f.categoryCodes) +
        pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, f.partText);
    const QString regular =
        u"SELECT g.P_ID, p.P_Name, p.P_Unit, COALESCE(p.P_Type, '') AS P_Type, g.rq, g.sl, g.je FROM (SELECT "
        "s.P_ID, %1 AS rq, SUM(s.sl) AS sl, SUM(s.sl * s.dj * s.dzl) AS je FROM StockChange s "_s.arg(month) +
        (partFilters.isEmpty() ? QString() : u"JOIN PartBasic p ON p.P_ID = s.P_ID "_s) + u"WHERE "_s + years +
        (side == reports::MonthlySide::Purchases ? u" AND s.zt IN (1, 2, 3)"_s
                                                 : u" AND s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND "
                                                   "COALESCE(s.TempSpxx_Kc_SP, 0) <> 1"_s) +
        places + partFilters + u" GROUP BY s.P_ID, "_s + month + u") g JOIN PartBasic p ON p.P_ID = g.P_ID"_s;
    if (side == reports::MonthlySide::Purchases) {
        return regular + u" ORDER BY lower(g.P_ID), g.rq"_s;
    }
    return u"SELECT u.P_ID, u.P_Name, u.P_Unit, u.P_Type, u.rq, u.sl, u.je FROM ("_s + regular +
           u" UNION ALL SELECT s.P_ID, s.TempSpxx_Spmc AS P_Name, ' ' AS P_Unit, ' ' AS P_Type, %1 AS rq, "
           "SUM(s.sl) AS sl, SUM(s.sl * s.dj * s.dzl) AS je FROM StockChange s WHERE "_s.arg(month) +
           years + u" AND s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND s.TempSpxx_Kc_SP = 1"_s + places +
           pickers::anyColumnContains({u"s.P_ID"_s, u"s.TempSpxx_Spmc"_s}, f.partText) +
           u" GROUP BY s.P_ID, s.TempSpxx_Spmc, "_s + month + u") u ORDER BY lower(u.P_ID), lower(u.P_Name), u.rq"_s;
}

// The sales summary by part as it was before: every line joined with its part before grouping,
// and sorted on the case-blind columns.
QString partSummaryJoinedBeforeGrouping(const reports::SummaryFilter &f)
{
    const QString aggregates =
        u"CASE WHEN s.zt = 5 THEN 0 ELSE SUM(s.sl) END AS cksl, "
        "CASE WHEN s.zt = 5 THEN SUM(ABS(s.sl)) ELSE 0 END AS thsl, "
        "CASE WHEN SUM(ABS(s.sl)) = 0 THEN 0 ELSE SUM(s.dj * s.dzl * ABS(s.sl)) / SUM(ABS(s.sl)) END AS dj, "
        "SUM(s.dj * s.dzl * s.sl) AS zje, SUM(s.cb * s.sl) AS cb, SUM(s.dj * s.dzl * s.sl) - SUM(s.cb * s.sl) AS lr"_s;
    const QString common = u"s.wx_zt = 0 AND "_s + reports::dayCondition(u"s.Date_Time"_s, f.days) +
                           reports::kindCondition(u"s.zt"_s, f.kinds) + reports::placeConditions(f);
    return u"SELECT g.P_ID, p.P_Name, COALESCE(p.P_Type, '') AS P_Type, COALESCE(p.P_Brand, '') AS P_Brand, "
           "COALESCE(c.NoteName, '') AS NoteName, g.T_P_Unit, g.zt, g.cksl, g.thsl, g.dj, g.zje, g.cb, g.lr "
           "FROM (SELECT s.P_ID, s.T_P_Unit, s.zt, "_s +
           aggregates +
           u" FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID LEFT JOIN Part_Class c ON c.Child_Num = "
           "p.P_Specifications WHERE COALESCE(s.TempSpxx_Kc_SP, 0) <> 1 AND "_s +
           common +
           pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, f.partText) +
           reports::codesCondition(u"p.P_Specifications"_s, f.categoryCodes) +
           u" GROUP BY s.P_ID, s.T_P_Unit, s.zt) g JOIN PartBasic p ON p.P_ID = g.P_ID "
           "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications"
           " UNION ALL SELECT s.P_ID, s.TempSpxx_Spmc AS P_Name, ' ' AS P_Type, '' AS P_Brand, '临时配件' AS NoteName, "
           "s.T_P_Unit, s.zt, "_s +
           aggregates + u" FROM StockChange s WHERE s.TempSpxx_Kc_SP = 1 AND "_s + common +
           pickers::anyColumnContains({u"s.P_ID"_s, u"s.TempSpxx_Spmc"_s}, f.partText) +
           u" GROUP BY s.P_ID, s.TempSpxx_Spmc, s.T_P_Unit, s.zt ORDER BY P_ID, P_Name, T_P_Unit, zt"_s;
}

// The slow movers as they were before, for the warehouses of the SQL list `in`: every ledger and
// stock row joined with its part, then grouped on the part's columns.
QString slowMoversGroupedAfterTheJoin(const QString &in, const QString &search)
{
    return u"SELECT p.P_ID AS p_id, p.P_Name AS p_name, p.P_Unit, SUM(u.jhsl) AS jhsl, SUM(u.xssl) AS xssl, "
           "SUM(u.kcsl) AS kcsl FROM ("
           "SELECT P_ID, sl AS jhsl, 0 AS xssl, 0 AS kcsl FROM StockChange WHERE zt IN (1, 2, 3) AND W_Name IN (%1) "
           "UNION ALL SELECT P_ID, 0, sl, 0 FROM StockChange WHERE zt IN (4, 5) AND W_Name IN (%1) "
           "UNION ALL SELECT P_ID, 0, 0, Part_SL FROM Stock WHERE W_Name IN (%1)) u "
           "JOIN PartBasic p ON p.P_ID = u.P_ID WHERE 1 = 1"_s.arg(in) +
           reports::containsAny({u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_TM"_s, u"p.P_NameShort"_s}, search) +
           u" GROUP BY p.P_ID, p.P_Name, p.P_Unit ORDER BY p.P_ID"_s;
}

// `f` with `change` made to it.
template <typename Change> reports::SummaryFilter changed(reports::SummaryFilter f, Change change)
{
    change(f);
    return f;
}

struct FilterCase
{
    const char *what;
    reports::SummaryFilter filter;
};

class SalesReportsShape : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (IsSkipped() || !firstOfSuite()) {
            return;
        }
        exec({u"INSERT INTO WareBasic (W_Name) VALUES ('二号库')"_s});
        exec(bench::financeYearSql(bench::financeYearOf(3000), firstDay) + bench::salesYearMastersSql());
        // Parts whose codes are lower case everywhere, parts whose lines name them in lower case,
        // temporary parts on some sale lines, stock and sales in the second warehouse, and suppliers
        // whose names sort otherwise as bytes than without case.
        exec({u"UPDATE PartBasic SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3'"_s,
              u"UPDATE Stock SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3'"_s,
              u"UPDATE StockChange SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3' OR P_ID LIKE '%7'"_s,
              u"UPDATE StockChange SET TempSpxx_Kc_SP = 1, TempSpxx_Spmc = '雨刮' || (Auto_ID % 3), P_ID = "
              "CASE WHEN Auto_ID % 2 = 0 THEN 'LS1' ELSE 'ls2' END WHERE zt = 4 AND Auto_ID % 11 = 0"_s,
              u"UPDATE StockChange SET W_Name = '二号库' WHERE Auto_ID % 13 = 0"_s,
              u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) SELECT P_ID, '二号库', 3, 20, 0, 0 "
              "FROM PartBasic WHERE P_ID LIKE '%5'"_s,
              u"UPDATE StockChange SET DW_Name = CASE WHEN Auto_ID % 2 = 0 THEN 'supplier0' ELSE 'Supplier1' END "
              "WHERE zt = 2 AND Auto_ID % 3 = 0"_s});
    }

    // The rows of `sql` merged as the screen merges them into the rows it shows.
    QStringList merged(const QString &sql, const std::function<DataPacket(const DataPacket &)> &merge)
    {
        const std::unique_ptr<ClientDataSet> rows = query::rows(sql);
        EXPECT_TRUE(rows) << sql.toStdString() << shownTexts();
        return rows ? packetListing(merge(rows->packet())) : QStringList();
    }

    // On both sides and for every case, the monthly part analysis shows the rows `former` showed,
    // and the same months once merged as the screen merges them.
    void expectMonthlyPartsAsFormer(std::span<const FilterCase> cases,
                                    QString (*former)(reports::MonthlySide, int, const reports::SummaryFilter &))
    {
        for (const reports::MonthlySide side : {reports::MonthlySide::Sales, reports::MonthlySide::Purchases}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.what) + (side == reports::MonthlySide::Sales ? " (sales)" : " (purchases)"));
                // The screen's rows; the packet of the query is the screen's own and never shown.
                const auto byMonth = [side](const DataPacket &p) { return reports::monthlyPartRows(side, p); };
                const QString formerSql = former(side, 2026, c.filter);
                EXPECT_EQ(shown(reports::monthlyPartsSql(side, 2026, c.filter)).mid(1), shown(formerSql).mid(1));
                EXPECT_EQ(merged(reports::monthlyPartsSql(side, 2026, c.filter), byMonth), merged(formerSql, byMonth));
            }
        }
    }
};

TEST_F(SalesReportsShape, theMonthlyPartAnalysisAndThePartSummaryShowWhatTheyShowedWhenTheyJoinedBeforeGrouping)
{
    reports::SummaryFilter every;
    every.kinds = {4, 5, 6, 46};
    every.warehouses = {u"总仓库"_s, u"二号库"_s};
    const FilterCase cases[] = {
        {"every line", every},
        {"one warehouse", changed(every, [](reports::SummaryFilter &f) { f.warehouse = u"二号库"_s; })},
        {"a category", changed(every, [](reports::SummaryFilter &f) { f.categoryCodes = u"'00000002'"_s; })},
        {"a part text", changed(every, [](reports::SummaryFilter &f) { f.partText = u"f1"_s; })},
        {"a temporary part's name", changed(every, [](reports::SummaryFilter &f) { f.partText = u"雨刮"_s; })},
        {"no warehouse", changed(every, [](reports::SummaryFilter &f) { f.warehouses.clear(); })},
    };
    expectMonthlyPartsAsFormer(cases, monthlyPartsJoinedBeforeGrouping);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (summary by part)");
        reports::SummaryFilter f = c.filter;
        f.days = {firstDay, QDate(2026, 12, 31)};
        const auto byPart = [](const DataPacket &p) {
            return reports::mergeSalesSummary(reports::SalesGrouping::Part, p);
        };
        const QStringList before = merged(partSummaryJoinedBeforeGrouping(f), byPart);
        EXPECT_EQ(before.size() > 1, !f.warehouses.isEmpty());
        EXPECT_EQ(merged(reports::salesSummarySql(reports::SalesGrouping::Part, f), byPart), before);
    }
    const QStringList year = shown(reports::monthlyPartsSql(reports::MonthlySide::Sales, 2026, every));
    EXPECT_GT(year.size(), 1000);
    EXPECT_TRUE(year.join(u'\n').contains(u"|雨刮1|"_s));
}

TEST_F(SalesReportsShape, theMonthlyPartAnalysisShowsWhatItShowedWhenItGroupedOnTheCaseBlindCode)
{
    // Some lines of the second warehouse under a name with letters, listed in another case: the
    // warehouse is still told without case. Put back at the end for the other cases of the suite.
    exec({u"UPDATE StockChange SET W_Name = 'Shop b' WHERE W_Name = '二号库' AND Auto_ID % 2 = 0"_s});
    reports::SummaryFilter every;
    every.warehouses = {u"总仓库"_s, u"二号库"_s, u"SHOP B"_s};
    const FilterCase cases[] = {
        {"every line", every},
        {"one warehouse in another case", changed(every, [](reports::SummaryFilter &f) { f.warehouse = u"shop B"_s; })},
        {"one warehouse", changed(every, [](reports::SummaryFilter &f) { f.warehouse = u"总仓库"_s; })},
        {"a warehouse listed in another case only",
         changed(every, [](reports::SummaryFilter &f) { f.warehouses = {u"sHoP b"_s}; })},
        {"a category", changed(every, [](reports::SummaryFilter &f) { f.categoryCodes = u"'00000002'"_s; })},
        {"a part text", changed(every, [](reports::SummaryFilter &f) { f.partText = u"f1"_s; })},
        {"a temporary part's name", changed(every, [](reports::SummaryFilter &f) { f.partText = u"雨刮"_s; })},
        {"no warehouse", changed(every, [](reports::SummaryFilter &f) { f.warehouses.clear(); })},
    };
    expectMonthlyPartsAsFormer(cases, monthlyPartsGroupedOnTheCaseBlindCode);
    EXPECT_GT(shown(monthlyPartsGroupedOnTheCaseBlindCode(reports::MonthlySide::Sales, 2026, cases[3].filter)).size(),
              100);
    exec({u"UPDATE StockChange SET W_Name = '二号库' WHERE W_Name = 'Shop b'"_s});
}

TEST_F(SalesReportsShape, theSlowMoversShowTheSameRowsFiguresAndOrderAsWhenTheyGroupedAfterTheJoin)
{
    const struct
    {
        const char *what;
        QStringList warehouses;
        QString in; // the list as the screen quoted it
        QString search;
    } cases[] = {
        {"both warehouses", {u"总仓库"_s, u"二号库"_s}, u"'总仓库', '二号库'"_s, {}},
        {"the second warehouse", {u"二号库"_s}, u"'二号库'"_s, {}},
        {"a code in lower case", {u"总仓库"_s}, u"'总仓库'"_s, u"F13"_s},
        {"no warehouse", {}, u"'无'"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = shown(slowMoversGroupedAfterTheJoin(c.in, c.search));
        EXPECT_EQ(shown(reports::slowMoversSql(c.warehouses, c.search)), before);
    }
    EXPECT_GT(shown(reports::slowMoversSql(cases[0].warehouses, {})).size(), 4000);
}

TEST_F(SalesReportsShape, theLastPurchasesComeInTheSameOrderAsWhenTheySortedOnTheCaseBlindColumns)
{
    const QStringList before = shown(u"SELECT P_ID, DW_Name, MAX(Date_Time) AS jhrq FROM StockChange WHERE zt = 2 "
                                     "GROUP BY P_ID, DW_Name ORDER BY P_ID, DW_Name"_s);
    EXPECT_GT(before.size(), 500);
    EXPECT_EQ(shown(reports::lastPurchasesSql()), before);
}

} // namespace
