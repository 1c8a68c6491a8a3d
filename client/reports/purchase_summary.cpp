/*
 * Builds the purchase summary in two steps: SQL that groups stock lines by part, category or
 * supplier and also by kind, then a merge that brings the receipt and return groups of one key
 * together in a single row. The SQL delivers return quantities and amounts as positive numbers,
 * and the merge subtracts them. Parts have their own merge here, while the other two groupings
 * describe their fields in a FoldShape and leave the work to foldGroups. A third query fetches the
 * bill lines behind a row from that row's key.
 */
#include "reports/purchase_summary.h"

#include "pickers/picker_search.h"
#include "reports/summary_fold.h"

#include <QHash>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// These two values also stand as literals 2 and 3 in the CASE expressions of the part query;
// change them together.
constexpr int receiptKind = 2;
constexpr int purchaseReturnKind = 3;

// Shared by the category and supplier queries. The sign is dropped here, which is what
// returnsAbsolute tells the fold.
const QString absoluteAggregates = u"SUM(ABS(s.sl)) AS sl, SUM(ABS(s.sl) * s.dzl * s.dj) AS je"_s;

// The common tail from FROM to the end of WHERE, using the aliases s, p and c. The left join keeps
// parts whose category has no Part_Class row. dayCondition comes first because the conditions
// after it are appended without an AND between them, so each must bring its own or be empty.
QString purchaseWhere(const SummaryFilter &f)
{
    return u" FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID "
           "LEFT JOIN Part_Class c ON c.Child_Num = p.P_Specifications WHERE "_s +
           dayCondition(u"s.Date_Time"_s, f.days) + kindCondition(u"s.zt"_s, f.kinds) + placeConditions(f) +
           pickers::anyColumnContains({u"s.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.p_tm"_s}, f.partText) +
           codesCondition(u"p.P_Specifications"_s, f.categoryCodes);
}

// Folds up to one receipt and one return group per unit into one row per part. A receipt group of
// 10 for 200 and a return group of 2 for 40 give jhsl 10, thsl 2, zsl 8 and zje 160.
DataPacket mergePurchaseParts(const DataPacket &groups)
{
    DataPacket out({{u"spid"_s, FieldType::String, 50},
                    {u"spmc"_s, FieldType::String, 100},
                    {u"dw"_s, FieldType::String, 20},
                    {u"gg"_s, FieldType::String, 50},
                    {u"pp"_s, FieldType::String, 20},
                    {u"splx"_s, FieldType::String, 50},
                    {u"jhsl"_s, FieldType::Float},
                    {u"thsl"_s, FieldType::Float},
                    {u"zsl"_s, FieldType::Float},
                    {u"dj"_s, FieldType::Currency},
                    {u"zje"_s, FieldType::Currency}});
    // Column positions in the output; the order must follow the field list above.
    enum { spid, spmc, dw, gg, pp, splx, jhsl, thsl, zsl, dj, zje };
    const int gId = groups.fieldIndex(u"P_ID");
    const int gKind = groups.fieldIndex(u"zt");
    const int gIn = groups.fieldIndex(u"rksl");
    const int gBack = groups.fieldIndex(u"thsl");
    const int gAmount = groups.fieldIndex(u"je");
    QHash<QString, int> rowOf;
    for (int g = 0; g < groups.rowCount(); ++g) {
        const int kind = int(groups.integer(g, gKind));
        if (kind != receiptKind && kind != purchaseReturnKind) {
            continue;
        }
        const double in = kind == receiptKind ? groups.number(g, gIn) : 0;
        const double back = kind == purchaseReturnKind ? groups.number(g, gBack) : 0;
        // The amount arrives positive for both kinds, so a return is negated here and zje becomes
        // the net amount.
        const Currency amount = kind == receiptKind ? groups.currency(g, gAmount) : -groups.currency(g, gAmount);
        const QString key = groups.text(g, gId);
        auto it = rowOf.find(key);
        // The first group of a part creates its row and supplies the descriptive texts, the unit
        // and the price dj; later groups add only quantities and amounts. As the query sorts by
        // unit and then kind, a unit's receipts come before its returns.
        if (it == rowOf.end()) {
            const int r = out.appendRow();
            out.setText(r, spid, key);
            out.setText(r, spmc, groups.text(g, groups.fieldIndex(u"P_Name")));
            out.setText(r, dw, groups.text(g, groups.fieldIndex(u"T_P_Unit")));
            out.setText(r, gg, groups.text(g, groups.fieldIndex(u"P_Type")));
            out.setText(r, pp, groups.text(g, groups.fieldIndex(u"P_Brand")));
            out.setText(r, splx, groups.text(g, groups.fieldIndex(u"NoteName")));
            out.setNumber(r, jhsl, 0);
            out.setNumber(r, thsl, 0);
            out.setNumber(r, zsl, 0);
            out.setCurrency(r, dj, groups.currency(g, groups.fieldIndex(u"dj")));
            out.setCurrency(r, zje, {});
            // Rows are found again by part id alone, so groups of the same part in different units
            // end up in one row.
            it = rowOf.insert(key, r);
        }
        const int r = it.value();
        out.setNumber(r, jhsl, out.number(r, jhsl) + in);
        out.setNumber(r, thsl, out.number(r, thsl) + back);
        out.setNumber(r, zsl, out.number(r, zsl) + in - back);
        out.setCurrency(r, zje, out.currency(r, zje) + amount);
    }
    return out;
}

