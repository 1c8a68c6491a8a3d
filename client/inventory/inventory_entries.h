// What other subsystems may use of the inventory: its logic units. The inventory offers no entry
// points of its own yet; its screens open through the screen table.
#pragma once

#include "inventory/stock_alarm.h"
#include "inventory/stock_bills.h"
#include "inventory/warehouse_moves.h"
