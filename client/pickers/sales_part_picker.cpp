/*
 * Builds the two part lists a sales bill picks from, finds the starting price and total of a
 * chosen part, and carries the picked lines through a client dataset. Both list queries share
 * commonConditions, so the search and category filters act alike in them. pickedLineFields lays
 * out the dataset, appendPickedLine writes one row into it and pickedLines turns its packet back
 * into structs; the three must agree on field names. No state is kept between calls.
 */
#include "pickers/sales_part_picker.h"

#include "pickers/picked_lines.h"
#include "pickers/picker_search.h"

#include <bill_kind.h>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

namespace {

// The aliases tie these columns to PartBasic (a) and Part_Class (b); a query using the list has to
// join both under those names.
constexpr char16_t partColumns[] =
    u"a.P_ID, a.P_Name, a.P_NameShort, a.P_Type, a.P_Specifications, a.P_Tm, a.P_Brand, a.P_Unit, a.Kc_SP, "
    "a.P_StockUp, a.P_StockDown, a.P_Address, a.hjwz, a.P_Sycx, a.P_BZ, a.P_StopUse, a.P_PurchasePrice1, "
    "a.P_PurchasePrice2, a.P_PurchasePrice3, a.P_TradePrice1, a.P_TradePrice2, a.P_TradePrice3, a.P_RetailPrice, "
    "a.P_MinimumPrice, a.P_Member_Price, a.Lately_PurchasePrice, b.NoteName AS cx, a.Tc AS tc, a.Tc_Money";

// Opens the WHERE clause, so callers may add further conditions with AND. The caller's query must
// name PartBasic a.
QString commonConditions(const PartFilter &filter)
{
    QString sql = u" WHERE a.P_StopUse = 0"_s + anyColumnContains(searchColumns(), filter.search);
    if (!filter.categoryCodes.isEmpty()) {
        // The codes arrive already quoted and go in unchanged; quoting them again would turn the
        // list into one long text.
        sql += u" AND a.P_Specifications IN ("_s + filter.categoryCodes + u')';
    }
    return sql;
}

// A client dataset's String field cuts a longer text to its size.
void setText(ClientDataSet &lines, QStringView field, const QString &text)
{
    Field f = lines.FieldByName(field);
    // A size of 0 means no limit, so the text is then kept whole.
    const int size = f.def().size;
    f.setString(size > 0 ? text.left(size) : text);
}

} // namespace

QList<FieldDef> pickedLineFields()
{
    // The shared part-line fields come first, then the four this picker adds. A field added here
    // also needs a line in appendPickedLine and in pickedLines, or its value is lost on the way.
    return partLineFields() + QList<FieldDef>{
                                  {u"cx"_s, FieldType::String, 50},
                                  {u"Kc_SP"_s, FieldType::Integer},
                                  {u"W_Name"_s, FieldType::String, 50},
                                  {u"Cb"_s, FieldType::Currency},
                              };
}

void appendPickedLine(ClientDataSet &lines, const PickedLine &line)
{
    // Append starts a new row and Post completes it; the setters have to stay between the two.
    lines.Append();
    setText(lines, u"P_ID", line.partId);
    setText(lines, u"P_Name", line.partName);
    setText(lines, u"T_P_Unit", line.unit);
    setText(lines, u"T_P_Tm", line.barcode);
    lines.FieldByName(u"dj").setFloat(line.price);
    lines.FieldByName(u"sl").setFloat(line.quantity);
    lines.FieldByName(u"zje").setFloat(line.total);
    setText(lines, u"bz", line.remark);
    lines.FieldByName(u"dzl").setFloat(line.rate);
    setText(lines, u"P_Type", line.size);
    setText(lines, u"P_Brand", line.brand);
    setText(lines, u"P_Address", line.origin);
    setText(lines, u"cx", line.partClass);
    lines.FieldByName(u"Kc_SP").setInteger(line.notStocked);
    setText(lines, u"W_Name", line.warehouse);
    lines.FieldByName(u"Cb").setCurrency(line.cost);
    lines.Post();
}

