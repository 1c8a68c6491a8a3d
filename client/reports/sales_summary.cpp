/*
 * Builds the SQL of the sales summary, merges the fetched groups into display rows, and builds the
 * SQL for the lines behind one row. A caller runs the text from salesSummarySql(), gives the
 * packet to mergeSalesSummary() under the same grouping, and passes a merged row's key to
 * salesSummaryLinesSql(). The query yields one group per key and line kind, and the merge brings
 * the kinds of a key together with returns apart from outgoing quantities. Regular lines take
 * their name from PartBasic, temporary ones carry it themselves, hence the paired helpers for the
 * two.
 */
#include "reports/sales_summary.h"

#include "pickers/picker_search.h"
#include "reports/summary_fold.h"

#include <QHash>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// partAggregates writes this kind as a literal 5, so the two must change together.
constexpr int salesReturnKind = 5;
// A kind listed neither here nor as the return kind is dropped by mergeSalesParts(), even if the
// query fetched it. A new outgoing kind therefore belongs both here and in salesKindsAt().
const QList<int> outgoingKinds{4, 6, 46};

// Amount and cost follow the sign of sl, so profit is the plain difference of the two sums. The
// aliases are the input columns of the fold.
const QString groupAggregates = u"SUM(s.sl) AS sl, SUM(s.sl * s.dzl * s.dj) AS je, SUM(s.cb * s.sl) AS cb, "
                                "SUM(s.sl * s.dzl * s.dj) - SUM(s.cb * s.sl) AS lr"_s;
// Every query using this groups by s.zt, so a group fills either cksl or thsl and leaves the other
// 0. The price is an average weighted by quantity: 2 pieces at 10 and 1 at 7, both with dzl 1,
// give 27 / 3 = 9. The CASE around it avoids dividing by zero when the quantities are all 0.
const QString partAggregates =
    u"CASE WHEN s.zt = 5 THEN 0 ELSE SUM(s.sl) END AS cksl, "
    "CASE WHEN s.zt = 5 THEN SUM(ABS(s.sl)) ELSE 0 END AS thsl, "
    "CASE WHEN SUM(ABS(s.sl)) = 0 THEN 0 ELSE SUM(s.dj * s.dzl * ABS(s.sl)) / SUM(ABS(s.sl)) END AS dj, "
    "SUM(s.dj * s.dzl * s.sl) AS zje, SUM(s.cb * s.sl) AS cb, SUM(s.dj * s.dzl * s.sl) - SUM(s.cb * s.sl) AS lr"_s;
// A NULL flag counts as regular. Without COALESCE the comparison would be unknown for NULL, and
// the line would fall out of both halves of a union.
const QString regularLine = u"COALESCE(s.TempSpxx_Kc_SP, 0) <> 1"_s;
const QString temporaryLine = u"s.TempSpxx_Kc_SP = 1"_s;

// The days, part lines, kinds and places common to every query.
QString commonConditions(const SummaryFilter &f)
{
    // Only dayCondition() gets an AND in front; the parts after it are joined on directly, so each
    // must bring its own AND or be empty.
    return u"s.wx_zt = 0 AND "_s + dayCondition(u"s.Date_Time"_s, f.days) + kindCondition(u"s.zt"_s, f.kinds) +
           placeConditions(f);
}

// Uses columns of alias p, so the query it is added to must join PartBasic.
QString regularText(const SummaryFilter &f)
{
    return pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, f.partText);
}

// Needs only alias s, because the temporary queries join no part table.
QString temporaryText(const SummaryFilter &f)
{
    return pickers::anyColumnContains({u"s.P_ID"_s, u"s.TempSpxx_Spmc"_s}, f.partText);
}

// The customer and handler groupings hold both kinds of line; a part is found by the same text as
// on the part tab, a temporary one by its own name.
QString anyPartText(const SummaryFilter &f)
{
    return pickers::anyColumnContains(
        {u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s, u"s.TempSpxx_Spmc"_s}, f.partText);
}

