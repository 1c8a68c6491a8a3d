// Values as the posting core binds and reads them. Money goes in as its decimal text and comes
// back from a REAL (SQLite) or numeric (PostgreSQL) column as Currency; quantities are kept to
// four decimals so that sums of REAL values do not drift.
#pragma once

#include <QVariant>
#include <currency.h>

namespace posting {

inline QVariant bound(Currency amount)
{
    return amount.toWire();
}
Currency storedMoney(const QVariant &value);
// A quantity rounded to four decimals.
double storedQuantity(double quantity);
// Dates and entry times in the form every table stores.
QString storedDateTime(const QDateTime &time);

} // namespace posting
