#include "demo_bills.h"

#include "posting/bill_posting.h"
#include "quick_bill.h"

using namespace Qt::Literals::StringLiterals;

namespace demo {

namespace {

const QString warehouse = u"总仓库"_s;

posting::QuickLine line(const QString &part, double price, double quantity)
{
    return {part, warehouse, *Currency::fromDouble(price), quantity};
}

} // namespace

void postDemoBills(db::SqlRunner &tx, const QDateTime &now)
{
    using posting::postBill;
    using posting::quickBill;
    const QDateTime weekAgo = now.addDays(-7);
    // The opening purchases: filters and brake pads from one supplier, oil and plugs from the other,
    // half paid.
    const QString filters =
        postBill(tx, posting::goodsReceipt,
                 quickBill(u"0001"_s, weekAgo,
                           {line(u"00001"_s, 18, 40), line(u"00002"_s, 22, 25), line(u"00003"_s, 120, 12)}, 0.5),
                 weekAgo);
    postBill(tx, posting::goodsReceipt,
             quickBill(u"0002"_s, weekAgo, {line(u"00004"_s, 210, 30), line(u"00005"_s, 25, 60)}, 0.5), weekAgo);
    // Two brake pads go back to the supplier.
    const QDateTime sixDaysAgo = now.addDays(-6);
    postBill(tx, posting::purchaseReturn, quickBill(u"0001"_s, sixDaysAgo, {line(u"00003"_s, 120, 2)}, 1, filters),
             sixDaysAgo);
    // A walk-in sale paid in cash and a company's sale on account, one of whose bottles comes back.
    const QDateTime twoDaysAgo = now.addDays(-2);
    postBill(tx, posting::partsSale,
             quickBill(u"00001"_s, twoDaysAgo, {line(u"00001"_s, 35, 2), line(u"00005"_s, 48, 4)}, 1), twoDaysAgo);
    const QString fleet =
        postBill(tx, posting::partsSale,
                 quickBill(u"00003"_s, twoDaysAgo, {line(u"00004"_s, 330, 6), line(u"00002"_s, 36, 3)}, 0), twoDaysAgo);
    const QDateTime yesterday = now.addDays(-1);
    postBill(tx, posting::salesReturn, quickBill(u"00003"_s, yesterday, {line(u"00004"_s, 330, 1)}, 0, fleet),
             yesterday);
}

} // namespace demo
