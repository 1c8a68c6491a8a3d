// The amount block of the goods receipt: due, paid, discount, the supplier's prepayment with the
// deduction taken from it, and the debt, and how each change moves the others. No widgets: the
// screen hands every change of a field to these rules and shows the values they leave.
#pragma once

namespace purchasing {

struct ReceiptAmounts
{
    double due = 0;        // D, the sum of the line totals
    double paid = 0;       // P
    double discount = 0;   // R
    double prepayment = 0; // B, what the supplier holds of ours (0 when the shop owes)
    double deduction = 0;  // Y, taken from the prepayment
    double debt = 0;       // Q
    bool deductionEnabled = false;
    bool deductionTicked = false;
    bool onAccount = false; // the payment method books the bill on account

    bool deductionActive() const { return deductionEnabled && deductionTicked; }
};

// The supplier was loaded: `found` false for none, `balance` its Provide_Money (negative when the
// supplier holds a prepayment).
void supplierLoaded(ReceiptAmounts &a, bool found, double balance);
// The operator typed a paid amount.
void paidChanged(ReceiptAmounts &a, double paid);
// The lines changed: `due` is the new sum of the line totals.
void dueChanged(ReceiptAmounts &a, double due);
// The operator typed a discount.
void discountChanged(ReceiptAmounts &a, double discount);
// "扣除预付款：" ticked or unticked.
void deductionToggled(ReceiptAmounts &a, bool ticked);
// Another payment method: `lineSum` is the sum of the line totals.
void paymentMethodChanged(ReceiptAmounts &a, bool onAccount, double lineSum);

// The deduction a bill may carry: never negative, never more than the prepayment nor than what
// the bill asks after its discount.
double deductionCeiling(const ReceiptAmounts &a);

} // namespace purchasing
