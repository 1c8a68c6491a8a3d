/*
 * Adds up what a bill's lines ask of each part and warehouse in main units and reports the sums
 * that exceed the stock. Facts, locked stock and the setting can each be handed in, and what is
 * not handed in is read from the database.
 */
#include "short_stock.h"

#include "stored_values.h"

#include <QHash>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

// When `facts` is given it must run parallel to `lines`, since both are read with the same index.
QList<Shortage> shortStock(db::SqlRunner &tx, const QList<BillLine> &lines, const LockedStock *locked,
                           const QList<std::optional<PartFacts>> *facts, std::optional<bool> negativeAllowed)
{
    QList<Shortage> shortages;
    if (negativeAllowed ? *negativeAllowed : negativeStockAllowed(tx)) {
        return shortages;
    }
    const QList<std::optional<PartFacts>> read = facts ? QList<std::optional<PartFacts>>() : partFacts(tx, lines);
    const QList<std::optional<PartFacts>> &lineFacts = facts ? *facts : read;
    QList<StockKey> keys;
    QHash<QString, double> wanted; // by stockKeyText
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BillLine &line = lines[i];
        const std::optional<PartFacts> &part = lineFacts[i];
        if (!part || !part->keptInStock) {
            continue;
        }
        const StockKey key{line.partId, line.warehouse};
        const QString text = stockKeyText(key);
        if (!wanted.contains(text)) {
            keys << key;
        }
        // Two lines of 3 in a unit of 12 ask for 72, so a stock of 60 is short although each line
        // alone needs only 36.
        wanted[text] += line.quantity * part->unitsPerLine;
    }
    for (const StockKey &key : keys) {
        const QString text = stockKeyText(key);
        const double asked = storedQuantity(wanted.value(text));
        const auto lockedLevel = locked ? locked->constFind(text) : LockedStock::const_iterator();
        // The fallback read takes no lock, so another transaction may still change that level.
        const double held =
            locked && lockedLevel != locked->constEnd() ? lockedLevel->quantity : stockLevel(tx, key).quantity;
        // Both sides are compared through quantityUnits, not as raw doubles. Asking for exactly
        // what is held is no shortage.
        if (money::quantityUnits(asked) > money::quantityUnits(held)) {
            shortages << Shortage{key.partId, key.warehouse, held, asked};
        }
    }
    return shortages;
}

QString shortStockText(const QList<Shortage> &shortages)
{
    QString text = u"以下配件库存数量小于出库数量：\r"_s;
    for (const Shortage &s : shortages) {
        text += u"配件编号[%1]，库存数量[%2]，出库数量[%3]\r"_s.arg(s.partId).arg(
            QString::number(storedQuantity(s.held)), QString::number(s.wanted));
    }
    return text;
}

} // namespace posting
