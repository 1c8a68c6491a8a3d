/*
 * Books a repayment against the bill rows a member has ticked. The amounts are checked first, then
 * the card is charged, the rows are read and put in order, and the money is shared out over them
 * until it is used up. The member's totals and the payment record follow. Some refusals come after
 * the card has been charged, so the caller must roll back the transaction when a Refusal is
 * thrown.
 */
#include "member_arrears.h"

#include "bill_number.h"
#include "errors.h"
#include "stored_values.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace posting {

QString postRepayment(db::SqlRunner &tx, const Repayment &r, const QDateTime &now)
{
    const MemberPayment &p = r.payment;
    for (const Currency amount : p.split.parts() + QList<Currency>{p.paid, p.discount}) {
        if (amount < Currency()) {
            throw Refusal(u"金额不能为负数，请重新输入！"_s);
        }
    }
    if (p.split.total() != p.paid) {
        throw Refusal(
            u"各种付款方式合计%1元与实收金额%2元不一致"_s.arg(p.split.total().toString(2), p.paid.toString(2)));
    }
    if ((p.paid + p.discount).isZero()) {
        throw Refusal(u"请选择要还款的记录！"_s);
    }
    refuseUnknownMember(tx, p.card);
    const QString number = nextBillNumber(tx, bills::BillKind::MemberRepayment, now.date());
    // The member row first: it stands for the member's rows while they change.
    moveCardBalance(tx, p.card, -p.split.card, u"卡内金额小于储值卡收费，请重新输入！"_s);
    struct Open
    {
        qint64 id;
        Currency arrears;
    };
    QList<Open> open;
    QList<qint64> ids = r.rows;
    std::ranges::sort(ids);
    // A row ticked twice would count its arrears twice in `owed` and let too large a repayment
    // through. std::unique drops only neighbours, hence the sort before it.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const qint64 id : ids) {
        QSqlQuery q = tx.exec(u"SELECT id, YS - SS - YH FROM Member_Account WHERE id = ? AND Member_ID = ? "
                              "AND Consumption_ZT <> 0"_s,
                              {id, p.card});
        if (!q.next() || storedMoney(q.value(1)) <= Currency()) {
            throw Refusal(u"所选记录%1不是该会员的欠款记录"_s.arg(id));
        }
        open << Open{id, storedMoney(q.value(1))};
    }
    Currency owed;
    for (const Open &o : open) {
        owed += o.arrears;
    }
    if (p.paid + p.discount > owed) {
        throw Refusal(
            u"还款金额%1元大于所选记录的欠款合计%2元"_s.arg((p.paid + p.discount).toString(2), owed.toString(2)));
    }
    // Oldest first: the entry time, then the id.
    QHash<qint64, QString> times;
    for (const Open &o : open) {
        times[o.id] = tx.scalar(u"SELECT Date_Time FROM Member_Account WHERE id = ?"_s, {o.id}).toString();
    }
    std::ranges::sort(open, [&](const Open &a, const Open &b) {
        return std::pair(times[a.id], a.id) < std::pair(times[b.id], b.id);
    });
    Currency paidLeft = p.paid;
    Currency discountLeft = p.discount;
    Currency cardLeft = p.split.card;
    // With 100 paid and 20 discount on rows owing 80 and 40, the first row takes 80 paid, the
    // second 20 paid and 20 discount. If 90 of the 100 came from the card, the rows record 80 and
    // 10 of it.
    for (const Open &o : open) {
        const Currency paid = std::min(paidLeft, o.arrears);
        const Currency discount = std::min(discountLeft, o.arrears - paid);
        const Currency card = std::min(cardLeft, paid);
        paidLeft -= paid;
        discountLeft -= discount;
        cardLeft -= card;
        if (!(paid + discount).isZero()) {
            tx.exec(u"UPDATE Member_Account SET SS = SS + ?, YH = YH + ?, czk = czk + ? WHERE id = ?"_s,
                    {bound(paid), bound(discount), bound(card), o.id});
        }
    }
    // The due is left at zero, as only the paid and discount totals change here.
    raiseMemberTotals(tx, p.card, {}, p.paid, p.discount);
    insertMemberPaymentRecord(tx, p, MemberPaymentKind::Repayment, number, p.paid, p.discount, p.split,
                              p.split.outsideCard(), now);
    return number;
}

} // namespace posting
