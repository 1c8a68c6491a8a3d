// Parts sales: settled sales and sales returns, posted through the posting core.
#include "errors.h"
#include "method_table.h"
#include "posting/stored_values.h"
#include "repair_reversal.h"
#include "rightful_write.h"
#include "settled_bill.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// Sales rights (group 3): 9 settles a sale, 11 a sales return.
constexpr Right settleSale{3, 9};
constexpr Right settleReturn{3, 11};
constexpr Right exchange{3, 33};
constexpr Right reverseOrDelete{3, 29};
// The courier of a saved sale is changed from the sales query.
constexpr Right salesQuery{3, 5};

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
    requireRights(ctx, {exchange});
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

// The sale, sales return or repair bill goes back to the temporary bills under its own number.
int Update_Fjz_Ckd(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    const posting::ReversalRequest request =
        readReversal(ctx, posting::Side::Sales, posting::ReversalMode::ToTemporaryBill, v1);
    if (isRepairBillNumber(request.billId)) {
        reverseRepairBill(ctx, request);
        return 0;
    }
    reverseSettledBill(ctx, posting::Side::Sales, posting::ReversalMode::ToTemporaryBill, reverseOrDelete, v1);
    return 0;
}

// The bill is gone; the log keeps its number, amounts and the reason.
int Update_Delete_Ckd(MethodContext &ctx, QString &Result_Str, const DataPacket &v1)
{
    reverseSettledBill(ctx, posting::Side::Sales, posting::ReversalMode::Delete, reverseOrDelete, v1);
    return 0;
}

// The courier of a settled sale: its cost XS_CB loses the stored fee and gains the new one, both
// read and written under the bill's row lock, so two changes never lose one another. An empty
// courier name clears the courier, its fee and waybill number.
int Update_Kdxx(MethodContext &ctx, QString &Result_Str, const QString &id, const QString &Kdmc, Currency Kdje,
                const QString &Kddh)
{
    constexpr int courierWidth = 50;
    constexpr int waybillWidth = 20;
    const QString courier = Kdmc.trimmed();
    if (Kdje < Currency()) {
        throw Refusal(u"快递费用不能为负数！"_s);
    }
    if (courier.size() > courierWidth || Kddh.size() > waybillWidth) {
        throw Refusal(u"快递名称不能超过%1个字符，快递单号不能超过%2个字符！"_s.arg(courierWidth).arg(waybillWidth));
    }
    db::Transaction &tx = beginWriteUnder(ctx, {salesQuery});
    const QString lock = tx.backend() == db::Backend::PostgreSQL ? u" FOR UPDATE"_s : QString();
    QSqlQuery q = tx.exec(u"SELECT XS_CB, Kdje FROM PJ_CK WHERE id = ? AND Dj_zt = ?"_s + lock,
                          {id, int(bills::SalesBillKind::Sale)});
    if (!q.next() || !id.startsWith(bills::numberPrefix(bills::BillKind::Sale))) {
        throw Refusal(u"销售单[%1]不存在！"_s.arg(id));
    }
    const Currency storedCost = posting::storedMoney(q.value(0));
    const Currency storedFee = posting::storedMoney(q.value(1));
    const Currency fee = courier.isEmpty() ? Currency() : Kdje;
    tx.exec(u"UPDATE PJ_CK SET Kdmc = ?, Kdje = ?, Kddh = ?, XS_CB = ? WHERE id = ?"_s,
            {courier, posting::bound(fee), courier.isEmpty() ? QString() : Kddh,
             posting::bound(storedCost - storedFee + fee), id});
    tx.commit();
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
    table.add("Update_Kdxx", Update_Kdxx);
}

} // namespace methods
