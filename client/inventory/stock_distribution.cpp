#include "inventory/stock_distribution.h"

#include <QHash>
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

QString pivotStockSql(const QString &warehouse, const QString &permitted, const QString &search)
{
    QString sql = u"SELECT s.P_ID AS p_id, p.P_Name AS p_name, p.P_Unit, s.Part_CB AS part_cb, s.Part_SL AS part_sl, "
                  "p.P_RetailPrice, s.W_Name AS w_name FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID"_s;
    sql += warehouse.isEmpty() ? u" WHERE s.W_Name IN (%1)"_s.arg(permitted)
                               : u" WHERE s.W_Name = "_s + sql::quoted(warehouse);
    if (!search.trimmed().isEmpty()) {
        QStringList tests;
        for (const QString &column : {u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Tm"_s}) {
            tests << column + u" LIKE "_s + sql::likeContains(search.trimmed()) + QString::fromLatin1(sql::likeEscape);
        }
        sql += u" AND ("_s + tests.join(u" OR "_s) + u')';
    }
    return sql + u" ORDER BY s.P_ID, s.W_Name"_s;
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

void foldPivot(ClientDataSet &stock, ClientDataSet &pivot, const QStringList &items)
{
    const int warehouseCount = int(items.size()) - 1;
    DataPacket folded(pivotFields(warehouseCount));
    const DataPacket &rows = stock.packet();
    const int id = rows.fieldIndex(u"p_id"), name = rows.fieldIndex(u"p_name"), unit = rows.fieldIndex(u"P_Unit"),
              cost = rows.fieldIndex(u"part_cb"), quantity = rows.fieldIndex(u"part_sl"),
              price = rows.fieldIndex(u"P_RetailPrice"), warehouse = rows.fieldIndex(u"w_name");
    // Fields of the pivot: the six part fields, then five per warehouse from F_1_sl on.
    constexpr int totalQuantity = 3, totalCost = 4, totalRetail = 5, firstGroup = 6, groupSize = 5;
    QHash<QString, int> rowOfPart;   // the pivot row of each part, one lookup per stock row
    QHash<QString, int> indexOfName; // warehouseIndex by the name as the server spelled it
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString warehouseName = rows.text(r, warehouse);
        auto known = indexOfName.constFind(warehouseName);
        if (known == indexOfName.cend()) {
            known = indexOfName.insert(warehouseName, warehouseIndex(items, warehouseName));
        }
        const int i = *known;
        if (i < 0) {
            continue;
        }
        const QString partId = rows.text(r, id);
        auto at = rowOfPart.constFind(partId);
        if (at == rowOfPart.cend()) {
            const int row = folded.appendRow();
            folded.setText(row, 0, partId);
            folded.setText(row, 1, rows.text(r, name));
            folded.setText(row, 2, rows.text(r, unit));
            for (int f = totalQuantity; f < folded.fieldCount(); ++f) {
                folded.setNumber(row, f, 0);
            }
            at = rowOfPart.insert(partId, row);
        }
        const int row = *at;
        const double sl = rows.number(r, quantity);
        const double cb = rows.number(r, cost);
        const double xsj = rows.number(r, price);
        const int group = firstGroup + (i - 1) * groupSize;
        folded.setNumber(row, group, sl);
        folded.setNumber(row, group + 1, cb);
        folded.setNumber(row, group + 2, cb * sl);
        folded.setNumber(row, group + 3, xsj);
        folded.setNumber(row, group + 4, xsj * sl);
        folded.setNumber(row, totalQuantity, folded.number(row, totalQuantity) + sl);
        folded.setNumber(row, totalCost, folded.number(row, totalCost) + cb * sl);
        folded.setNumber(row, totalRetail, folded.number(row, totalRetail) + xsj * sl);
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
