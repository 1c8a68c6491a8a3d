/*
 * Provides the checks and row writers from which member money postings are put together. The
 * refuse functions write nothing and throw; moveCardBalance and bookMemberPayment move balances;
 * the insert and write functions put one MemberPayment into Member_Account, Member_Account_FKJL
 * and ygtcjl. Column lists and bind lists are built apart and matched by position alone, so a
 * column and its value must be changed together. Totals are to be raised before bookMemberPayment,
 * which copies them into the record.
 */
#include "member_payment.h"

#include "account_book.h"
#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Clips the content (NR) of the Member_Account row only; the payment record is given the full
// text.
constexpr int memberAccountContentWidth = 100;

// The order is that of the columns xj, czk, xyk, djq, wx, zfb in both insert statements.
QVariantList splitBinds(const PaymentSplit &s)
{
    return {bound(s.cash), bound(s.card), bound(s.creditCard), bound(s.voucher), bound(s.weChat), bound(s.alipay)};
}

} // namespace

void refuseUnsoundPayment(const MemberPayment &p)
{
    // Each part is tested by itself because the sum can hide a negative one: cash 120 and card −20
    // would pass as 100 paid.
    QList<Currency> amounts = p.split.parts();
    amounts << p.due << p.paid << p.discount;
    for (const Currency amount : amounts) {
        if (amount < Currency()) {
            throw Refusal(u"金额不能为负数，请重新输入！"_s);
        }
    }
    if (p.split.total() != p.paid) {
        throw Refusal(
            u"各种付款方式合计%1元与实收金额%2元不一致"_s.arg(p.split.total().toString(2), p.paid.toString(2)));
    }
    // Less than the due is accepted and leaves a debt: due 100, paid 80 and discount 10 leaves 10
    // open, while a discount of 30 is refused.
    if (p.paid + p.discount > p.due) {
        throw Refusal(u"实收金额大于应收金额，请重新输入！"_s);
    }
}

void refuseUnknownMember(db::SqlRunner &tx, const QString &card)
{
    if (!tx.scalar(u"SELECT M_ID FROM Member WHERE M_ID = ?"_s, {card}).isValid()) {
        throw Refusal(u"会员“%1”不存在"_s.arg(card));
    }
}

void refuseUnusableCard(db::SqlRunner &tx, const QString &card)
{
    const QVariant state = tx.scalar(u"SELECT M_State FROM Member WHERE M_ID = ?"_s, {card});
    if (!state.isValid()) {
        throw Refusal(u"会员“%1”不存在"_s.arg(card));
    }
    if (state.toInt() != 0) {
        throw Refusal(u"会员卡“%1”已停用，不能消费！"_s.arg(card));
    }
}

void moveCardBalance(db::SqlRunner &tx, const QString &card, Currency change, const QString &refusal)
{
    // With nothing to move, neither the card's existence nor its balance is checked here.
    if (change.isZero()) {
        return;
    }
    // The condition tests the balance as the update finds it, so no separate read can go stale in
    // between. With 50 on the card a change of −80 matches no row, while −50 leaves exactly 0 and
    // is accepted.
    QSqlQuery q = tx.exec(u"UPDATE Member SET M_Money = M_Money + ? WHERE M_ID = ? AND M_Money + ? >= 0 "
                          "RETURNING M_Money"_s,
                          {bound(change), card, bound(change)});
    if (!q.next()) {
        // An unknown card also matches no row; it is ruled out first so that the caller's text is
        // used only for a balance that is too low.
        refuseUnknownMember(tx, card);
        throw Refusal(refusal);
    }
}

void raiseMemberTotals(db::SqlRunner &tx, const QString &card, Currency due, Currency paid, Currency discount)
{
    tx.execLater(u"UPDATE Member SET Member_YS = Member_YS + ?, Member_SS = Member_SS + ?, Member_YH = Member_YH + ? "
                 "WHERE M_ID = ?"_s,
                 {bound(due), bound(paid), bound(discount), card});
}

namespace {

// memberAccountBinds lists its values in this order, and the count below must equal the number of
// names here, or marks and values no longer agree.
const QString memberAccountColumns = u"Member_ID, Date_Time, DJ_ID, Consumption_ZT, YS, SS, YH, xj, czk, xyk, djq, wx, "
                                     "zfb, BZ, NR, U_Name, Chain_ID, Chain_Name"_s;
constexpr int memberAccountColumnCount = 18;

// Names from `more` are joined into the statement text and each gets one more mark, so two extra
// columns make 20. The values follow through memberAccountBinds, which walks the same list in the
// same order.
QString memberAccountInsert(const QList<std::pair<QString, QVariant>> &more)
{
    QString columns = memberAccountColumns;
    for (const auto &[column, value] : more) {
        columns += u", "_s + column;
    }
    QStringList marks;
    for (qsizetype i = 0; i < memberAccountColumnCount + more.size(); ++i) {
        marks << u"?"_s;
    }
    return u"INSERT INTO Member_Account (%1) VALUES (%2)"_s.arg(columns, marks.join(u", "_s));
}

QVariantList memberAccountBinds(const MemberPayment &p, const MemberAccountRow &r, const QDateTime &now,
                                const QList<std::pair<QString, QVariant>> &more)
{
    QVariantList binds{p.card, storedDateTime(now), r.number, r.kind, bound(r.due), bound(r.paid), bound(r.discount)};
    binds << splitBinds(r.split);
    binds << p.remark << p.content.left(memberAccountContentWidth) << p.operatorName << p.branchId << p.branchName;
    for (const auto &[column, value] : more) {
        binds << value;
    }
    return binds;
}

} // namespace

