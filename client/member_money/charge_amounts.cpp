/*
 * Computes change, paid amount and debt from tendered amounts, and words the refusals. The
 * functions keep no state; a refusal is a message, and an empty string means acceptable.
 */
#include "member_money/charge_amounts.h"

using namespace Qt::Literals::StringLiterals;

namespace member_money {

// Due 100, others 30, discount 10 and cash 80 give 20; cash 50 gives -10, meaning money is still
// missing.
Currency changeAfterCash(const Tendered &t)
{
    return t.cash - (t.due - t.others - t.discount);
}

Currency changeAfterOther(const Tendered &t)
{
    // Without cash there is no change, not a negative one. If the other amounts already cover the
    // due, all the cash goes back.
    if (t.cash.isZero()) {
        return {};
    }
    if (t.due <= t.others + t.discount) {
        return t.cash;
    }
    return t.cash - (t.due - t.others - t.discount);
}

Currency paidOf(const Tendered &t)
{
    // Due 100, discount 10, others 30 and cash 80 exceed the due, so 90 is paid.
    if (t.others + t.cash + t.discount < t.due) {
        return t.others + t.cash;
    }
    return t.due - t.discount;
}

Currency debtOf(Currency due, Currency paid, Currency discountShown)
{
    return due - paid - discountShown;
}

std::optional<Currency> amountOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A lone minus sign or point is a number just begun, so it counts as 0.
    if (trimmed.isEmpty() || trimmed == u"-"_s || trimmed == u"."_s) {
        return Currency();
    }
    return Currency::parse(trimmed);
}

QString amountText(Currency amount)
{
    return amount.toString(2);
}

QString negativeRefusal(const QList<Currency> &amounts)
{
    for (const Currency a : amounts) {
        if (a < Currency()) {
            return u"金额不能为负数，请重新输入！"_s;
        }
    }
    return {};
}

QString tenderedRefusal(const Tendered &t, Currency change)
{
    if (t.others + t.cash + t.discount - change > t.due) {
        return u"实收金额大于应收金额，请重新输入！"_s;
    }
    return {};
}

QString cashRefusal(Currency received, Currency discount, Currency change)
{
    if (QString why = negativeRefusal({received, discount}); !why.isEmpty()) {
        return why;
    }
    if (change < Currency()) {
        return u"收费金额小于应收金额，请重新输入！"_s;
    }
    return {};
}

QString creditRefusal(Currency payment, Currency consumption, bool byCard, Currency cardBalance)
{
    if (payment < Currency()) {
        return u"金额不能为负数，请重新输入！"_s;
    }
    if (byCard && cardBalance < payment) {
        return u"卡内金额小于储值卡收费，请重新输入！"_s;
    }
    if (payment > consumption) {
        return u"付款金额大于消费金额，请重新输入！"_s;
    }
    return {};
}

} // namespace member_money
