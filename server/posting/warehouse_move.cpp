/*
 * Empties one warehouse into another inside the caller's transaction. Both names are resolved to
 * their stored spelling, the parts with stock are listed, and the stock rows of both warehouses
 * are locked before quantities are used. Each part with positive stock is then issued and received
 * at the same unit cost, and the running totals fill the summary row. A refusal for negative stock
 * comes after other parts may have been written, so the caller must roll back when it is thrown.
 */
#include "warehouse_move.h"

#include "bill_number.h"
#include "errors.h"
#include "month_end.h"
#include "stock.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Holds no quantity, because the list is read before the locks are taken; the amount to move comes
// from the locked stock level.
struct SourcePart
{
    QString partId;
    QString unit;
    QString barcode;
};

// The warehouse as the list spells it.
QString knownWarehouse(db::SqlRunner &tx, const QString &name, const QString &missing)
{
    if (name.isEmpty()) {
        throw Refusal(missing);
    }
    const QVariant stored = tx.scalar(u"SELECT W_Name FROM WareBasic WHERE W_Name = ?"_s, {name});
    if (!stored.isValid()) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(name));
    }
    return stored.toString();
}

// The parts of the source that hold stock; rows at zero have nothing to move.
QList<SourcePart> partsHeldIn(db::SqlRunner &tx, const QString &warehouse)
{
    // Negative rows pass the <> 0 test, so that the move can report them instead of silently
    // leaving them behind.
    QSqlQuery q = tx.exec(u"SELECT s.P_ID, p.P_Unit, p.P_Tm FROM Stock s JOIN PartBasic p ON p.P_ID = s.P_ID "
                          "WHERE s.W_Name = ? AND p.Kc_SP = 0 AND s.Part_SL <> 0 ORDER BY s.P_ID"_s,
                          {warehouse});
    QList<SourcePart> parts;
    while (q.next()) {
        parts << SourcePart{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    return parts;
}

// Fills what the two ledger rows of a part share. Kind, warehouse, quantities, prices and
// resulting stock are left to the caller. The user's remark goes into invoiceNo, since remark
// carries the fixed text.
LedgerRow rowOf(const WarehouseMove &move, const SourcePart &part, const QString &number, const QDateTime &now)
{
    LedgerRow row;
    row.billId = number;
    row.dateTime = storedDateTime(now);
    row.entryTime = row.dateTime;
    row.partId = part.partId;
    row.handler = move.handler;
    row.operatorName = move.operatorName;
    row.remark = u"商品移库"_s;
    row.invoiceNo = move.remark;
    row.unit = part.unit;
    row.barcode = part.barcode;
    return row;
}

} // namespace

MovedStock moveWarehouse(db::SqlRunner &tx, const WarehouseMove &request, const QDateTime &now)
{
    // A copy is needed because the stored spellings replace the requested names, and the stock
    // keys and ledger rows are built from them.
    WarehouseMove move = request;
    move.source = knownWarehouse(tx, request.source, u"移出仓库不能为空！"_s);
    move.target = knownWarehouse(tx, request.target, u"移入仓库不能为空！"_s);
    if (case_blind::same(move.source, move.target)) {
        throw Refusal(u"移出仓库和移入仓库不能相同！"_s);
    }
    refuseClosedDate(tx, now);
    const QList<SourcePart> parts = partsHeldIn(tx, move.source);
    if (parts.isEmpty()) {
        throw Refusal(u"仓库[%1]中没有库存，不需要移库！"_s.arg(move.source));
    }
    QList<StockKey> keys;
    for (const SourcePart &part : parts) {
        // Both sides of every part go into one lock request, before the first stock change.
        keys << StockKey{part.partId, move.source} << StockKey{part.partId, move.target};
    }
    LockedStock locked = lockStock(tx, keys);
    MovedStock moved;
    moved.number = nextBillNumber(tx, bills::BillKind::Transfer, now.date());
    QStringList negative;
    for (const SourcePart &part : parts) {
        const StockKey from{part.partId, move.source};
        const StockKey to{part.partId, move.target};
        StockLevel &source = locked[stockKeyText(from)];
        StockLevel &target = locked[stockKeyText(to)];
        const double quantity = source.quantity;
        // Negative parts are collected rather than refused at once, so that one message names them
        // all.
        if (quantity < 0) {
            negative << u"配件编号[%1]，库存数量[%2]"_s.arg(part.partId).arg(storedQuantity(quantity));
            continue;
        }
        if (quantity == 0) {
            continue; // taken out by a bill since the rows were listed
        }
        // Read before the issue and used for both rows, so the goods arrive at the cost at which
        // they left.
        const Currency unitCost = source.unitCost;
        LedgerRow out = rowOf(move, part, moved.number, now);
        out.kind = bills::LedgerKind::TransferOut;
        out.warehouse = move.source;
        out.transferWarehouse = move.target;
        // The ledger row is signed while issueStock takes the plain quantity: 4 pieces leave as -4
        // here and arrive as 4 in the second row.
        out.quantity = -quantity;
        out.mainUnits = -quantity;
        out.unitPrice = unitCost;
        out.unitCost = unitCost;
        out.stockAfter = issueStock(tx, from, source, quantity, out.kind);
        writeLedgerRow(tx, out);
        LedgerRow in = rowOf(move, part, moved.number, now);
        in.kind = bills::LedgerKind::TransferIn;
        in.warehouse = move.target;
        in.quantity = quantity;
        in.mainUnits = quantity;
        in.unitPrice = unitCost;
        in.unitCost = unitCost;
        in.stockAfter = receiveStock(tx, to, target, quantity, unitCost, in.kind);
        writeLedgerRow(tx, in);
        moved.quantity = storedQuantity(moved.quantity + quantity);
        moved.value += money::stockValue(quantity, unitCost);
    }
    if (!negative.isEmpty()) {
        throw Refusal(u"以下配件的库存小于0，不能移库：\r"_s + negative.join(u"\r"_s));
    }
    tx.exec(u"INSERT INTO Stock_Yk (Date_Time, W_Name1, W_Name2, Kcsl, Kcje, jbr, bz, U_Name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {storedDateTime(now), move.source, move.target, moved.quantity, bound(moved.value), move.handler,
             move.remark, move.operatorName});
    return moved;
}

} // namespace posting
