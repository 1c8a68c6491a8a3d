// Sales and purchase orders (Save_Xsdd, Save_cgdd, Delete_xsdd, Delete_cgdd): the lines wait in
// TempSheet until a bill is made from them; the deposit is booked at once as the counterparty's
// prepayment.
#include "errors.h"
#include "method_table.h"
#include "posting/balances.h"
#include "posting/order_deletion.h"
#include "posting/order_deposit.h"
#include "posting/packet_row.h"
#include "posting/temp_sheet.h"
#include "rightful_write.h"
#include "settled_bill.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Turns order packets into calls on the posting layer. Both save methods run through saveOrder,
// where the side picks the sheet and bill kinds and the party; both delete methods check the id
// and leave the work to deleteOpenOrder. Rights and packets are read before beginWrite, and commit
// is the last database step, so a refusal on the way never reaches it.
constexpr Right saveSalesOrder{3, 24};
constexpr Right savePurchaseOrder{2, 18};
constexpr Right deleteSalesOrder{3, 26};
constexpr Right deletePurchaseOrder{2, 20};
// Counted after trimming. saveOrder reads old_id with the same limit, written there as a literal
// 20, so the two change together.
constexpr int orderIdWidth = 20;

QString saveOrder(MethodContext &ctx, posting::Side side, Right right, const DataPacket &lines,
                  const DataPacket &headerPacket)
{
    ctx.requireRight(right.group, right.position);
    const bool sales = side == posting::Side::Sales;
    const posting::PacketRow row = posting::PacketRow::onlyRow(headerPacket, u"订单表头");
    posting::TempSheetHeader header;
    header.kind = sales ? bills::TempSheetKind::SalesOrder : bills::TempSheetKind::PurchaseOrder;
    header.counterpartyId = row.text(u"Ghs_id", 50);
    header.counterpartyName = row.text(u"Ghs_Name", 200);
    header.date = row.dateTime(u"rq", posting::Need::Required);
    header.handler = row.text(u"ygmc", 50);
    header.account = row.text(u"fkfs", 50);
    header.remark = row.text(u"bz", 200);
    header.branchId = row.text(u"Chain_ID", 50);
    // Only the day is kept, and the field may be missing; the order's own date above is required
    // and keeps its time.
    header.deliveryDate = row.dateTime(u"JhRQ").date();
    header.deposit = row.money(u"yfje");
    header.operatorName = sessionOperator(ctx, row.text(u"U_name", 50));
    const QString replaced = row.text(u"old_id", 20);
    const QList<posting::BillLine> orderLines = posting::readLines(lines, row.text(u"ckmc", 50));

    db::Transaction &tx = ctx.beginWrite();
    // Comes before the deposit and the sheet because both are stored under this number.
    const QString number = posting::takeSheetNumber(
        tx, replaced, header.kind, sales ? bills::BillKind::SalesOrder : bills::BillKind::PurchaseOrder,
        ctx.now().date());
    const posting::Party party = sales ? posting::Party::Customer : posting::Party::Supplier;
    // An empty id is refused without a lookup, and lockBalance returning false counts as an
    // unknown counterparty. Both give the same message, with empty brackets for an empty id.
    if (header.counterpartyId.isEmpty() || !posting::lockBalance(tx, party, header.counterpartyId)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(sales ? u"客户"_s : u"供货商"_s, header.counterpartyId));
    }
    // The order is being saved again under its own number, so its earlier deposit goes out before
    // the new one is booked. Otherwise an order resaved with 150 instead of 100 would count 250.
    if (number == replaced) {
        posting::withdrawDeposit(tx, side, number);
    }
    // The braces fill the struct by position, and several neighbours are strings, so a swapped
    // pair would still compile.
    posting::bookDeposit(tx,
                         {side, number, header.counterpartyId, header.counterpartyName, header.account, header.deposit,
                          header.date, header.handler, header.remark, header.operatorName, header.branchId},
                         ctx.now());
    posting::writeTempSheet(tx, number, header, orderLines, ctx.now());
    tx.commit();
    return number;
}

int Save_Xsdd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    // The lines come in v1 and the header row in v2. djid is assigned only once saveOrder has
    // committed; a throw leaves it as it was.
    djid = saveOrder(ctx, posting::Side::Sales, saveSalesOrder, v1, v2);
    return 0;
}

int Save_cgdd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveOrder(ctx, posting::Side::Purchase, savePurchaseOrder, v1, v2);
    return 0;
}

// Callers go on with the returned id, not the raw one: 20 characters with blanks around them pass,
// 21 do not.
QString checkedOrderId(const QString &id)
{
    const QString orderId = id.trimmed();
    if (orderId.isEmpty() || orderId.size() > orderIdWidth) {
        throw BadParameters(u"订单号须为 1 至 %1 个字符"_s.arg(orderIdWidth));
    }
    return orderId;
}

// An open sales order goes with its deposit, in one transaction: the deposit returns to the
// customer's balance and leaves the account it was paid into. An order a sale was made from stays.
int Delete_xsdd(MethodContext &ctx, QString &Result_Str, const QString &id)
{
    requireRights(ctx, {deleteSalesOrder});
    const QString orderId = checkedOrderId(id);
    db::Transaction &tx = ctx.beginWrite();
    posting::deleteOpenOrder(tx, posting::Side::Sales, orderId);
    tx.commit();
    return 0;
}

// An open purchase order goes with its deposit, in one transaction; a received one stays.
int Delete_cgdd(MethodContext &ctx, QString &Result_Str, const QString &id)
{
    requireRights(ctx, {deletePurchaseOrder});
    const QString orderId = checkedOrderId(id);
    db::Transaction &tx = ctx.beginWrite();
    posting::deleteOpenOrder(tx, posting::Side::Purchase, orderId);
    tx.commit();
    return 0;
}

} // namespace

// The handlers have internal linkage, so they are reached through this table, by these exact
// strings with their uneven case.
void addOrderMethods(MethodTable &table)
{
    table.add("Save_Xsdd", Save_Xsdd);
    table.add("Save_cgdd", Save_cgdd);
    table.add("Delete_xsdd", Delete_xsdd);
    table.add("Delete_cgdd", Delete_cgdd);
}

} // namespace methods
