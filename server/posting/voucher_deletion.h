// Deleting a payment voucher (PJ_RK kind 3) or a receipt voucher (PJ_CK kind 3): every amount it
// applied to a bill (GhsFk, KHFk) comes off that bill again, the counterparty's balance and the
// account get back what the voucher took from them (posting.h invariants 5, 6, 12), and the
// voucher is gone with a line in the operation log. Works from the stored rows only (invariant 8).
#pragma once

#include "bill_posting.h"
#include "db/database.h"

#include <QDateTime>

namespace posting {

struct VoucherDeletion
{
    Side side = Side::Purchase;
    QString voucherId;
    QString operatorName; // the session's
    QDateTime now;
};

// Refusals (Refusal, nothing changed): an unknown number; a header that is not a voucher; an
// opening balance; the deposit voucher of an order (the order owns it); a voucher dated inside a
// closed month.
void deleteVoucher(db::SqlRunner &tx, const VoucherDeletion &request);

} // namespace posting
