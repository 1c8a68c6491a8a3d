// The stock list, the class summary and the warehouse pivot join the part on its lowered number and
// the list and the pivot sort on it. On the bench generator's small set of stock, with parts whose
// own number differs from their stock rows' in case, on both backends, each shows exactly the rows,
// figures and order of the shape it replaced, for the filters of its screen.
#include "account_set_generator.h"
#include "inventory/stock_distribution.h"
#include "inventory/stock_overview.h"
#include "logged_in_client.h"

#include <gtest/gtest.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate firstDay(2026, 1, 1);

// The stock summed by part as it was written before, keeping the case-blind column's least spelling.
QString stockByPartOnTheColumn(const QString &alias, const QString &sums, const QString &where)
{
    return u"SELECT MIN(s.P_ID) AS %1, %2 FROM Stock s %3 GROUP BY lower(CAST(s.P_ID AS TEXT))"_s.arg(alias, sums,
                                                                                                      where);
}

// The stock list as it was written before, joining the part on the case-blind column and sorting on it.
QString stockListJoinedOnTheColumn(const inventory::StockListFilter &f)
{
    QString where = u"WHERE 1 = 1"_s + (f.warehouse.isEmpty() ? u" AND s.W_Name IN (%1)"_s.arg(f.permittedWarehouses)
                                                              : u" AND s.W_Name = "_s + sql::quoted(f.warehouse));
    if (f.hideEmpty) {
        where += u" AND s.Part_SL <> 0"_s;
    }
    const QString stock =
        stockByPartOnTheColumn(u"P_ID"_s,
                               u"SUM(s.Part_SL) AS zsl, SUM(s.Begin_SL) AS Begin_SL, SUM(s.Part_SL * s.Part_CB) "
                               "AS zje, SUM(s.Xssl) AS xssl, SUM(s.Begin_SL * s.Part_CB) AS Begin_Cb"_s,
                               where);
    QString sql = u"SELECT a.P_ID, p.P_Name, p.P_Unit, c.NoteName, p.P_Type, a.zsl, a.Begin_SL, a.zje, p.P_Tm AS p_tm, "
                  "p.P_Sycx, p.P_StockUp, p.P_StockDown, CASE WHEN a.zsl = 0 THEN 0 ELSE a.zje / a.zsl END AS cb, "
                  "p.P_RetailPrice, p.P_RetailPrice * a.zsl AS xsze, p.P_Brand, p.hjwz, p.P_Address, a.xssl, "
                  "a.Begin_Cb FROM ("_s +
                  stock +
                  u") a JOIN PartBasic p ON p.P_ID = a.P_ID "
                  "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE 1 = 1"_s;
    if (!f.search.trimmed().isEmpty()) {
        QStringList tests;
        for (const QString &column : {u"a.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s, u"p.P_Sycx"_s,
                                      u"p.P_Type"_s, u"p.P_Brand"_s}) {
            tests << column + u" LIKE "_s + sql::likeContains(f.search) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    if (!f.classCodes.isEmpty()) {
        sql += u" AND p.P_Specifications IN (%1)"_s.arg(f.classCodes.mid(1));
    }
    return sql + u" ORDER BY a.P_ID"_s;
}

// The class summary as it was written before, joining the part on the case-blind column. Its groups
// come in no fixed order.
QString classSummaryJoinedOnTheColumn(const QString &classCodes)
{
    QString sql =
        u"SELECT c.NoteName, p.P_Specifications, SUM(a.zsl) AS zsl, SUM(a.zcb) AS zcb, "
        "SUM(a.zsl * p.P_RetailPrice) AS zje FROM ("_s +
        stockByPartOnTheColumn(u"P_ID"_s, u"SUM(s.Part_SL) AS zsl, SUM(s.Part_SL * s.Part_CB) AS zcb"_s, {}) +
        u") a JOIN PartBasic p ON p.P_ID = a.P_ID LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications"_s;
    if (!classCodes.isEmpty()) {
        sql += u" WHERE p.P_Specifications IN (%1)"_s.arg(classCodes.mid(1));
    }
    return sql + u" GROUP BY c.NoteName, p.P_Specifications"_s;
}

// The class summary as it was written next, summing the stock by the lowered part number before
// joining the part on it.
QString classSummarySummedByPartFirst(const QString &classCodes)
{
    QString sql = u"SELECT c.NoteName, g.P_Specifications, SUM(g.zsl) AS zsl, SUM(g.zcb) AS zcb, SUM(g.zje) AS zje "
                  "FROM (SELECT p.P_Specifications, SUM(a.zsl) AS zsl, SUM(a.zcb) AS zcb, "
                  "SUM(a.zsl * p.P_RetailPrice) AS zje FROM (SELECT lower(CAST(s.P_ID AS TEXT)) AS k, "
                  "SUM(s.Part_SL) AS zsl, SUM(s.Part_SL * s.Part_CB) AS zcb FROM Stock s  "
                  "GROUP BY lower(CAST(s.P_ID AS TEXT))) a JOIN PartBasic p ON lower(CAST(p.P_ID AS TEXT)) = a.k"_s;
    if (!classCodes.isEmpty()) {
        sql += u" WHERE p.P_Specifications IN (%1)"_s.arg(classCodes.mid(1));
    }
    return sql + u" GROUP BY p.P_Specifications) g LEFT JOIN Part_Class c ON c.Child_Num = g.P_Specifications "
                 "GROUP BY c.NoteName, g.P_Specifications"_s;
}

// The warehouse summary as it was written before, joining the part on the case-blind column.
QString warehouseSummaryJoinedOnTheColumn(const QString &warehouse, const QString &permitted)
{
    const QString test = warehouse.isEmpty() ? u" AND s.W_Name IN (%1)"_s.arg(permitted)
                                             : u" AND s.W_Name = "_s + sql::quoted(warehouse);
    return u"SELECT s.W_Name AS w_name, SUM(s.Part_SL) AS zsl, SUM(s.Part_SL * s.Part_CB) AS zcb, "
           "SUM(s.Part_SL * p.P_RetailPrice) AS zje FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID WHERE 1 = 1"_s +
           test + u" GROUP BY s.W_Name"_s;
}

// The pivot's part rows as they were written before, each warehouse's stock row joined on the
// case-blind part number and the rows sorted on it.
QString pivotStockJoinedOnTheColumn(const QStringList &spellings, const QString &warehouse, const QString &permitted,
                                    const QString &search)
{
    const auto stockWarehouseTest = [&](const QString &alias) {
        return warehouse.isEmpty() ? u"%1.W_Name IN (%2)"_s.arg(alias, permitted)
                                   : u"%1.W_Name = %2"_s.arg(alias, sql::quoted(warehouse));
    };
    QStringList ids, columns, joins, found;
    for (int i = 0; i < spellings.size(); ++i) {
        const QString s = u"s"_s + QString::number(i + 1);
        ids << s + u".P_ID"_s;
        columns << u"CASE WHEN %1.id IS NULL THEN 0 ELSE 1 END AS n_%2, COALESCE(%1.Part_SL, 0.0) AS sl_%2, "
                   "COALESCE(%1.Part_CB, 0.0) AS cb_%2"_s.arg(s, QString::number(i + 1));
        joins << u" LEFT JOIN Stock %1 ON %1.P_ID = p.P_ID AND %1.W_Name = %2 AND "_s.arg(s,
                                                                                          sql::quoted(spellings[i])) +
                     stockWarehouseTest(s);
        found << s + u".id IS NOT NULL"_s;
    }
    if (spellings.isEmpty()) {
        found << u"1 = 0"_s;
    }
    ids << u"p.P_ID"_s;
    QString sql = u"SELECT "_s + (ids.size() == 1 ? ids.front() : u"COALESCE("_s + ids.join(u", "_s) + u')') +
                  u" AS p_id, p.P_Name AS p_name, p.P_Unit, p.P_RetailPrice"_s;
    if (!columns.isEmpty()) {
        sql += u", "_s + columns.join(u", "_s);
    }
    sql += u" FROM PartBasic p"_s + joins.join(QString()) + u" WHERE ("_s + found.join(u" OR "_s) + u')';
    if (!search.trimmed().isEmpty()) {
        QStringList tests;
        for (const QString &column : {u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s}) {
            tests << column + u" LIKE "_s + sql::likeContains(search.trimmed()) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    return sql + u" ORDER BY p.P_ID"_s;
}

class StockListShape : public LoggedInClient
{
protected:
    void SetUp() override
    {
        LoggedInClient::SetUp();
        if (HasFatalFailure() || IsSkipped() || !firstOfSuite()) {
            return;
        }
        bench::StockLedgerSize size = bench::fullStockLedger;
        size.parts = 300;
        size.warehouses = 3;
        size.rows = 3000;
        exec(bench::stockLedgerSql(size, firstDay));
        // Parts whose own number is in lower case where their stock rows spell it in capitals, two
        // classes (one without its class row), parts sold out in a warehouse and parts without stock.
        exec(
            {u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) VALUES ('00000001', '00000002', '滤清器')"_s,
             u"UPDATE PartBasic SET P_ID = lower(P_ID) WHERE P_ID LIKE '%3' OR P_ID LIKE '%1_'"_s,
             u"UPDATE PartBasic SET P_Specifications = '00000002' WHERE P_ID LIKE '%2'"_s,
             u"UPDATE PartBasic SET P_Specifications = '00000077' WHERE P_ID LIKE '%5'"_s,
             u"UPDATE Stock SET Part_SL = 0 WHERE P_ID LIKE '%7' AND W_Name = '库1'"_s,
             u"UPDATE Stock SET Begin_SL = 2, Xssl = 1, Part_CB = 5.25 WHERE P_ID LIKE '%4'"_s,
             u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP, P_StopUse) VALUES ('S2000000', '无库存', '个', 0, 0)"_s});
    }
};

TEST_F(StockListShape, theStockListShowsTheSameRowsFiguresAndOrderAsWhenItJoinedThePartOnTheColumn)
{
    // Stock rows whose warehouse they spell in another case than the lists below, put back
    // afterwards for the other tests.
    exec({u"UPDATE Stock SET W_Name = 'Wh库2' WHERE P_ID LIKE '%8' AND W_Name = '库2'"_s});
    const QString permitted = u"'库0', '库1', '库2'"_s;
    const auto filter = [&](const QString &warehouse, bool hideEmpty, const QString &search, const QString &classes) {
        return inventory::StockListFilter{warehouse, permitted, hideEmpty, search, classes};
    };
    const struct
    {
        const char *what;
        inventory::StockListFilter filter;
    } cases[] = {
        {"every permitted warehouse", filter({}, true, {}, {})},
        {"with the parts out of stock", filter({}, false, {}, {})},
        {"two permitted warehouses", {{}, u"'库0', '库2'"_s, true, {}, {}}},
        {"one warehouse", filter(u"库1"_s, true, {}, {})},
        {"one warehouse with the parts out of stock", filter(u"库1"_s, false, {}, {})},
        {"one class", filter({}, true, {}, u",'00000002'"_s)},
        {"a part number in lower case", filter({}, true, u"s100001"_s, {})},
        {"a part number in capitals", filter({}, false, u"S100002"_s, {})},
        {"a name", filter({}, true, u"配件2"_s, {})},
        {"nothing found", filter({}, true, u"无此件"_s, {})},
        {"no permitted warehouse", {{}, u"'无'"_s, true, {}, {}}},
        {"a permitted warehouse spelled in another case", {{}, u"'WH库2'"_s, false, {}, {}}},
        {"with a warehouse spelled as its rows spell it", {{}, u"'库0', 'WH库2'"_s, true, {}, {}}},
        {"one warehouse spelled in another case", filter(u"wh库2"_s, true, {}, {})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(inventory::stockListSql(c.filter)), shown(stockListJoinedOnTheColumn(c.filter)));
    }
    // The list of the warehouse spelled in another case than its rows has each part stocked in it.
    const QStringList otherCase = shown(inventory::stockListSql(cases[11].filter)).mid(1);
    EXPECT_EQ(otherCase.size(), 30);
    exec({u"UPDATE Stock SET W_Name = '库2' WHERE W_Name = 'Wh库2'"_s});
    // The whole list has every part with stock, those spelled in lower case among them (after the
    // line naming the fields).
    const QStringList all = shown(inventory::stockListSql(cases[1].filter)).mid(1);
    EXPECT_EQ(all.size(), 300);
    EXPECT_TRUE(all[3].startsWith(u"S1000003|"_s)) << all[3].toStdString();
}

TEST_F(StockListShape, theClassSummaryShowsTheSameRowsAndSumsAsWhenItJoinedThePartOnTheColumnOrSummedByPartFirst)
{
    for (const QString &classes : {QString(), u",'00000002'"_s, u",'00000077', '00000001'"_s}) {
        SCOPED_TRACE(classes.toStdString());
        QStringList rows = shown(inventory::classSummarySql(classes));
        QStringList before = shown(classSummaryJoinedOnTheColumn(classes));
        QStringList summedByPart = shown(classSummarySummedByPartFirst(classes));
        rows.sort();
        before.sort();
        summedByPart.sort();
        EXPECT_GT(rows.size(), 1);
        EXPECT_EQ(rows, before);
        EXPECT_EQ(rows, summedByPart);
    }
}

TEST_F(StockListShape, theWarehouseSummaryShowsTheSameRowsSumsAndOrderAsWhenItJoinedThePartOnTheColumn)
{
    const struct
    {
        const char *what;
        QString warehouse, permitted;
    } cases[] = {
        {"every permitted warehouse", {}, u"'库0', '库1', '库2'"_s},
        {"two permitted warehouses", {}, u"'库2', '库0'"_s},
        {"one warehouse", u"库1"_s, u"'库0', '库1', '库2'"_s},
        {"no permitted warehouse", {}, u"'无'"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(inventory::warehouseSummarySql(c.warehouse, c.permitted)),
                  shown(warehouseSummaryJoinedOnTheColumn(c.warehouse, c.permitted)));
    }
    // A row for each of the three warehouses, after the line naming the fields.
    const QStringList all = shown(inventory::warehouseSummarySql({}, cases[0].permitted));
    EXPECT_EQ(all.size(), 4) << all.join(u'\n').toStdString();
}

TEST_F(StockListShape, thePivotsPartRowsAreTheSameRowsFiguresAndOrderAsWhenTheyJoinedTheStockOnTheColumn)
{
    // Besides the parts in lower case: parts whose stock rows spell them in two cases, one of them
    // in the first warehouse, whose spelling the pivot shows. Put back afterwards for the other tests.
    const QString mixed = u"UPDATE Stock SET P_ID = %1(P_ID) WHERE (P_ID LIKE '%6' OR P_ID LIKE '%9_') AND W_Name IN "
                          "('库0', '库2')"_s;
    exec({mixed.arg(u"lower"_s)});
    const QString permitted = u"'库0', '库1', '库2'"_s;
    const struct
    {
        const char *what;
        QString warehouse, permitted, search;
    } cases[] = {
        {"every permitted warehouse", {}, permitted, {}},
        {"two permitted warehouses", {}, u"'库2', '库1'"_s, {}},
        {"one warehouse", u"库2"_s, permitted, {}},
        {"a part number in lower case", {}, permitted, u"s100001"_s},
        {"a part number in capitals", {}, permitted, u" S100009 "_s},
        {"a name", {}, permitted, u"配件2"_s},
        {"nothing found", {}, permitted, u"无此件"_s},
        {"no permitted warehouse", {}, u"'无'"_s, {}},
    };
    const QStringList items{u"所有仓库"_s, u"库0"_s, u"库1"_s, u"库2"_s};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList spellings;
        for (const QString &row : shown(inventory::pivotWarehousesSql(c.warehouse, c.permitted)).mid(1)) {
            spellings << row;
        }
        spellings = inventory::listedSpellings(spellings, items);
        EXPECT_EQ(shown(inventory::pivotStockSql(spellings, c.warehouse, c.permitted, c.search)),
                  shown(pivotStockJoinedOnTheColumn(spellings, c.warehouse, c.permitted, c.search)));
    }
    // The whole pivot has every part with stock in the three warehouses, in the order of the part
    // numbers whatever their case, a part in lower case shown as its first warehouse's row spells it.
    const QStringList all = shown(inventory::pivotStockSql(items.mid(1), {}, permitted, {})).mid(1);
    EXPECT_EQ(all.size(), 300);
    EXPECT_TRUE(all[3].startsWith(u"S1000003|"_s)) << all[3].toStdString();
    EXPECT_TRUE(all[6].startsWith(u"s1000006|"_s)) << all[6].toStdString();
    exec({mixed.arg(u"upper"_s)});
}

} // namespace
