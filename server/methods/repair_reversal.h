// Reverse settlement of a repair bill, reached through Update_Fjz_Ckd, which the sales side shares.
#pragma once

#include "method_context.h"
#include "posting/reversal.h"

namespace methods {

// Whether the bill the reverse settlement names is a repair bill (numbered "WX").
bool isRepairBillNumber(const QString &billId);

// Checks the repair right "反结账" (4/13) and reverses the repair bill in the method's one
// transaction (posting/repair_reversal.h).
void reverseRepairBill(MethodContext &ctx, const posting::ReversalRequest &request);

} // namespace methods
