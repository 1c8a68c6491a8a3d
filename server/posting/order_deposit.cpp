/*
 * Books, takes back and looks up the deposit of an order. A deposit touches three places: the
 * party's balance, the money account and a voucher in PJ_CK or PJ_RK whose id is the order's own.
 * Taking it back reads the voucher for the party, account, amount and account entry, undoes the
 * first two and deletes the voucher last.
 */
#include "order_deposit.h"

#include "account_book.h"
#include "balances.h"
#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int voucherKind = 3; // PJ_CK.Dj_zt customer receipt, PJ_RK.Dj_zt supplier payment
static_assert(voucherKind == int(bills::SalesBillKind::CustomerReceipt) &&
              voucherKind == int(bills::PurchaseBillKind::SupplierPayment));

Party partyOf(Side side)
{
    return side == Side::Sales ? Party::Customer : Party::Supplier;
}

// Money comes in with a customer's deposit and goes out with a deposit paid to a supplier.
Currency accountChange(Side side, Currency amount)
{
    return side == Side::Sales ? amount : -amount;
}

} // namespace

void bookDeposit(db::SqlRunner &tx, const Deposit &d, const QDateTime &now)
{
    // Without a deposit nothing is booked, and a missing account does not matter.
    if (d.amount.isZero()) {
        return;
    }
    if (d.amount < Currency()) {
        throw Refusal(u"预付订金不能为负数！"_s);
    }
    if (d.account.isEmpty()) {
        throw Refusal(u"请选择付款方式！"_s);
    }
    // Locks the balance before it is changed and refuses an unknown party while nothing has been
    // written.
    if (!lockBalance(tx, partyOf(d.side), d.counterpartyId)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(d.side == Side::Sales ? u"客户"_s : u"供货商"_s, d.counterpartyId));
    }
    // A deposit lowers the balance for either side. With 200 on a balance of 0 the party stands at
    // -200, while the account gains 200 for a sales order and loses 200 for a purchase order.
    addToBalance(tx, partyOf(d.side), d.counterpartyId, -d.amount);
    // Booked before the voucher is inserted, because the voucher stores the resulting account
    // balance and the entry's sequence number.
    const AccountEntry entry = bookOnAccount(tx, d.account, accountChange(d.side, d.amount));
    if (d.side == Side::Sales) {
        // The amount due is 0 and the amount paid is the deposit, so the voucher itself matches
        // the lowered balance.
        tx.exec(u"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, Personnel_Name, "
                "Settlement, bz, u_name, Chain_ID, YS_je, SS_je, YH_je, yfk_je, ss, yh, dqje, Account_Seq) "
                "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 0, ?, ?)"_s,
                {d.orderId, voucherKind, salesDepositText.toString(), d.counterpartyId, d.counterpartyName,
                 storedDateTime(d.date), storedDateTime(now), d.handler, d.account, d.remark, d.operatorName,
                 d.branchId, bound(d.amount), bound(d.amount), bound(entry.balanceAfter), entry.seq});
    } else {
        tx.exec(u"INSERT INTO PJ_RK (id, Dj_zt, sm, Provide_id, Provide_Name, Date_Time, rk_jrrq, Personnel_Name, "
                "Settlement, bz, u_name, Chain_ID, YF_je, SF_je, YH_je, yfk_je, sf, yh, dqje, Account_Seq, DD_ID) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 0, ?, ?, ?)"_s,
                {d.orderId, voucherKind, purchaseDepositText.toString(), d.counterpartyId, d.counterpartyName,
                 storedDateTime(d.date), storedDateTime(now), d.handler, d.account, d.remark, d.operatorName,
                 d.branchId, bound(d.amount), bound(d.amount), bound(entry.balanceAfter), entry.seq, d.orderId});
    }
}

// An order without a deposit voucher is left as it is, so callers need not check first.
void withdrawDeposit(db::SqlRunner &tx, Side side, const QString &orderId)
{
    const bool sales = side == Side::Sales;
    const QString sql = sales
                            ? u"SELECT C_id, Settlement, ss, Account_Seq FROM PJ_CK WHERE id = ? AND Dj_zt = ?"_s
                            : u"SELECT Provide_id, Settlement, sf, Account_Seq FROM PJ_RK WHERE id = ? AND Dj_zt = ?"_s;
    QSqlQuery q = tx.exec(sql, {orderId, voucherKind});
    if (!q.next()) {
        return;
    }
    const QString party = q.value(0).toString();
    const QString account = q.value(1).toString();
    const Currency amount = storedMoney(q.value(2));
    lockBalance(tx, partyOf(side), party);
    // The exact opposite of bookDeposit: the amount goes back onto the balance, and the account
    // entry is removed by the sequence number kept in the voucher.
    addToBalance(tx, partyOf(side), party, amount);
    if (!account.isEmpty()) {
        removeFromAccount(tx, account, q.value(3).toLongLong(), accountChange(side, amount));
    }
    tx.exec(u"DELETE FROM %1 WHERE id = ? AND Dj_zt = ?"_s.arg(sales ? u"PJ_CK"_s : u"PJ_RK"_s),
            {orderId, voucherKind});
}

// Gives zero both for an empty order id, without a query, and for an order that has no deposit
// voucher.
Currency bookedDeposit(db::SqlRunner &tx, Side side, const QString &orderId)
{
    if (orderId.isEmpty()) {
        return {};
    }
    const QString sql = side == Side::Sales ? u"SELECT ss FROM PJ_CK WHERE id = ? AND Dj_zt = ?"_s
                                            : u"SELECT sf FROM PJ_RK WHERE id = ? AND Dj_zt = ?"_s;
    QSqlQuery q = tx.exec(sql, {orderId, voucherKind});
    return q.next() ? storedMoney(q.value(0)) : Currency();
}

} // namespace posting
