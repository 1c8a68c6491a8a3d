// Posting a quick repair order, and keeping one as a temporary repair bill.
//
// A settled order (postRepairBill) is one bill of the sales side, numbered "WX": its part lines post
// as a sale does (bill_posting.h, rules repairBill: stock out at the moving average, XS_CB, the
// customer's balance and prepayment or the member's card, the account), and beside them
//   - a transferred part is first received from its supplier as a goods receipt of its own ("RK",
//     rksl at rkje, on account or paid) into the line's warehouse, then issued on this bill;
//   - every service line is a ledger row of kind 6 with wx_zt 1 and no stock effect, carrying its
//     key (tc_id), the staff of its commission rows ("name;" each) and the sum of their amounts (tcje);
//   - the commissions are Items_Ygtc rows of the bill, those kept under the temporary bill it
//     completes (from an earlier reverse settlement) replaced;
//   - the quotation it settles gets XS_ZT 3 and the bill's number; the temporary bill is posted;
//   - the vehicle record takes the bill's mileage and fuel.
//
// (17) A settled repair bill's commissions are its Items_Ygtc rows: the tcje of each of its service
//      lines (StockChange wx_zt 1) equals the sum of the tcje of the Items_Ygtc rows of the bill
//      and line key (books_check.h).
#pragma once

#include "db/database.h"
#include "repair_bill.h"

#include <QDateTime>

namespace posting {

// Returns the new number. Refuses, with nothing written, every refusal of postBill and of
// checkRepairLines, and: a sold quantity above a transferred part's quantity bought in; a
// transferred part of an unknown supplier or paid through no account; a customer's debt beyond
// the credit limit when the shop refuses such bills (Sys_Setup.Setup_Xyed 1), or any such debt
// when that setting holds an unknown value; a quotation that does not exist or is already settled.
QString postRepairBill(db::SqlRunner &tx, const RepairBill &bill, const QDateTime &now);

// The refusals of transferred parts: a quantity bought in of 0 or less or a negative price; more
// issued than bought in; paid through no account.
void checkTransfers(const QList<RepairPartLine> &parts);
// Receives a transferred part from its supplier as a goods receipt of its own ("RK", rksl at rkje,
// on account or paid) into the line's warehouse, dated and handled as `bill`. Refuses an unknown
// supplier or account as postBill does.
void receiveTransfer(db::SqlRunner &tx, const BillHeader &bill, const RepairPartLine &line, const QDateTime &now);

// Keeps the order as the temporary repair bill `replacedId` names (its rows replaced, its number
// kept) or as a new one: TempSheet rows of kind 6, service lines wx_zt 1 with their key as Tc_ID,
// part lines wx_zt 0 without their transfer fields, the header on every row (its quotation in
// DD_ID, the fee and tax rates in Glf_Bl and Sjje_Bl), the commissions in Temp_Ygtc. Returns the
// number. Refuses checkRepairLines, and a temporary bill already posted or of another kind.
QString keepRepairSheet(db::SqlRunner &tx, const RepairBill &bill, const QDateTime &now);
// Writes the rows of the temporary repair bill `number` (none of which may exist) and its Temp_Ygtc
// commissions as keepRepairSheet keeps them.
void writeRepairSheet(db::SqlRunner &tx, const QString &number, const RepairBill &bill, const QDateTime &now);

// " FOR UPDATE" on PostgreSQL, where the repair documents' rows are locked as they are read; SQLite
// holds the whole set under BEGIN IMMEDIATE.
QString rowLock(db::SqlRunner &tx);

// The job states of a quotation (Quotations.XS_ZT), which only the server moves and only upwards.
enum class JobState { Open = 0, Dispatched = 1, PartsIssued = 2, Settled = 3 };

// Raises the job state of `quotation` to `state` (a quotation further on keeps its state). Refuses
// a quotation that does not exist or is already settled. An empty id does nothing.
void advanceQuotation(db::SqlRunner &tx, const QString &quotation, JobState state);

// Removes the staff commissions kept under the temporary repair bill `sheetId`: its Temp_Ygtc rows,
// and the Items_Ygtc rows a reverse settlement left under that number, unless a settled bill holds
// the number, whose commissions they are.
void deleteRepairSheetCommissions(db::SqlRunner &tx, const QString &sheetId);

} // namespace posting
