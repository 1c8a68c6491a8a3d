// Member_Package.Member_Package_Jzrq keeps the end of a balance (packages::endText: the start plus
// the validity days, empty for a balance that never ends), so that a query compares it as text on
// either backend instead of working out dates in SQL.
#pragma once

#include "db/database.h"

namespace db::schema {

// Migration 12: adds the column and fills it for the balances already stored.
void addPackageEndDays(Migrator &migrator);

} // namespace db::schema
