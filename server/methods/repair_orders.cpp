// The quick repair order: settled (Save_Wxd) or kept as a temporary repair bill (Save_Temp_Wx),
// both through the posting core's repair unit; and the cost settlement of a dispatched and
// requisitioned job (Save_Wxjsd), whose header names the dispatches and requisitions it settles
// (Pgd_IDs and Lld_IDs, ids joined by ",") and whose part lines name the requisition line each came
// from (Lld_Auto_ID), fields of ours.
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "posting/repair_posting.h"
#include "posting/repair_price_rights.h"
#include "posting/repair_settlement.h"
#include "repair_rights.h"
#include "rightful_write.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

using namespace repair_rights;

posting::RepairBill readOrder(MethodContext &ctx, const DataPacket &v_dj, const DataPacket &v_wx,
                              const DataPacket &v_pj, const DataPacket &v_tc)
{
    posting::RepairBill bill = posting::readRepairBill(v_dj, v_wx, v_pj, v_tc);
    bill.header.bill.operatorName = sessionOperator(ctx, bill.header.bill.operatorName);
    return bill;
}

// What the operator's price and date rights allow on a settled bill, checked inside its transaction.
void checkRightsOnLines(MethodContext &ctx, db::Transaction &tx, const posting::RepairBill &bill)
{
    if (bill.header.bill.date.date() != ctx.now().date() &&
        !ctx.hasRight(changeBillDate.group, changeBillDate.position)) {
        throw Refusal(u"您没有修改单据日期的权限，单据日期必须是今天！"_s);
    }
    posting::checkRepairPrices(tx, bill, priceRightsOf(ctx));
}

int Save_Wxd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v_dj, const DataPacket &v_wx,
             const DataPacket &v_pj, const DataPacket &v_tc)
{
    requireRights(ctx, {addRepairOrder});
    const posting::RepairBill bill = readOrder(ctx, v_dj, v_wx, v_pj, v_tc);
    db::Transaction &tx = ctx.beginWrite();
    checkRightsOnLines(ctx, tx, bill);
    djid = posting::postRepairBill(tx, bill, ctx.now());
    tx.commit();
    return 0;
}

int Save_Temp_Wx(MethodContext &ctx, QString &Result_Str, const DataPacket &v_dj, const DataPacket &v_wx,
                 const DataPacket &v_pj, const DataPacket &v_ygtc)
{
    requireRights(ctx, {addRepairOrder});
    const posting::RepairBill bill = readOrder(ctx, v_dj, v_wx, v_pj, v_ygtc);
    db::Transaction &tx = ctx.beginWrite();
    posting::keepRepairSheet(tx, bill, ctx.now());
    tx.commit();
    return 0;
}

// "a, b,a" → a, b.
QStringList idList(const QString &joined)
{
    QStringList ids;
    for (const QString &id : joined.split(u',', Qt::SkipEmptyParts)) {
        if (!id.trimmed().isEmpty() && !ids.contains(id.trimmed())) {
            ids << id.trimmed();
        }
    }
    return ids;
}

int Save_Wxjsd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v_dj, const DataPacket &v_wx,
               const DataPacket &v_pj, const DataPacket &v_tc)
{
    requireRights(ctx, {costSettlement, saveCostSettlement});
    posting::RepairJob job;
    job.bill = readOrder(ctx, v_dj, v_wx, v_pj, v_tc);
    const posting::PacketRow header = posting::PacketRow::onlyRow(v_dj, u"费用结算单表头");
    job.dispatches = idList(header.text(u"Pgd_IDs", 400));
    job.requisitions = idList(header.text(u"Lld_IDs", 400));
    for (int i = 0; i < v_pj.rowCount(); ++i) {
        const posting::PacketRow row(v_pj, i);
        const qint64 line = row.integer(u"Lld_Auto_ID");
        job.requisitioned << (line > 0 ? std::optional<qint64>(line) : std::nullopt);
    }
    db::Transaction &tx = ctx.beginWrite();
    checkRightsOnLines(ctx, tx, job.bill);
    djid = posting::settleRepairJob(tx, job, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

void addRepairOrderMethods(MethodTable &table)
{
    table.add("Save_Wxd", Save_Wxd);
    table.add("Save_Wxjsd", Save_Wxjsd);
    table.add("Save_Temp_Wx", Save_Temp_Wx);
}

} // namespace methods
