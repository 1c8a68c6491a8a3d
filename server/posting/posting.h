// The posting core: everything that moves stock or money for a bill, between the method handlers
// (server/methods/) and the database layer (server/db/). Every routine here runs inside the
// method's one transaction, which it receives and never commits.
//
// INVARIANTS. The routines keep these; the books check (books_check.h) tests them and the tests
// cite them by number.
//
//  (1) Stock per part and warehouse is a cache of the ledger: Stock.Part_SL equals the sum of the
//      stock effects of the part's StockChange rows in that warehouse. A row of a kind that brings
//      stock in (bills::bringsStockIn) adds |Unit_SL|, any other kind takes |Unit_SL| out. Temporary
//      parts, parts not kept in stock (PartBasic.Kc_SP 1) and service lines have no effect. A line
//      of an unsettled requisition (lld.Jszt 0) takes its quantity out as a ledger row would.
//  (2) StockChange.KC_sl is the warehouse's stock after the row, so the newest row's KC_sl equals
//      Stock.Part_SL, where no unsettled requisition line of the part and warehouse is pending.
//  (3) A bill, its ledger rows, stock, balances, account and number commit together or not at all:
//      they are written in the method's transaction, and a refusal is thrown before its commit.
//  (4) No bill number is handed out twice: prefix, date and a daily sequence that one atomic
//      update of BillCounter raises inside the bill's transaction (bill_number.h).
//  (5) A counterparty's balance is the sum of its bills' debts before prepayment use:
//      CustomerBasic.C_Money = Σ (YS_je − SS_je − YH_je) of its PJ_CK rows (KhHyZt 0), and
//      ProvideBasic.Provide_Money = Σ (YF_je − SF_je − YH_je) of its PJ_RK rows. A negative
//      balance is a prepayment; yfk_je records what a bill took from it.
//  (6) An account's balance is its opening plus its money rows: Settlement.dqje = S_Money
//      + Σ PJ_CK.ss − Σ PJ_RK.sf + Σ Xj_Yh_jl.je − Σ expenses + Σ income (Fy_Sr_jl)
//      + Σ M_Money.M_M_Money (money received onto member cards) + Σ Member_Account_FKJL.Account_Je
//      (package sales and refunds and repayments outside the card), and every
//      money row stores in dqje the balance right after it in the account's order of rows
//      (Account_Seq); a change or removal of a row shifts the newer ones (account_book.h).
//  (7) Money is worked out in Currency by the rules of money_rules.h and stored at four decimals.
//  (8) A reversal works from the stored rows, never from what a client sends.
//  (9) An order's deposit is booked once: an order (TempSheet kind 22 or 44) with yfje ≠ 0 has one
//      voucher of its own number (PJ_RK or PJ_CK kind 3) whose sf or ss is that deposit, and every
//      such deposit voucher has its order (order_deposit.h).
// (10) A member card's balance is its records: Member.M_Money = Σ (M_M_Money + M_Yh_Money) of its
//      M_Money rows (top-ups, the opening balance, refunds negative) − Σ czk of its Member_Account
//      rows but the hidden ones of voided bills (what bills and payments took from the card, a
//      package refund onto it negative). It
//      never goes below zero. Invariants (12) and (13) of arrears and package balances are in
//      member_payment.h and member_packages.h.
// (11) A member's points are its records: Member.M_Integral = Σ M_Integral.Integral (changes by
//      hand, the opening points, clearing) + Σ Member_Account.Consumption_Integral of the rows
//      that are not hidden (Consumption_ZT ≠ 0) + Σ (jf − xf_jf)
//      of its bills (PJ_CK, KhHyZt 1). They never go below zero (member_card.h).
// (12) A voucher's money beyond its own row went to bills: for every receipt or payment voucher
//      (PJ_CK, PJ_RK kind 3) but an opening balance, ss − SS_je (sf − SF_je) and yh − YH_je are
//      the sums of Fk_je and the discount of its KHFk (GhsFk) rows, and every such row has its
//      voucher (settlement_voucher.h, voucher_deletion.h).
// (13) A settled sale's cost is its lines' cost and its courier fee: PJ_CK.XS_CB = Σ |Unit_SL| × the
//      cost per main unit of its StockChange rows + Kdje, also after its courier changed (Update_Kdxx).
//
// LOCKING. SQLite: a writer begins with BEGIN IMMEDIATE (db::Transaction), so saves run one after
// another and nothing more is needed. PostgreSQL (read committed): the rows a bill changes are
// locked in one fixed order, so two saves wait for each other instead of deadlocking or losing an
// update: first the closing lock (month_end.h, closedUntil: the Sys_Setup row, shared by postings,
// taken alone by a month-end closing, so that no posting lands inside a month being closed), then
// the bill's Stock rows: those there read FOR UPDATE sorted by part and warehouse, a few dozen per
// statement, then the missing ones in the same order, each made by an insert that ignores a
// conflict and then read FOR UPDATE (out of the order only for a row new to the books; a deadlock
// that this can cause is run again, as below), then the bill counter (one
// upsert), then the counterparty row (FOR UPDATE), then the account (an UPDATE … RETURNING), and
// only then, while the account is held, the newer money rows of that account that a change or a
// removal shifts (account_book.h) and the bills a voucher pays. Two accounts are taken in the
// order of their names. A settled bill of the posting unit (bill_posting.h) takes its counter last
// instead, after its account: every bill of its kind waits for that row, so it is held only for the
// writes that carry the number, which go to the server with the commit in one round trip
// (db::Transaction); nothing that holds the counter of such a kind waits for another row. Should a deadlock or
// serialization failure roll a method's transaction back all the same (a writer outside this order), the dispatcher
// runs the method again from the start, a bounded number of times; nothing of the failed attempt is kept.
#pragma once
