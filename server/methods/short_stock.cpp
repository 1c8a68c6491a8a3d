// The stock test of a sale before it is settled (Select_Fkcxs): the rows of the posting core's
// short-stock check, which the settled sale applies to itself as well.
#include "posting/short_stock.h"

#include "method_table.h"
#include "posting/bill.h"
#include "posting/stored_values.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

int Select_Fkcxs(MethodContext &ctx, QString &Result_Str, const DataPacket &Xs_V0, VariantValue &v0)
{
    const QList<posting::BillLine> lines = posting::readLines(Xs_V0, {});
    DataPacket rows(
        {{u"spid"_s, FieldType::String, 50}, {u"kcsl"_s, FieldType::String, 20}, {u"xssl"_s, FieldType::String, 20}});
    db::Transaction &tx = ctx.beginRead();
    for (const posting::Shortage &s : posting::shortStock(tx, lines)) {
        const int r = rows.appendRow();
        rows.setText(r, 0, s.partId);
        rows.setText(r, 1, QString::number(posting::storedQuantity(s.held)));
        rows.setText(r, 2, QString::number(s.wanted));
    }
    tx.commit();
    v0 = std::move(rows);
    return 0;
}

} // namespace

void addShortStockMethods(MethodTable &table)
{
    table.add("Select_Fkcxs", Select_Fkcxs);
}

} // namespace methods
