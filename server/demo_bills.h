// The stock-moving part of the demo set: a few receipts, sales and returns posted through the
// posting core, so the demo's stock, balances and accounts agree with its ledger like a real set's.
#pragma once

#include "db/database.h"

#include <QDateTime>

namespace demo {

// Posts the demo bills on the master data of db::seedDemoData, dated in the days before `now`.
void postDemoBills(db::SqlRunner &tx, const QDateTime &now);

} // namespace demo
