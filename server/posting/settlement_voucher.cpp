/*
 * Posts a receipt or payment voucher inside the caller's transaction. Checks of the voucher itself
 * come first, then a bill number is drawn, the counterparty's balance is locked and the account is
 * booked. In bill mode each application next raises the paid amount of its bill; finally the
 * balance falls and the voucher's own header row is written. One code path serves both sides, with
 * SideTables supplying the table and column names. A Refusal can come after rows were already
 * written, so the caller must roll the transaction back.
 */
#include "settlement_voucher.h"

#include "account_book.h"
#include "balances.h"
#include "bill_number.h"
#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <case_blind.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Column names of the two sides.
struct SideTables
{
    QString header;
    QString party;
    QString due;
    QString paid;
    // Holds the voucher's full amount in both modes, unlike `paid`, which stays 0 when the voucher
    // pays off bills.
    QString moved;
    QString applications;
    QString applicationDiscount;
    QString kindsPaid; // the bill kinds a voucher may pay off
    QString word;
};

SideTables tablesOf(Side side)
{
    if (side == Side::Sales) {
        return {u"PJ_CK"_s, u"C_id"_s,  u"YS_je"_s,      u"SS_je"_s, u"ss"_s,
                u"KHFk"_s,  u"Yh_je"_s, u"1, 2, 3, 4"_s, u"客户"_s};
    }
    return {u"PJ_RK"_s, u"Provide_id"_s, u"YF_je"_s,   u"SF_je"_s, u"sf"_s,
            u"GhsFk"_s, u"YH_JE"_s,      u"1, 2, 3"_s, u"供货商"_s};
}

// A voucher kind of row is paid off only when it is an opening balance.
constexpr auto openingBalance = u"期初建账";
// Stored as Dj_zt of the voucher's header on both sides, and as zt of a receipt's applications.
constexpr int voucherKind = 3;

struct OpenBill
{
    int kind = 0;
    Currency debt;
};

// Reads one bill, locked on PostgreSQL until the transaction ends, and works out what is still
// owed: due minus paid, minus discount, minus yfk_je. With 100 due, 30 paid, 5 discount and 10 in
// yfk_je the debt is 55. An unknown id, a kind outside kindsPaid and a bill of another
// counterparty all get the same refusal.
OpenBill lockOpenBill(db::SqlRunner &tx, const SideTables &t, const Voucher &v, const QString &billId)
{
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery q = tx.exec(u"SELECT Dj_zt, sm, %1, %2, %3, yfk_je, YH_je FROM %4 WHERE id = ? AND Dj_zt IN (%5)"_s.arg(
                              t.party, t.due, t.paid, t.header, t.kindsPaid) +
                              lock,
                          {billId});
    if (!q.next() || !case_blind::same(q.value(2).toString(), v.counterpartyId) ||
        (q.value(0).toInt() == voucherKind && q.value(1).toString() != openingBalance)) {
        throw Refusal(u"单据[%1]不是该%2的欠款单据！"_s.arg(billId, t.word));
    }
    OpenBill bill;
    bill.kind = q.value(0).toInt();
    bill.debt = storedMoney(q.value(3)) - storedMoney(q.value(4)) - storedMoney(q.value(6)) - storedMoney(q.value(5));
    return bill;
}

