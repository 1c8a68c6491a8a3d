/*
 * Computes what a bill charges and how that amount is spread over the payment methods, without
 * keeping any state. The total and a charge window's result go in, and a Settlement comes out for
 * the header, the receipt and the message. Most builders start from wholeBill and change only what
 * their payment affects; paidSplit copies its window's figures instead. Debt is not stored but
 * derived from ys, ss and yh, so these three have to agree in every builder.
 */
#include "member_consumption/checkout_amounts.h"

using namespace Qt::Literals::StringLiterals;

namespace member_consumption {

QString yuanText(double amount)
{
    return QString::number(amount, 'f', 2) + u"元"_s;
}

QString billTotalText(double sum, int decimals)
{
    // 12.5 with 0 decimals gives 13, and a setting of 3 is treated as 2. A sum that Currency
    // cannot take becomes 0.
    const int shown = decimals == 0 || decimals == 1 ? decimals : 2;
    const Currency total = Currency::fromDouble(sum).value_or(Currency()).rounded(shown);
    return total.toString(shown);
}

QString settlementRefusal(Payment payment, Currency total, Currency cardBalance, bool mayPutOnCredit)
{
    // A balance equal to the total is enough.
    if (payment == Payment::StoredValue && cardBalance < total) {
        return u"卡内金额不足，请选择其它付款方式！"_s;
    }
    if (payment == Payment::OnCredit && !mayPutOnCredit) {
        return u"您没有权限挂账，请选择其它付款方式！"_s;
    }
    return {};
}

Settlement wholeBill(Currency total)
{
    Settlement s;
    s.ys = total;
    s.ss = total;
    return s;
}

Settlement paidBy(Payment payment, Currency total)
{
    Settlement s = wholeBill(total);
    switch (payment) {
    case Payment::StoredValue:
        s.czk = total;
        break;
    case Payment::CreditCard:
        s.xyk = total;
        break;
    case Payment::Voucher:
        s.djq = total;
        break;
    case Payment::WeChat:
        s.wx = total;
        break;
    case Payment::Alipay:
        s.zfb = total;
        break;
    // The remaining payments leave every method at 0. Button1Click relies on this for a split or
    // credit bill of 0, which gets no charge window.
    default:
        break;
    }
    return s;
}

// Due 100 with a discount of 5 gives ss and ssxj 95, so the debt is 0; xj keeps the cash handed
// over, before change.
Settlement paidInCash(Currency total, const member_money::CashCharge &cash)
{
    Settlement s = wholeBill(total);
    s.xj = cash.received;
    s.yh = cash.discount;
    s.ss = total - cash.discount;
    s.ssxj = total - cash.discount;
    s.zl = cash.change;
    return s;
}

Settlement paidSplit(const member_money::SplitCharge &split)
{
    Settlement s;
    s.ys = split.due;
    s.ss = split.paid;
    s.ssxj = split.cashKept();
    s.yh = split.discount;
    s.xj = split.cash;
    s.czk = split.card;
    s.xyk = split.creditCard;
    s.djq = split.voucher;
    s.zl = split.change;
    s.wx = split.weChat;
    s.zfb = split.alipay;
    return s;
}

Settlement paidOnCredit(Currency total, const member_money::CreditCharge &credit)
{
    Settlement s = wholeBill(total);
    // With nothing paid now, the whole total becomes debt. Otherwise 30 paid by card on 100 sets
    // ss and czk to 30 and leaves a debt of 70.
    if (credit.whole) {
        s.ss = Currency();
        return s;
    }
    s.ss = credit.payment;
    switch (credit.way) {
    case member_money::CreditCharge::Way::Cash:
        s.xj = credit.payment;
        s.ssxj = credit.payment;
        break;
    case member_money::CreditCharge::Way::Card:
        s.czk = credit.payment;
        break;
    case member_money::CreditCharge::Way::CreditCard:
        s.xyk = credit.payment;
        break;
    case member_money::CreditCharge::Way::Voucher:
        s.djq = credit.payment;
        break;
    }
    return s;
}

member_money::SplitRequest splitProposal(Currency total, Currency cardBalance)
{
    member_money::SplitRequest r;
    r.due = total;
    r.cardBalance = cardBalance;
    // A balance of 30 on a total of 100 proposes card 30 and cash 70; a balance of 150 proposes
    // card 100 and cash 0. A zero or negative balance proposes cash alone.
    if (cardBalance > Currency()) {
        r.card = cardBalance > total ? total : cardBalance;
        r.cash = total - r.card;
    } else {
        r.cash = total;
    }
    return r;
}

QString paymentText(const Settlement &s)
{
    // The order decides the text of a split bill: 20 in cash and 80 by card reads "现金". It tests
    // the cash kept, not the cash received.
    const std::pair<Currency, QString> methods[] = {{s.ssxj, u"现金"_s},  {s.czk, u"储值卡"_s}, {s.djq, u"代金券"_s},
                                                    {s.xyk, u"银行卡"_s}, {s.wx, u"微信"_s},    {s.zfb, u"支付宝"_s}};
    for (const auto &[amount, text] : methods) {
        if (!amount.isZero()) {
            return text;
        }
    }
    return u"现金"_s;
}

} // namespace member_consumption
