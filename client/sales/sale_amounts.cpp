/*
 * Keeps the paid amount, deduction and debt of one sale in step when one of its inputs changes.
 * The setters work on the caller's SaleAmounts and go through changePaid, where paidRule derives
 * the debt again, and the deduction too while one applies. billRate stands apart and reads a rate
 * from text.
 */
#include "sales/sale_amounts.h"

namespace sales {

namespace {

bool deducting(const SaleAmounts &a)
{
    return a.deductionEnabled && a.deductionTicked;
}

// The paid amount's own rule.
void paidRule(SaleAmounts &a)
{
    if (deducting(a)) {
        // Due 100, discount 10 and paid 30 leave 60 open: a balance of 80 deducts 60 and leaves no
        // debt, a balance of 40 deducts 40 and leaves 20.
        const Currency open = a.due - a.discount - a.paid;
        if (a.balance > open) {
            a.deduction = open;
            a.debt = a.due - a.deduction - a.paid - a.discount;
        } else {
            a.deduction = a.balance;
            a.debt = a.due - a.paid - a.discount - a.balance;
        }
    } else {
        a.debt = a.due - a.paid - a.discount;
    }
}

void changePaid(SaleAmounts &a, Currency paid)
{
    a.paid = paid;
    paidRule(a);
}

// The deduction box's rule, run when it is clicked and again when the payment method changes.
void deductionRule(SaleAmounts &a)
{
    if (a.deductionTicked) {
        if (a.balance > a.due - a.discount) {
            a.deduction = a.due - a.discount - a.paid;
            changePaid(a, Currency());
            a.debt = a.due - a.deduction - a.paid - a.discount;
        } else {
            a.deduction = a.balance;
            changePaid(a, a.due - a.discount - a.balance);
        }
    } else {
        // paidRule leaves the deduction alone once the box is unticked, so it has to be cleared
        // here.
        a.deduction = Currency();
        changePaid(a, a.due - a.discount);
    }
}

void discountRule(SaleAmounts &a)
{
    changePaid(a, a.discount > a.paid ? Currency() : a.due - a.discount);
}

} // namespace

void setDue(SaleAmounts &a, Currency due)
{
    // An unchanged due returns early, so a paid amount entered before is not overwritten.
    if (due == a.due) {
        return;
    }
    a.due = due;
    changePaid(a, a.onAccount ? Currency() : a.due);
    if (deducting(a)) {
        const Currency open = a.due - a.discount - a.paid;
        if (a.balance >= open) {
            a.deduction = open;
            changePaid(a, Currency());
        } else {
            a.deduction = a.balance;
            changePaid(a, a.due - a.balance - a.discount);
        }
    }
}

void setPaid(SaleAmounts &a, Currency paid)
{
    changePaid(a, paid);
}

void setDiscount(SaleAmounts &a, Currency discount)
{
    if (discount == a.discount) {
        return;
    }
    a.discount = discount;
    discountRule(a);
}

void setDeductionTicked(SaleAmounts &a, bool ticked)
{
    a.deductionTicked = ticked;
    deductionRule(a);
}

void setPaymentMethod(SaleAmounts &a, bool onAccount, Currency linesTotal)
{
    a.onAccount = onAccount;
    if (!a.discount.isZero()) {
        a.discount = Currency();
        discountRule(a);
    }
    changePaid(a, onAccount ? Currency() : linesTotal);
    // Runs last because it replaces the paid amount set just above.
    if (a.deductionTicked) {
        deductionRule(a);
    }
}

std::optional<double> billRate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return 1.0;
    }
    bool ok = false;
    const double rate = t.toDouble(&ok);
    if (!ok || rate <= 0) {
        return std::nullopt;
    }
    // A text of 0.85 gives 0.85 and 85 is capped at 1, while 0 or abc has already returned
    // nothing.
    return rate > 1 ? 1.0 : rate;
}

} // namespace sales
