// Points changed by hand: a member's (Update_Hyjf_BD) and a customer's (Update_Khjf_BD), each the
// change and its record in one transaction, refused below zero; and the clearing of every
// member's points or consumption totals, by the administrator only.
#include "db/transaction.h"
#include "errors.h"
#include "member_points_right.h"
#include "method_table.h"
#include "posting/member_card.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Customers' points are changed from the repair side's points screen (repair right 19); members'
// under requireMemberPointsRight.
constexpr Right customerPoints{4, 19};

const QString administrator = u"admin"_s;

posting::PointsChange changeOf(MethodContext &ctx, const PacketRow &row, QStringView owner, QStringView amount,
                               QStringView remark)
{
    posting::PointsChange c;
    c.owner = row.text(owner, 50, Need::Required);
    if (c.owner.isEmpty()) {
        throw Refusal(u"编号不能为空"_s);
    }
    c.change = row.integer(amount, Need::Required);
    c.remark = row.text(remark, 200);
    c.operatorName = sessionOperator(ctx, row.text(u"U_Name", 50));
    return c;
}

// v1: one row of M_ID, Integral (the change, negative to take points off), Integral_bz.
int Update_Hyjf_BD(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    requireMemberPointsRight(ctx);
    const PacketRow row = PacketRow::onlyRow(v1, u"积分变动数据包");
    const posting::PointsChange change = changeOf(ctx, row, u"M_ID", u"Integral", u"Integral_bz");
    db::Transaction &tx = ctx.beginWrite();
    posting::changeMemberPoints(tx, change, ctx.now());
    tx.commit();
    return 0;
}

// v1: one row of C_ID, jf (the change, negative to take points off), bz.
int Update_Khjf_BD(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    ctx.requireRight(customerPoints.group, customerPoints.position);
    const PacketRow row = PacketRow::onlyRow(v1, u"积分变动数据包");
    const posting::PointsChange change = changeOf(ctx, row, u"C_ID", u"jf", u"bz");
    db::Transaction &tx = ctx.beginWrite();
    posting::changeCustomerPoints(tx, change, ctx.now());
    tx.commit();
    return 0;
}

// Clearing the points writes each member's taking-off as a record, so that the points stay the
// sum of their records (invariant 11); the consumption totals have no records.
int Delete_Hy_jf_je(MethodContext &ctx, QString &Result_Str, bool jf, bool je)
{
    const QString &operatorName = ctx.requireSession().uName;
    if (operatorName != administrator) {
        throw Refusal(u"该功能只能admin用户操作！"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    if (jf) {
        QList<std::pair<QString, qint64>> held;
        QSqlQuery q = tx.exec(u"SELECT M_ID, M_Integral FROM Member WHERE M_Integral <> 0"_s);
        while (q.next()) {
            held << std::pair{q.value(0).toString(), q.value(1).toLongLong()};
        }
        for (const auto &[card, points] : held) {
            posting::changeMemberPoints(tx, {card, -points, u"清除会员积分"_s, operatorName}, ctx.now());
        }
    }
    if (je) {
        tx.exec(u"UPDATE Member SET M_Consume = 0 WHERE M_Consume <> 0"_s);
    }
    QStringList cleared;
    if (jf) {
        cleared << u"会员积分"_s;
    }
    if (je) {
        cleared << u"会员消费金额"_s;
    }
    tx.exec(u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
            {operatorName, posting::storedDateTime(ctx.now()),
             cleared.isEmpty() ? u"清除会员信息：未选择清除项目"_s : u"清除会员信息："_s + cleared.join(u"、"_s)});
    tx.commit();
    return 0;
}

} // namespace

void addMemberPointsMethods(MethodTable &table)
{
    table.add("Update_Hyjf_BD", Update_Hyjf_BD);
    table.add("Update_Khjf_BD", Update_Khjf_BD);
    table.add("Delete_Hy_jf_je", Delete_Hy_jf_je);
}

} // namespace methods
