/*
 * Builds the SQL for two reports on purchased parts and shapes their results. For the supplier
 * report, separate grouped queries fetch purchases, sales and stock by part, and supplierPartRows
 * joins them in memory on P_ID. The sales and stock queries find the supplier's parts through the
 * boughtFrom subquery. For the price report, purchasePriceLinesSql lists the lines and priceTrend
 * turns the rows of one part into points.
 */
#include "reports/supplier_parts.h"

#include "pickers/picker_search.h"

#include <QHash>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// Callers append the result straight after the day condition without writing AND, so the fragment
// has to bring its own connector. It also needs the aliases s and p in the surrounding query.
QString supplierPartText(const QString &text)
{
    return pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, text);
}

// There is no day condition here, so a part bought once, long before the span, still counts.
// Repeated P_IDs do no harm because the query is used only inside IN.
QString boughtFrom(const QString &supplierId)
{
    return u"SELECT P_ID FROM StockChange WHERE zt IN (2, 3) AND DW_ID = %1"_s.arg(sql::quoted(supplierId));
}

} // namespace

QString supplierIdSql(const QString &name)
{
    return u"SELECT Provide_id FROM ProvideBasic WHERE Provide_Name = %1"_s.arg(sql::quoted(name));
}

// The amount is summed line by line as sl × dj × dzl: 10 pieces at 5 with dzl 0.9 give 45. The
// part columns must keep the names used in supplierSalesSql, because supplierPartRows reads both
// results with the same code.
QString supplierPurchasesSql(const DayRange &days, const QString &supplierId, const QString &partText)
{
    return u"SELECT s.DW_ID AS dw_id, MIN(s.DW_Name) AS dw_name, s.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, "
           "SUM(s.sl) AS jhsl, SUM(s.sl * s.dj * s.dzl) AS jhzje FROM StockChange s JOIN PartBasic p ON p.P_ID = "
           "s.P_ID WHERE s.zt IN (2, 3) AND s.DW_ID = "_s +
           sql::quoted(supplierId) + u" AND "_s + dayCondition(u"s.Date_Time"_s, days) + supplierPartText(partText) +
           u" GROUP BY s.DW_ID, s.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand ORDER BY s.P_ID"_s;
}

// Profit is net amount minus cost: 3 pieces at 20 with dzl 0.9 and cb 12 give 54 - 36 = 18. Both
// sums are written out again for xslr because a SELECT list cannot use its own aliases.
QString supplierSalesSql(const DayRange &days, const QString &supplierId, const QString &partText)
{
    return u"SELECT s.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, SUM(s.sl) AS xssl, "
           "SUM(s.sl * s.dj * s.dzl) AS xszje, SUM(s.sl * s.cb) AS xscb, "
           "SUM(s.sl * s.dj * s.dzl) - SUM(s.sl * s.cb) AS xslr FROM StockChange s JOIN PartBasic p ON p.P_ID = "
           "s.P_ID WHERE s.zt IN (4, 5, 6, 46) AND s.wx_zt = 0 AND "_s +
           dayCondition(u"s.Date_Time"_s, days) + u" AND s.P_ID IN ("_s + boughtFrom(supplierId) + u")"_s +
           supplierPartText(partText) + u" GROUP BY s.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand ORDER BY s.P_ID"_s;
}

QString supplierStockSql(const QString &supplierId)
{
    return u"SELECT P_ID, SUM(Part_SL) AS kcsl, SUM(Part_SL * Part_CB) AS kczje FROM Stock WHERE P_ID IN ("_s +
           boughtFrom(supplierId) + u") GROUP BY P_ID"_s;
}

