/*
 * Builds the SQL for three candidate lists and turns the current row of such a list into the
 * request that opens the quantity dialog. The queries share the same search columns and category
 * condition and all leave out stopped parts; they differ in how stock or deliveries are joined.
 * The request functions start from the same part fields and then add a caption, a starting price
 * and menu prices as the bill requires. They read columns by name, so a column dropped from a
 * query also breaks the request that uses it.
 */
#include "pickers/part_candidates.h"

#include "pickers/picker_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
using master_data::LineRequest;
using master_data::PriceOption;

namespace pickers {

namespace {

QString categoryCondition(const QString &categoryCodes)
{
    // The codes go in as they are, so they must arrive quoted and separated by commas: 'A','B'
    // gives IN ('A','B'). The leading AND needs a WHERE before it.
    return categoryCodes.isEmpty() ? QString() : u" AND p.P_Specifications IN (%1)"_s.arg(categoryCodes);
}

// ('A','B'); a list that matches nothing when there is no warehouse.
QString inList(const QStringList &names)
{
    if (names.isEmpty()) {
        // A comparison with NULL is never true, and an empty pair of brackets would not be
        // standard SQL.
        return u"(NULL)"_s;
    }
    QStringList quoted;
    for (const QString &name : names) {
        quoted << sql::quoted(name);
    }
    return u'(' + quoted.join(u',') + u')';
}

QList<PriceOption> plannedPrices(ClientDataSet &candidate)
{
    return {
        {u"计划进价1："_s, candidate.FieldByName(u"P_PurchasePrice1").asCurrency()},
        {u"计划进价2："_s, candidate.FieldByName(u"P_PurchasePrice2").asCurrency()},
        {u"计划进价3："_s, candidate.FieldByName(u"P_PurchasePrice3").asCurrency()},
    };
}

LineRequest partOf(ClientDataSet &candidate)
{
    LineRequest r;
    r.partId = candidate.FieldByName(u"P_ID").asString();
    r.partName = candidate.FieldByName(u"P_Name").asString();
    r.partSize = candidate.FieldByName(u"P_Type").asString();
    r.brand = candidate.FieldByName(u"P_Brand").asString();
    r.quantity = 1;
    return r;
}

LineRequest startingAt(LineRequest r, Currency price)
{
    r.price = price;
    // Both prices start equal, so the dialog opens with one consistent price.
    r.mainUnitPrice = price;
    return r;
}

} // namespace

QStringList partSearchColumns()
{
    return {u"p.P_ID"_s, u"p.P_Name"_s, u"p.P_NameShort"_s, u"p.P_Type"_s, u"p.P_Tm"_s, u"p.P_Sycx"_s};
}

QString purchaseCandidatesSql(const QStringList &warehouses, const QString &search, const QString &categoryCodes)
{
    // Stock is summed per part before the join, so a part with 3 and 4 in two warehouses stays one
    // row with sl 7. Joining Stock directly would repeat the part. arg runs on the literal before
    // the search condition is added, so a percent sign in that condition is not taken for a
    // placeholder.
    return u"SELECT p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Specifications, p.P_Tm, p.P_Brand, p.P_Unit, "
           "p.Kc_SP, p.P_StockUp, p.P_StockDown, p.P_Address, p.P_BZ, p.P_StopUse, p.P_PurchasePrice1, "
           "p.P_PurchasePrice2, p.P_PurchasePrice3, p.P_TradePrice1, p.P_TradePrice2, p.P_TradePrice3, "
           "p.P_RetailPrice, p.P_MinimumPrice, p.P_Member_Price, p.Lately_PurchasePrice, c.NoteName AS cx, "
           "p.Tc AS tc, p.Tc_Money, p.hjwz, p.P_Sycx, COALESCE(s.sl, 0) AS sl FROM PartBasic p "
           "LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
           "LEFT JOIN (SELECT P_ID, SUM(Part_SL) AS sl FROM Stock WHERE W_Name IN %1 GROUP BY P_ID) s "
           "ON p.P_ID = s.P_ID WHERE p.P_StopUse = 0"_s.arg(inList(warehouses)) +
           anyColumnContains(partSearchColumns(), search) + categoryCondition(categoryCodes) + u" ORDER BY p.P_ID"_s;
}

QString stockCandidatesSql(const QString &warehouse, bool hideEmpty, const QString &search,
                           const QString &categoryCodes)
{
    QString sql = u"SELECT p.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Specifications, s.Part_SL, s.Part_CB, "
                  "c.NoteName AS cx, p.P_Brand, p.P_Address, p.P_RetailPrice, p.Kc_SP, p.P_PurchasePrice1, "
                  "p.P_PurchasePrice2, p.P_PurchasePrice3, p.P_Tm, p.P_TradePrice1, p.P_TradePrice2, "
                  "p.P_TradePrice3, p.Lately_PurchasePrice, p.P_BZ, p.P_Sycx FROM PartBasic p "
                  "JOIN Stock s ON p.P_ID = s.P_ID LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
                  "WHERE p.P_StopUse = 0 AND p.Kc_SP = 0 AND s.W_Name = %1"_s.arg(sql::quoted(warehouse));
    if (hideEmpty) {
        // Only a quantity of exactly 0 is left out; a part with negative stock stays in the list.
        sql += u" AND s.Part_SL <> 0"_s;
    }
    return sql + categoryCondition(categoryCodes) + anyColumnContains(partSearchColumns(), search) +
           u" ORDER BY p.P_ID"_s;
}

QString supplierPartsSql(const QString &supplierId, const QString &search, const QString &categoryCodes)
{
    // Grouping by part gives one row however many deliveries there were, and the inner join drops
    // parts this supplier never delivered.
    return u"SELECT p.*, c.NoteName AS cx, d.rq FROM PartBasic p "
           "JOIN (SELECT P_ID, MAX(Date_Time) AS rq FROM StockChange WHERE zt = 2 AND DW_ID = %1 GROUP BY P_ID) d "
           "ON p.P_ID = d.P_ID LEFT JOIN Part_Class c ON p.P_Specifications = c.Child_Num "
           "WHERE p.P_StopUse = 0"_s.arg(sql::quoted(supplierId)) +
           categoryCondition(categoryCodes) + anyColumnContains(partSearchColumns(), search) + u" ORDER BY p.P_ID"_s;
}

LineRequest purchaseLineRequest(ClientDataSet &candidate)
{
    LineRequest r = partOf(candidate);
    r.priceCaption = u"进货价："_s;
    r.otherPrices = plannedPrices(candidate);
    // The latest price is the starting price and also the fourth menu entry, so it can be picked
    // again after trying a planned one.
    r.otherPrices << PriceOption{u"最近进价："_s, candidate.FieldByName(u"Lately_PurchasePrice").asCurrency()};
    return startingAt(r, candidate.FieldByName(u"Lately_PurchasePrice").asCurrency());
}

LineRequest stockLineRequest(ClientDataSet &candidate, StockBill bill, bool transferAtCost)
{
    LineRequest r = partOf(candidate);
    switch (bill) {
    case StockBill::PurchaseReturn:
        r.otherPrices = plannedPrices(candidate);
        // No caption is set for a purchase return, so the one LineRequest starts with stays.
        return startingAt(r, candidate.FieldByName(u"Lately_PurchasePrice").asCurrency());
    case StockBill::Loss:
        r.priceCaption = u"报损单价："_s;
        return startingAt(r, candidate.FieldByName(u"P_RetailPrice").asCurrency());
    case StockBill::Transfer:
        r.priceCaption = u"调拨单价："_s;
        // Part_CB is the cost in the Stock row that stockCandidatesSql joins, so a transfer at
        // cost needs a candidate from that query.
        return startingAt(r, candidate.FieldByName(transferAtCost ? u"Part_CB" : u"P_RetailPrice").asCurrency());
    }
    // Reached only when bill holds a value outside the enumerators, such as a cast 2; the request
    // then carries no starting price or caption of its own.
    return r;
}

QString stockPickerCaption(const QString &warehouse, const QString &supplierName)
{
    return withSupplier(u"选择商品 当前仓库(%1)"_s.arg(warehouse), supplierName);
}

QString withSupplier(const QString &caption, const QString &supplierName)
{
    // With warehouse A and supplier B the full caption reads "选择商品 当前仓库(A)(供货商：B)"; without a
    // supplier the last bracket is absent.
    return supplierName.isEmpty() ? caption : caption + u"(供货商："_s + supplierName + u')';
}

} // namespace pickers
