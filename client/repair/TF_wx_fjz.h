// The reverse settlement of a settled repair bill from the repair query: the repair right "反结账"
// (4/13), the operator's confirmation in the settled-bill dialog, Update_Fjz_Ckd with the bill's
// own number, kind and amount, and the outcome's message.
#pragma once

#include "repair/repair_entries.h"

namespace repair {

inline constexpr int reverseSettlementRight = 13; // repair right "反结账"

// True when the bill was reversed; a missing right, a cancel, a refusal or a local error give false.
bool reverseSettledRepairBill(const SettledRepairBill &bill);

} // namespace repair
