// The stock test of a sale before it is settled (Select_Fkcxs): the parts whose quantity on the
// bill exceeds the stock of their warehouse. Nothing is listed where stock may go negative.
#include "method_table.h"
#include "posting/bill.h"
#include "posting/stock.h"
#include "posting/stored_values.h"

#include <QHash>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

int Select_Fkcxs(MethodContext &ctx, QString &Result_Str, const DataPacket &Xs_V0, VariantValue &v0)
{
    const QList<posting::BillLine> lines = posting::readLines(Xs_V0, {});
    DataPacket shortages(
        {{u"spid"_s, FieldType::String, 50}, {u"kcsl"_s, FieldType::String, 20}, {u"xssl"_s, FieldType::String, 20}});
    db::Transaction &tx = ctx.beginRead();
    if (!posting::negativeStockAllowed(tx)) {
        // Quantities in the main unit per part and warehouse, in the order the lines name them.
        QList<posting::StockKey> keys;
        QHash<QString, double> asked;
        for (const posting::BillLine &line : lines) {
            const std::optional<posting::PartFacts> facts = posting::partFacts(tx, line);
            if (!facts || !facts->keptInStock) {
                continue;
            }
            const QString key = line.partId.toLower() + u'\x1f' + line.warehouse.toLower();
            if (!asked.contains(key)) {
                keys << posting::StockKey{line.partId, line.warehouse};
            }
            asked[key] += line.quantity * facts->unitsPerLine;
        }
        for (const posting::StockKey &key : keys) {
            const double wanted =
                posting::storedQuantity(asked.value(key.partId.toLower() + u'\x1f' + key.warehouse.toLower()));
            const double held = posting::stockLevel(tx, key).quantity;
            if (money::quantityUnits(wanted) > money::quantityUnits(held)) {
                const int r = shortages.appendRow();
                shortages.setText(r, 0, key.partId);
                shortages.setText(r, 1, QString::number(held));
                shortages.setText(r, 2, QString::number(wanted));
            }
        }
    }
    tx.commit();
    v0 = std::move(shortages);
    return 0;
}

} // namespace

void addShortStockMethods(MethodTable &table)
{
    table.add("Select_Fkcxs", Select_Fkcxs);
}

} // namespace methods