// The inner join drops lines whose code has no PartBasic row, while the left join keeps parts
// without a category row, with NoteName NULL.
const QString regularFrom = u"FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID "
                            "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications"_s;
// Temporary lines never take a category, even when their code happens to name a part.
const QString anyPartFrom =
    u"FROM StockChange s LEFT JOIN PartBasic p ON p.P_ID = s.P_ID AND COALESCE(s.TempSpxx_Kc_SP, 0) <> 1"_s;

QString regularWhere(const SummaryFilter &f)
{
    // The category filter applies to this half only; temporaryWhere() has none.
    return u" WHERE "_s + regularLine + u" AND "_s + commonConditions(f) + regularText(f) +
           codesCondition(u"p.P_Specifications"_s, f.categoryCodes);
}

QString temporaryWhere(const SummaryFilter &f)
{
    // Brings its own FROM, unlike regularWhere(), which follows regularFrom.
    return u" FROM StockChange s WHERE "_s + temporaryLine + u" AND "_s + commonConditions(f) + temporaryText(f);
}

// One column list serves both halves of a UNION ALL, which needs the same number and order of
// columns. The four placeholders are the values a temporary line cannot take from PartBasic.
// Date_Time and Auto_ID must stay in the list because lineOrder sorts the union by them.
const QString lineColumns = u"s.Auto_ID, s.id, s.Zt, s.Ztsm, s.P_ID, %1 AS P_Name, s.T_P_Unit, s.T_P_Tm, "
                            "s.Useful_Life, %2 AS P_Address, s.dj, s.sl, s.dzl, s.dj * s.sl * s.dzl AS zje, "
                            "s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, s.Personnel_Name, s.Compare_ZW, s.bz, "
                            "%3 AS P_Type, %4 AS P_Brand"_s;

// `rowCondition` picks the summary row and may use alias p. The search text and the categories of
// the filter are not applied to the lines.
QString regularLines(const SummaryFilter &f, const QString &rowCondition)
{
    return u"SELECT "_s + lineColumns.arg(u"p.P_Name"_s, u"p.P_Address"_s, u"p.P_Type"_s, u"p.P_Brand"_s) +
           u" FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID WHERE "_s + regularLine + u" AND "_s +
           rowCondition + u" AND "_s + commonConditions(f);
}

// `rowCondition` may use alias s only. The name comes from the line, and a single blank stands in
// for address, type and brand.
QString temporaryLines(const SummaryFilter &f, const QString &rowCondition)
{
    return u"SELECT "_s + lineColumns.arg(u"s.TempSpxx_Spmc"_s, u"' '"_s, u"' '"_s, u"' '"_s) +
           u" FROM StockChange s WHERE "_s + temporaryLine + u" AND "_s + rowCondition + u" AND "_s +
           commonConditions(f);
}

const QString lineOrder = u" ORDER BY Date_Time, Auto_ID"_s;

// NULL and empty handler names share one label here. The query still groups on the raw column, so
// they can arrive as separate groups with the same ygmc.
QString handlerName()
{
    return u"CASE WHEN COALESCE(s.Personnel_Name, '') = '' THEN %1 ELSE s.Personnel_Name END"_s.arg(
        sql::quoted(noHandler));
}

