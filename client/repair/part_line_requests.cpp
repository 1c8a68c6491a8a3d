/*
 * Reads the current line of a dataset into the values its editor opens with. A stocked line also
 * runs a price query on its part id, while a temporary line comes from the row alone. Nothing here
 * writes back to the line.
 */
#include "repair/part_line_requests.h"

#include "base/U_Public.h"
#include "base/row_reader.h"
#include "repair/line_grid_tools.h"
#include "repair/repair_queries.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace repair {

pickers::SalesLineRequest stockedPartRequest(ClientDataSet &lines)
{
    pickers::SalesLineRequest request;
    request.partId = rows::text(lines, u"p_id");
    request.partName = rows::text(lines, u"p_name");
    request.brand = rows::text(lines, u"P_Brand");
    request.partSize = rows::text(lines, u"p_type");
    request.priceCaption = u"售价："_s;
    request.price = rows::money(lines, u"dj");
    request.quantity = rows::number(lines, u"sl");
    request.rate = numberOr(lines, u"dzl", 1);
    request.remark = rows::text(lines, u"bz");
    request.warehouse = rows::text(lines, u"W_Name");
    ClientDataSet prices;
    // When the query fails or finds no row, otherPrices is left unfilled and the request still
    // carries the line's own price.
    if (U_Public::Select_SQL(partPricesSql(request.partId), prices) && !prices.IsEmpty()) {
        request.otherPrices = {{u"批发价格1："_s, rows::money(prices, u"P_TradePrice1")},
                               {u"批发价格2："_s, rows::money(prices, u"P_TradePrice2")},
                               {u"批发价格3："_s, rows::money(prices, u"P_TradePrice3")},
                               {u"零售价格："_s, rows::money(prices, u"P_RetailPrice")}};
    }
    return request;
}

pickers::TemporaryPart temporaryPartOf(ClientDataSet &lines)
{
    // Values go in by position, so the order must match TemporaryPart: cb and dj are read alike,
    // and swapping them would still compile.
    return {rows::text(lines, u"p_name"), rows::money(lines, u"cb"),    rows::money(lines, u"dj"),
            rows::number(lines, u"sl"),   rows::text(lines, u"P_Unit"), rows::text(lines, u"bz"),
            rows::text(lines, u"W_Name")};
}

} // namespace repair
