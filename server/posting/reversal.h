// Reversal of a settled sale, sales return, goods receipt or purchase return: the bill's stock,
// costs, balances and account are put back from its stored rows (never from what a client sends,
// invariant 8), its ledger rows and header are removed, and the newer ledger rows of its parts
// get the stock they would have shown without it (invariant 2).
#pragma once

#include "bill_posting.h"
#include "db/database.h"

#include <QDateTime>

namespace posting {

enum class ReversalMode {
    ToTemporaryBill, // reverse settlement: the bill comes back as an open temporary bill, same id
    Delete,          // the bill is gone; `reason` is kept (temporary bill or log line)
};

struct ReversalRequest
{
    Side side;
    QString billId;
    ReversalMode mode;
    QString reason;       // bz of the packet
    QString operatorName; // the session's
    QDateTime now;
};

// Refusals (Refusal, nothing changed): an unknown bill; a front-desk bill ("LS"); a bill of a
// kind reversed elsewhere (vouchers, car-care bills; repair bills: undoRepairBill); a bill that vouchers were applied
// to, or that a return was made against; a bill dated inside a closed month; a reversal that would
// drive stock below zero unless Sys_Setup.Fkc allows it; a member's bill whose refund the card no
// longer holds, or whose points the member has spent. A member's bill gives its card amount, totals
// and points back and hides its card record.
void reverseBill(db::SqlRunner &tx, const ReversalRequest &request);

// Undoes a settled repair bill (Dj_zt 4) as reverseBill undoes a sale, with the same refusals, and
// removes its header and ledger rows; its commissions and what it becomes are the caller's
// (repair_reversal.h).
void undoRepairBill(db::SqlRunner &tx, const QString &billId);

} // namespace posting