// Merges the part groups into one row per code and name, in order of first arrival. A kind 4 group
// with cksl 10 followed by a kind 5 group with thsl 3 gives xssl 10, thsl 3 and zsl 7.
DataPacket mergeSalesParts(const DataPacket &groups)
{
    DataPacket out({{u"spid"_s, FieldType::String, 50},
                    {u"spmc"_s, FieldType::String, 100},
                    {u"dw"_s, FieldType::String, 20},
                    {u"gg"_s, FieldType::String, 50},
                    {u"pp"_s, FieldType::String, 50},
                    {u"splx"_s, FieldType::String, 50},
                    {u"xssl"_s, FieldType::Float},
                    {u"thsl"_s, FieldType::Float},
                    {u"zsl"_s, FieldType::Float},
                    {u"dj"_s, FieldType::Currency},
                    {u"zje"_s, FieldType::Currency},
                    {u"cb"_s, FieldType::Currency},
                    {u"lr"_s, FieldType::Currency}});
    // These serve as column indexes into `out`, so their order must match the field list above.
    enum { spid, spmc, dw, gg, pp, splx, xssl, thsl, zsl, dj, zje, cb, lr };
    const int gId = groups.fieldIndex(u"P_ID");
    const int gName = groups.fieldIndex(u"P_Name");
    const int gType = groups.fieldIndex(u"P_Type");
    const int gBrand = groups.fieldIndex(u"P_Brand");
    const int gClass = groups.fieldIndex(u"NoteName");
    const int gUnit = groups.fieldIndex(u"T_P_Unit");
    const int gKind = groups.fieldIndex(u"zt");
    const int gOut = groups.fieldIndex(u"cksl");
    const int gBack = groups.fieldIndex(u"thsl");
    const int gPrice = groups.fieldIndex(u"dj");
    const int gAmount = groups.fieldIndex(u"zje");
    const int gCost = groups.fieldIndex(u"cb");
    const int gProfit = groups.fieldIndex(u"lr");
    // Maps code and name to the output row. The unit is not part of the key, so a part sold in two
    // units ends up on one row that shows the unit of its first group.
    QHash<std::pair<QString, QString>, int> rowOf;
    for (int g = 0; g < groups.rowCount(); ++g) {
        const int kind = int(groups.integer(g, gKind));
        if (kind != salesReturnKind && !outgoingKinds.contains(kind)) {
            continue;
        }
        // Only the quantity belonging to the kind is read, so a return never counts as a sale or
        // the other way round.
        const double out_ = kind == salesReturnKind ? 0 : groups.number(g, gOut);
        const double back = kind == salesReturnKind ? groups.number(g, gBack) : 0;
        const std::pair key{groups.text(g, gId), groups.text(g, gName)};
        auto it = rowOf.find(key);
        // The first group of a key creates the row and settles the texts, unit and price; later
        // groups only add to the sums. This is why the order of the query matters.
        if (it == rowOf.end()) {
            const int r = out.appendRow();
            out.setText(r, spid, key.first);
            out.setText(r, spmc, key.second);
            out.setText(r, dw, groups.text(g, gUnit));
            out.setText(r, gg, groups.text(g, gType));
            out.setText(r, pp, groups.text(g, gBrand));
            out.setText(r, splx, groups.text(g, gClass));
            out.setNumber(r, xssl, out_);
            out.setNumber(r, thsl, back);
            out.setNumber(r, zsl, out_ - back);
            out.setCurrency(r, dj, groups.currency(g, gPrice));
            out.setCurrency(r, zje, groups.currency(g, gAmount));
            out.setCurrency(r, cb, groups.currency(g, gCost));
            out.setCurrency(r, lr, groups.currency(g, gProfit));
            rowOf.insert(key, r);
            continue;
        }
        const int r = it.value();
        out.setNumber(r, xssl, out.number(r, xssl) + out_);
        out.setNumber(r, thsl, out.number(r, thsl) + back);
        out.setNumber(r, zsl, out.number(r, zsl) + out_ - back);
        // Amount, cost and profit are added for returns too, not subtracted: their sign already
        // comes from sl in the SQL. The price is left alone, since averages cannot be added.
        out.setCurrency(r, zje, out.currency(r, zje) + groups.currency(g, gAmount));
        out.setCurrency(r, cb, out.currency(r, cb) + groups.currency(g, gCost));
        out.setCurrency(r, lr, out.currency(r, lr) + groups.currency(g, gProfit));
    }
    return out;
}

