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
    pivot.close();
    pivot.createDataSet(pivotFields(int(items.size()) - 1));
    const DataPacket &rows = stock.packet();
    const int id = rows.fieldIndex(u"p_id"), name = rows.fieldIndex(u"p_name"), unit = rows.fieldIndex(u"P_Unit"),
              cost = rows.fieldIndex(u"part_cb"), quantity = rows.fieldIndex(u"part_sl"),
              price = rows.fieldIndex(u"P_RetailPrice"), warehouse = rows.fieldIndex(u"w_name");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int i = warehouseIndex(items, rows.text(r, warehouse));
        if (i < 0) {
            continue;
        }
        if (pivot.Locate({u"P_ID"_s}, {rows.text(r, id)})) {
            pivot.Edit();
        } else {
            pivot.Append();
            pivot.FieldByName(u"P_ID").setString(rows.text(r, id));
            pivot.FieldByName(u"P_Name").setString(rows.text(r, name));
            pivot.FieldByName(u"P_Unit").setString(rows.text(r, unit));
            for (const FieldDef &f : pivot.fieldDefs()) {
                if (f.type == FieldType::Float) {
                    pivot.FieldByName(f.name).setFloat(0);
                }
            }
        }
        const double sl = rows.number(r, quantity);
        const double cb = rows.number(r, cost);
        const double xsj = rows.number(r, price);
        pivot.FieldByName(field(i, u"sl")).setFloat(sl);
        pivot.FieldByName(field(i, u"cb")).setFloat(cb);
        pivot.FieldByName(field(i, u"cbzj")).setFloat(cb * sl);
        pivot.FieldByName(field(i, u"xsj")).setFloat(xsj);
        pivot.FieldByName(field(i, u"xszj")).setFloat(xsj * sl);
        pivot.FieldByName(u"sl").setFloat(pivot.FieldByName(u"sl").asFloat() + sl);
        pivot.FieldByName(u"cbzj").setFloat(pivot.FieldByName(u"cbzj").asFloat() + cb * sl);
        pivot.FieldByName(u"xszj").setFloat(pivot.FieldByName(u"xszj").asFloat() + xsj * sl);
        pivot.Post();
    }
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
