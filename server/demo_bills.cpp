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

// What the shop had in its tills and bank on the day the demo starts: enough that the opening
// purchases, half paid in cash, leave no account below zero.
void openAccounts(db::SqlRunner &tx)
{
    const std::pair<QString, double> openings[] = {{u"现金"_s, 8000}, {u"银行卡"_s, 20000}};
    for (const auto &[account, amount] : openings) {
        tx.exec(u"UPDATE Settlement SET S_Money = ?, dqje = dqje + ? WHERE Settlement = ?"_s,
                {amount, amount, account});
    }
}

// A bill of the customer or supplier `id`, carrying its name as the bill screens send it.
posting::Bill customerBill(db::SqlRunner &tx, const QString &id, posting::Bill bill)
{
    bill.header.counterpartyName = tx.scalar(u"SELECT C_Name FROM CustomerBasic WHERE C_ID = ?"_s, {id}).toString();
    return bill;
}

posting::Bill supplierBill(db::SqlRunner &tx, const QString &id, posting::Bill bill)
{
    bill.header.counterpartyName =
        tx.scalar(u"SELECT Provide_Name FROM ProvideBasic WHERE Provide_id = ?"_s, {id}).toString();
    return bill;
}

} // namespace

void postDemoBills(db::SqlRunner &tx, const QDateTime &now)
{
    using posting::postBill;
    using posting::quickBill;
    openAccounts(tx);
    const QString parts = u"00001"_s;
    const QString oils = u"00002"_s;
    const QDateTime weekAgo = now.addDays(-7);
    // The opening purchases: filters and brake pads from one supplier, oil and plugs from the other,
    // half paid.
    const QString filters = postBill(
        tx, posting::goodsReceipt,
        supplierBill(tx, parts,
                     quickBill(parts, weekAgo,
                               {line(u"00001"_s, 18, 40), line(u"00002"_s, 22, 25), line(u"00003"_s, 120, 12)}, 0.5)),
        weekAgo);
    postBill(
        tx, posting::goodsReceipt,
        supplierBill(tx, oils, quickBill(oils, weekAgo, {line(u"00004"_s, 210, 30), line(u"00005"_s, 25, 60)}, 0.5)),
        weekAgo);
    // Two brake pads go back to the supplier.
    const QDateTime sixDaysAgo = now.addDays(-6);
    postBill(tx, posting::purchaseReturn,
             supplierBill(tx, parts, quickBill(parts, sixDaysAgo, {line(u"00003"_s, 120, 2)}, 1, filters)), sixDaysAgo);
    // A walk-in sale paid in cash and a company's sale on account, one of whose bottles comes back.
    const QString walkIn = u"00001"_s;
    const QString fleetCustomer = u"00003"_s;
    const QDateTime twoDaysAgo = now.addDays(-2);
    postBill(
        tx, posting::partsSale,
        customerBill(tx, walkIn, quickBill(walkIn, twoDaysAgo, {line(u"00001"_s, 35, 2), line(u"00005"_s, 48, 4)}, 1)),
        twoDaysAgo);
    const QString fleet = postBill(
        tx, posting::partsSale,
        customerBill(tx, fleetCustomer,
                     quickBill(fleetCustomer, twoDaysAgo, {line(u"00004"_s, 330, 6), line(u"00002"_s, 36, 3)}, 0)),
        twoDaysAgo);
    const QDateTime yesterday = now.addDays(-1);
    postBill(tx, posting::salesReturn,
             customerBill(tx, fleetCustomer, quickBill(fleetCustomer, yesterday, {line(u"00004"_s, 330, 1)}, 0, fleet)),
             yesterday);
}

} // namespace demo
