/*
 * Sells packages to members and takes unused counts back, writing everything through the caller's
 * SqlRunner. Both posting functions check the payment and the member, take a bill number, move the
 * card balance and change the Member_Package rows, then write a Member_Account row and a payment
 * record under that number. Some refusals are thrown after rows have changed, so the caller must
 * roll the transaction back when a Refusal escapes.
 */
#include "member_packages.h"

#include "bill_number.h"
#include "errors.h"
#include "member_card.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <package_validity.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

constexpr int paymentRow = 1; // Member_Account.Consumption_ZT: a payment, not a consumption bill
const QString cardShort = u"卡内金额小于储值卡收费，请重新输入！"_s;

// A remark that already starts with the prefix is returned as it is, so the prefix is not doubled.
QString withPrefix(const QString &prefix, const QString &remark)
{
    return remark.startsWith(prefix) ? remark : prefix + remark;
}

} // namespace

void refuseUnsoundPackageLines(db::SqlRunner &tx, const QList<PackageLine> &lines)
{
    if (lines.isEmpty()) {
        throw Refusal(u"请选择套餐中包含的项目或产品！"_s);
    }
    for (const PackageLine &line : lines) {
        // The kind is settled first because it chooses the table in which the item is looked up
        // below.
        if (line.kind != 0 && line.kind != 1) {
            throw Refusal(u"套餐项目“%1”的类型不正确"_s.arg(line.item));
        }
        const QString sql = line.kind == 0 ? u"SELECT r_id FROM RepairBasic WHERE r_id = ?"_s
                                           : u"SELECT p_id FROM PartBasic WHERE p_id = ?"_s;
        if (line.item.isEmpty() || !tx.scalar(sql, {line.item}).isValid()) {
            throw Refusal(line.kind == 0 ? u"服务项目“%1”不存在"_s.arg(line.item) : u"产品“%1”不存在"_s.arg(line.item));
        }
        // A count or price of exactly 0 passes.
        if (line.count < 0 || line.unitPrice < Currency()) {
            throw Refusal(u"套餐项目“%1”的次数和单价不能为负数"_s.arg(line.item));
        }
    }
}

QString postPackageSale(db::SqlRunner &tx, const PackageSale &sale, const QDateTime &now)
{
    MemberPayment p = sale.payment;
    p.remark = withPrefix(u"套餐交费;"_s, p.remark);
    refuseUnsoundPayment(p);
    // The comparison is exact, so a reduction belongs in the discount: for a price of 300, due
    // stays 300 with paid 280 and discount 20.
    if (p.due != sale.price) {
        throw Refusal(u"应收金额%1元与套餐售价%2元不一致"_s.arg(p.due.toString(2), sale.price.toString(2)));
    }
    refuseUnknownMember(tx, p.card);
    refuseUnsoundPackageLines(tx, sale.lines);
    qint64 validDays = 0;
    if (!sale.packageId.isEmpty()) {
        const QVariant days = tx.scalar(u"SELECT Package_QX FROM Package WHERE Package_id = ?"_s, {sale.packageId});
        if (!days.isValid()) {
            throw Refusal(u"套餐“%1”不存在"_s.arg(sale.packageId));
        }
        validDays = days.toLongLong();
    }
    const QString number = nextBillNumber(tx, bills::BillKind::PackageSale, now.date());
    moveCardBalance(tx, p.card, -p.split.card, cardShort);
    // The bill row below gets the same three amounts, which keeps the member's arrears equal to
    // the sum of the open rows. The call also comes before the payment record, which reads these
    // totals.
    raiseMemberTotals(tx, p.card, p.due, p.paid, p.discount);
    const QString start = storedDateTime(now);
    for (const PackageLine &line : sale.lines) {
        // The count fills both Package_cs and Package_SYCS, so a line of 10 starts out as 10 = 10
        // − 0 − 0.
        tx.exec(u"INSERT INTO Member_Package (Member_ID, s_id, Package_cs, Package_dj, Package_SYCS, Package_zq, bz, "
                "Package_LX, Member_Package_Yxts, Member_Package_Jrrq, Member_Package_Jzrq, Package_id, DJ_ID, "
                "Package_Used, Package_TFCS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s,
                {p.card, line.item, line.count, bound(line.unitPrice), line.count, line.cycle, line.remark, line.kind,
                 validDays, start, packages::endText(start, validDays), sale.packageId, number});
    }
    insertMemberAccountRow(tx, p, {number, paymentRow, p.due, p.paid, p.discount, p.split}, now);
    insertMemberPaymentRecord(tx, p, MemberPaymentKind::PackageSale, number, p.paid, p.discount, p.split,
                              p.split.outsideCard(), now);
    return number;
}

