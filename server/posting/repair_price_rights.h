// What an operator without the repair price rights may still send: the prices and rates the
// screens propose, which the grids and dialogs then keep read-only. Checked on the server too, so
// that a line typed past the screen is refused.
#pragma once

#include "db/database.h"
#include "repair_bill.h"

namespace posting {

struct RepairPriceRights
{
    bool partPrices = true;    // repair right 3, "维修时修改配件价格"
    bool servicePrices = true; // repair right 4, "维修时修改维修项目价格"
};

// Refuses, without the service right, a service line of a catalogue item whose price is not the
// item's list price or whose rate is below the one the counterparty is offered; without the part
// right, a catalogue part line whose price is none of the part's prices (retail, trade 1 to 3,
// member, the last price charged to the counterparty) or whose rate is below the one offered.
// Temporary and transferred parts carry the operator's own prices and are not checked.
void checkRepairPrices(db::SqlRunner &tx, const RepairBill &bill, const RepairPriceRights &rights);

} // namespace posting
