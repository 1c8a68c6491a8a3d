// What other subsystems may use of the inventory: its logic units. The inventory offers no entry
// points of its own yet; its screens open through the screen table.
#pragma once

#include "stock_alarm.h"
#include "stock_bills.h"
#include "warehouse_moves.h"
