// Sales and purchase orders (Save_Xsdd, Save_cgdd, Delete_xsdd): the lines wait in TempSheet until
// a bill is made from them; the deposit is booked at once as the counterparty's prepayment.
#include "errors.h"
#include "method_table.h"
#include "posting/balances.h"
#include "posting/order_deposit.h"
#include "posting/packet_row.h"
#include "posting/temp_sheet.h"
#include "settled_bill.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right saveSalesOrder{3, 24};
constexpr Right savePurchaseOrder{2, 18};
constexpr Right deleteSalesOrder{3, 26};

QString saveOrder(MethodContext &ctx, posting::Side side, Right right, const DataPacket &lines,
                  const DataPacket &headerPacket)
{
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
    header.deliveryDate = row.dateTime(u"JhRQ").date();
    header.deposit = row.money(u"yfje");
    header.operatorName = sessionOperator(ctx, row.text(u"U_name", 50));
    const QString replaced = row.text(u"old_id", 20);
    const QList<posting::BillLine> orderLines = posting::readLines(lines, row.text(u"ckmc", 50));
    ctx.requireRight(right.group, right.position);

    db::Transaction &tx = ctx.beginWrite();
    const QString number = posting::takeSheetNumber(
        tx, replaced, header.kind, sales ? bills::BillKind::SalesOrder : bills::BillKind::PurchaseOrder,
        ctx.now().date());
    const posting::Party party = sales ? posting::Party::Customer : posting::Party::Supplier;
    if (header.counterpartyId.isEmpty() || !posting::lockBalance(tx, party, header.counterpartyId)) {
        throw Refusal(u"%1[%2]不存在！"_s.arg(sales ? u"客户"_s : u"供货商"_s, header.counterpartyId));
    }
    if (number == replaced) {
        posting::withdrawDeposit(tx, side, number);
    }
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
    djid = saveOrder(ctx, posting::Side::Sales, saveSalesOrder, v1, v2);
    return 0;
}

int Save_cgdd(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveOrder(ctx, posting::Side::Purchase, savePurchaseOrder, v1, v2);
    return 0;
}

// Removes an open sales order with its deposit voucher, handing the deposit back to the customer's
// balance and taking it out of the account it was paid into. Refusals: no sales order of that
// number, or an order a sale was already made from (its deposit went into that sale).
int Delete_xsdd(MethodContext &ctx, QString &Result_Str, const QString &id)
{
    ctx.requireRight(deleteSalesOrder.group, deleteSalesOrder.position);
    db::Transaction &tx = ctx.beginWrite();
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery rows = tx.exec(u"SELECT SaveZT FROM TempSheet WHERE id = ? AND zt = ?"_s + lock,
                             {id, int(bills::TempSheetKind::SalesOrder)});
    bool found = false;
    while (rows.next()) {
        found = true;
        if (rows.value(0).toInt() != bills::tempSheetOpen) {
            throw Refusal(u"该订单已经销售，不能删除！"_s);
        }
    }
    if (!found) {
        throw Refusal(u"销售订单[%1]不存在！"_s.arg(id));
    }
    posting::withdrawDeposit(tx, posting::Side::Sales, id);
    tx.exec(u"DELETE FROM TempSheet WHERE id = ? AND zt = ?"_s, {id, int(bills::TempSheetKind::SalesOrder)});
    tx.commit();
    return 0;
}

} // namespace

void addOrderMethods(MethodTable &table)
{
    table.add("Save_Xsdd", Save_Xsdd);
    table.add("Save_cgdd", Save_cgdd);
    table.add("Delete_xsdd", Delete_xsdd);
}

} // namespace methods
