// The opening balance of a new customer or supplier: an open bill of the voucher kind with the
// explanation "期初建账", so that the receivables and payables screens list it and a receipt or
// payment voucher can pay it off, and the party's balance raised by the same amount.
#pragma once

#include "bill_posting.h"
#include "db/database.h"

#include <QDateTime>
#include <currency.h>

namespace posting {

struct OpeningDebt
{
    Side side = Side::Purchase;
    QString partyId;
    QString partyName;
    Currency amount; // what the party owes (sales) or is owed (purchase); may be negative
    QString operatorName;
};

// Books nothing for a zero amount; returns the bill's number, or empty.
QString postOpeningDebt(db::SqlRunner &tx, const OpeningDebt &debt, const QDateTime &now);

} // namespace posting
