/*
 * Finds parts that have lain unsold since their last purchase, and computes purchase and sales
 * totals with a turnover percentage per part. For the first, the packets of lastPurchasesSql(),
 * lastSalesSql() and partStockSql() are fetched separately and joined in memory by
 * partSalesAnalysis(). For the second, slowMoversSql() does the joining in SQL and withTurnover()
 * adds the percentage column. Moments are handled as text and parsed only when their form requires
 * it.
 */
#include "reports/slow_movers.h"

#include "reports/report_sql.h"
#include "reports/stored_dates.h"

#include <QHash>
#include <sql_literal.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace reports {

// Gives one row per part and supplier, so a part bought from two suppliers is judged twice, once
// against each last purchase.
QString lastPurchasesSql()
{
    // The lowered codes and names sort as the case-blind columns do, as plain text.
    return u"SELECT P_ID, DW_Name, MAX(Date_Time) AS jhrq FROM StockChange WHERE zt = 2 GROUP BY P_ID, DW_Name "
           "ORDER BY lower(P_ID), lower(DW_Name)"_s;
}

QString lastSalesSql()
{
    return u"SELECT P_ID, MAX(Date_Time) AS xsrq FROM StockChange WHERE zt = 4 GROUP BY P_ID"_s;
}

// The stock is summed over all warehouses, which leaves one row per part for the lookup in
// partSalesAnalysis().
QString partStockSql()
{
    return u"SELECT p.P_ID, p.P_Name, p.P_Type, p.P_Brand, p.P_Unit, p.P_BZ, SUM(s.Part_SL) AS kcsl FROM Stock s "
           "JOIN PartBasic p ON p.P_ID = s.P_ID GROUP BY p.P_ID, p.P_Name, p.P_Type, p.P_Brand, p.P_Unit, p.P_BZ"_s;
}

