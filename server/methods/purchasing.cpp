// Purchasing: goods receipts and purchase returns, posted through the posting core.
#include "method_table.h"
#include "settled_bill.h"

namespace methods {

namespace {

// Purchase rights (group 2): 8 settles a receipt, 10 a return.
constexpr Right settleReceipt{2, 8};
constexpr Right settleReturn{2, 10};
constexpr Right reverseOrDelete{2, 23};

// Statuses 0 and 1 only: the receipt screen counts anything but −1 and 1 as saved.
int Save_cgjh(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveSettledBill(ctx, posting::goodsReceipt, {settleReceipt}, v1, v2);
    return 0;
}

int Save_cgth(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveSettledBill(ctx, posting::purchaseReturn, {settleReturn}, v1, v2);
    return 0;
}

// The receipt or return goes back to the temporary bills under its own number.
int Update_Fjz_Rkd(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    reverseSettledBill(ctx, posting::Side::Purchase, posting::ReversalMode::ToTemporaryBill, reverseOrDelete, v1);
    return 0;
}

// A deleted receipt stays findable among the temporary bills, with the reason as its remark.
int Update_Delete_Rkd(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    reverseSettledBill(ctx, posting::Side::Purchase, posting::ReversalMode::Delete, reverseOrDelete, v1);
    return 0;
}

} // namespace

void addPurchasingMethods(MethodTable &table)
{
    table.add("Save_cgjh", Save_cgjh);
    table.add("Save_cgth", Save_cgth);
    table.add("Update_Fjz_Rkd", Update_Fjz_Rkd);
    table.add("Update_Delete_Rkd", Update_Delete_Rkd);
}

} // namespace methods