void applyToBills(db::SqlRunner &tx, const SideTables &t, const Voucher &v, const QString &number, const QDateTime &now)
{
    if (v.applications.isEmpty()) {
        throw Refusal(u"请选择要还款的单据！"_s);
    }
    Currency paid;
    Currency discount;
    // Each bill is read again after earlier applications were written, so a bill listed twice is
    // judged by what is left. With a debt of 100, a first application of 60 passes and a second of
    // 50 is refused against the remaining 40.
    for (const VoucherApplication &a : v.applications) {
        if (a.paid < Currency() || a.discount < Currency()) {
            throw Refusal(u"单据号[%1]的还款金额和优惠金额不能为负数！"_s.arg(a.billId));
        }
        const OpenBill bill = lockOpenBill(tx, t, v, a.billId);
        if (bill.debt <= Currency()) {
            throw Refusal(u"单据号[%1]没有欠款，不能还款！"_s.arg(a.billId));
        }
        if (a.paid + a.discount > bill.debt) {
            throw Refusal(u"单据号[%1]的还款金额大于欠款金额，请重新输入！"_s.arg(a.billId));
        }
        tx.exec(u"UPDATE %1 SET %2 = %2 + ?, YH_je = YH_je + ? WHERE id = ?"_s.arg(t.header, t.paid),
                {bound(a.paid), bound(a.discount), a.billId});
        // A receipt records its own kind, a payment the kind of the bill it paid.
        const int kind = v.side == Side::Sales ? voucherKind : bill.kind;
        tx.exec(
            u"INSERT INTO %1 (FkTo_ID, Fk_ID, Date_Time, Fk_je, %2, Settlement, zt) VALUES (?, ?, ?, ?, ?, ?, ?)"_s.arg(
                t.applications, t.applicationDiscount),
            {a.billId, number, storedDateTime(now), bound(a.paid), bound(a.discount), v.account, kind});
        paid += a.paid;
        discount += a.discount;
    }
    // The totals are known only after the loop, so this refusal comes when the bills are already
    // updated and relies on the rollback.
    if (paid != v.amount || discount != v.discount) {
        throw Refusal(u"单据还款合计[%1]、优惠合计[%2]与本次金额[%3]、优惠[%4]不符！"_s.arg(
            paid.toString(2), discount.toString(2), v.amount.toString(2), v.discount.toString(2)));
    }
}

} // namespace

QString postVoucher(db::SqlRunner &tx, const Voucher &v, const QDateTime &now)
{
    const SideTables t = tablesOf(v.side);
    if (v.amount < Currency() || v.discount < Currency()) {
        throw Refusal(u"金额和优惠金额不能为负数！"_s);
    }
    if ((v.amount + v.discount).isZero()) {
        throw Refusal(u"金额和优惠金额不能都为0！"_s);
    }
    // An empty account is accepted only when no money moves, as for a voucher that is all
    // discount; otherwise the account must exist.
    if (v.account.isEmpty() ? !v.amount.isZero() : !accountExists(tx, v.account)) {
        throw Refusal(u"付款方式[%1]不存在！"_s.arg(v.account));
    }
    const Party party = v.side == Side::Sales ? Party::Customer : Party::Supplier;
    const QString number = nextBillNumber(
        tx, v.side == Side::Sales ? bills::BillKind::CustomerReceipt : bills::BillKind::SupplierPayment, now.date());
    if (!lockBalance(tx, party, v.counterpartyId)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(t.word, v.counterpartyId));
    }
    // The account before the bills it pays: a reversal shifting the newer rows of the account holds
    // the account first too, so the two queue instead of deadlocking over a bill row.
    AccountEntry entry;
    if (!v.account.isEmpty()) {
        // Signed from the account's view: a receipt of 80 books +80, a payment of 80 books -80.
        entry = bookOnAccount(tx, v.account, v.side == Side::Sales ? v.amount : -v.amount);
    }
    if (!v.prepayment) {
        applyToBills(tx, t, v, number, now);
    }
    addToBalance(tx, party, v.counterpartyId, -(v.amount + v.discount));
    // In bill mode the bills carry what was paid, so the voucher's own debt stays 0.
    const Currency ownPaid = v.prepayment ? v.amount : Currency();
    // A prepayment of 100 with 5 discount is stored as due 0, paid 100, discount 5, which gives
    // the row a debt of -105, the same amount by which the balance fell.
    const Currency ownDiscount = v.prepayment ? v.discount : Currency();
    const bool sales = v.side == Side::Sales;
    tx.exec(
        u"INSERT INTO %1 (id, Dj_zt, sm, %2, %3, Date_Time, %4, Personnel_Name, Settlement, bz, u_name, "
        "%5, %6, YH_je, yfk_je, %7, yh, dqje, Account_Seq%8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, ?, "
        "?, ?, "
        "?%9)"_s.arg(t.header, t.party, sales ? u"C_Name"_s : u"Provide_Name"_s, sales ? u"ck_jrrq"_s : u"rk_jrrq"_s,
                     t.due, t.paid, t.moved, sales ? u", KhHyZt"_s : QString(), sales ? u", 0"_s : QString()),
        {number, voucherKind, sales ? u"收款单"_s : u"付款单"_s, v.counterpartyId, v.counterpartyName,
         storedDateTime(v.date), storedDateTime(now), v.handler, v.account, v.remark, v.operatorName, bound(ownPaid),
         bound(ownDiscount), bound(v.amount), bound(v.discount), bound(entry.balanceAfter), entry.seq});
    return number;
}

} // namespace posting
