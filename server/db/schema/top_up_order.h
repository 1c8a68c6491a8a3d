// The top-up records of the member cards (M_Money) move cash and bank accounts like the other money
// rows: each row that names an account carries Account_Seq, its place among that account's rows,
// and dqje, the account's balance right after it.
#pragma once

#include "db/database.h"

namespace db::schema {

// Migration 7: adds M_Money.Account_Seq and numbers the rows already stored after the newest row of
// their account, in entry order, so that an upgraded set has one order too.
void orderTopUps(Migrator &migrator);

} // namespace db::schema
