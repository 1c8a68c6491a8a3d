/*
 * Moves money and points on and off member cards, and points on and off customers. Opening and
 * top-up share one path: check the amounts, take a number, change the card's balance, book the
 * received part on the account, then write the M_Money row, the member's bill row and the payment
 * record, all under the same number. The sequence and balance that the account booking returns go
 * into the M_Money row, so the booking has to come before it. The points methods check and change
 * the stored value in a single UPDATE.
 */
#include "member_card.h"

#include "account_book.h"
#include "bill_number.h"
#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int paymentRow = 1;      // Member_Account.Consumption_ZT: a payment, not a bill
constexpr int storedValueKind = 0; // Member_Account_FKJL.Fk_zt "储值卡交费"

} // namespace

void postCardOpening(db::SqlRunner &tx, const CardOpening &o, const QDateTime &now)
{
    if (o.balance.isZero()) {
        return;
    }
    if (o.balance < Currency()) {
        throw Refusal(u"卡内金额不能小于0"_s);
    }
    if (o.received < Currency() || o.received > o.balance) {
        throw Refusal(u"实收金额必须在0到卡内金额之间"_s);
    }
    if (!o.received.isZero() && o.account.isEmpty()) {
        throw Refusal(u"请先选择收款帐户！"_s);
    }
    // A card opened with 500 of which 400 was received has a bonus of 100. The member's bill row
    // then shows YS 500, SS 400 and YH 100, so it leaves nothing owing.
    const Currency bonus = o.balance - o.received;
    const QString at = storedDateTime(now);
    const QString number = nextBillNumber(tx, bills::BillKind::TopUp, now.date());
    qint64 seq = 0; // a row that moves no account has no place among an account's rows
    QVariant accountAfter = 0;
    QString account;
    if (!o.received.isZero()) {
        const AccountEntry entry = bookOnAccount(tx, o.account, o.received);
        seq = entry.seq;
        accountAfter = bound(entry.balanceAfter);
        account = o.account;
    }
    const QString remark = u"添加会员时交费;实收%1元，赠送%2元"_s.arg(o.received.toWire(), bonus.toWire());
    tx.exec(u"UPDATE Member SET M_Money = M_Money + ? WHERE M_ID = ?"_s, {bound(o.balance), o.card});
    tx.exec(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, Chain_ID, "
            "dqje, djid, Account_Seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {o.card, at, bound(o.received), bound(bonus), account, o.operatorName, u"添加会员时交费"_s, o.branchId,
             accountAfter, number, seq});
    // The new-member form takes the payment in one sum through its account: the cash of the split.
    tx.exec(u"INSERT INTO Member_Account (Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, BZ, NR, "
            "U_Name, Chain_ID, Chain_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"_s,
            {o.card, at, number, paymentRow, bound(o.balance), bound(o.received), bound(bonus), bound(o.received),
             u"添加会员时交费"_s, o.operatorName, o.branchId, o.branchName});
    tx.exec(u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, DJ_ID, BZ, NR, U_Name, "
            "Chain_id, Chain_name, Consumption_ZT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"_s,
            {o.card, at, storedValueKind, bound(o.received), bound(bonus), bound(o.received), number, remark,
             o.operatorName, o.branchId, o.branchName, paymentRow});
}

