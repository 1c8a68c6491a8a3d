// Temporary bills of purchasing and sales (Save_Temp_Dj): kept in TempSheet until they are
// settled; saving one again replaces its rows under the same number.
#include "errors.h"
#include "method_table.h"
#include "posting/bill.h"
#include "posting/packet_row.h"
#include "posting/temp_sheet.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// The screen's right of each kind: the one that lets it add the bill.
Right rightOf(bills::TempSheetKind kind)
{
    switch (kind) {
    case bills::TempSheetKind::PurchaseReceipt:
        return {2, 1};
    case bills::TempSheetKind::PurchaseReturn:
        return {2, 3};
    case bills::TempSheetKind::Sale:
        return {3, 1};
    // Only SalesReturn reaches the default, because temporaryKind has already refused any kind
    // outside its four. A kind added there needs its own case here, or it would be saved under the
    // sales return's right.
    default:
        return {3, 3};
    }
}

bills::TempSheetKind temporaryKind(qint64 zt)
{
    // The comparison is made in 64 bits, so an oversized zt is refused instead of wrapping:
    // 4294967298 would become 2 if it were first narrowed to int.
    for (bills::TempSheetKind kind : {bills::TempSheetKind::PurchaseReceipt, bills::TempSheetKind::PurchaseReturn,
                                      bills::TempSheetKind::Sale, bills::TempSheetKind::SalesReturn}) {
        if (zt == int(kind)) {
            return kind;
        }
    }
    throw BadParameters(u"字段 zt 只能是 2、3、4 或 5"_s);
}

// v2 carries the header and v1 the lines. Both are read in full before the write transaction
// begins, so a malformed packet is refused without opening one.
int Save_Temp_Dj(MethodContext &ctx, QString &Result_Str, const DataPacket &v1, const DataPacket &v2)
{
    const posting::PacketRow row = posting::PacketRow::onlyRow(v2, u"单据表头");
    posting::TempSheetHeader header;
    header.kind = temporaryKind(row.integer(u"zt", posting::Need::Required));
    header.counterpartyId = row.text(u"Ghs_id", 50);
    header.counterpartyName = row.text(u"Ghs_Name", 200);
    header.counterpartyKind = int(row.integer(u"KhHyZt"));
    header.date = row.dateTime(u"rq", posting::Need::Required);
    header.handler = row.text(u"ygmc", 50);
    header.account = row.text(u"fkfs", 50);
    header.remark = row.text(u"bz", 200);
    header.branchId = row.text(u"Chain_ID", 50);
    header.linkedId = row.text(u"DD_ID", 20);
    header.operatorName = sessionOperator(ctx, row.text(u"U_name", 50));
    const QString replaced = row.text(u"old_id", 20);
    const QList<posting::BillLine> lines = posting::readLines(v1, row.text(u"ckmc", 50));
    // The right depends on the bill's kind, so it can be checked only once zt has been read.
    const Right right = rightOf(header.kind);
    ctx.requireRight(right.group, right.position);
    db::Transaction &tx = ctx.beginWrite();
    // The number is taken in the transaction that writes the rows, so both are committed together.
    // It is dated by the server's clock, not by the header's rq.
    const QString number =
        posting::takeSheetNumber(tx, replaced, header.kind, bills::BillKind::TemporaryBill, ctx.now().date());
    posting::writeTempSheet(tx, number, header, lines, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

void addTemporaryBillMethods(MethodTable &table)
{
    table.add("Save_Temp_Dj", Save_Temp_Dj);
}

} // namespace methods
