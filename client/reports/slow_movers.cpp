#include "reports/slow_movers.h"

#include "reports/report_sql.h"
#include "reports/stored_dates.h"

#include <QHash>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString lastPurchasesSql()
{
    return u"SELECT P_ID, DW_Name, MAX(Date_Time) AS jhrq FROM StockChange WHERE zt = 2 GROUP BY P_ID, DW_Name "
           "ORDER BY P_ID, DW_Name"_s;
}

QString lastSalesSql()
{
    return u"SELECT P_ID, MAX(Date_Time) AS xsrq FROM StockChange WHERE zt = 4 GROUP BY P_ID"_s;
}

QString partStockSql()
{
    return u"SELECT p.P_ID, p.P_Name, p.P_Type, p.P_Brand, p.P_Unit, p.P_BZ, SUM(s.Part_SL) AS kcsl FROM Stock s "
           "JOIN PartBasic p ON p.P_ID = s.P_ID GROUP BY p.P_ID, p.P_Name, p.P_Type, p.P_Brand, p.P_Unit, p.P_BZ"_s;
}

namespace {

// a is before b; unreadable moments compare as their texts.
bool before(const QString &a, const QString &b)
{
    const std::optional<QDateTime> x = readStoredMoment(a), y = readStoredMoment(b);
    if (x && y) {
        return *x < *y;
    }
    return a < b;
}

QString plusDays(const QString &moment, int days)
{
    const std::optional<QDateTime> m = readStoredMoment(moment);
    return m ? m->addDays(days).toString(u"yyyy-MM-dd HH:mm:ss"_s) : moment;
}

} // namespace

DataPacket partSalesAnalysis(const DataPacket &purchases, const DataPacket &sales, const DataPacket &stock,
                             SlowMode mode, int days)
{
    enum { p_id, p_name, dw, gg, kcsl, jhrq, xsrq, dwname, bz, pp };
    DataPacket out({{u"p_id"_s, FieldType::String, 50},
                    {u"p_name"_s, FieldType::String, 100},
                    {u"dw"_s, FieldType::String, 20},
                    {u"gg"_s, FieldType::String, 20},
                    {u"kcsl"_s, FieldType::Float},
                    {u"jhrq"_s, FieldType::String, 20},
                    {u"xsrq"_s, FieldType::String, 20},
                    {u"dwname"_s, FieldType::String, 200},
                    {u"bz"_s, FieldType::String, 200},
                    {u"pp"_s, FieldType::String, 50}});
    QHash<QString, QString> lastSale;
    for (int r = 0; r < sales.rowCount(); ++r) {
        lastSale.insert(sales.text(r, sales.fieldIndex(u"P_ID")), sales.text(r, sales.fieldIndex(u"xsrq")));
    }
    QHash<QString, int> stockRow;
    for (int r = 0; r < stock.rowCount(); ++r) {
        stockRow.insert(stock.text(r, stock.fieldIndex(u"P_ID")), r);
    }
    const int aPart = purchases.fieldIndex(u"P_ID"), aSupplier = purchases.fieldIndex(u"DW_Name"),
              aWhen = purchases.fieldIndex(u"jhrq");
    for (int a = 0; a < purchases.rowCount(); ++a) {
        const QString part = purchases.text(a, aPart);
        const auto inStock = stockRow.constFind(part);
        if (inStock == stockRow.cend()) {
            continue;
        }
        const QString bought = purchases.text(a, aWhen);
        const QString sold = lastSale.value(part);
        // Sold after the purchase: the last sale lies after it. Otherwise the part has lain unsold
        // since, like a part never sold.
        const bool soldSince = !sold.isEmpty() && before(bought, sold);
        bool listed = !soldSince;
        if (soldSince && mode == SlowMode::NotSoldWithinDays) {
            listed = before(plusDays(bought, days), sold);
        }
        if (!listed) {
            continue;
        }
        out.insertRow(0);
        const int s = *inStock;
        out.setText(0, p_id, part);
        out.setText(0, p_name, stock.text(s, stock.fieldIndex(u"P_Name")));
        out.setText(0, dw, stock.text(s, stock.fieldIndex(u"P_Unit")));
        out.setText(0, gg, stock.text(s, stock.fieldIndex(u"P_Type")));
        out.setNumber(0, kcsl, stock.number(s, stock.fieldIndex(u"kcsl")));
        out.setText(0, jhrq, bought);
        out.setText(0, xsrq, sold);
        out.setText(0, dwname, purchases.text(a, aSupplier));
        out.setText(0, bz, stock.text(s, stock.fieldIndex(u"P_BZ")));
        out.setText(0, pp, stock.text(s, stock.fieldIndex(u"P_Brand")));
    }
    return out;
}

QString slowMoversSql(const QStringList &warehouses, const QString &search)
{
    QStringList quoted;
    for (const QString &w : warehouses) {
        quoted << sql::quoted(w);
    }
    if (quoted.isEmpty()) {
        quoted << sql::quoted(u"无"_s);
    }
    const QString in = quoted.join(u", "_s);
    return u"SELECT p.P_ID AS p_id, p.P_Name AS p_name, p.P_Unit, SUM(u.jhsl) AS jhsl, SUM(u.xssl) AS xssl, "
           "SUM(u.kcsl) AS kcsl FROM ("
           "SELECT P_ID, sl AS jhsl, 0 AS xssl, 0 AS kcsl FROM StockChange WHERE zt IN (1, 2, 3) AND W_Name IN (%1) "
           "UNION ALL SELECT P_ID, 0, sl, 0 FROM StockChange WHERE zt IN (4, 5) AND W_Name IN (%1) "
           "UNION ALL SELECT P_ID, 0, 0, Part_SL FROM Stock WHERE W_Name IN (%1)) u "
           "JOIN PartBasic p ON p.P_ID = u.P_ID WHERE 1 = 1"_s.arg(in) +
           containsAny({u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_TM"_s, u"p.P_NameShort"_s}, search) +
           u" GROUP BY p.P_ID, p.P_Name, p.P_Unit ORDER BY p.P_ID"_s;
}

QString turnoverText(double sales, double purchases)
{
    if (purchases == 0) {
        return u"0%"_s;
    }
    // Two decimals at most, without trailing zeros: 40, 33.33, 12.5.
    QString number = QString::number(sales / purchases * 100, 'f', 2);
    while (number.contains(u'.') && (number.endsWith(u'0') || number.endsWith(u'.'))) {
        number.chop(1);
    }
    if (number == u"-0"_s) {
        number = u"0"_s;
    }
    return number + u"%"_s;
}

DataPacket withTurnover(DataPacket rows)
{
    rows.addField({u"bl"_s, FieldType::String, 30});
    const int bl = rows.fieldIndex(u"bl"), bought = rows.fieldIndex(u"jhsl"), sold = rows.fieldIndex(u"xssl");
    for (int r = 0; r < rows.rowCount(); ++r) {
        rows.setText(r, bl, turnoverText(rows.number(r, sold), rows.number(r, bought)));
    }
    return rows;
}

} // namespace reports
