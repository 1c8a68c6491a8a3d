// Inventory adjustments without a bill of their own: moving a warehouse's whole stock into another
// and changing a part's average cost, both through the posting core.
#include "errors.h"
#include "method_table.h"
#include "posting/cost_change.h"
#include "posting/packet_row.h"
#include "posting/warehouse_move.h"
#include "rightful_write.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Inventory rights (group 5): 12 sees costs, 14 warehouse moves; 7/5 changes an average cost.
constexpr Right warehouseMove{5, 14};
constexpr Right seeCosts{5, 12};
constexpr Right changeCost{7, 5};

constexpr int nameWidth = 50;

// The totals the client sends (Kcsl, Kcje) were read when the source was chosen; the server
// records what it moved.
int Update_Stock_Yk(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    requireRights(ctx, {warehouseMove});
    const posting::PacketRow row = posting::PacketRow::onlyRow(v1, u"移库数据包");
    posting::WarehouseMove move;
    move.source = row.text(u"W_Name1", nameWidth);
    move.target = row.text(u"W_Name2", nameWidth);
    move.handler = row.text(u"jbr", nameWidth);
    move.remark = row.text(u"bz", 100);
    move.operatorName = sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    if (move.handler.isEmpty()) {
        throw Refusal(u"经办人不能为空！"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    posting::moveWarehouse(tx, move, ctx.now());
    tx.commit();
    return 0;
}

// y_cb and sl of the packet are what the client showed; CB_Change keeps the server's own.
int Update_ChangeCB(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    requireRights(ctx, {changeCost, seeCosts});
    const posting::PacketRow row = posting::PacketRow::onlyRow(v1, u"调整均价数据包");
    posting::CostChange change;
    change.partId = row.text(u"p_id", nameWidth, posting::Need::Required);
    change.warehouse = row.text(u"W_Name", nameWidth, posting::Need::Required);
    change.newCost = row.money(u"cb", posting::Need::Required);
    change.operatorName = sessionOperator(ctx, row.text(u"U_Name", nameWidth));
    db::Transaction &tx = ctx.beginWrite();
    posting::changeAverageCost(tx, change, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

void addStockAdjustmentMethods(MethodTable &table)
{
    table.add("Update_Stock_Yk", Update_Stock_Yk);
    table.add("Update_ChangeCB", Update_ChangeCB);
}

} // namespace methods