namespace {

// "yyyy-mm-dd hh:mm:ss", as the server writes every moment: its text order is its time order, so
// such moments compare and move by days without being read as times, which cost most of the
// analysis on a shop of many parts.
bool isStoredForm(const QString &t)
{
    if (t.size() != 19) {
        return false;
    }
    // Checks the form only: a month 13 passes, so plusDays() still has to test whether the date is
    // valid.
    for (int i = 0; i < 19; ++i) {
        const QChar c = t.at(i);
        const bool ok = i == 4 || i == 7     ? c == u'-'
                        : i == 10            ? c == u' '
                        : i == 13 || i == 16 ? c == u':'
                                             : c >= u'0' && c <= u'9';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// a is before b; unreadable moments compare as their texts.
bool before(const QString &a, const QString &b)
{
    if (isStoredForm(a) && isStoredForm(b)) {
        return a < b;
    }
    // At least one side has another form, where text order need not be time order, so both are
    // parsed first.
    const std::optional<QDateTime> x = readStoredMoment(a), y = readStoredMoment(b);
    if (x && y) {
        return *x < *y;
    }
    return a < b;
}

QString plusDays(const QString &moment, int days)
{
    if (isStoredForm(moment)) {
        const QDate day(QStringView(moment).mid(0, 4).toInt(), QStringView(moment).mid(5, 2).toInt(),
                        QStringView(moment).mid(8, 2).toInt());
        const QTime time(QStringView(moment).mid(11, 2).toInt(), QStringView(moment).mid(14, 2).toInt(),
                         QStringView(moment).mid(17, 2).toInt());
        // Digits in the right places can still be no real date; the moment is then returned
        // unmoved.
        if (!day.isValid() || !time.isValid()) {
            return moment;
        }
        // Only the date is rebuilt; mid(10) keeps the blank and the time as they were. 10 March
        // 08:00:00 plus 30 days gives 9 April 08:00:00.
        return day.addDays(days).toString(u"yyyy-MM-dd"_s) + moment.mid(10);
    }
    const std::optional<QDateTime> m = readStoredMoment(moment);
    return m ? m->addDays(days).toString(u"yyyy-MM-dd HH:mm:ss"_s) : moment;
}

} // namespace

// Walks the purchases and looks up stock and last sale by part code. Every listed purchase becomes
// one row, so the supplier and purchase date are those of that purchase.
DataPacket partSalesAnalysis(const DataPacket &purchases, const DataPacket &sales, const DataPacket &stock,
                             SlowMode mode, int days)
{
    // Column indexes into `out`, in the order of its field list.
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
    const int salePart = sales.fieldIndex(u"P_ID"), saleWhen = sales.fieldIndex(u"xsrq");
    for (int r = 0; r < sales.rowCount(); ++r) {
        lastSale.insert(sales.text(r, salePart), sales.text(r, saleWhen));
    }
    QHash<QString, int> stockRow;
    const int sPart = stock.fieldIndex(u"P_ID"), sName = stock.fieldIndex(u"P_Name"),
              sUnit = stock.fieldIndex(u"P_Unit"), sType = stock.fieldIndex(u"P_Type"),
              sQuantity = stock.fieldIndex(u"kcsl"), sRemark = stock.fieldIndex(u"P_BZ"),
              sBrand = stock.fieldIndex(u"P_Brand");
    for (int r = 0; r < stock.rowCount(); ++r) {
        stockRow.insert(stock.text(r, sPart), r);
    }
    const int aPart = purchases.fieldIndex(u"P_ID"), aSupplier = purchases.fieldIndex(u"DW_Name"),
              aWhen = purchases.fieldIndex(u"jhrq");
    // The listed purchases with their stock rows, appended last first at the end.
    std::vector<std::pair<int, int>> listed;
    for (int a = 0; a < purchases.rowCount(); ++a) {
        const QString part = purchases.text(a, aPart);
        const auto inStock = stockRow.constFind(part);
        // A part without a stock row is left out; one whose stock sums to 0 still has a row and
        // stays in.
        if (inStock == stockRow.cend()) {
            continue;
        }
        const QString bought = purchases.text(a, aWhen);
        // A part never sold yields an empty text, which makes `soldSince` false and lists it in
        // either mode.
        const QString sold = lastSale.value(part);
        // Sold after the purchase: the last sale lies after it. Otherwise the part has lain unsold
        // since, like a part never sold.
        const bool soldSince = !sold.isEmpty() && before(bought, sold);
        bool show = !soldSince;
        if (soldSince && mode == SlowMode::NotSoldWithinDays) {
            // In this mode a sold part is listed too if the sale came after the waiting time.
            // Bought on 1 March with 30 days, the limit is 31 March at the same time: a sale on 5
            // April lists the part, one on 20 March or exactly at the limit does not.
            show = before(plusDays(bought, days), sold);
        }
        if (show) {
            listed.emplace_back(a, *inStock);
        }
    }
    // The purchases arrive sorted by code upwards, so walking backwards puts the highest code
    // first.
    for (auto it = listed.crbegin(); it != listed.crend(); ++it) {
        const auto [a, s] = *it;
        const int r = out.appendRow();
        out.setText(r, p_id, purchases.text(a, aPart));
        out.setText(r, p_name, stock.text(s, sName));
        out.setText(r, dw, stock.text(s, sUnit));
        out.setText(r, gg, stock.text(s, sType));
        out.setNumber(r, kcsl, stock.number(s, sQuantity));
        out.setText(r, jhrq, purchases.text(a, aWhen));
        out.setText(r, xsrq, lastSale.value(purchases.text(a, aPart)));
        out.setText(r, dwname, purchases.text(a, aSupplier));
        out.setText(r, bz, stock.text(s, sRemark));
        out.setText(r, pp, stock.text(s, sBrand));
    }
    return out;
}

// Purchases, sales and stock are summed per part within the given warehouses. Each half of the
// union puts 0 in the columns it does not know, so a part with ledger lines but no stock still
// appears, with kcsl 0.
QString slowMoversSql(const QStringList &warehouses, const QString &search)
{
    QStringList quoted;
    for (const QString &w : warehouses) {
        quoted << sql::quoted(w);
    }
    // An empty IN () is not valid SQL in common databases, so an empty list gets one literal.
    if (quoted.isEmpty()) {
        quoted << sql::quoted(u"无"_s);
    }
    // The same list fills both %1 places, which keeps ledger and stock on the same warehouses. The
    // search text is added after arg() and is never scanned for placeholders.
    const QString in = quoted.join(u", "_s);
    // One pass over the ledger sums each part's purchases and sales, and the stock rows join them
    // before the sums meet the part's row: grouping on the part's columns sorted every line.
    return u"SELECT p.P_ID AS p_id, p.P_Name AS p_name, p.P_Unit, u.jhsl, u.xssl, u.kcsl FROM (SELECT P_ID, "
           "SUM(jhsl) AS jhsl, SUM(xssl) AS xssl, SUM(kcsl) AS kcsl FROM ("
           "SELECT P_ID, CASE WHEN zt IN (1, 2, 3) THEN sl ELSE 0 END AS jhsl, "
           "CASE WHEN zt IN (4, 5) THEN sl ELSE 0 END AS xssl, 0 AS kcsl FROM StockChange "
           "WHERE zt IN (1, 2, 3, 4, 5) AND W_Name IN (%1) "
           "UNION ALL SELECT P_ID, 0, 0, Part_SL FROM Stock WHERE W_Name IN (%1)) v GROUP BY P_ID) u "
           "JOIN PartBasic p ON p.P_ID = u.P_ID WHERE 1 = 1"_s.arg(in) +
           containsAny({u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_TM"_s, u"p.P_NameShort"_s}, search) +
           u" ORDER BY lower(p.P_ID)"_s;
}

QString turnoverText(double sales, double purchases)
{
    // Without purchases there is no ratio to form, so the result is 0% whatever was sold.
    if (purchases == 0) {
        return u"0%"_s;
    }
    // Two decimals at most, without trailing zeros: 40, 33.33, 12.5.
    QString number = QString::number(sales / purchases * 100, 'f', 2);
    // The test for a point ends the loop once the decimals are gone: "400.00" becomes "400" and
    // keeps its zeros.
    while (number.contains(u'.') && (number.endsWith(u'0') || number.endsWith(u'.'))) {
        number.chop(1);
    }
    // A tiny negative ratio such as -0.001 is printed as "-0.00" and trimmed to "-0".
    if (number == u"-0"_s) {
        number = u"0"_s;
    }
    return number + u"%"_s;
}

DataPacket withTurnover(DataPacket rows)
{
    // Works on the by-value parameter. The new field must exist before its index is looked up; the
    // query has to supply jhsl and xssl.
    rows.addField({u"bl"_s, FieldType::String, 30});
    const int bl = rows.fieldIndex(u"bl"), bought = rows.fieldIndex(u"jhsl"), sold = rows.fieldIndex(u"xssl");
    for (int r = 0; r < rows.rowCount(); ++r) {
        rows.setText(r, bl, turnoverText(rows.number(r, sold), rows.number(r, bought)));
    }
    return rows;
}

} // namespace reports
