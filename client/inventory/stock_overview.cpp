#include "inventory/stock_overview.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

namespace {

QString warehouseTest(const QString &warehouse, const QString &permitted)
{
    return warehouse.isEmpty() ? u" AND s.W_Name IN (%1)"_s.arg(permitted)
                               : u" AND s.W_Name = "_s + sql::quoted(warehouse);
}

} // namespace

QString stockByPartSql(const QString &sums, const QString &where)
{
    return u"SELECT lower(CAST(s.P_ID AS TEXT)) AS k, %1 FROM Stock s %2 GROUP BY lower(CAST(s.P_ID AS TEXT))"_s.arg(
        sums, where);
}

// Stock is summed by part before the parts are joined: grouping the joined rows by every part
// column shown made the database compare a dozen texts for each of the stock rows. The part joins
// on its lowered number, through the index of it, and the list is sorted on the lowered number,
// the order of the case-blind number (unique by part): joining and sorting on the column made
// PostgreSQL lower both sides of each comparison, and the sort alone took half the list's time.
QString stockListSql(const StockListFilter &f)
{
    // The permitted warehouses are tested inside EXISTS, which SQLite cannot answer from the index of
    // the warehouse: it then reads the stock rows from the index by lowered part number, in the order
    // of the grouping and of the list, instead of fetching each warehouse's rows and sorting them
    // twice. PostgreSQL makes the plain test of it. A row spelling its warehouse as the list does
    // passes on the text's bytes first: on the case-blind column PostgreSQL lowers the row's name and
    // each listed one for every comparison, which cost more than the rest of reading the stock. The
    // case-blind test after it keeps the rows spelled otherwise (SQLite's CAST keeps the column's
    // NOCASE, so there both tests are the case-blind one).
    QString where = f.warehouse.isEmpty()
                        ? u"WHERE EXISTS (SELECT 1 WHERE CAST(s.W_Name AS TEXT) IN (%1) OR s.W_Name IN (%1))"_s.arg(
                              f.permittedWarehouses)
                        : u"WHERE s.W_Name = "_s + sql::quoted(f.warehouse);
    if (f.hideEmpty) {
        where += u" AND s.Part_SL <> 0"_s;
    }
    const QString stock = stockByPartSql(u"MIN(CAST(s.P_ID AS TEXT)) AS P_ID, SUM(s.Part_SL) AS zsl, "
                                         "SUM(s.Begin_SL) AS Begin_SL, SUM(s.Part_SL * s.Part_CB) AS zje, "
                                         "SUM(s.Xssl) AS xssl, SUM(s.Begin_SL * s.Part_CB) AS Begin_Cb"_s,
                                         where);
    QString sql = u"SELECT a.P_ID, p.P_Name, p.P_Unit, c.NoteName, p.P_Type, a.zsl, a.Begin_SL, a.zje, p.P_Tm AS p_tm, "
                  "p.P_Sycx, p.P_StockUp, p.P_StockDown, CASE WHEN a.zsl = 0 THEN 0 ELSE a.zje / a.zsl END AS cb, "
                  "p.P_RetailPrice, p.P_RetailPrice * a.zsl AS xsze, p.P_Brand, p.hjwz, p.P_Address, a.xssl, "
                  "a.Begin_Cb FROM ("_s +
                  stock +
                  u") a JOIN PartBasic p ON lower(CAST(p.P_ID AS TEXT)) = a.k "
                  "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE 1 = 1"_s;
    if (!f.search.trimmed().isEmpty()) {
        QStringList tests;
        // The part's own number stands for the stock rows': the two are equal but for case, and the
        // search ignores case, where the stock rows' spelling is plain text here.
        for (const QString &column : {u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s, u"p.P_Sycx"_s,
                                      u"p.P_Type"_s, u"p.P_Brand"_s}) {
            tests << column + u" LIKE "_s + sql::likeContains(f.search) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    if (!f.classCodes.isEmpty()) {
        sql += u" AND p.P_Specifications IN (%1)"_s.arg(f.classCodes.mid(1));
    }
    return sql + u" ORDER BY a.k"_s;
}

// The part joins each stock row on the lowered numbers: on the case-blind columns PostgreSQL lowered
// both numbers of every comparison again, beside the one it hashes.
QString warehouseSummarySql(const QString &warehouse, const QString &permitted)
{
    return u"SELECT s.W_Name AS w_name, SUM(s.Part_SL) AS zsl, SUM(s.Part_SL * s.Part_CB) AS zcb, "
           "SUM(s.Part_SL * p.P_RetailPrice) AS zje FROM Stock s JOIN PartBasic p "
           "ON lower(CAST(p.P_ID AS TEXT)) = lower(CAST(s.P_ID AS TEXT)) WHERE 1 = 1"_s +
           warehouseTest(warehouse, permitted) + u" GROUP BY s.W_Name"_s;
}

// Each stock row joins its part on the lowered numbers and the joined rows are summed by class code
// before the class rows join them, so that the grouping by the class's name and code, case-blind
// texts, sees a row per code. Summing the stock by part first had PostgreSQL sort the stock rows
// by part on disk, which took longer than joining every stock row; a part number is unique without
// case, so each stock row meets one part either way.
QString classSummarySql(const QString &classCodes)
{
    QString sql = u"SELECT c.NoteName, g.P_Specifications, SUM(g.zsl) AS zsl, SUM(g.zcb) AS zcb, SUM(g.zje) AS zje "
                  "FROM (SELECT p.P_Specifications, SUM(s.Part_SL) AS zsl, SUM(s.Part_SL * s.Part_CB) AS zcb, "
                  "SUM(s.Part_SL * p.P_RetailPrice) AS zje FROM Stock s JOIN PartBasic p "
                  "ON lower(CAST(p.P_ID AS TEXT)) = lower(CAST(s.P_ID AS TEXT))"_s;
    if (!classCodes.isEmpty()) {
        sql += u" WHERE p.P_Specifications IN (%1)"_s.arg(classCodes.mid(1));
    }
    return sql + u" GROUP BY p.P_Specifications) g LEFT JOIN Part_Class c ON c.Child_Num = g.P_Specifications "
                 "GROUP BY c.NoteName, g.P_Specifications"_s;
}

LimitColour limitColour(double quantity, double upper, double lower)
{
    if (upper != 0 && quantity > upper) {
        return LimitColour::AboveUpper;
    }
    if (lower != 0 && quantity < lower) {
        return LimitColour::BelowLower;
    }
    return LimitColour::None;
}

QString disablePartSql(const QString &partId)
{
    return u"UPDATE PartBasic SET P_StopUse = 1 WHERE P_ID = "_s + sql::quoted(partId);
}

DataPacket costChangePacket(const CostChangeRequest &r)
{
    DataPacket p({{u"p_id"_s, FieldType::String, 50},
                  {u"U_Name"_s, FieldType::String, 50},
                  {u"W_Name"_s, FieldType::String, 50},
                  {u"y_cb"_s, FieldType::Currency},
                  {u"cb"_s, FieldType::Currency},
                  {u"sl"_s, FieldType::Currency}});
    const int row = p.appendRow();
    p.setText(row, 0, r.partId);
    p.setText(row, 1, r.operatorName);
    p.setText(row, 2, r.warehouse);
    p.setCurrency(row, 3, r.oldCost);
    p.setCurrency(row, 4, r.newCost);
    p.setNumber(row, 5, r.quantity);
    return p;
}

} // namespace inventory
