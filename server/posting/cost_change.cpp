/*
 * Sets a part's average cost in one warehouse by hand and records the change. Every refusal comes
 * before the first write. The stock row is then locked and read, its cost replaced, and a
 * CB_Change row written from the values read under the lock. The function does not commit, so the
 * caller's transaction keeps the new cost and its record together.
 */
#include "cost_change.h"

#include "errors.h"
#include "stock.h"
#include "stored_values.h"

using namespace Qt::Literals::StringLiterals;

namespace posting {

CostChanged changeAverageCost(db::SqlRunner &tx, const CostChange &change, const QDateTime &now)
{
    if (change.newCost < Currency()) {
        throw Refusal(u"成本价不能小于0！"_s);
    }
    const std::optional<PartFacts> facts = partFacts(tx, change.partId, QString());
    if (!facts) {
        throw Refusal(u"配件[%1]不存在！"_s.arg(change.partId));
    }
    if (!facts->keptInStock) {
        throw Refusal(u"配件[%1]不做库存管理，没有成本价！"_s.arg(change.partId));
    }
    if (!warehouseExists(tx, change.warehouse)) {
        throw Refusal(u"仓库[%1]不存在！"_s.arg(change.warehouse));
    }
    const StockKey key{change.partId, change.warehouse};
    if (!tx.scalar(u"SELECT 1 FROM Stock WHERE P_ID = ? AND W_Name = ?"_s, {key.partId, key.warehouse}).isValid()) {
        throw Refusal(u"仓库[%1]中没有配件[%2]的库存记录！"_s.arg(change.warehouse, change.partId));
    }
    // Read before the UPDATE, because y_cb and the returned `before` need the old cost.
    const StockLevel level = lockStock(tx, {key}).value(stockKeyText(key));
    tx.exec(u"UPDATE Stock SET Part_CB = ? WHERE P_ID = ? AND W_Name = ?"_s,
            {bound(change.newCost), key.partId, key.warehouse});
    tx.exec(u"INSERT INTO CB_Change (P_ID, W_Name, y_cb, h_cb, sl, Date_Time, U_Name) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {key.partId, key.warehouse, bound(level.unitCost), bound(change.newCost), storedQuantity(level.quantity),
             storedDateTime(now), change.operatorName});
    return {level.unitCost, level.quantity};
}

} // namespace posting