QList<PickedLine> pickedLines(const DataPacket &lines)
{
    QList<PickedLine> picked;
    const auto at = [&lines](QStringView field) { return lines.fieldIndex(field); };
    for (int row = 0; row < lines.rowCount(); ++row) {
        PickedLine l;
        l.partId = lines.text(row, at(u"P_ID"));
        if (l.partId.isEmpty()) {
            continue;
        }
        l.partName = lines.text(row, at(u"P_Name"));
        l.unit = lines.text(row, at(u"T_P_Unit"));
        l.barcode = lines.text(row, at(u"T_P_Tm"));
        l.price = lines.number(row, at(u"dj"));
        l.quantity = lines.number(row, at(u"sl"));
        l.total = lines.number(row, at(u"zje"));
        l.remark = lines.text(row, at(u"bz"));
        l.rate = lines.number(row, at(u"dzl"));
        l.size = lines.text(row, at(u"P_Type"));
        l.brand = lines.text(row, at(u"P_Brand"));
        l.origin = lines.text(row, at(u"P_Address"));
        l.partClass = lines.text(row, at(u"cx"));
        l.notStocked = int(lines.integer(row, at(u"Kc_SP")));
        l.warehouse = lines.text(row, at(u"W_Name"));
        l.cost = lines.currency(row, at(u"Cb"));
        picked << l;
    }
    return picked;
}

QStringList searchColumns()
{
    return {u"a.P_ID"_s, u"a.P_Name"_s, u"a.P_NameShort"_s, u"a.P_Type"_s, u"a.P_Brand"_s, u"a.P_Tm"_s, u"a.P_Sycx"_s};
}

QString allPartsSql(const PartFilter &filter, const QString &permittedWarehouses)
{
    // Only parts with a stock row in the warehouses are listed. SQLite takes the parts first in the
    // order of their codes (CROSS JOIN keeps its tables in the order written), so that it tests the
    // search once per part and finds the part's stock rows by the part and warehouse index, already
    // in the list's order; joined the other way it tested the search on each stock row and sorted.
    QString sql = u"SELECT "_s + QString::fromUtf16(partColumns) +
                  u", COALESCE(c.W_Name, '未进货') AS w_name, c.Part_SL AS part_sl FROM PartBasic a "
                  "CROSS JOIN Stock c LEFT JOIN Part_Class b ON a.P_Specifications = b.Child_Num"_s +
                  commonConditions(filter) + u" AND c.P_ID = a.P_ID"_s;
    sql += filter.warehouse.isEmpty() ? u" AND c.W_Name IN ("_s + permittedWarehouses + u')'
                                      : u" AND c.W_Name = "_s + sql::quoted(filter.warehouse);
    if (filter.hideZeroStock) {
        // Testing for <> 0 instead of > 0 keeps parts with negative stock in the list.
        sql += u" AND c.Part_SL <> 0"_s;
    }
    return sql + u" ORDER BY a.P_ID, c.W_Name"_s;
}

QString counterpartyPartsSql(const PartFilter &filter, const QString &counterpartyId)
{
    using bills::LedgerKind;
    const QString kinds = bills::kindsSql({LedgerKind::Sale, LedgerKind::SalesReturn, LedgerKind::RepairSale});
    // The movements are grouped by part before the join, so many sales of a part do not multiply
    // its row. The filter's warehouse and hideZeroStock are not used here. The conditions are
    // added after arg(), so a %1 in the search text stays as typed.
    return u"SELECT a.*, b.NoteName AS cx, s.rq, s.xssl, '' AS w_name FROM PartBasic a "
           "JOIN (SELECT P_ID, MAX(Date_Time) AS rq, SUM(sl) AS xssl FROM StockChange WHERE zt IN (%1) AND DW_ID = %2 "
           "GROUP BY P_ID) s ON a.P_ID = s.P_ID "
           "LEFT JOIN Part_Class b ON a.P_Specifications = b.Child_Num"_s.arg(kinds, sql::quoted(counterpartyId)) +
           commonConditions(filter) + u" ORDER BY a.P_ID"_s;
}

std::optional<Currency> listPrice(int level, const PartPrices &prices)
{
    // The enum's underlying type is int, so an unknown level such as 7 can be cast and lands in
    // default, together with Member and LastCharged.
    switch (PriceLevel(level)) {
    case PriceLevel::Retail:
        return prices.retail;
    case PriceLevel::Trade1:
        return prices.trade1;
    case PriceLevel::Trade2:
        return prices.trade2;
    case PriceLevel::Trade3:
        return prices.trade3;
    default:
        return std::nullopt;
    }
}

QString partPricesSql(const QString &partId)
{
    return u"SELECT P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice FROM PartBasic WHERE P_ID = "_s +
           sql::quoted(partId);
}

double roundTo4(double value)
{
    // When fromDouble gives no value, the result is 0.
    return Currency::fromDouble(value).value_or(Currency()).toDouble();
}

double pickedTotal(double price, double quantity, double rate)
{
    // Rounded once, after multiplying: 0.3333 × 3 × 0.95 = 0.949905 becomes 0.9499.
    return roundTo4(price * quantity * rate);
}

} // namespace pickers