// Describes to foldGroups() which query columns hold the key and name and what they are called in
// the result. The input names must match the aliases in salesSummarySql().
FoldShape salesFoldShape(SalesGrouping g)
{
    FoldShape shape;
    shape.prefix = u"xs"_s;
    shape.inKinds = outgoingKinds;
    shape.returnKind = salesReturnKind;
    switch (g) {
    case SalesGrouping::Category:
        shape.keyIn = u"Child_Num"_s;
        shape.nameIn = u"splx"_s;
        shape.keyOut = u"lxid"_s;
        shape.nameOut = u"splx"_s;
        break;
    case SalesGrouping::Customer:
        shape.keyIn = shape.keyOut = u"khid"_s;
        shape.nameIn = shape.nameOut = u"khmc"_s;
        shape.nameSize = 200;
        break;
    // The handler's name is both key and name. Part shares the case only to complete the switch,
    // as mergeSalesSummary() sends it to mergeSalesParts() instead.
    case SalesGrouping::Handler:
    case SalesGrouping::Part:
        shape.keyIn = shape.keyOut = shape.nameIn = shape.nameOut = u"ygmc"_s;
        break;
    }
    return shape;
}

} // namespace

// The default covers position 0, no selection (-1) and any position past the list, which all mean
// the four kinds together.
QList<int> salesKindsAt(int item)
{
    switch (item) {
    case 1:
        return {4};
    case 2:
        return {5};
    case 3:
        return {6};
    case 4:
        return {46};
    default:
        return {4, 5, 6, 46};
    }
}

// Each grouping selects zt next to its key, because the merge needs the kind to tell returns from
// outgoing lines.
QString salesSummarySql(SalesGrouping g, const SummaryFilter &f)
{
    switch (g) {
    case SalesGrouping::Part: {
        // Grouped on the lines' own columns, then named: the part's columns follow from its code,
        // and grouping by them all made the sort of every line most of the query's time. The lines
        // meet their part before they are grouped only when its columns filter them; otherwise the
        // join that names the groups drops the lines of unknown parts just as well. The rows sort on
        // the lowered texts, which order as the case-blind columns do, as plain text.
        const QString partFilters = regularText(f) + codesCondition(u"p.P_Specifications"_s, f.categoryCodes);
        // The union is wrapped as `u` so that the sort can use lower(), where a bare union sorts
        // on its output columns. The arg() call binds to the one literal before it, so a "%1" in
        // the typed search text of the regular half is left untouched.
        return u"SELECT u.* FROM (SELECT g.P_ID, p.P_Name, COALESCE(p.P_Type, '') AS P_Type, "
               "COALESCE(p.P_Brand, '') AS P_Brand, COALESCE(c.NoteName, '') AS NoteName, g.T_P_Unit, g.zt, g.cksl, "
               "g.thsl, g.dj, g.zje, g.cb, g.lr FROM (SELECT s.P_ID, s.T_P_Unit, s.zt, "_s +
               partAggregates + (partFilters.isEmpty() ? u" FROM StockChange s"_s : u" "_s + regularFrom) +
               u" WHERE "_s + regularLine + u" AND "_s + commonConditions(f) + partFilters +
               u" GROUP BY s.P_ID, s.T_P_Unit, s.zt) g JOIN PartBasic p ON p.P_ID = g.P_ID "
               "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications"
               " UNION ALL SELECT s.P_ID, s.TempSpxx_Spmc AS P_Name, ' ' AS P_Type, '' AS P_Brand, %1 AS NoteName, "
               "s.T_P_Unit, s.zt, "_s.arg(sql::quoted(temporaryParts)) +
               partAggregates + temporaryWhere(f) +
               u" GROUP BY s.P_ID, s.TempSpxx_Spmc, s.T_P_Unit, s.zt) u "
               "ORDER BY lower(u.P_ID), lower(u.P_Name), lower(u.T_P_Unit), u.zt"_s;
    }
    case SalesGrouping::Category:
        // All temporary lines of a kind form one group under the fixed key temporaryCategory. A
        // regular part without a category gets the empty key instead.
        return u"SELECT COALESCE(c.NoteName, '') AS splx, s.zt, COALESCE(p.P_Specifications, '') AS Child_Num, "_s +
               groupAggregates + u" "_s + regularFrom + regularWhere(f) +
               u" GROUP BY c.NoteName, s.zt, p.P_Specifications UNION ALL SELECT %1 AS splx, s.zt, %2 AS Child_Num, "_s
                   .arg(sql::quoted(temporaryParts), sql::quoted(temporaryCategory)) +
               groupAggregates + temporaryWhere(f) + u" GROUP BY s.zt ORDER BY Child_Num, zt"_s;
    case SalesGrouping::Customer:
        // A single select covers both kinds of line here, because the left join leaves alias p
        // NULL for temporary ones instead of dropping them. Customers without a name are shown
        // under walkInCustomer, but their khid stays as stored.
        return u"SELECT COALESCE(s.DW_ID, '') AS khid, CASE WHEN COALESCE(s.DW_Name, '') = '' THEN %1 "
               "ELSE s.DW_Name END AS khmc, s.zt, "_s.arg(sql::quoted(walkInCustomer)) +
               groupAggregates + u" "_s + anyPartFrom + u" WHERE "_s + commonConditions(f) + anyPartText(f) +
               codesCondition(u"p.P_Specifications"_s, f.categoryCodes) +
               u" GROUP BY s.DW_ID, s.DW_Name, s.zt ORDER BY khid, khmc, zt"_s;
    case SalesGrouping::Handler:
        return u"SELECT "_s + handlerName() + u" AS ygmc, s.zt, "_s + groupAggregates + u" "_s + anyPartFrom +
               u" WHERE "_s + commonConditions(f) + anyPartText(f) +
               codesCondition(u"p.P_Specifications"_s, f.categoryCodes) +
               u" GROUP BY s.Personnel_Name, s.zt ORDER BY ygmc, zt"_s;
    }
    return {};
}

