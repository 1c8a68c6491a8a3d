// Receipt vouchers of customers (Update_Khzw) and payment vouchers of suppliers (Update_Ghszw):
// money that pays off open bills or is held as a prepayment.
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "posting/settlement_voucher.h"
#include "rightful_write.h"
#include "settled_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right salesReceipt{3, 7};
constexpr Right repairReceipt{4, 9};
constexpr Right supplierPayment{2, 7};
// "yyyy-mm-dd"
constexpr int dayTextWidth = 10;

// The ticked bills of the open-bills packet with something applied; the rest are ignored.
QList<posting::VoucherApplication> applicationsOf(const DataPacket &bills)
{
    QList<posting::VoucherApplication> applications;
    for (int i = 0; i < bills.rowCount(); ++i) {
        const posting::PacketRow row(bills, i);
        posting::VoucherApplication a{row.text(u"id", 20, posting::Need::Required), row.money(u"hkje"),
                                      row.money(u"yhje")};
        if (row.flag(u"fk_zt") && !(a.paid.isZero() && a.discount.isZero())) {
            applications << a;
        }
    }
    return applications;
}

posting::Voucher readVoucher(MethodContext &ctx, posting::Side side, const DataPacket &header, const DataPacket &bills)
{
    const bool sales = side == posting::Side::Sales;
    const posting::PacketRow row = posting::PacketRow::onlyRow(header, u"单据表头");
    posting::Voucher v;
    v.side = side;
    v.counterpartyId = row.text(sales ? u"kh_id" : u"Ghs_id", 50);
    v.counterpartyName = row.text(sales ? u"kh_Name" : u"Ghs_Name", 200);
    v.amount = row.money(u"fkje", posting::Need::Required);
    v.discount = row.money(u"yhje");
    v.account = row.text(u"fkfs", 50);
    v.handler = row.text(u"ygmc", 50);
    v.date = row.dateTime(u"rq", posting::Need::Required);
    // The screens send the day only; the voucher keeps the time it was saved at, so that it sorts
    // after the bills of its day entered before it.
    if (row.text(u"rq", 20).size() <= dayTextWidth) {
        v.date = QDateTime(v.date.date(), ctx.now().time());
    }
    v.remark = row.text(u"bz", 200);
    v.operatorName = sessionOperator(ctx, row.text(u"U_Name", 50));
    v.prepayment = row.flag(u"Yfk");
    if (sales && row.integer(u"KhOrHy") != 0) {
        throw Refusal(u"会员的收款不能在此保存！"_s);
    }
    if (!v.prepayment) {
        v.applications = applicationsOf(bills);
    }
    return v;
}

void postVoucher(MethodContext &ctx, const posting::Voucher &voucher)
{
    db::Transaction &tx = ctx.beginWrite();
    posting::postVoucher(tx, voucher, ctx.now());
    tx.commit();
}

int Update_Khzw(MethodContext &ctx, QString &Result_Str, const DataPacket &v1, const DataPacket &v2)
{
    // Both the sales and the repair screens take receipts.
    requireAnyRight(ctx, {salesReceipt, repairReceipt});
    const posting::Voucher voucher = readVoucher(ctx, posting::Side::Sales, v1, v2);
    postVoucher(ctx, voucher);
    return 0;
}

int Update_Ghszw(MethodContext &ctx, QString &Result_Str, const DataPacket &v1, const DataPacket &v2)
{
    ctx.requireRight(supplierPayment.group, supplierPayment.position);
    const posting::Voucher voucher = readVoucher(ctx, posting::Side::Purchase, v1, v2);
    postVoucher(ctx, voucher);
    return 0;
}

} // namespace

void addSettlementMethods(MethodTable &table)
{
    table.add("Update_Khzw", Update_Khzw);
    table.add("Update_Ghszw", Update_Ghszw);
}

} // namespace methods
