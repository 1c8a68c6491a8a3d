#include "inventory/stock_distribution.h"

#include <bill_kind.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace inventory {

namespace {

QString field(int index, const char16_t *ending)
{
    return u"F_%1_"_s.arg(index) + QString::fromUtf16(ending);
}

} // namespace

QList<FieldDef> pivotFields(int warehouseCount)
{
    QList<FieldDef> fields{{u"P_ID"_s, FieldType::String, 50},   {u"P_Name"_s, FieldType::String, 100},
                           {u"P_Unit"_s, FieldType::String, 50}, {u"sl"_s, FieldType::Float},
                           {u"cbzj"_s, FieldType::Float},        {u"xszj"_s, FieldType::Float}};
    for (int i = 1; i <= warehouseCount; ++i) {
        for (const char16_t *ending : {u"sl", u"cb", u"cbzj", u"xsj", u"xszj"}) {
            fields << FieldDef{field(i, ending), FieldType::Float};
        }
    }
    return fields;
}

namespace {

QString stockWarehouseTest(const QString &alias, const QString &warehouse, const QString &permitted)
{
    return warehouse.isEmpty() ? u"%1.W_Name IN (%2)"_s.arg(alias, permitted)
                               : u"%1.W_Name = %2"_s.arg(alias, sql::quoted(warehouse));
}

} // namespace

// The warehouses are walked on the stock's warehouse index from one name to the next greater one, a
// look-up each, and a name is kept when its rows meet the test: the distinct names of every stock
// row made PostgreSQL compare half a million case-insensitive names. The walk compares as the
// column does (without case), so it keeps one spelling of a name as DISTINCT did; the names it
// carries have lost the column's way of comparing on SQLite, hence the look-up of the test and the
// order by the name in lower case.
QString pivotWarehousesSql(const QString &warehouse, const QString &permitted)
{
    return u"WITH RECURSIVE w(n) AS (SELECT MIN(W_Name) FROM Stock UNION ALL SELECT (SELECT MIN(s.W_Name) FROM "
           "Stock s WHERE s.W_Name > w.n) FROM w WHERE w.n IS NOT NULL) SELECT w.n AS w_name FROM w WHERE EXISTS "
           "(SELECT 1 FROM Stock s WHERE s.W_Name = w.n AND "_s +
           stockWarehouseTest(u"s"_s, warehouse, permitted) + u") ORDER BY lower(w.n)"_s;
}

