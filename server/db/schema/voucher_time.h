// Receipt and payment vouchers keep the time they were saved at in Date_Time; the screens send the
// day only, which older servers stored as midnight, so a voucher sorted above the bills of its day
// entered before it.
#pragma once

#include "db/database.h"

namespace db::schema {

// Migration 14: gives every voucher stored at midnight the time of day of its entry (ck_jrrq,
// rk_jrrq), keeping its day.
void giveVouchersTheirTime(Migrator &migrator);

} // namespace db::schema
