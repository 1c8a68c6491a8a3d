// The stock bills: loss, surplus and transfer between warehouses. They move stock only (no
// counterparty, no account, no header table): a number and one ledger row per line, two for a
// transfer. What differs between the kinds is data (StockBillRules), as for the settled bills.
//
//   loss      out of the header's warehouse at the current average; sl negative;
//   surplus   into it at the current average, or at the typed price (dj × dzl) where the
//             warehouse holds none of the part; sl positive;
//   transfer  out of the sending warehouse (ckmc, w_name_kcdb = the receiving one) at its
//             average, and in to the receiving one (ckmc1) at that same cost, which joins the
//             receiving warehouse's moving average.
//
// The header's remark goes into each row's InvoiceNO, where the bill queries and reprints read it.
#pragma once

#include "bill.h"
#include "db/database.h"

#include <QDateTime>
#include <bill_kind.h>

namespace posting {

struct StockBillRules
{
    bills::BillKind numbering;
    bills::LedgerKind ledgerKind; // of the sending row for a transfer
    bool transfer;
};

extern const StockBillRules lossBill;     // Save_KcBs
extern const StockBillRules surplusBill;  // Save_KcBy
extern const StockBillRules transferBill; // Save_KcDb

// Posts the bill, dated as its header says, and returns its number.
// Refusals (nothing written): no lines; a quantity ≤ 0; no or an unknown warehouse; for a transfer
// no, an unknown or the same receiving warehouse; an unknown part or one not kept in stock; a
// date inside a closed month; stock that would fall below zero unless Sys_Setup.Fkc allows it.
QString postStockBill(db::SqlRunner &tx, const StockBillRules &rules, const Bill &bill, const QDateTime &now);

} // namespace posting
