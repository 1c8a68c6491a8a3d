// The order list of the purchase order screen: the open (and, when asked, received) orders of a
// date range with their totals, and the lines of one order. No widgets.
#pragma once

#include <QString>

namespace purchasing {

// One row per order (TempSheet zt 22) dated from `from` to `to` ("yyyy-mm-dd", both included),
// whose supplier's number, name, short name or phone contains `filter` (blanks: every supplier);
// only open orders unless `withReceived`. zje = Σ dj × sl × dzl, zsl = Σ sl.
QString orderListSql(const QString &from, const QString &to, const QString &filter, bool withReceived);
// The lines of the order `id` for the list, in their order, zje = dj × sl.
QString orderLinesSql(const QString &id);

} // namespace purchasing
