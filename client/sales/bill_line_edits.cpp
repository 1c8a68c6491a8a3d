/*
 * Converts a bill line between its three forms: what a dialog returns, the PickedLine, and the row
 * in the bill's dataset. For a part found by search, partPricesOf and lineRequestFor prepare the
 * line dialog and pickedLineOf builds the line afterwards; they read the same part row, so it must
 * stay current in between. Lines already on the bill are rewritten by storeLineEntry or
 * storeTemporaryPart. The functions that build or store a line compute its total anew with
 * lineTotal, so it follows from price, quantity and rate.
 */
#include "sales/bill_line_edits.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "sales/sale_lines.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

// Temporary parts share one fixed part code, so the name is what tells their lines apart. With
// rate 1, a price of 12.5 and a quantity of 4 give a total of 50.
pickers::PickedLine temporaryPartLine(const pickers::TemporaryPart &part)
{
    pickers::PickedLine l;
    l.partId = QString::fromUtf16(pickers::temporaryPartCode);
    l.partName = part.name;
    l.price = part.price.toDouble();
    l.quantity = part.quantity;
    l.rate = 1;
    l.total = lineTotal(l.price, l.quantity, 1);
    l.remark = part.remark;
    l.notStocked = 1;
    l.warehouse = part.warehouse;
    l.cost = part.cost;
    return l;
}

pickers::TemporaryPart asTemporaryPart(const pickers::PickedLine &line)
{
    // The values are matched by position, so they must keep the order in which TemporaryPart
    // declares its members. A price that cannot be held as Currency becomes zero.
    return {line.partName, line.cost, Currency::fromDouble(line.price).value_or(Currency()),
            line.quantity, line.unit, line.remark,
            line.warehouse};
}

// The dialog's result has no rate, so the caller passes the line's own, which stays unchanged in
// the row: price 10, quantity 3 and rate 0.9 store a total of 27.
void storeTemporaryPart(ClientDataSet &lines, const pickers::TemporaryPart &part, double rate, const QString &costField)
{
    lines.Edit();
    lines.FieldByName(u"P_Name").setString(part.name);
    lines.FieldByName(u"dj").setFloat(part.price.toDouble());
    lines.FieldByName(u"sl").setFloat(part.quantity);
    lines.FieldByName(u"zje").setFloat(lineTotal(part.price.toDouble(), part.quantity, rate));
    lines.FieldByName(u"bz").setString(part.remark);
    lines.FieldByName(costField).setCurrency(part.cost);
    lines.FieldByName(u"W_Name").setString(part.warehouse);
    lines.Post();
}

QList<master_data::PriceOption> otherPricesOf(const QString &partId)
{
    ClientDataSet prices;
    if (!U_Public::Select_SQL(partPricesSql(partId), prices) || prices.IsEmpty()) {
        return {};
    }
    // Each name ends in a colon, which ExchangeLineTab::choosePrice cuts off as the last
    // character; a name without one would lose a letter there.
    return {{u"批发价格1："_s, rows::money(prices, u"P_TradePrice1")},
            {u"批发价格2："_s, rows::money(prices, u"P_TradePrice2")},
            {u"批发价格3："_s, rows::money(prices, u"P_TradePrice3")},
            {u"零售价格："_s, rows::money(prices, u"P_RetailPrice")}};
}

pickers::PartPrices partPricesOf(ClientDataSet &part)
{
    return {rows::money(part, u"P_TradePrice1"), rows::money(part, u"P_TradePrice2"),
            rows::money(part, u"P_TradePrice3"), rows::money(part, u"P_RetailPrice"),
            rows::money(part, u"P_Member_Price")};
}

// Price, price menu, warehouse and counterparty are left for the caller to fill in.
pickers::SalesLineRequest lineRequestFor(ClientDataSet &part)
{
    pickers::SalesLineRequest request;
    request.partId = rows::text(part, u"P_ID");
    request.partName = rows::text(part, u"P_Name");
    request.brand = rows::text(part, u"P_Brand");
    request.partSize = rows::text(part, u"P_Type");
    request.quantity = 1;
    request.rate = 1;
    return request;
}

QList<master_data::PriceOption> priceMenu(const pickers::PartPrices &prices, Currency lastCharged)
{
    return {{u"批发价格1："_s, prices.trade1},
            {u"批发价格2："_s, prices.trade2},
            {u"批发价格3："_s, prices.trade3},
            {u"零售价格："_s, prices.retail},
            {u"最近售价："_s, lastCharged}};
}

// Identity comes from the request, while unit, barcode, origin, class and the stock flag come from
// the row. The cost is not set here.
pickers::PickedLine pickedLineOf(ClientDataSet &part, const pickers::SalesLineRequest &request,
                                 const pickers::SalesLineEntry &entry)
{
    pickers::PickedLine l;
    l.partId = request.partId;
    l.partName = request.partName;
    l.unit = rows::text(part, u"P_Unit");
    l.size = request.partSize;
    l.brand = request.brand;
    l.barcode = rows::text(part, u"P_Tm");
    l.origin = rows::text(part, u"P_Address");
    l.price = entry.price.toDouble();
    l.quantity = entry.quantity;
    l.rate = entry.rate;
    l.total = lineTotal(l.price, l.quantity, l.rate);
    l.remark = entry.remark;
    l.notStocked = int(rows::integer(part, u"Kc_SP"));
    l.partClass = rows::text(part, u"cx");
    l.warehouse = entry.warehouse;
    return l;
}

// Writes just the fields the dialog can change; the part's code, name and other identity fields
// stay as they are.
void storeLineEntry(ClientDataSet &lines, const pickers::SalesLineEntry &entry)
{
    lines.Edit();
    lines.FieldByName(u"dj").setFloat(entry.price.toDouble());
    lines.FieldByName(u"sl").setFloat(entry.quantity);
    lines.FieldByName(u"dzl").setFloat(entry.rate);
    lines.FieldByName(u"zje").setFloat(lineTotal(entry.price.toDouble(), entry.quantity, entry.rate));
    lines.FieldByName(u"W_Name").setString(entry.warehouse);
    lines.FieldByName(u"bz").setString(entry.remark);
    lines.Post();
}

} // namespace sales
