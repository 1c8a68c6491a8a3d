// The repair rights (group 4 of the operator's rights) that the repair methods check on the server,
// and what the price rights allow on a bill's lines.
#pragma once

#include "method_context.h"
#include "posting/repair_price_rights.h"
#include "settled_bill.h"

namespace methods::repair_rights {

constexpr Right addQuotation{4, 1};
constexpr Right addRepairOrder{4, 2};
constexpr Right changePartPrices{4, 3};    // "维修时修改配件价格"
constexpr Right changeServicePrices{4, 4}; // "维修时修改维修项目价格"
constexpr Right deleteQuotation{4, 7};
constexpr Right addDispatch{4, 10};
constexpr Right addRequisition{4, 11};
constexpr Right costSettlement{4, 12};
constexpr Right changeBillDate{4, 14};
constexpr Right deleteDispatch{4, 16};
constexpr Right deleteRequisition{4, 18};
constexpr Right saveCostSettlement{4, 25};

inline posting::RepairPriceRights priceRightsOf(MethodContext &ctx)
{
    posting::RepairPriceRights rights;
    rights.partPrices = ctx.hasRight(changePartPrices.group, changePartPrices.position);
    rights.servicePrices = ctx.hasRight(changeServicePrices.group, changeServicePrices.position);
    return rights;
}

} // namespace methods::repair_rights
