// The order of the money rows of each cash and bank account. Every row that moves an account
// (PJ_CK.ss, PJ_RK.sf, Xj_Yh_jl.je, Fy_Sr_jl.je) carries Account_Seq, its place among the rows of
// its account, handed out from Settlement.Last_Seq; dqje of a row is the balance after it in that
// order. A posted sale also keeps in DD_ID the order it completes, as a purchase already does.
#pragma once

#include "db/database.h"

namespace db::schema {

// Migration 5: adds the columns and numbers the rows already stored by their entry time, per
// account, so that an upgraded set has an order too.
void orderMoneyRows(Migrator &migrator);

} // namespace db::schema
