// The quick repair order: settled (Save_Wxd) or kept as a temporary repair bill (Save_Temp_Wx),
// both through the posting core's repair unit.
#include "method_table.h"
#include "posting/repair_posting.h"
#include "rightful_write.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Repair rights (group 4): 2 adds a quick repair order.
constexpr Right addRepairOrder{4, 2};

posting::RepairBill readOrder(MethodContext &ctx, const DataPacket &v_dj, const DataPacket &v_wx,
                              const DataPacket &v_pj, const DataPacket &v_tc)
{
    posting::RepairBill bill = posting::readRepairBill(v_dj, v_wx, v_pj, v_tc);
    bill.header.bill.operatorName = sessionOperator(ctx, bill.header.bill.operatorName);
    return bill;
}

int Save_Wxd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v_dj, const DataPacket &v_wx,
             const DataPacket &v_pj, const DataPacket &v_tc)
{
    const posting::RepairBill bill = readOrder(ctx, v_dj, v_wx, v_pj, v_tc);
    db::Transaction &tx = beginWriteUnder(ctx, {addRepairOrder});
    djid = posting::postRepairBill(tx, bill, ctx.now());
    tx.commit();
    return 0;
}

int Save_Temp_Wx(MethodContext &ctx, QString &Result_Str, const DataPacket &v_dj, const DataPacket &v_wx,
                 const DataPacket &v_pj, const DataPacket &v_ygtc)
{
    const posting::RepairBill bill = readOrder(ctx, v_dj, v_wx, v_pj, v_ygtc);
    db::Transaction &tx = beginWriteUnder(ctx, {addRepairOrder});
    posting::keepRepairSheet(tx, bill, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

void addRepairOrderMethods(MethodTable &table)
{
    table.add("Save_Wxd", Save_Wxd);
    table.add("Save_Temp_Wx", Save_Temp_Wx);
}

} // namespace methods