QString postPackageRefund(db::SqlRunner &tx, const PackageRefund &refund, const QDateTime &now)
{
    MemberPayment p = refund.payment;
    p.remark = withPrefix(u"套餐退费;"_s, p.remark);
    refuseUnsoundPayment(p);
    // The check above has already ruled out paid plus discount exceeding due, so a difference here
    // means that part of the refund would stay owing.
    if (p.paid + p.discount != p.due) {
        throw Refusal(u"退费金额必须全部付清"_s);
    }
    refuseUnknownMember(tx, p.card);
    if (refund.lines.isEmpty()) {
        throw Refusal(u"请先选择要退费的项目！"_s);
    }
    const QString number = nextBillNumber(tx, bills::BillKind::PackageSale, now.date());
    // The card row first: it holds the member's balances too while they change.
    moveCardBalance(tx, p.card, p.split.card, cardShort);
    Currency value;
    for (const PackageRefundLine &line : refund.lines) {
        // A negative count would meet the update's condition and add uses instead of taking them
        // off.
        if (line.count <= 0) {
            throw Refusal(u"退回次数必须大于0"_s);
        }
        // Test and change are one statement, and both columns move by the same count: 10 bought, 4
        // used and 6 left becomes 4 left and 2 given back. A balance listed twice is tested
        // against what the earlier line left, so 3 and 3 out of 5 fails on the second.
        QSqlQuery q = tx.exec(u"UPDATE Member_Package SET Package_SYCS = Package_SYCS - ?, "
                              "Package_TFCS = Package_TFCS + ? WHERE id = ? AND Member_ID = ? AND Package_SYCS >= ? "
                              "RETURNING Package_dj"_s,
                              {line.count, line.count, line.balanceId, p.card, line.count});
        if (!q.next()) {
            const QVariant left = tx.scalar(u"SELECT Package_SYCS FROM Member_Package WHERE id = ? AND Member_ID = ?"_s,
                                            {line.balanceId, p.card});
            if (!left.isValid()) {
                throw Refusal(u"该会员没有编号为%1的套餐项目"_s.arg(line.balanceId));
            }
            throw Refusal(u"退回次数%1大于剩余次数%2"_s.arg(line.count).arg(left.toLongLong()));
        }
        value += storedMoney(q.value(0)) * line.count;
    }
    // The value is known only once every update has returned its price. Three uses at 20 allow a
    // refund of up to 60.
    if (p.due > value) {
        throw Refusal(u"退费金额%1元大于所退项目的价值%2元"_s.arg(p.due.toString(2), value.toString(2)));
    }
    // Fully paid, the negated row has an open amount of 0 (−50 + 50), so the arrears stay right
    // although the member's totals are not touched.
    insertMemberAccountRow(tx, p, {number, paymentRow, -p.due, -p.paid, -p.discount, p.split.negated()}, now);
    insertMemberPaymentRecord(tx, p, MemberPaymentKind::PackageRefund, number, -p.paid, -p.discount, p.split.negated(),
                              -p.split.outsideCard(), now);
    return number;
}

} // namespace posting
