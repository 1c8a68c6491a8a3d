// The voucher deletions' entry into the method table, beside the topic files of method_table.h,
// and the body both sides' deletions share.
#pragma once

#include "method_context.h"
#include "posting/bill_posting.h"
#include "settled_bill.h"

namespace methods {

class MethodTable;
void addVoucherDeletionMethods(MethodTable &table);

// Deletes the voucher `id` of `side` under `right` (posting/voucher_deletion.h), in the method's
// one transaction. A blank or over-long number or operator is refused before anything is read.
void deleteVoucherUnder(MethodContext &ctx, posting::Side side, Right right, const QString &id, const QString &u_name);

} // namespace methods
