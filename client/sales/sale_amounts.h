// The amount bar of the parts sale: due, paid, discount, the deduction from a customer's
// prepayment or a member's card, and the debt, kept in step as the operator changes one of them.
// Each rule runs when its own field changes and may set others, whose rules then run at once, as
// the edits of the screen fire them. No widgets.
//
// Every change of the paid amount recomputes the deduction and the debt from the amounts as they
// stand, also when the paid amount keeps its value, so the debt never shows a figure the other
// amounts do not add up to.
#pragma once

#include <QString>
#include <currency.h>
#include <optional>

namespace sales {

struct SaleAmounts
{
    Currency due;       // 应收金额: the sum of the line totals
    Currency paid;      // 实收金额
    Currency discount;  // 优惠金额
    Currency deduction; // the amount beside "扣除预付款：" / "储值卡付款："
    Currency debt;      // 欠款金额
    // The deduction box: enabled when there is a prepayment or card balance to use.
    bool deductionEnabled = false;
    bool deductionTicked = false;
    Currency balance;       // what may be deducted: the prepayment or the card balance
    bool onAccount = false; // the payment method's sales on-account flag
};

// The line totals changed: paid follows the due (0 for an on-account method), then the deduction.
void setDue(SaleAmounts &a, Currency due);
// The operator typed the paid amount.
void setPaid(SaleAmounts &a, Currency paid);
// The operator typed the discount.
void setDiscount(SaleAmounts &a, Currency discount);
// The deduction box was clicked into `ticked`.
void setDeductionTicked(SaleAmounts &a, bool ticked);
// Another payment method was chosen; `linesTotal` is the grid footer's sum of the line totals.
void setPaymentMethod(SaleAmounts &a, bool onAccount, Currency linesTotal);

// "本单折扣(F3)：": an empty text is 1, a rate above 1 is 1; nullopt for a text that is no number
// or a rate of 0 or below, which no line may carry.
std::optional<double> billRate(const QString &text);

} // namespace sales
