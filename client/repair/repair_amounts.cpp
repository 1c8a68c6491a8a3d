/*
 * Keeps the amounts of a repair bill consistent after each edit. Changes flow one way: charges and
 * rates set fee and tax, these set the total, the total resets the paid amount, and that settles
 * deduction and debt. The setters store their input first and then enter this chain at the step
 * they affect. All state is in the RepairAmounts passed in.
 */
#include "repair/repair_amounts.h"

#include <algorithm>

namespace repair {

namespace {

constexpr int feeDecimals = 2; // the fee and tax fields show two decimals, and the header reads them as shown

// A base of 250 at 3 percent gives 7.50.
Currency percentOf(Currency base, double percent)
{
    return base.multipliedBy(percent / 100).rounded(feeDecimals);
}

// Keeps the paid amount and fits the deduction to the rest: total 500, paid 200 and balance 100
// give deduction 100 and debt 200.
void paidChanged(RepairAmounts &a)
{
    const Currency rest = a.total - a.paid - a.discount;
    if (!(a.deductionEnabled && a.deductionTicked)) {
        a.deduction = Currency();
        a.debt = rest;
        return;
    }
    // The deduction never goes below 0: paying more than is due leaves a negative debt, which the
    // save refuses, instead of a negative deduction that would credit the card or the prepayment.
    if (rest < a.balance) {
        a.deduction = std::max(rest, Currency());
        a.debt = rest - a.deduction;
    } else {
        a.deduction = a.balance;
        a.debt = rest - a.balance;
    }
}

// Replaces a paid amount typed earlier.
void totalChanged(RepairAmounts &a)
{
    a.paid = a.onAccount ? Currency() : a.total;
    paidChanged(a);
}

void feeOrTaxChanged(RepairAmounts &a)
{
    a.total = a.parts + a.labour + a.other + a.fee + a.tax;
    totalChanged(a);
}

// Unlike paidChanged, this sets the paid amount too: 500 owed with a balance of 100 gives
// deduction 100, paid 400 and debt 0.
void deductionRule(RepairAmounts &a)
{
    const Currency balance = a.balance.rounded(4);
    const Currency owed = a.total - a.discount;
    if (!a.deductionTicked) {
        a.deduction = Currency();
        a.paid = owed;
    } else if (owed < balance) {
        a.paid = Currency();
        a.deduction = std::max(owed, Currency());
    } else {
        a.deduction = balance;
        a.paid = owed - balance;
    }
    a.debt = owed - a.paid - a.deduction;
}

} // namespace

void setCharges(RepairAmounts &a, Currency parts, Currency labour, Currency other)
{
    a.parts = parts;
    a.labour = labour;
    a.other = other;
    const Currency base = parts + labour + other;
    a.fee = percentOf(base, a.feeRate);
    a.tax = percentOf(base, a.taxRate);
    feeOrTaxChanged(a);
}

void setRates(RepairAmounts &a, double feeRate, double taxRate)
{
    a.feeRate = feeRate;
    a.taxRate = taxRate;
    setCharges(a, a.parts, a.labour, a.other);
}

void setFeeAndTax(RepairAmounts &a, Currency fee, Currency tax)
{
    a.fee = fee;
    a.tax = tax;
    feeOrTaxChanged(a);
}

void setPaid(RepairAmounts &a, Currency paid)
{
    a.paid = paid;
    paidChanged(a);
}

// At bill rate 1, a discount above the paid amount leaves nothing paid, so an unpaid bill of 100
// with discount 10 owes 90. Otherwise the paid amount becomes the total less the discount.
void setDiscount(RepairAmounts &a, Currency discount)
{
    a.discount = discount;
    if (discount > a.paid && a.billRate == 1) {
        a.paid = Currency();
    } else {
        a.paid = a.total - discount;
    }
    paidChanged(a);
}

// The rate is stored first because setDiscount tests it. Rate 0.9 on 500 gives discount 50 and
// paid 450.
void setBillRate(RepairAmounts &a, double rate)
{
    a.billRate = rate;
    setDiscount(a, a.total - a.total.multipliedBy(rate));
}

void setDeductionTicked(RepairAmounts &a, bool ticked)
{
    a.deductionTicked = ticked;
    deductionRule(a);
}

void setPaymentMethod(RepairAmounts &a, bool onAccount)
{
    a.onAccount = onAccount;
    a.discount = Currency();
    setPaid(a, onAccount ? Currency() : a.total);
    // Must follow setPaid, because it works out the paid amount anew from the balance.
    if (a.deductionTicked) {
        deductionRule(a);
    }
}

void setBalance(RepairAmounts &a, Currency balance, bool deductionEnabled)
{
    a.balance = balance;
    a.deductionEnabled = deductionEnabled;
    a.deductionTicked = false;
    a.deduction = Currency();
    paidChanged(a);
}

} // namespace repair
