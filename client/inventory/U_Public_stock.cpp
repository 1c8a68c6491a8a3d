#include "inventory/U_Public_stock.h"

#include "base/U_Public.h"

#include <client_dataset.h>

namespace U_Public {

bool Load_StockBD(ClientDataSet &CDS, const inventory::TStockBD &StockBD)
{
    // The six queries do not depend on one another: sent at once, the report waits for the
    // slowest of them instead of for their sum.
    const QStringList sqls{inventory::movementPartsSql(StockBD),       inventory::movementsAfterSql(StockBD),
                           inventory::movementRangeSql(StockBD),       inventory::currentStockSql(StockBD),
                           inventory::requisitionsSql(StockBD, false), inventory::requisitionsSql(StockBD, true)};
    std::vector<DataPacket> rows;
    if (!Select_SQL_AtOnce(sqls, rows)) {
        CDS.loadPacket(DataPacket(inventory::movementReportFields()));
        return false;
    }
    inventory::MovementSources s{std::move(rows[0]), std::move(rows[1]), std::move(rows[2]),
                                 std::move(rows[3]), std::move(rows[4]), std::move(rows[5])};
    CDS.loadPacket(inventory::mergeMovements(s));
    return true;
}

} // namespace U_Public
