// Reverse settlement of a settled repair bill: the bill comes back as an open temporary repair bill
// (TempSheet kind 6) under its own number, read from its stored rows, never from the packet:
//   - the posting core undoes its stock and money (reversal.h), with the refusals of a sale:
//     receipts applied to it (KHFk), a date inside a closed month;
//   - service lines keep their key as Tc_ID, the commissions move from Items_Ygtc to Temp_Ygtc;
//   - a transferred part returns as a plain part line: its goods receipt stands, the stock it
//     issued comes back; a requisitioned line's stock comes back too, its requisition stays settled;
//   - the quotation the bill settled goes back to what the bill took (2 with requisitioned lines,
//     1 after a dispatch, else 0) and is kept in the temporary bill's DD_ID, so that the bill that
//     completes it settles it again.
#pragma once

#include "db/database.h"
#include "reversal.h"

namespace posting {

// Refuses, with nothing changed, what undoRepairBill refuses and a bill that is not a settled
// repair bill.
void reverseRepairBill(db::SqlRunner &tx, const ReversalRequest &request);

} // namespace posting
