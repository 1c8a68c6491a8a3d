// The goods receipt's amount rules, as sequences of what the operator does and the amounts each
// leaves.
#include <functional>
#include <gtest/gtest.h>
#include <purchasing/receipt_amounts.h>
#include <string>
#include <vector>

namespace {

using purchasing::ReceiptAmounts;

// Checks the amount rules of a goods receipt on a bare ReceiptAmounts, without a screen or a
// database. The small functions below wrap calls into purchasing:: as actions, so that a case
// reads as a table of steps with the paid, deduction and debt expected after each. One
// ReceiptAmounts runs through all steps of a case, so earlier changes keep acting on later ones
// and the order of steps is part of what is tested. A second test looks at the two flags behind
// the deduction.
struct Expected
{
    double paid, deduction, debt;
};

struct Step
{
    // Serves the failure trace alone; the change itself is in `act`.
    std::string what;
    std::function<void(ReceiptAmounts &)> act;
    Expected after;
};

// The sign decides the meaning: -100 is a prepayment of 100 that can be deducted, while 50 is
// money owed to the supplier and gives no deduction.
auto supplier(double balance)
{
    return [balance](ReceiptAmounts &a) { purchasing::supplierLoaded(a, true, balance); };
}
auto noSupplier()
{
    return [](ReceiptAmounts &a) { purchasing::supplierLoaded(a, false, 0); };
}
// `due` is the new total of the lines, not an increase: 300 followed by 500 on account, with 100
// deducted, leaves a debt of 400.
auto lines(double due)
{
    return [due](ReceiptAmounts &a) { purchasing::dueChanged(a, due); };
}
auto paid(double value)
{
    return [value](ReceiptAmounts &a) { purchasing::paidChanged(a, value); };
}
auto discount(double value)
{
    return [value](ReceiptAmounts &a) { purchasing::discountChanged(a, value); };
}
auto box(bool ticked)
{
    return [ticked](ReceiptAmounts &a) { purchasing::deductionToggled(a, ticked); };
}
// `lineSum` becomes the paid amount when leaving an on-account method: method(false, 120) expects
// 120 paid and no debt.
auto method(bool onAccount, double lineSum)
{
    return [onAccount, lineSum](ReceiptAmounts &a) { purchasing::paymentMethodChanged(a, onAccount, lineSum); };
}

struct Case
{
    std::string name;
    std::vector<Step> steps;
};

TEST(ReceiptAmounts, eachChangeLeavesTheAmountsOfTheRules)
{
    // In each row debt = due − discount − paid − deduction; with 300 due and 250 paid, the
    // deduction drops from 100 to 50 and the debt is 0. Who covers the rest depends on the order:
    // lines of 300 arriving while a prepayment of 100 is active leave 200 as debt, but ticking the
    // box with those lines already there puts the 200 into paid.
    const std::vector<Case> cases = {
        {"prepayment 100, lines 300, then paid typed",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"lines worth 300", lines(300), {0, 100, 200}},
          {"paid 150", paid(150), {150, 100, 50}},
          {"paid 250", paid(250), {250, 50, 0}}}},
        {"prepayment covers the bill, then the box is unticked",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"lines worth 60", lines(60), {0, 60, 0}},
          {"untick", box(false), {60, 0, 0}},
          {"tick again", box(true), {0, 60, 0}}}},
        {"ticking with lines on the bill takes the whole prepayment and pays the rest",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"lines worth 300", lines(300), {0, 100, 200}},
          {"untick", box(false), {300, 0, 0}},
          {"tick", box(true), {200, 100, 0}}}},
        {"discounts without prepayment",
         {{"supplier owed 50", supplier(50), {0, 0, 0}},
          {"lines worth 300", lines(300), {300, 0, 0}},
          {"discount 10", discount(10), {290, 0, 0}}}},
        {"a discount above what was paid leaves a negative debt",
         {{"supplier owed 50", supplier(50), {0, 0, 0}},
          {"lines worth 300", lines(300), {300, 0, 0}},
          {"discount 400", discount(400), {0, 0, -100}}}},
        // The deduction stays within [0, min(prepayment, due − discount)].
        {"paid above the bill never makes the deduction negative",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"lines worth 300", lines(300), {0, 100, 200}},
          {"paid 350", paid(350), {350, 0, -50}}}},
        {"a discount lowers the deduction to what the bill still asks",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"lines worth 300", lines(300), {0, 100, 200}},
          {"discount 250", discount(250), {0, 50, 0}}}},
        {"an on-account method pays nothing and keeps the deduction",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"on account", method(true, 0), {0, 0, 0}},
          {"lines worth 300", lines(300), {0, 100, 200}},
          {"more lines, 500", lines(500), {0, 100, 400}}}},
        {"payment methods without prepayment",
         {{"supplier owed 0", supplier(0), {0, 0, 0}},
          {"lines worth 80", lines(80), {80, 0, 0}},
          {"discount 5", discount(5), {75, 0, 0}},
          {"on account: discount and paid to 0", method(true, 80), {0, 0, 80}},
          {"more lines on account", lines(120), {0, 0, 120}},
          {"cash again: paid the lines", method(false, 120), {120, 0, 0}}}},
        {"a supplier without prepayment disables the deduction",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"lines worth 300", lines(300), {0, 100, 200}},
          {"supplier owed 20", supplier(20), {0, 0, 300}},
          {"lines worth 310", lines(310), {310, 0, 0}}}},
        {"no supplier unticks the box; the next prepayment ticks it again",
         {{"supplier holds 100", supplier(-100), {0, 0, 0}},
          {"none", noSupplier(), {0, 0, 0}},
          {"lines worth 40", lines(40), {40, 0, 0}},
          {"supplier holds 30", supplier(-30), {10, 30, 0}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so no prepayment, discount or tick leaks from one case into the
        // next.
        ReceiptAmounts a;
        for (const Step &s : c.steps) {
            SCOPED_TRACE(s.what);
            s.act(a);
            EXPECT_DOUBLE_EQ(a.paid, s.after.paid);
            EXPECT_DOUBLE_EQ(a.deduction, s.after.deduction);
            EXPECT_DOUBLE_EQ(a.debt, s.after.debt);
            // The bounds are checked after each step, as a wrong intermediate deduction could be
            // corrected by a later one. With 300 due, a discount of 250 and a prepayment of 100,
            // the ceiling is 50.
            EXPECT_GE(a.deduction, 0.0);
            EXPECT_LE(a.deduction, purchasing::deductionCeiling(a));
        }
    }
}

TEST(ReceiptAmounts, theDeductionIsActiveOnlyWhenEnabledAndTicked)
{
    ReceiptAmounts a;
    purchasing::supplierLoaded(a, true, -100);
    EXPECT_TRUE(a.deductionEnabled);
    EXPECT_TRUE(a.deductionTicked);
    // A positive balance switches the deduction off but leaves the tick, so the tick alone must
    // not count as active. Loading no supplier, further down, does clear it.
    purchasing::supplierLoaded(a, true, 10);
    EXPECT_FALSE(a.deductionActive());
    EXPECT_TRUE(a.deductionTicked); // left as it was
    purchasing::supplierLoaded(a, false, 0);
    EXPECT_FALSE(a.deductionTicked);
}

} // namespace
