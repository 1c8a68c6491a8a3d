/*
 * Reverses a stored payment or receipt voucher inside the caller's transaction. The side selects a
 * set of table and column names, so the same statements serve sales and purchases. The header row
 * is read and checked first, then its applications come off their bills, then the balance and the
 * account are corrected from the amounts read. The header row goes last, followed by the log line.
 * The refusals made here come before the first write, and nothing is committed here.
 */
#include "voucher_deletion.h"

#include "account_book.h"
#include "balances.h"
#include "errors.h"
#include "month_end.h"
#include "order_deposit.h"
#include "stored_values.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// These names are spliced into the SQL text with arg(), so they must stay fixed literals; values
// go through the ? placeholders.
struct SideTables
{
    QString header;
    QString party;
    QString partyName;
    QString due;
    QString paid;
    QString moved; // the voucher's amount, which moved the account
    QString applications;
    QString applicationDiscount;
    QString word;
    QStringView depositText;
    Party partyKind;
};

SideTables tablesOf(Side side)
{
    // Both lists are positional: their order must follow the members of SideTables, or a wrong
    // column of the same type slips in unnoticed.
    if (side == Side::Sales) {
        return {u"PJ_CK"_s, u"C_id"_s,  u"C_Name"_s, u"YS_je"_s,       u"SS_je"_s,     u"ss"_s,
                u"KHFk"_s,  u"Yh_je"_s, u"收款单"_s, salesDepositText, Party::Customer};
    }
    return {u"PJ_RK"_s, u"Provide_id"_s, u"Provide_Name"_s, u"YF_je"_s,          u"SF_je"_s,     u"sf"_s,
            u"GhsFk"_s, u"YH_JE"_s,      u"付款单"_s,       purchaseDepositText, Party::Supplier};
}

constexpr int voucherKind = 3;
constexpr auto openingBalance = u"期初建账";

struct StoredVoucher
{
    QString party;
    QString partyName;
    QString date;
    QString account;
    qint64 accountSeq = 0;
    Currency ownDebt; // due − paid − discount of the voucher's own row (a prepayment is negative)
    Currency amount;
    Currency discount;
};

StoredVoucher readVoucher(db::SqlRunner &tx, const SideTables &t, const QString &id)
{
    // On PostgreSQL the row stays locked until the transaction ends, so a second deletion of the
    // same voucher waits and then finds no row.
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery q = tx.exec(u"SELECT Dj_zt, sm, %1, %2, Date_Time, Settlement, Account_Seq, %3 - %4 - YH_je, %5, yh "
                          "FROM %6 WHERE id = ?"_s.arg(t.party, t.partyName, t.due, t.paid, t.moved, t.header) +
                              lock,
                          {id});
    if (!q.next()) {
        throw Refusal(u"单据[%1]不存在！"_s.arg(id));
    }
    if (q.value(0).toInt() != voucherKind) {
        throw Refusal(u"非%1不能删除，请选择%1！"_s.arg(t.word));
    }
    const QString remark = q.value(1).toString();
    if (remark == openingBalance) {
        throw Refusal(u"期初建账的单据不能删除！"_s);
    }
    if (remark == t.depositText) {
        throw Refusal(u"%1[%2]是订单的订金，请在订单中修改或删除！"_s.arg(t.word, id));
    }
    StoredVoucher v;
    v.party = q.value(2).toString();
    v.partyName = q.value(3).toString();
    v.date = q.value(4).toString();
    v.account = q.value(5).toString();
    v.accountSeq = q.value(6).toLongLong();
    v.ownDebt = storedMoney(q.value(7));
    v.amount = storedMoney(q.value(8));
    v.discount = storedMoney(q.value(9));
    return v;
}

// Takes every application of the voucher off its bill; returns how much the bills' debts rose.
Currency undoApplications(db::SqlRunner &tx, const SideTables &t, const QString &id)
{
    struct Application
    {
        QString bill;
        Currency paid;
        Currency discount;
    };
    // The rows are gathered before the updates start, so no query is still being read while bills
    // change. The fixed order by bill number gives concurrent deletions the same locking order.
    QList<Application> applications;
    QSqlQuery q = tx.exec(u"SELECT FkTo_ID, Fk_je, %1 FROM %2 WHERE Fk_ID = ? ORDER BY FkTo_ID"_s.arg(
                              t.applicationDiscount, t.applications),
                          {id});
    while (q.next()) {
        applications << Application{q.value(0).toString(), storedMoney(q.value(1)), storedMoney(q.value(2))};
    }
    Currency raised;
    for (const Application &a : applications) {
        // Both amounts come off the bill, so its debt rises by their sum: 80 paid with 5 discount
        // adds 85 to the result.
        tx.exec(u"UPDATE %1 SET %2 = %2 - ?, YH_je = YH_je - ? WHERE id = ?"_s.arg(t.header, t.paid),
                {bound(a.paid), bound(a.discount), a.bill});
        raised += a.paid + a.discount;
    }
    tx.exec(u"DELETE FROM %1 WHERE Fk_ID = ?"_s.arg(t.applications), {id});
    return raised;
}

} // namespace

void deleteVoucher(db::SqlRunner &tx, const VoucherDeletion &r)
{
    const SideTables t = tablesOf(r.side);
    const StoredVoucher v = readVoucher(tx, t, r.voucherId);
    const QString until = closedUntil(tx);
    // This compares text, which works as a date comparison for year-month-day strings. The last
    // closed day itself is refused too.
    if (!until.isEmpty() && v.date.left(10) <= until) {
        throw Refusal(u"单据[%1]所在月份已经月结，不能删除！"_s.arg(r.voucherId));
    }
    // The account before the bills, in the order postVoucher takes them.
    if (!v.account.isEmpty()) {
        lockAccounts(tx, {v.account});
    }
    // Without a balance record the bills are still corrected, and only the balance step is
    // skipped.
    const bool known = lockBalance(tx, t.partyKind, v.party).has_value();
    const Currency raised = undoApplications(tx, t, r.voucherId);
    // Without the voucher the balance is the bills' debts again: what the applications took off
    // them, less the voucher's own (negative) debt of a prepayment.
    if (known) {
        // With 300 paid and 20 discount applied, and an own debt of -100, the balance rises by 320
        // + 100 = 420.
        addToBalance(tx, t.partyKind, v.party, raised - v.ownDebt);
    }
    if (!v.account.isEmpty()) {
        // The amount carries the direction in which the voucher moved the account: a receipt of
        // 200 is passed as 200, a payment of 200 as -200.
        removeFromAccount(tx, v.account, v.accountSeq, r.side == Side::Sales ? v.amount : -v.amount);
    }
    tx.exec(u"DELETE FROM %1 WHERE id = ?"_s.arg(t.header), {r.voucherId});
    tx.exec(u"INSERT INTO UseLog (Date_Time, U_Name, Content) VALUES (?, ?, ?)"_s,
            {storedDateTime(r.now), r.operatorName,
             u"删除%1%2（%3），金额%4，优惠%5"_s.arg(t.word, r.voucherId, v.partyName, v.amount.toString(2),
                                                     v.discount.toString(2))});
}

} // namespace posting