DataPacket mergeSalesSummary(SalesGrouping g, const DataPacket &groups)
{
    return g == SalesGrouping::Part ? mergeSalesParts(groups) : foldGroups(salesFoldShape(g), groups);
}

// The conditions must repeat the key expressions of salesSummarySql(), including their COALESCE,
// or a row would open with lines other than those it summed.
QString salesSummaryLinesSql(SalesGrouping g, const SummaryFilter &f, const SummaryRowKey &row)
{
    const QString key = sql::quoted(row.key);
    switch (g) {
    case SalesGrouping::Part:
        // The row does not say which kind of part it is, so both halves are searched by code and
        // name. Both values go into one arg() call, so a "%2" inside a code is not replaced by the
        // name.
        return regularLines(f, u"s.P_ID = %1 AND p.P_Name = %2"_s.arg(key, sql::quoted(row.name))) + u" UNION ALL "_s +
               temporaryLines(f, u"s.P_ID = %1 AND s.TempSpxx_Spmc = %2"_s.arg(key, sql::quoted(row.name))) + lineOrder;
    case SalesGrouping::Category:
        // The temporary parts have a row of their own, and only that row lists their lines.
        if (row.key == temporaryCategory) {
            // The helper always puts an AND after its row condition, so a condition that is true
            // for each line fills the slot.
            return temporaryLines(f, u"1 = 1"_s) + lineOrder;
        }
        return regularLines(f, u"COALESCE(p.P_Specifications, '') = %1"_s.arg(key)) + lineOrder;
    case SalesGrouping::Customer: {
        const QString condition = u"COALESCE(s.DW_ID, '') = %1"_s.arg(key);
        return regularLines(f, condition) + u" UNION ALL "_s + temporaryLines(f, condition) + lineOrder;
    }
    case SalesGrouping::Handler: {
        // Turns the label back into the empty text that handlerName() replaced; COALESCE then
        // finds both NULL and empty names.
        const QString condition =
            u"COALESCE(s.Personnel_Name, '') = %1"_s.arg(sql::quoted(row.key == noHandler ? QString() : row.key));
        return regularLines(f, condition) + u" UNION ALL "_s + temporaryLines(f, condition) + lineOrder;
    }
    }
    return {};
}

} // namespace reports