QString postCardTopUp(db::SqlRunner &tx, const CardTopUp &t, const QDateTime &now)
{
    const MemberPayment &p = t.payment;
    QList<Currency> amounts = p.split.parts();
    amounts << t.received << t.bonus;
    // The sign of the amounts decides between top-up and refund, so they may not be mixed.
    // Received 100 with bonus 20 puts 120 on the card, and -100 with -20 takes 120 off. Received
    // 100 with bonus -20 is refused, while a bonus alone is accepted.
    const bool anyAbove = std::ranges::any_of(amounts, [](Currency a) { return a > Currency(); });
    const bool anyBelow = std::ranges::any_of(amounts, [](Currency a) { return a < Currency(); });
    if (anyAbove && anyBelow) {
        throw Refusal(u"交费的各项金额必须同为正数（交费）或同为负数（退费）"_s);
    }
    if (!anyAbove && !anyBelow) {
        throw Refusal(u"实收金额和赠送金额不能都为0"_s);
    }
    if (!p.split.card.isZero()) {
        throw Refusal(u"储值卡交费不能用储值卡付款"_s);
    }
    if (p.split.total() != t.received) {
        throw Refusal(
            u"各种付款方式合计%1元与实收金额%2元不一致"_s.arg(p.split.total().toString(2), t.received.toString(2)));
    }
    if (!t.received.isZero() && p.account.isEmpty()) {
        throw Refusal(u"请先选择收款账户！"_s);
    }
    refuseUnknownMember(tx, p.card);
    const bool refund = anyBelow;
    const Currency change = t.received + t.bonus;
    const QString number = nextBillNumber(tx, bills::BillKind::TopUp, now.date());
    if (refund) {
        // Read only for the text of the refusal. Whether the card can bear the refund is decided
        // by moveCardBalance.
        const Currency balance = storedMoney(tx.scalar(u"SELECT M_Money FROM Member WHERE M_ID = ?"_s, {p.card}));
        moveCardBalance(tx, p.card, change,
                        u"卡内余额%1元，不能退%2元"_s.arg(balance.toString(2), (-change).toString(2)));
    } else {
        // The change is above zero here, so no text for a short balance is needed.
        moveCardBalance(tx, p.card, change, {});
    }
    qint64 seq = 0;
    QVariant accountAfter = 0;
    QString account;
    // A pure bonus moves no account and keeps sequence 0 and an empty account name in the M_Money
    // row. For a refund `received` is negative, so the same call takes the money out of the
    // account.
    if (!t.received.isZero()) {
        const AccountEntry entry = bookOnAccount(tx, p.account, t.received);
        seq = entry.seq;
        accountAfter = bound(entry.balanceAfter);
        account = p.account;
    }
    tx.exec(u"INSERT INTO M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, Chain_ID, "
            "dqje, djid, Account_Seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {p.card, storedDateTime(now), bound(t.received), bound(t.bonus), account, p.operatorName, p.remark,
             p.branchId, accountAfter, number, seq});
    insertMemberAccountRow(tx, p, {number, paymentRow, change, t.received, t.bonus, p.split}, now);
    // The account amount is passed as zero, unlike in a repayment or a consumption, because
    // bookOnAccount has already booked the money above. Passing the part outside the card would
    // move the account twice.
    insertMemberPaymentRecord(tx, p, refund ? MemberPaymentKind::TopUpRefund : MemberPaymentKind::TopUp, number,
                              t.received, t.bonus, p.split, {}, now);
    return number;
}

qint64 changeMemberPoints(db::SqlRunner &tx, const PointsChange &c, const QDateTime &now)
{
    // The condition and the addition are one statement, so two changes at the same time cannot
    // both pass on an old value. With 30 points stored, a change of -30 leaves 0, and -31 matches
    // no row and changes nothing.
    QSqlQuery q = tx.exec(u"UPDATE Member SET M_Integral = M_Integral + ? WHERE M_ID = ? AND M_Integral + ? >= 0 "
                          "RETURNING M_Integral"_s,
                          {c.change, c.owner, c.change});
    if (!q.next()) {
        // The UPDATE returns no row both for an unknown card and for too few points. This query
        // only tells the two apart for the message.
        if (!tx.scalar(u"SELECT M_ID FROM Member WHERE M_ID = ?"_s, {c.owner}).isValid()) {
            throw Refusal(u"会员“%1”不存在"_s.arg(c.owner));
        }
        throw Refusal(u"客户(会员)积分小于要减少的积分，请重新输入！"_s);
    }
    const qint64 after = q.value(0).toLongLong();
    tx.exec(u"INSERT INTO M_Integral (M_ID, Date_Time, Integral, U_Name, Integral_bz) VALUES (?, ?, ?, ?, ?)"_s,
            {c.owner, storedDateTime(now), c.change, c.operatorName, c.remark});
    return after;
}

qint64 changeCustomerPoints(db::SqlRunner &tx, const PointsChange &c, const QDateTime &now)
{
    QSqlQuery q = tx.exec(u"UPDATE CustomerBasic SET C_Jf = C_Jf + ? WHERE C_ID = ? AND C_Jf + ? >= 0 "
                          "RETURNING C_Jf"_s,
                          {c.change, c.owner, c.change});
    if (!q.next()) {
        if (!tx.scalar(u"SELECT C_ID FROM CustomerBasic WHERE C_ID = ?"_s, {c.owner}).isValid()) {
            throw Refusal(u"客户“%1”不存在"_s.arg(c.owner));
        }
        throw Refusal(u"客户(会员)积分小于要减少的积分，请重新输入！"_s);
    }
    // C_Jf is read as a double and rounded to whole points for the record and the result.
    const qint64 after = qRound64(q.value(0).toDouble());
    // The jfjl record keeps additions and deductions in two columns, neither below zero: a change
    // of -30 is stored as 0 added and 30 taken.
    const qint64 added = c.change > 0 ? c.change : 0;
    const qint64 taken = c.change < 0 ? -c.change : 0;
    tx.exec(u"INSERT INTO jfjl (rq, C_ID, jf_zj, jf_js, dqjf, bz, u_name) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {storedDateTime(now), c.owner, added, taken, after, c.remark, c.operatorName});
    return after;
}

} // namespace posting
