// The arithmetic and the checks of the charge windows, without widgets: the change, the amount
// paid and the debt as the tendered amounts change, and the refusals of their OK buttons.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>
#include <initializer_list>
#include <optional>

namespace member_money {

// What the split windows give back. The stored-value card is 0 in "收费窗口" without the card.
struct SplitCharge
{
    Currency due;
    Currency paid;
    Currency discount; // "本单优惠"
    Currency debt;
    Currency cash; // as received
    Currency card; // the stored-value card
    Currency creditCard;
    Currency voucher;
    Currency weChat;
    Currency alipay;
    Currency change;
    QString remark;

    // The cash the shop keeps: received less change, unless some of the due is left owing.
    Currency cashKept() const { return debt > Currency() ? cash : cash - change; }
};

// What the split windows hold: D due, c cash, N the other tendered amounts, d the discount.
struct Tendered
{
    Currency due;
    Currency cash;
    Currency others;
    Currency discount;
};

// After a change of the cash field.
Currency changeAfterCash(const Tendered &t);
// After a change of another tendered field or of the discount.
Currency changeAfterOther(const Tendered &t);
// What is paid: the tendered amounts, never more than the due less the discount.
Currency paidOf(const Tendered &t);
// What is left owing of the due after the paid amount and the discount shown.
Currency debtOf(Currency due, Currency paid, Currency discountShown);

// An amount field's text: empty is 0; nullopt for text that is not an amount.
std::optional<Currency> amountOf(const QString &text);
// The text an amount field shows: two decimals.
QString amountText(Currency amount);

// The refusals the split windows share, in their order: a negative amount, then more tendered than
// due. Empty when acceptable.
QString negativeRefusal(const QList<Currency> &amounts);
QString tenderedRefusal(const Tendered &t, Currency change);

// What the cash window refuses: a negative amount, less than the due after the discount.
QString cashRefusal(Currency received, Currency discount, Currency change);

// What the credit window refuses with a partial payment: a negative payment, a card payment above
// the card balance, more than the consumption.
QString creditRefusal(Currency payment, Currency consumption, bool byCard, Currency cardBalance);

} // namespace member_money
