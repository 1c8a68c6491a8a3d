/*
 * Recognises a repair bill by its number and reverses its settlement under a single right,
 * committing only once the posting core has finished.
 */
#include "repair_reversal.h"

#include "posting/repair_reversal.h"
#include "rightful_write.h"

#include <bill_kind.h>

namespace methods {

namespace {

constexpr Right reverseRepairSettlement{4, 13};

} // namespace

bool isRepairBillNumber(const QString &billId)
{
    // Only the prefix is compared, so a matching number passes whether or not such a bill exists.
    return billId.startsWith(bills::numberPrefix(bills::BillKind::RepairBill));
}

void reverseRepairBill(MethodContext &ctx, const posting::ReversalRequest &request)
{
    db::Transaction &tx = beginWriteUnder(ctx, {reverseRepairSettlement});
    posting::reverseRepairBill(tx, request);
    tx.commit();
}

} // namespace methods
