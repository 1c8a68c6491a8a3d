// The two temporary bills of the stock alarm: a purchase receipt that brings short parts up to
// their lower limit and a purchase return that takes surplus parts down to their upper limit,
// stored together or not at all, so that a retry after a failure never leaves a second receipt.
#include "errors.h"
#include "method_table.h"
#include "posting/bill.h"
#include "posting/packet_row.h"
#include "posting/temp_sheet.h"
#include "rightful_write.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Inventory rights (group 5): 8 the stock alarm.
constexpr Right stockAlarm{5, 8};

QList<posting::BillLine> alarmLines(const DataPacket &packet)
{
    const QList<posting::BillLine> lines = posting::readLines(packet, QString());
    for (const posting::BillLine &line : lines) {
        if (line.quantity < 0) {
            throw Refusal(u"配件[%1]的数量不能小于0！"_s.arg(line.partId));
        }
    }
    return lines;
}

// v1 the receipt's lines, v2 the return's lines, v3 the header the two share (its zt is not read).
int Save_Temp_Dj_Bj(MethodContext &ctx, QString &Result_Str, const DataPacket &v1, const DataPacket &v2,
                    const DataPacket &v3)
{
    requireRights(ctx, {stockAlarm});
    const posting::PacketRow row = posting::PacketRow::onlyRow(v3, u"单据表头");
    posting::TempSheetHeader header;
    header.date = row.dateTime(u"rq", posting::Need::Required);
    header.handler = row.text(u"ygmc", 50);
    header.account = row.text(u"fkfs", 50);
    header.remark = row.text(u"bz", 200);
    header.branchId = row.text(u"Chain_ID", 50);
    header.operatorName = sessionOperator(ctx, row.text(u"U_name", 50));
    const QList<posting::BillLine> receipt = alarmLines(v1);
    const QList<posting::BillLine> giveBack = alarmLines(v2);
    if (receipt.isEmpty() && giveBack.isEmpty()) {
        throw Refusal(u"没有报警的配件，不能生成单据！"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    const QDate today = ctx.now().date();
    header.kind = bills::TempSheetKind::PurchaseReceipt;
    const QString receiptId =
        posting::takeSheetNumber(tx, QString(), header.kind, bills::BillKind::TemporaryBill, today);
    posting::writeTempSheet(tx, receiptId, header, receipt, ctx.now());
    header.kind = bills::TempSheetKind::PurchaseReturn;
    const QString returnId =
        posting::takeSheetNumber(tx, QString(), header.kind, bills::BillKind::TemporaryBill, today);
    posting::writeTempSheet(tx, returnId, header, giveBack, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

void addAlarmBillMethods(MethodTable &table)
{
    table.add("Save_Temp_Dj_Bj", Save_Temp_Dj_Bj);
}

} // namespace methods
