#include "inventory/U_Public_stock.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"

#include <client_dataset.h>

namespace U_Public {

namespace {

bool load(const QString &sql, DataPacket &rows)
{
    const core::WaitCursor wait;
    ClientDataSet result;
    if (!Select_SQL(sql, result)) {
        return false;
    }
    rows = result.packet();
    return true;
}

} // namespace

bool Load_StockBD(ClientDataSet &CDS, const inventory::TStockBD &StockBD)
{
    inventory::MovementSources s;
    const bool loaded =
        load(inventory::movementPartsSql(StockBD), s.parts) && load(inventory::movementsAfterSql(StockBD), s.after) &&
        load(inventory::movementRangeSql(StockBD), s.range) && load(inventory::currentStockSql(StockBD), s.stock) &&
        load(inventory::requisitionsSql(StockBD, false), s.requisitions) &&
        load(inventory::requisitionsSql(StockBD, true), s.requisitionsAfter);
    if (!loaded) {
        CDS.loadPacket(DataPacket(inventory::movementReportFields()));
        return false;
    }
    CDS.loadPacket(inventory::mergeMovements(s));
    return true;
}

} // namespace U_Public
