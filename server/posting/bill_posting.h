// The posting unit: one settled bill of the sales or purchase side, posted in the steps every such
// bill shares. What differs between kinds is data (BillRules), so a new kind is a new rules value,
// not a copy of the steps:
//
//   1. check the bill: lines, quantities, rates and totals, amounts, known parts, counterparty,
//      warehouses and account, the bill it returns against;
//   2. lock and change the stock of every line (moving average in, current average out), one
//      ledger row per line in packet order (posting.h invariants 1, 2);
//   3. number the bill (bill_number.h) and write its header (PJ_CK or PJ_RK);
//   4. the counterparty's balance and prepayment, the account's balance with dqje on the header;
//   5. mark the temporary bill or order it replaces as posted, and the bill it returns against.
//
// Refusals are thrown as Refusal before the method commits, so a refused bill writes nothing.
#pragma once

#include "bill.h"
#include "db/database.h"

#include <QDateTime>
#include <bill_kind.h>
#include <functional>
#include <optional>

namespace posting {

enum class Side { Sales, Purchase };

struct BillRules
{
    bills::BillKind numbering;
    Side side;
    int headerKind;           // Dj_zt of PJ_CK or PJ_RK
    const char16_t *kindText; // sm of the header
    bills::LedgerKind ledgerKind;
    // +1 for bills, −1 for returns: the sign of StockChange.sl and of the stored amounts.
    int direction;
    // A receipt paid beyond its due leaves the supplier holding a prepayment; everything else
    // refuses a negative debt, as the client does.
    bool negativeDebtIsPrepayment;
    // An exchange also takes lines back (BillLine::takenBack), posted as this kind with stock
    // coming in; its header amounts carry the sign of the difference.
    std::optional<bills::LedgerKind> takenBackKind = std::nullopt;
    // A sale judges its stock as Select_Fkcxs shows it to the screen: all lines of a part and
    // warehouse together, refused before any stock moves (short_stock.h).
    bool shortStockPerPart = false;
    // A repair bill may be all service lines: its part lines may be none.
    bool partLinesOptional = false;
    // A member's bill takes the deduction (yfk) off the card, puts a refund (FK_czk) onto it, and
    // may leave no debt.
    bool memberPaysByCard = false;
    // A member's bill moves the member's points: issued lines earn them, lines coming back give
    // theirs back.
    bool memberEarnsPoints = false;
};

extern const BillRules goodsReceipt;   // Save_cgjh
extern const BillRules purchaseReturn; // Save_cgth
extern const BillRules partsSale;      // Save_PfXs
extern const BillRules salesReturn;    // Save_XsTh
extern const BillRules salesExchange;  // Update_Xshh
extern const BillRules repairBill;     // Save_Wxd: its part lines; the repair unit writes the rest

// Posts the bill and returns its number. `now` is the entry time and the day of the number.
// The due is the lines' total plus BillHeader::charges.
// Refusals (Refusal, nothing written):
//   no lines (unless partLinesOptional); a quantity ≤ 0; a rate outside (0, 1]; a line total or the due that
//   disagrees with dj × dzl × sl by more than a cent; negative paid, discount or prepayment use; a negative debt
//   where the kind does not allow one; a member bill unless memberPaysByCard, and then any debt, an
//   unknown card or a deduction above the card's balance;
//   a bill dated inside a closed month; an unknown part, counterparty, warehouse or account; prepayment use above the
//   prepayment; stock that would fall below zero unless Sys_Setup.Fkc allows it; a return above what the bill it
//   returns against brought in less earlier returns; a replaced bill already posted.
// Card refusals of a member bill: an unknown or disabled card; a card refund (FK_czk) on a customer's bill, on a bill
//   that takes money in, below zero or above what the bill pays back; a refund above what the bill it returns against
//   took from the card less earlier refunds; a return against a bill of another counterparty kind.
// A member bill's card amount (the deduction less the refund) is stored in FK_czk of its header and in czk of its
//   Member_Account row, and the points it moves in jf; its account moves only what was paid outside the card.
// An exchange's due is the issued total less the returned total; its paid and discount share the
// due's sign (negative when the returned lines are worth more than the issued ones; at equal totals
// what the customer pays is positive and becomes a prepayment) and it uses no prepayment. Only
// its taken-back lines are checked against the bill it returns against.
QString postBill(db::SqlRunner &tx, const BillRules &rules, const Bill &bill, const QDateTime &now);
// postBill for a caller that commits next and reads nothing before: a customer's or supplier's bill
// on PostgreSQL takes its number and books its account with the commit, so that the rows every
// such bill locks are held for that one round trip. Returns the number once committed.
std::function<QString()> postBillNumberedAtCommit(db::SqlRunner &tx, const BillRules &rules, const Bill &bill,
                                                  const QDateTime &now);

} // namespace posting
