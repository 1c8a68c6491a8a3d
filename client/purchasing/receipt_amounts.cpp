#include "purchasing/receipt_amounts.h"

#include <algorithm>
#include <cmath>

namespace purchasing {

namespace {

double rounded(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

// Every rule ends here: the deduction within its range (0 when inactive) and the debt as what is
// left of the due after paid, discount and deduction.
void settle(ReceiptAmounts &a)
{
    a.deduction = a.deductionActive() ? rounded(std::clamp(a.deduction, 0.0, deductionCeiling(a))) : 0.0;
    a.debt = rounded(a.due - a.paid - a.discount - a.deduction);
}

// With the deduction active, the prepayment covers what paid and discount leave, up to itself.
void recomputeFromPaid(ReceiptAmounts &a)
{
    if (a.deductionActive()) {
        a.deduction = std::min(a.prepayment, a.due - a.discount - a.paid);
    }
    settle(a);
}

void assignPaid(ReceiptAmounts &a, double paid)
{
    paid = rounded(paid);
    if (paid != a.paid) {
        a.paid = paid;
        recomputeFromPaid(a);
    }
}

} // namespace

double deductionCeiling(const ReceiptAmounts &a)
{
    return std::max(0.0, std::min(a.prepayment, a.due - a.discount));
}

void supplierLoaded(ReceiptAmounts &a, bool found, double balance)
{
    if (found && balance < 0) {
        a.prepayment = rounded(-balance);
        a.deduction = std::min(a.prepayment, a.due - a.discount - a.paid);
        if (!a.deductionTicked) {
            // Ticking runs the box's rule, which needs the deduction enabled to take effect.
            a.deductionEnabled = true;
            deductionToggled(a, true);
        }
        a.deductionEnabled = true;
        settle(a);
        return;
    }
    a.prepayment = 0;
    a.deductionEnabled = false;
    if (!found) {
        a.deductionTicked = false;
    }
    a.deduction = 0;
    settle(a);
}

void paidChanged(ReceiptAmounts &a, double paid)
{
    a.paid = rounded(paid);
    recomputeFromPaid(a);
}

void dueChanged(ReceiptAmounts &a, double due)
{
    a.due = rounded(due);
    if (a.onAccount) {
        // Nothing is paid on an on-account method; the prepayment still covers what it can.
        a.paid = 0;
        recomputeFromPaid(a);
        return;
    }
    assignPaid(a, a.due);
    if (a.deductionActive()) {
        if (a.due - a.discount - a.paid > a.prepayment) {
            a.deduction = a.prepayment;
            assignPaid(a, a.due - a.prepayment - a.discount);
        } else {
            a.deduction = a.due - a.discount - a.paid;
            assignPaid(a, 0);
        }
    }
    settle(a);
}

void discountChanged(ReceiptAmounts &a, double discount)
{
    a.discount = rounded(discount);
    if (a.paid >= a.discount) {
        assignPaid(a, a.due - a.discount);
    } else {
        assignPaid(a, 0);
    }
    recomputeFromPaid(a);
}

void deductionToggled(ReceiptAmounts &a, bool ticked)
{
    a.deductionTicked = ticked;
    if (ticked) {
        if (a.prepayment <= a.due - a.discount) {
            a.deduction = a.prepayment;
            assignPaid(a, a.due - a.discount - a.prepayment);
        } else {
            a.deduction = a.due - a.discount - a.paid;
            assignPaid(a, 0);
        }
    } else {
        a.deduction = 0;
        assignPaid(a, a.due - a.discount);
    }
    settle(a);
}

void paymentMethodChanged(ReceiptAmounts &a, bool onAccount, double lineSum)
{
    a.onAccount = onAccount;
    if (a.discount != 0) {
        a.discount = 0;
    }
    assignPaid(a, onAccount ? 0 : lineSum);
    recomputeFromPaid(a);
}

} // namespace purchasing
