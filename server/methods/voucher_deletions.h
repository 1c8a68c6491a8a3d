// The body the payment and the receipt voucher deletions share.
#pragma once

#include "method_context.h"
#include "posting/bill_posting.h"
#include "settled_bill.h"

namespace methods {

// Deletes the voucher `id` of `side` under `right` (posting/voucher_deletion.h), in the method's
// one transaction. A blank or over-long number or operator is refused before anything is read.
void deleteVoucherUnder(MethodContext &ctx, posting::Side side, Right right, const QString &id, const QString &u_name);

} // namespace methods