qint64 insertMemberAccountRow(db::SqlRunner &tx, const MemberPayment &p, const MemberAccountRow &r,
                              const QDateTime &now)
{
    // Run at once rather than through execLater, because the id has to be read from the returned
    // row.
    QSqlQuery q = tx.exec(memberAccountInsert({}) + u" RETURNING id"_s, memberAccountBinds(p, r, now, {}));
    q.next();
    return q.value(0).toLongLong();
}

void writeMemberAccountRow(db::SqlRunner &tx, const MemberPayment &p, const MemberAccountRow &r, const QDateTime &now,
                           const QList<std::pair<QString, QVariant>> &more)
{
    tx.execLater(memberAccountInsert(more), memberAccountBinds(p, r, now, more));
}

void insertMemberPaymentRecord(db::SqlRunner &tx, const MemberPayment &p, MemberPaymentKind kind, const QString &number,
                               Currency paid, Currency discount, const PaymentSplit &split, Currency accountEffect,
                               const QDateTime &now)
{
    // The account is booked before the record is written, since the record stores the balance and
    // sequence number that the booking returns.
    writeMemberPaymentRecord(tx, bookMemberPayment(tx, p, kind, paid, discount, split, accountEffect, now), number);
}

BookedMemberPayment bookMemberPayment(db::SqlRunner &tx, const MemberPayment &p, MemberPaymentKind kind, Currency paid,
                                      Currency discount, const PaymentSplit &split, Currency accountEffect,
                                      const QDateTime &now)
{
    QString account;
    QVariant balanceAfter = 0;
    qint64 seq = 0;
    // A payment made wholly by card has no effect outside it, so it needs no account and the
    // record keeps an empty account, balance 0 and sequence 0. A negative effect, as in a package
    // refund, takes the same path as a positive one.
    if (!accountEffect.isZero()) {
        if (p.account.isEmpty()) {
            throw Refusal(u"请先选择收款账户！"_s);
        }
        const AccountEntry entry = bookOnAccount(tx, p.account, accountEffect);
        account = p.account;
        balanceAfter = bound(entry.balanceAfter);
        seq = entry.seq;
    }
    QSqlQuery totals = tx.exec(u"SELECT Member_YS, Member_SS, Member_YH FROM Member WHERE M_ID = ?"_s, {p.card});
    // A walk-in customer's payment has no member whose totals it could record.
    const bool member = totals.next();
    BookedMemberPayment booked;
    // The values are split around DJ_ID so that the number can be supplied later: 11 stand before
    // it and 13 after it, which with the number fill the 25 marks of the insert.
    booked.before = {p.card, storedDateTime(now), int(kind), bound(paid), bound(discount)};
    booked.before << splitBinds(split);
    // The closing 1 goes into the record's Consumption_ZT column, whatever the payment kind.
    booked.after = {p.remark, p.content, p.operatorName, p.branchId, p.branchName, 1};
    for (int i = 0; i < 3; ++i) {
        booked.after << (member ? totals.value(i) : QVariant(0));
    }
    booked.after << account << bound(accountEffect) << balanceAfter << seq;
    return booked;
}

void writeMemberPaymentRecord(db::SqlRunner &tx, const BookedMemberPayment &booked, const QString &number)
{
    // The number takes the twelfth place, between the zfb amount and the remark; moving DJ_ID in
    // this list would shift the values against their columns.
    tx.execLater(u"INSERT INTO Member_Account_FKJL (Member_ID, Date_Time, Fk_zt, SS, YH, xj, czk, xyk, djq, wx, zfb, "
                 "DJ_ID, BZ, NR, U_Name, Chain_id, Chain_name, Consumption_ZT, Member_YS, Member_SS, Member_YH, "
                 "Settlement, Account_Je, dqje, Account_Seq) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 booked.before + QVariantList{number} + booked.after);
}

void insertCommissions(db::SqlRunner &tx, const QList<Commission> &commissions, const MemberPayment &p,
                       const QString &number, const QString &what, Currency amount, const QDateTime &now)
{
    for (const Commission &c : commissions) {
        // Only an exact zero is skipped, so a negative commission still gets its row.
        if (c.amount.isZero()) {
            continue;
        }
        // Every row carries the same full `amount` as xfje, however many staff share it; only tcje
        // and tcbl are the staff member's own. The rate is stored as given and is not used to work
        // out the amount.
        tx.exec(u"INSERT INTO ygtcjl (ygmc, Date_Time, t_id, t_name, m_id, xfje, tcje, u_name, bz, djid, tclx, tcbl) "
                "VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, ?)"_s,
                {c.staff, storedDateTime(now), what, p.card, bound(amount), bound(c.amount), p.operatorName, p.remark,
                 number, c.rate});
    }
}

} // namespace posting
