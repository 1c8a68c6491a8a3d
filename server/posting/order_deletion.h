// Deleting an open order: its deposit voucher is taken back (the counterparty's prepayment and the
// account return to where they were before the order) and its TempSheet rows go, in the caller's
// transaction. A received order stays: the bill made from it has already used its deposit.
#pragma once

#include "bill_posting.h"
#include "db/database.h"

namespace posting {

// Refusals: no order of that side under `orderId`; the order has been received.
void deleteOpenOrder(db::SqlRunner &tx, Side side, const QString &orderId);

} // namespace posting
