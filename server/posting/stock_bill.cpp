/*
 * Posts bills that move stock without a counterparty: goods written off, goods found, and moves
 * between two warehouses. postStockBill runs one path for the three, steered by a StockBillRules
 * value: checkBill refuses bad input first, then the Stock rows are locked, the number is drawn,
 * and the lines change stock and get their ledger rows one by one. checkBill returns the part
 * facts in the order of the lines, and the posting loop reads them by the same index. Shortages
 * are found after the writes, so the caller must roll its transaction back on a Refusal.
 */
#include "stock_bill.h"

#include "bill_number.h"
#include "errors.h"
#include "month_end.h"
#include "stock.h"
#include "stored_values.h"

#include <case_blind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

const StockBillRules lossBill{bills::BillKind::Loss, bills::LedgerKind::Loss, false};
const StockBillRules surplusBill{bills::BillKind::Surplus, bills::LedgerKind::Surplus, false};
// The ledger kind given here belongs to the sending row; postStockBill writes the receiving row as
// TransferIn itself.
const StockBillRules transferBill{bills::BillKind::Transfer, bills::LedgerKind::TransferOut, true};

namespace {

void checkWarehouse(db::SqlRunner &tx, const QString &name, const QString &missing)
{
    if (name.isEmpty()) {
        throw Refusal(missing);
    }
    if (!warehouseExists(tx, name)) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(name));
    }
}

QList<PartFacts> checkBill(db::SqlRunner &tx, const StockBillRules &rules, const Bill &bill)
{
    const BillHeader &h = bill.header;
    if (bill.lines.isEmpty()) {
        throw Refusal(u"单据没有配件明细，不能保存！"_s);
    }
    checkWarehouse(tx, h.warehouse, rules.transfer ? u"请选择发货仓库！"_s : u"请选择仓库！"_s);
    if (rules.transfer) {
        checkWarehouse(tx, h.receivingWarehouse, u"请选择收货仓库！"_s);
        // Names that differ only in letter case mean the same warehouse, so a plain comparison
        // would let a transfer to itself through.
        if (case_blind::same(h.warehouse, h.receivingWarehouse)) {
            throw Refusal(u"发货仓库与收货仓库不能相同！"_s);
        }
    }
    refuseClosedDate(tx, h.date);
    QList<PartFacts> facts;
    for (const BillLine &line : bill.lines) {
        // The direction comes from the ledger kind, not from a sign, and receiveStock and
        // issueStock want a quantity above zero.
        if (line.quantity <= 0) {
            throw Refusal(u"配件[%1]的数量必须大于0！"_s.arg(line.partId));
        }
        if (line.unitPrice < Currency()) {
            throw Refusal(u"配件[%1]的单价不能为负数！"_s.arg(line.partId));
        }
        const std::optional<PartFacts> known = partFacts(tx, line.partId, line.unit);
        if (!known) {
            throw Refusal(u"配件[%1]不存在！"_s.arg(line.partId));
        }
        if (!known->keptInStock) {
            throw Refusal(u"配件[%1]不做库存管理，不能开库存单据！"_s.arg(line.partId));
        }
        facts << *known;
    }
    return facts;
}

LedgerRow rowOf(const Bill &bill, const BillLine &line, const QString &number, const QDateTime &now)
{
    const BillHeader &h = bill.header;
    LedgerRow row;
    row.billId = number;
    row.dateTime = storedDateTime(h.date);
    row.entryTime = storedDateTime(now);
    row.partId = line.partId;
    row.unitPrice = line.unitPrice;
    row.discountRate = line.discountRate;
    row.handler = h.handler;
    row.operatorName = h.operatorName;
    row.remark = line.remark;
    row.invoiceNo = h.remark;
    row.branchId = h.branchId;
    row.unit = line.unit;
    row.barcode = line.barcode;
    row.usefulLife = line.usefulLife;
    return row;
}

} // namespace

QString postStockBill(db::SqlRunner &tx, const StockBillRules &rules, const Bill &bill, const QDateTime &now)
{
    const QList<PartFacts> facts = checkBill(tx, rules, bill);
    const BillHeader &h = bill.header;
    QList<StockKey> keys;
    for (const BillLine &line : bill.lines) {
        keys << StockKey{line.partId, h.warehouse};
        if (rules.transfer) {
            keys << StockKey{line.partId, h.receivingWarehouse};
        }
    }
    // Both warehouses of a transfer go into one call, which puts the keys in locking order. It
    // stands before nextBillNumber because these locks must be the bill's first.
    lockStock(tx, keys);
    const QString number = nextBillNumber(tx, rules.numbering, now.date());
    const bool inflow = bills::bringsStockIn(rules.ledgerKind);
    const bool mayGoNegative = negativeStockAllowed(tx);
    QStringList shortages;
    for (int i = 0; i < bill.lines.size(); ++i) {
        const BillLine &line = bill.lines[i];
        // Stock is kept in main units: 2 boxes of 12 move 24.
        const double units = storedQuantity(line.quantity * facts[i].unitsPerLine);
        const StockKey key{line.partId, h.warehouse};
        // Read anew for each line, since an earlier line of the same part may have moved it: with
        // 5 in stock and two lines of 3 going out, the second finds 2 and ends at -1.
        StockLevel level = stockLevel(tx, key);
        LedgerRow row = rowOf(bill, line, number, now);
        row.kind = rules.ledgerKind;
        row.warehouse = h.warehouse;
        Currency unitCost = level.unitCost; // per main unit
        if (inflow) {
            // Without stock there is no average to go by, so the typed price counts: 120 at rate
            // 0.9 is 108 for a box of 12, thus 9 per main unit, and the ledger row below gets 9 ×
            // 12 = 108.
            if (level.quantity <= 0) {
                unitCost =
                    money::share(money::discountedPrice(line.unitPrice, line.discountRate), facts[i].unitsPerLine);
            }
            row.quantity = line.quantity;
            row.mainUnits = units;
            row.stockAfter = receiveStock(tx, key, level, units, unitCost, rules.ledgerKind);
        } else {
            row.quantity = -line.quantity;
            row.mainUnits = -units;
            row.stockAfter = issueStock(tx, key, level, units, rules.ledgerKind);
            if (row.stockAfter < 0 && !mayGoNegative) {
                shortages << u"配件编号[%1]，库存数量[%2]，出库数量[%3]"_s.arg(line.partId)
                                 .arg(storedQuantity(level.quantity))
                                 .arg(units);
            }
        }
        row.unitCost = unitCost * facts[i].unitsPerLine;
        if (rules.transfer) {
            row.transferWarehouse = h.receivingWarehouse;
        }
        writeLedgerRow(tx, row);
        if (rules.transfer) {
            const StockKey target{line.partId, h.receivingWarehouse};
            LedgerRow in = rowOf(bill, line, number, now);
            in.kind = bills::LedgerKind::TransferIn;
            in.warehouse = h.receivingWarehouse;
            in.quantity = line.quantity;
            in.mainUnits = units;
            in.unitCost = row.unitCost;
            in.stockAfter = receiveStock(tx, target, units, unitCost, in.kind);
            writeLedgerRow(tx, in);
        }
    }
    // Thrown after the loop, so that one message names all the short lines.
    if (!shortages.isEmpty()) {
        throw Refusal(u"以下配件库存数量小于出库数量：\r"_s + shortages.join(u"\r"_s));
    }
    return number;
}

} // namespace posting
