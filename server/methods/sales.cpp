// Parts sales: settled sales and sales returns, posted through the posting core.
#include "method_table.h"
#include "settled_bill.h"

namespace methods {

namespace {

// Sales rights (group 3): 9 settles a sale, 11 a sales return.
constexpr Right settleSale{3, 9};
constexpr Right settleReturn{3, 11};
constexpr Right exchange{3, 33};
constexpr Right reverseOrDelete{3, 29};

int Save_PfXs(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveSettledBill(ctx, posting::partsSale, {settleSale}, v1, v2);
    return 0;
}

int Save_XsTh(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2)
{
    djid = saveSettledBill(ctx, posting::salesReturn, {settleReturn}, v1, v2);
    return 0;
}

// One bill: v2 the lines taken back (into ckmc_t unless a line names its warehouse), v3 the lines
// issued (out of ckmc). The taken-back lines come first in the ledger, as the screen lists them.
int Update_Xshh(MethodContext &ctx, QString &Result_Str, QString &djid, const DataPacket &v1, const DataPacket &v2,
                const DataPacket &v3)
{
    posting::Bill bill = posting::readBill(v3, v1);
    const QString returnWarehouse =
        bill.header.returnWarehouse.isEmpty() ? bill.header.warehouse : bill.header.returnWarehouse;
    QList<posting::BillLine> lines = posting::readLines(v2, returnWarehouse);
    for (posting::BillLine &line : lines) {
        line.takenBack = true;
    }
    bill.lines = lines + bill.lines;
    djid = saveSettledBill(ctx, posting::salesExchange, {exchange}, std::move(bill));
    return 0;
}

// The sale or sales return goes back to the temporary bills under its own number.
int Update_Fjz_Ckd(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    reverseSettledBill(ctx, posting::Side::Sales, posting::ReversalMode::ToTemporaryBill, reverseOrDelete, v1);
    return 0;
}

// The bill is gone; the log keeps its number, amounts and the reason.
int Update_Delete_Ckd(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    reverseSettledBill(ctx, posting::Side::Sales, posting::ReversalMode::Delete, reverseOrDelete, v1);
    return 0;
}

} // namespace

void addSalesMethods(MethodTable &table)
{
    table.add("Save_PfXs", Save_PfXs);
    table.add("Save_XsTh", Save_XsTh);
    table.add("Update_Xshh", Update_Xshh);
    table.add("Update_Fjz_Ckd", Update_Fjz_Ckd);
    table.add("Update_Delete_Ckd", Update_Delete_Ckd);
}

} // namespace methods
