/*
 * Sets the starting stock of a part in a warehouse, replacing any earlier opening. The checks come
 * first, then the stock lock, then the test that the ledger holds nothing but openings for the
 * pair. After that the old rows go, the stock is set and one new ledger row is written.
 */
#include "opening_stock.h"

#include "bill_number.h"
#include "errors.h"
#include "month_end.h"
#include "stock.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <bill_kind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

QString postOpeningStock(db::SqlRunner &tx, const OpeningStock &e, const QDateTime &now)
{
    if (e.quantity < 0 || e.unitCost < Currency()) {
        throw Refusal(u"期初数量和成本价格不能为负数！"_s);
    }
    if (e.warehouse.isEmpty() || !warehouseExists(tx, e.warehouse)) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(e.warehouse));
    }
    const std::optional<PartFacts> facts = partFacts(tx, e.partId, e.unit);
    if (!facts) {
        throw Refusal(u"配件[%1]不存在！"_s.arg(e.partId));
    }
    if (!facts->keptInStock) {
        throw Refusal(u"配件[%1]不做库存管理，不能期初建账！"_s.arg(e.partId));
    }
    const StockKey key{e.partId, e.warehouse};
    // Locked before the ledger is counted, so that a posting taking the same lock cannot add a
    // movement between the check and the write.
    lockStock(tx, {key});
    const int opening = int(bills::LedgerKind::OpeningStock);
    if (tx.scalar(u"SELECT COUNT(*) FROM StockChange WHERE P_ID = ? AND W_Name = ? AND zt <> ?"_s,
                  {e.partId, e.warehouse, opening})
            .toInt() > 0) {
        throw Refusal(u"该配件已经发生过业务，不能期初建帐！"_s);
    }
    refuseClosedDate(tx, now);
    QSqlQuery earlier = tx.exec(u"SELECT MIN(Date_Time), COALESCE(SUM(Unit_SL), 0) FROM StockChange "
                                "WHERE P_ID = ? AND W_Name = ? AND zt = ?"_s,
                                {e.partId, e.warehouse, opening});
    earlier.next();
    // The old rows are about to be deleted, so their earliest date must lie outside the closed
    // periods as well as today's.
    if (!earlier.value(0).toString().isEmpty()) {
        refuseClosedDate(tx, QDateTime::fromString(earlier.value(0).toString(), u"yyyy-MM-dd HH:mm:ss"_s));
    }
    const double earlierQuantity = earlier.value(1).toDouble();
    tx.exec(u"DELETE FROM StockChange WHERE P_ID = ? AND W_Name = ? AND zt = ?"_s, {e.partId, e.warehouse, opening});
    // With 12 main units to the entry's unit, 2 at a cost of 120 become 24 at 10 each.
    const double units = storedQuantity(e.quantity * facts->unitsPerLine);
    const Currency perMainUnit = e.quantity > 0 ? money::share(e.unitCost, facts->unitsPerLine) : Currency();
    // The difference to the old opening goes along: 24 after an earlier 10 passes 14.
    setStock(tx, key, units, perMainUnit, units - earlierQuantity, 0);
    // The old rows are gone and the stock is at zero by now, so taking an opening back needs no
    // new row.
    if (e.quantity == 0) {
        return {};
    }
    LedgerRow row;
    row.billId = nextBillNumber(tx, bills::BillKind::OpeningStock, now.date());
    row.kind = bills::LedgerKind::OpeningStock;
    row.dateTime = storedDateTime(now);
    row.entryTime = row.dateTime;
    row.partId = e.partId;
    row.quantity = e.quantity;
    row.mainUnits = units;
    row.unitPrice = e.unitCost;
    row.unitCost = row.unitPrice;
    row.stockAfter = units;
    row.warehouse = e.warehouse;
    row.operatorName = e.operatorName;
    row.branchId = e.branchId;
    row.unit = e.unit;
    row.barcode = e.barcode;
    writeLedgerRow(tx, row);
    return row.billId;
}

} // namespace posting
