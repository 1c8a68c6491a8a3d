/*
 * Saves and reverses settled bills in the name of the session's operator. A save passes from the
 * packets through the rights and operator tests to the posting and the commit; a reversal builds
 * its request first and then applies it. Both finish these checks before beginWrite, so a refusal
 * there comes before any write of theirs.
 */
#include "settled_bill.h"

#include "errors.h"
#include "posting/packet_row.h"

#include <case_blind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

QString sessionOperator(MethodContext &ctx, const QString &packetOperator)
{
    const QString &name = ctx.requireSession().uName;
    // An empty packet operator passes as the session's own; a matching one is still replaced by
    // the session's spelling of the name.
    if (!packetOperator.isEmpty() && !case_blind::same(packetOperator, name)) {
        throw Refusal(u"操作员与当前登录的操作员不符"_s);
    }
    return name;
}

QString saveSettledBill(MethodContext &ctx, const posting::BillRules &rules, std::initializer_list<Right> rights,
                        const DataPacket &lines, const DataPacket &header)
{
    // Tested before readBill, so a caller lacking a right is refused before the packets are
    // parsed.
    for (const Right &right : rights) {
        ctx.requireRight(right.group, right.position);
    }
    return saveSettledBill(ctx, rules, rights, posting::readBill(lines, header));
}

QString saveSettledBill(MethodContext &ctx, const posting::BillRules &rules, std::initializer_list<Right> rights,
                        posting::Bill bill)
{
    bill.header.operatorName = sessionOperator(ctx, bill.header.operatorName);
    // Repeated here because a caller may enter with a bill already read.
    for (const Right &right : rights) {
        ctx.requireRight(right.group, right.position);
    }
    db::Transaction &tx = ctx.beginWrite();
    const auto number = posting::postBillNumberedAtCommit(tx, rules, bill, ctx.now());
    tx.commit();
    // The number comes from a callable, called only once the commit has returned.
    return number();
}

posting::ReversalRequest readReversal(MethodContext &ctx, posting::Side side, posting::ReversalMode mode,
                                      const DataPacket &packet)
{
    const posting::PacketRow row = posting::PacketRow::onlyRow(packet, u"反结账数据包");
    // Also the limit for u_name below.
    constexpr int billIdWidth = 20;
    constexpr int reasonWidth = 200;
    return {side,
            row.text(u"id", billIdWidth, posting::Need::Required),
            mode,
            row.text(u"bz", reasonWidth),
            sessionOperator(ctx, row.text(u"u_name", billIdWidth)),
            ctx.now()};
}

void reverseSettledBill(MethodContext &ctx, posting::Side side, posting::ReversalMode mode, Right right,
                        const DataPacket &packet)
{
    ctx.requireRight(right.group, right.position);
    const posting::ReversalRequest request = readReversal(ctx, side, mode, packet);
    db::Transaction &tx = ctx.beginWrite();
    posting::reverseBill(tx, request);
    tx.commit();
}

} // namespace methods
