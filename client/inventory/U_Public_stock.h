// The shared routine of the stock movement report: its six queries through the server and their
// merge into the report dataset.
#pragma once

#include "inventory/stock_movement.h"

class ClientDataSet;

namespace U_Public {

// Fills `CDS` with one report row per part of the filter (fields of movementReportFields), index
// cleared. When a query fails (its message shown by Select_SQL) the report is left empty and the
// result is false, so that no partial figures are shown.
bool Load_StockBD(ClientDataSet &CDS, const inventory::TStockBD &StockBD);

} // namespace U_Public