// The keyIn and nameIn fields must match the column aliases that purchaseSummarySql selects for
// the same grouping. No costs are folded, since those queries select none.
FoldShape purchaseFoldShape(PurchaseGrouping g)
{
    FoldShape shape;
    shape.prefix = u"jh"_s;
    shape.inKinds = {receiptKind};
    shape.returnKind = purchaseReturnKind;
    shape.returnsAbsolute = true;
    shape.costs = false;
    if (g == PurchaseGrouping::Supplier) {
        shape.keyIn = shape.keyOut = u"ghsid"_s;
        shape.nameIn = shape.nameOut = u"ghsmc"_s;
        shape.nameSize = 200;
    } else {
        // The category query calls its key Child_Num while the result row carries it as lxid; the
        // supplier key keeps its name.
        shape.keyIn = u"Child_Num"_s;
        shape.keyOut = u"lxid"_s;
        shape.nameIn = shape.nameOut = u"splx"_s;
    }
    return shape;
}

} // namespace

// Position 1 is receipts, 2 is returns, and any other value, including -1 for no selection, means
// both.
QList<int> purchaseKindsAt(int item)
{
    return item == 1   ? QList<int>{receiptKind}
           : item == 2 ? QList<int>{purchaseReturnKind}
                       : QList<int>{receiptKind, purchaseReturnKind};
}

QString purchaseSummarySql(PurchaseGrouping g, const SummaryFilter &f)
{
    switch (g) {
    case PurchaseGrouping::Part:
        // dj is the average price weighted by quantity: with dzl 1, 10 pieces at 5 and 30 at 7
        // give 260 / 40 = 6.5. The CASE guards against dividing by a zero quantity. zt is part of
        // the GROUP BY, so each group holds one kind and fills either rksl or thsl.
        return u"SELECT s.P_ID, p.P_Name, COALESCE(p.P_Type, '') AS P_Type, COALESCE(p.P_Brand, '') AS P_Brand, "
               "COALESCE(c.NoteName, '') AS NoteName, s.T_P_Unit, s.zt, "
               "CASE WHEN s.zt = 2 THEN SUM(s.sl) ELSE 0 END AS rksl, "
               "CASE WHEN s.zt = 3 THEN SUM(ABS(s.sl)) ELSE 0 END AS thsl, "
               "CASE WHEN SUM(ABS(s.sl)) = 0 THEN 0 ELSE SUM(s.dj * s.dzl * ABS(s.sl)) / SUM(ABS(s.sl)) END AS dj, "
               "SUM(ABS(s.sl) * s.dzl * s.dj) AS je"_s +
               purchaseWhere(f) +
               u" GROUP BY s.P_ID, p.P_Name, p.P_Type, p.P_Brand, c.NoteName, s.T_P_Unit, s.zt "
               "ORDER BY s.P_ID, s.T_P_Unit, s.zt"_s;
    case PurchaseGrouping::Category:
        // A missing category becomes an empty key instead of NULL, so that the row can be looked
        // up again by equality.
        return u"SELECT COALESCE(c.NoteName, '') AS splx, s.zt, COALESCE(p.P_Specifications, '') AS Child_Num, "_s +
               absoluteAggregates + purchaseWhere(f) +
               u" GROUP BY c.NoteName, s.zt, p.P_Specifications ORDER BY Child_Num, s.zt"_s;
    case PurchaseGrouping::Supplier:
        return u"SELECT COALESCE(s.DW_ID, '') AS ghsid, s.DW_Name AS ghsmc, s.zt, "_s + absoluteAggregates +
               purchaseWhere(f) + u" GROUP BY s.DW_ID, s.DW_Name, s.zt ORDER BY ghsid, ghsmc, s.zt"_s;
    }
    return {};
}

DataPacket mergePurchaseSummary(PurchaseGrouping g, const DataPacket &groups)
{
    // The part rows need unit, type and brand besides key and name, which is why they do not go
    // through the fold.
    return g == PurchaseGrouping::Part ? mergePurchaseParts(groups) : foldGroups(purchaseFoldShape(g), groups);
}

QString purchaseSummaryLinesSql(PurchaseGrouping g, const SummaryFilter &f, const QString &key)
{
    // The key is compared through the same COALESCE as in the summary, so an empty key finds the
    // lines whose category or supplier is NULL or empty.
    const QString rowCondition = g == PurchaseGrouping::Part       ? u"s.P_ID = %1"_s
                                 : g == PurchaseGrouping::Category ? u"COALESCE(p.P_Specifications, '') = %1"_s
                                                                   : u"COALESCE(s.DW_ID, '') = %1"_s;
    // Unlike the summary, the lines keep the stored sign of sl, and zje follows it.
    return u"SELECT s.Auto_ID, s.id, s.Zt, s.Ztsm, s.P_ID, p.P_Name, s.T_P_Unit, s.T_P_Tm, s.Useful_Life, "
           "p.P_Address, s.dj, s.sl, s.dzl, s.dj * s.sl * s.dzl AS zje, s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, "
           "s.Personnel_Name, s.Compare_ZW, s.bz, p.P_Type, p.P_Brand "
           "FROM StockChange s JOIN PartBasic p ON p.P_ID = s.P_ID WHERE "_s +
           rowCondition.arg(sql::quoted(key)) + u" AND "_s + dayCondition(u"s.Date_Time"_s, f.days) +
           kindCondition(u"s.zt"_s, f.kinds) + placeConditions(f) + u" ORDER BY s.Date_Time, s.Auto_ID"_s;
}

} // namespace reports