// Purchased parts come first, then parts that were only sold. With purchases of A and B, sales of
// B and C and stock of A and D, the result is A, B, C: B carries both sides, C has zero purchases
// and the supplier taken from s, and D gets no row because stock alone never adds one.
DataPacket supplierPartRows(const SupplierPartSources &s)
{
    DataPacket out({{u"ghsid"_s, FieldType::String, 20},
                    {u"ghsmc"_s, FieldType::String, 200},
                    {u"spid"_s, FieldType::String, 50},
                    {u"spmc"_s, FieldType::String, 100},
                    {u"dw"_s, FieldType::String, 20},
                    {u"gg"_s, FieldType::String, 50},
                    {u"pp"_s, FieldType::String, 50},
                    {u"jhsl"_s, FieldType::Float},
                    {u"jhzje"_s, FieldType::Currency},
                    {u"xssl"_s, FieldType::Float},
                    {u"xszje"_s, FieldType::Currency},
                    {u"xscb"_s, FieldType::Currency},
                    {u"xslr"_s, FieldType::Currency},
                    {u"kcsl"_s, FieldType::Float},
                    {u"kczje"_s, FieldType::Currency}});
    // These values serve as column numbers, so their order must match the column list of the
    // packet above.
    enum { ghsid, ghsmc, spid, spmc, dw, gg, pp, jhsl, jhzje, xssl, xszje, xscb, xslr, kcsl, kczje };
    QHash<QString, int> stockOf;
    for (int r = 0; r < s.stock.rowCount(); ++r) {
        stockOf.insert(s.stock.text(r, s.stock.fieldIndex(u"P_ID")), r);
    }
    QHash<QString, int> rowOf;
    const auto addRow = [&](const DataPacket &from, int r, const QString &id, const QString &name) {
        const int row = out.appendRow();
        const QString part = from.text(r, from.fieldIndex(u"P_ID"));
        out.setText(row, ghsid, id);
        out.setText(row, ghsmc, name);
        out.setText(row, spid, part);
        out.setText(row, spmc, from.text(r, from.fieldIndex(u"P_Name")));
        out.setText(row, dw, from.text(r, from.fieldIndex(u"P_Unit")));
        out.setText(row, gg, from.text(r, from.fieldIndex(u"P_Type")));
        out.setText(row, pp, from.text(r, from.fieldIndex(u"P_Brand")));
        // Zeros go in first so that a part without purchases, sales or stock shows 0 there instead
        // of an unset field.
        for (int c : {jhsl, xssl, kcsl}) {
            out.setNumber(row, c, 0);
        }
        for (int c : {jhzje, xszje, xscb, xslr, kczje}) {
            out.setCurrency(row, c, {});
        }
        if (auto it = stockOf.find(part); it != stockOf.end()) {
            out.setNumber(row, kcsl, s.stock.number(*it, s.stock.fieldIndex(u"kcsl")));
            out.setCurrency(row, kczje, s.stock.currency(*it, s.stock.fieldIndex(u"kczje")));
        }
        // Should a part come up twice among the purchases, its sales go to the first of its rows
        // and are not shown twice.
        if (!rowOf.contains(part)) {
            rowOf.insert(part, row);
        }
        return row;
    };
    const DataPacket &p = s.purchases;
    for (int r = 0; r < p.rowCount(); ++r) {
        const int row = addRow(p, r, p.text(r, p.fieldIndex(u"dw_id")), p.text(r, p.fieldIndex(u"dw_name")));
        out.setNumber(row, jhsl, p.number(r, p.fieldIndex(u"jhsl")));
        out.setCurrency(row, jhzje, p.currency(r, p.fieldIndex(u"jhzje")));
    }
    const DataPacket &x = s.sales;
    for (int r = 0; r < x.rowCount(); ++r) {
        const QString part = x.text(r, x.fieldIndex(u"P_ID"));
        // The sales figures are set, not added, so the sales packet must hold one row per part; a
        // second one would overwrite the first.
        const int row = rowOf.contains(part) ? rowOf.value(part) : addRow(x, r, s.supplierId, s.supplierName);
        out.setNumber(row, xssl, x.number(r, x.fieldIndex(u"xssl")));
        out.setCurrency(row, xszje, x.currency(r, x.fieldIndex(u"xszje")));
        out.setCurrency(row, xscb, x.currency(r, x.fieldIndex(u"xscb")));
        out.setCurrency(row, xslr, x.currency(r, x.fieldIndex(u"xslr")));
    }
    return out;
}

// The kind list comes from the fixed texts below, so only partId needs quoting. All is the union
// of the other two choices, and Auto_ID settles the order of lines with the same time.
QString supplierPartLinesSql(const DayRange &days, const QString &partId, LineChoice choice)
{
    const QString kinds = choice == LineChoice::Purchases ? u"2, 3"_s
                          : choice == LineChoice::Sales   ? u"4, 5, 6, 46"_s
                                                          : u"2, 3, 4, 5, 6, 46"_s;
    return u"SELECT s.Auto_ID, s.id, s.Zt, s.Ztsm, s.P_ID, p.P_Name, s.T_P_Unit, s.T_P_Tm, s.Useful_Life, "
           "p.P_Address, s.dj, s.dzl, s.sl, s.dj * s.sl * s.dzl AS zje, s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, "
           "s.Personnel_Name, s.Compare_ZW, s.bz, p.P_Type, p.P_Brand FROM StockChange s JOIN PartBasic p ON "
           "p.P_ID = s.P_ID WHERE s.wx_zt = 0 AND s.P_ID = "_s +
           sql::quoted(partId) + u" AND s.zt IN ("_s + kinds + u") AND "_s + dayCondition(u"s.Date_Time"_s, days) +
           u" ORDER BY s.Date_Time, s.Auto_ID"_s;
}

// Takes kind 2 alone, while the supplier queries count 2 and 3 together. codesCondition follows
// the part text directly, so it too must supply its own AND.
QString purchasePriceLinesSql(const DayRange &days, const QString &partText, const QString &categoryCodes)
{
    return u"SELECT s.id, s.Zt, s.Ztsm, s.P_ID, p.P_Name, s.T_P_Unit, s.dj, s.dzl, s.sl, s.dj * s.sl AS zje, "
           "s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, s.T_P_Tm, p.P_Address, s.Personnel_Name, p.p_tm, p.P_Unit, "
           "p.P_Type, p.P_Brand, p.P_RetailPrice, p.P_Member_Price FROM StockChange s JOIN PartBasic p ON p.P_ID = "
           "s.P_ID WHERE s.zt = 2 AND "_s +
           dayCondition(u"s.Date_Time"_s, days) + supplierPartText(partText) +
           codesCondition(u"p.P_Specifications"_s, categoryCodes) + u" ORDER BY s.Date_Time, s.Auto_ID"_s;
}

// A line with dj 12.5 and dzl 0.8 gives a point at 10; several lines on one day give several
// points with the same label. The walk leaves the cursor of lines at the end, so a caller that
// needs its current row must restore it.
QList<TrendPoint> priceTrend(ClientDataSet &lines, const QString &partId)
{
    QList<TrendPoint> points;
    if (!lines.active()) {
        return points;
    }
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (lines.FieldByName(u"P_ID").asString() == partId) {
            points << TrendPoint{lines.FieldByName(u"Date_Time").asString().left(10),
                                 lines.FieldByName(u"dj").asFloat() * lines.FieldByName(u"dzl").asFloat()};
        }
    }
    return points;
}

} // namespace reports
