// Stored value and arrears of members: the top-up and the refund of a card, and the repayment of
// what bills and package sales left open.
#include "db/transaction.h"
#include "errors.h"
#include "member_money_packets.h"
#include "method_table.h"
#include "posting/member_arrears.h"
#include "posting/member_card.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Asked for only in Update_Member_HK, and only when the repayment carries a discount above 0.
constexpr Right discountRight{9, 5};
const QString defaultRepaymentAccount = u"现金"_s;

// Tops up a card, or refunds it when an amount is negative. The header row of v1 becomes a
// posting::CardTopUp, and v2 holds the staff commissions. posting::postCardTopUp returns the
// document number in djid, and the commissions are filed under that same number, so the two calls
// cannot change places. Everything is committed together at the end.
int hyxx_hycz(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    requireMemberMoneyRight(ctx);
    const PacketRow row = PacketRow::onlyRow(v1, u"交费数据包");
    const QString operatorName = sessionOperator(ctx, row.text(u"u_name", 50));
    db::Transaction &tx = ctx.beginWrite();
    posting::CardTopUp topUp;
    topUp.received = row.money(u"ssje", Need::Required);
    topUp.bonus = row.money(u"yhje");
    posting::MemberPayment &p = topUp.payment;
    p.card = row.text(u"m_id", 50, Need::Required);
    p.split = splitOf(row, {u"xj", u"czk", u"xyk", u"djq"});
    p.account = row.text(u"fkfs", 50);
    p.remark = row.text(u"bz", 100);
    // The statistics tell a top-up by its content; the operator's remark follows it.
    const bool refund = topUp.received < Currency() || topUp.bonus < Currency();
    // One negative amount is enough to make it a refund: ssje = -200 with yhje = 0 gives 储值卡退费,
    // and the remark "abc" turns the content into "储值卡退费;abc".
    const QString kind = refund ? u"储值卡退费"_s : u"储值卡交费"_s;
    p.content = p.remark.isEmpty() ? kind : kind + u';' + p.remark;
    p.operatorName = operatorName;
    p.branchId = row.text(u"Chain_ID", 50);
    p.branchName = row.text(u"Chain_Name", 100);
    // Read before the top-up is posted, so a row with an unknown staff member or a negative amount
    // refuses the call before anything is posted. It runs after beginWrite because the staff check
    // needs the transaction.
    const QList<posting::Commission> commissions = commissionsOf(tx, v2);
    djid = posting::postCardTopUp(tx, topUp, ctx.now());
    posting::insertCommissions(tx, commissions, p, djid, kind, topUp.received, ctx.now());
    tx.commit();
    return 0;
}

// Repays chosen open records of a member. v0 is the one-row header with the amounts and the
// payment split; v1 lists the records, of which only the ticked ones are passed on, by ID, to
// posting::postRepayment.
int Update_Member_HK(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, const DataPacket &v1)
{
    requireMemberMoneyRight(ctx);
    const PacketRow row = PacketRow::onlyRow(v0, u"还款数据包");
    posting::Repayment r;
    posting::MemberPayment &p = r.payment;
    p.discount = row.money(u"yh");
    // The discount is read ahead of the other amounts so that the extra right is checked before
    // the write transaction begins.
    if (p.discount > Currency()) {
        ctx.requireRight(discountRight.group, discountRight.position);
    }
    p.operatorName = sessionOperator(ctx, row.text(u"U_Name", 50));
    db::Transaction &tx = ctx.beginWrite();
    p.card = row.text(u"Member_ID", 50, Need::Required);
    p.due = row.money(u"ys");
    p.paid = row.money(u"ss");
    p.split = splitOf(row, {u"xj", u"czk", u"xyk", u"djq"});
    // A packet without Fkfs and one with an empty Fkfs both end up with the default account.
    p.account = row.has(u"Fkfs") ? row.text(u"Fkfs", 50) : QString();
    if (p.account.isEmpty()) {
        p.account = defaultRepaymentAccount;
    }
    p.remark = u"会员还款"_s;
    p.branchId = row.text(u"Chain_ID", 50);
    p.branchName = row.text(u"Chain_Name", 100);
    for (int i = 0; i < v1.rowCount(); ++i) {
        const PacketRow record(v1, i);
        // Rows that are not ticked are skipped before their ID is read, so only a ticked row must
        // have one.
        if (record.flag(u"hkzt")) {
            r.rows << record.integer(u"ID", Need::Required);
        }
    }
    if (r.rows.isEmpty()) {
        throw Refusal(u"请选择要还款的记录！"_s);
    }
    posting::postRepayment(tx, r, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

void addMemberMoneyMethods(MethodTable &table)
{
    table.add("hyxx_hycz", hyxx_hycz);
    table.add("Update_Member_HK", Update_Member_HK);
}

} // namespace methods
