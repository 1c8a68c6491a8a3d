#include "repair_price_rights.h"

#include "errors.h"
#include "stored_values.h"

#include <QSqlQuery>
#include <bill_kind.h>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Rates are stored as floats; a proposed rate is met when the line's is no more than this below.
constexpr double rateTolerance = 1e-6;

// A stored rate of 0 or none means no discount, as the screens read it.
double storedRate(const QVariant &value)
{
    const double rate = value.toDouble();
    return value.isNull() || rate <= 0 ? 1.0 : rate;
}

// The rate the screens propose to the counterparty: the customer's own, or the member type's,
// lowered by the type's rate for the item or part category when there is one.
double offeredRate(db::SqlRunner &tx, const BillHeader &h, const QString &customerColumn, const QString &typeColumn,
                   const QString &rateTable, const QString &rateKey, const QString &key)
{
    if (h.counterparty == bills::Counterparty::Customer) {
        return storedRate(
            tx.scalar(u"SELECT %1 FROM CustomerBasic WHERE C_ID = ?"_s.arg(customerColumn), {h.counterpartyId}));
    }
    const double typeRate = storedRate(tx.scalar(
        u"SELECT t.%1 FROM Member m JOIN Member_Type t ON t.M_T_Name = m.M_Type WHERE m.M_ID = ?"_s.arg(typeColumn),
        {h.counterpartyId}));
    const QVariant keyed = tx.scalar(u"SELECT h.dzl FROM %1 h JOIN Member m ON m.M_Type = h.M_T_Name "
                                     "WHERE m.M_ID = ? AND h.%2 = ?"_s.arg(rateTable, rateKey),
                                     {h.counterpartyId, key});
    return keyed.isValid() && !keyed.isNull() ? std::min(keyed.toDouble(), typeRate) : typeRate;
}

void checkServices(db::SqlRunner &tx, const RepairBill &bill)
{
    const BillHeader &h = bill.header.bill;
    for (const ServiceLine &s : bill.services) {
        QSqlQuery q = tx.exec(u"SELECT R_Expense FROM RepairBasic WHERE R_ID = ?"_s, {s.itemId});
        if (!q.next()) {
            continue; // an item gone from the catalogue keeps the price it was quoted at
        }
        const Currency listPrice = storedMoney(q.value(0));
        if (s.unitPrice != listPrice) {
            throw Refusal(
                u"您没有修改维修项目价格的权限，维修项目[%1]的单价应为[%2]！"_s.arg(s.itemId, listPrice.toString(2)));
        }
        const double offered = offeredRate(tx, h, u"WX_zk"_s, u"Dzl_Wx"_s, u"Items_Hyzk"_s, u"R_ID"_s, s.itemId);
        if (s.discountRate < offered - rateTolerance) {
            throw Refusal(
                u"您没有修改维修项目价格的权限，维修项目[%1]的折扣率不能低于[%2]！"_s.arg(s.itemId).arg(offered));
        }
    }
}

// The newest price charged to the counterparty for the part on a sale or repair bill.
std::optional<Currency> lastPriceCharged(db::SqlRunner &tx, const QString &partId, const QString &counterpartyId)
{
    QSqlQuery q = tx.exec(u"SELECT dj, dzl FROM StockChange WHERE P_ID = ? AND DW_ID = ? AND wx_zt = 0 "
                          "AND zt IN (4, 6, 46) ORDER BY Date_Time DESC, Auto_ID DESC LIMIT 1"_s,
                          {partId, counterpartyId});
    if (!q.next()) {
        return std::nullopt;
    }
    return storedMoney(q.value(0)).multipliedBy(q.value(1).toDouble());
}

void checkParts(db::SqlRunner &tx, const RepairBill &bill)
{
    const BillHeader &h = bill.header.bill;
    for (const RepairPartLine &p : bill.parts) {
        if (p.line.isTemporaryPart() || p.transfer) {
            continue;
        }
        QSqlQuery q = tx.exec(u"SELECT P_RetailPrice, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_Member_Price, "
                              "P_Specifications FROM PartBasic WHERE P_ID = ?"_s,
                              {p.line.partId});
        if (!q.next()) {
            continue; // postBill refuses a part it does not know
        }
        bool offeredPrice = false;
        for (int i = 0; i < 5 && !offeredPrice; ++i) {
            offeredPrice = storedMoney(q.value(i)) == p.line.unitPrice;
        }
        if (!offeredPrice) {
            const std::optional<Currency> last = lastPriceCharged(tx, p.line.partId, h.counterpartyId);
            offeredPrice = last && *last == p.line.unitPrice;
        }
        if (!offeredPrice) {
            throw Refusal(u"您没有修改配件价格的权限，配件[%1]的单价[%2]不是该配件的价格！"_s.arg(
                p.line.partId, p.line.unitPrice.toString(2)));
        }
        const double offered =
            offeredRate(tx, h, u"PJ_zk"_s, u"dzl"_s, u"Part_Class_Hyzk"_s, u"P_ID"_s, q.value(5).toString());
        if (p.line.discountRate < offered - rateTolerance) {
            throw Refusal(
                u"您没有修改配件价格的权限，配件[%1]的折扣率不能低于[%2]！"_s.arg(p.line.partId).arg(offered));
        }
    }
}

} // namespace

void checkRepairPrices(db::SqlRunner &tx, const RepairBill &bill, const RepairPriceRights &rights)
{
    if (!rights.servicePrices) {
        checkServices(tx, bill);
    }
    if (!rights.partPrices) {
        checkParts(tx, bill);
    }
}

} // namespace posting