// A part's stock row in each warehouse spelling is looked up by the part's lowered number, so the
// rows that come back are the pivot's own, one per part with stock in a listed warehouse, in the
// order of the parts' key: summing the stock rows grouped by part made the database sort all of
// them first. A part number is unique without case and both backends fold case as lower() does,
// so the lowered numbers meet the same rows and sort in the same order as the case-blind column;
// on it PostgreSQL lowered both numbers of every hash and comparison in each of the joins. The
// part's number is lowered once in the parts' subquery: its unused random() keeps PostgreSQL from
// pulling the subquery up into the joins, each of which would lower it again, while SQLite
// flattens it all the same and reads the parts in the order of the lowered number's index.
QString pivotStockSql(const QStringList &spellings, const QString &warehouse, const QString &permitted,
                      const QString &search)
{
    QStringList ids, columns, joins, found;
    for (int i = 0; i < spellings.size(); ++i) {
        const QString s = u"s"_s + QString::number(i + 1);
        ids << s + u".P_ID"_s;
        // 0.0, not NULL, where a part has no row: the server types a column of SQLite's results by its first row.
        columns << u"CASE WHEN %1.id IS NULL THEN 0 ELSE 1 END AS n_%2, COALESCE(%1.Part_SL, 0.0) AS sl_%2, "
                   "COALESCE(%1.Part_CB, 0.0) AS cb_%2"_s.arg(s, QString::number(i + 1));
        joins << u" LEFT JOIN Stock %1 ON lower(CAST(%1.P_ID AS TEXT)) = p.k AND %1.W_Name = %2 AND "_s.arg(
                     s, sql::quoted(spellings[i])) +
                     stockWarehouseTest(s, warehouse, permitted);
        found << s + u".id IS NOT NULL"_s;
    }
    if (spellings.isEmpty()) {
        found << u"1 = 0"_s;
    }
    // The part's key as its stock rows spell it (COALESCE takes two arguments at least).
    ids << u"p.P_ID"_s;
    QString sql = u"SELECT "_s + (ids.size() == 1 ? ids.front() : u"COALESCE("_s + ids.join(u", "_s) + u')') +
                  u" AS p_id, p.P_Name AS p_name, p.P_Unit, p.P_RetailPrice"_s;
    if (!columns.isEmpty()) {
        sql += u", "_s + columns.join(u", "_s);
    }
    sql += u" FROM (SELECT lower(CAST(P_ID AS TEXT)) AS k, P_ID, P_Name, P_NameShort, P_Tm, P_Unit, P_RetailPrice, "
           "random() AS r FROM PartBasic) p"_s +
           joins.join(QString()) + u" WHERE ("_s + found.join(u" OR "_s) + u')';
    if (!search.trimmed().isEmpty()) {
        QStringList tests;
        for (const QString &column : {u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s}) {
            tests << column + u" LIKE "_s + sql::likeContains(search.trimmed()) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    return sql + u" ORDER BY p.k"_s;
}

int warehouseIndex(const QStringList &items, const QString &name)
{
    const QString wanted = name.trimmed();
    for (int i = 1; i < items.size(); ++i) {
        if (items[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QStringList listedSpellings(const QStringList &spellings, const QStringList &items)
{
    QStringList listed;
    for (const QString &spelling : spellings) {
        if (warehouseIndex(items, spelling) > 0) {
            listed << spelling;
        }
    }
    return listed;
}

void foldPivot(ClientDataSet &parts, const QStringList &spellings, ClientDataSet &pivot, const QStringList &items)
{
    const int warehouseCount = int(items.size()) - 1;
    DataPacket folded(pivotFields(warehouseCount));
    const DataPacket &rows = parts.packet();
    const int id = rows.fieldIndex(u"p_id"), name = rows.fieldIndex(u"p_name"), unit = rows.fieldIndex(u"P_Unit"),
              price = rows.fieldIndex(u"P_RetailPrice");
    // Fields of the pivot: the six part fields, then five per warehouse from F_1_sl on.
    constexpr int totalQuantity = 3, totalCost = 4, totalRetail = 5, firstGroup = 6, groupSize = 5;
    struct Spelling
    {
        int group, count, quantity, cost;
    };
    QList<Spelling> columns; // where each listed spelling's figures are, in the rows and in the pivot
    for (int j = 0; j < spellings.size(); ++j) {
        const int i = warehouseIndex(items, spellings[j]);
        const QString n = QString::number(j + 1);
        if (i > 0) {
            columns.append({firstGroup + (i - 1) * groupSize, rows.fieldIndex(u"n_"_s + n),
                            rows.fieldIndex(u"sl_"_s + n), rows.fieldIndex(u"cb_"_s + n)});
        }
    }
    folded.reserveRows(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        int row = -1;
        const double xsj = rows.number(r, price);
        for (const Spelling &c : columns) {
            if (c.count < 0 || rows.number(r, c.count) == 0) {
                continue;
            }
            if (row < 0) {
                row = folded.appendRow();
                folded.setText(row, 0, rows.text(r, id));
                folded.setText(row, 1, rows.text(r, name));
                folded.setText(row, 2, rows.text(r, unit));
                for (int f = totalQuantity; f < folded.fieldCount(); ++f) {
                    folded.setNumber(row, f, 0);
                }
            }
            const double sl = rows.number(r, c.quantity);
            const double cb = rows.number(r, c.cost);
            folded.setNumber(row, c.group, sl);
            folded.setNumber(row, c.group + 1, cb);
            folded.setNumber(row, c.group + 2, cb * sl);
            folded.setNumber(row, c.group + 3, xsj);
            folded.setNumber(row, c.group + 4, xsj * sl);
            folded.setNumber(row, totalQuantity, folded.number(row, totalQuantity) + sl);
            folded.setNumber(row, totalCost, folded.number(row, totalCost) + cb * sl);
            folded.setNumber(row, totalRetail, folded.number(row, totalRetail) + xsj * sl);
        }
    }
    pivot.close();
    pivot.loadPacket(std::move(folded));
    pivot.First();
}

QString partStockSql(const QString &partId, const QString &wareList)
{
    return u"SELECT W_Name AS w_name, Part_SL, Part_CB, Part_CB * Part_SL AS zje FROM Stock WHERE P_ID = %1 "
           "AND W_Name IN (%2) ORDER BY W_Name"_s.arg(sql::quoted(partId), wareList);
}

QString partSalesSql(const QString &partId, const QDate &from, const QDate &to)
{
    return u"SELECT COALESCE(SUM(Unit_SL), 0) AS sl, COALESCE(SUM(dj * sl * dzl), 0) AS je, "
           "COALESCE(SUM(cb * sl), 0) AS cb, COALESCE(SUM((dj * dzl - cb) * sl), 0) AS lr FROM StockChange "
           "WHERE P_ID = %1 AND zt IN (%2) AND substr(Date_Time, 1, 10) BETWEEN %3 AND %4"_s.arg(
               sql::quoted(partId), bills::kindsSql({bills::LedgerKind::Sale, bills::LedgerKind::SalesReturn}),
               sql::quoted(from.toString(u"yyyy-MM-dd"_s)), sql::quoted(to.toString(u"yyyy-MM-dd"_s)));
}

} // namespace inventory
