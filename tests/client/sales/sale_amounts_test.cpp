// The amount bar of the parts sale: each case is a sequence of what the operator does and the
// amounts it leaves.
#include "sales/sale_amounts.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sales::SaleAmounts;

namespace {

// Shortens the tables below. The result of fromDouble is dereferenced without a check, so pass
// only amounts that it can convert.
Currency c(double v)
{
    return *Currency::fromDouble(v);
}

// In every row below the four amounts add up to the last due set, e.g. 100 + 0 + 250 + 50 = 400. A
// new row should keep that sum.
struct Expected
{
    // The rows fill these by position, so reordering the fields would silently change what each
    // row expects.
    double paid, discount, deduction, debt;
};

struct Case
{
    const char *name;
    double balance; // prepayment or card balance; 0 leaves the box disabled
    // Set before the steps run, unlike setPaymentMethod, which switches the method in the middle
    // of a sequence.
    bool onAccount;
    // Works on the caller's object; the order of calls is part of the case, since the same due and
    // tick in another order can leave other amounts.
    std::function<void(SaleAmounts &)> steps;
    Expected expected;
};

TEST(SaleAmounts, followTheOperatorsChangesAsTheRulesChainThem)
{
    const Case cases[] = {
        {"lines only: paid follows the due",
         0,
         false,
         [](SaleAmounts &a) { sales::setDue(a, c(120)); },
         {120, 0, 0, 0}},
        {"paid typed below the due leaves the rest owing",
         0,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setPaid(a, c(60));
         },
         {60, 0, 0, 40}},
        {"an on-account method owes the whole due",
         0,
         true,
         [](SaleAmounts &a) { sales::setDue(a, c(100)); },
         {0, 0, 0, 100}},
        {"a discount lowers the paid amount",
         0,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setDiscount(a, c(10));
         },
         {90, 10, 0, 0}},
        {"a discount above the paid amount clears it and owes the rest",
         0,
         false,
         [](SaleAmounts &a) {
             // Typing 5 leaves a debt of 95. The discount of 10 takes those 5 down to 0 and the
             // other 5 off the debt, giving 90; paid never goes negative.
             sales::setDue(a, c(100));
             sales::setPaid(a, c(5));
             sales::setDiscount(a, c(10));
         },
         {0, 10, 0, 90}},
        {"a discount that leaves paid where it was still settles the debt",
         0,
         false,
         [](SaleAmounts &a) {
             // Paid is already 100 - 10 = 90 when the discount arrives, so the debt of 10 has to
             // be cleared even though paid itself does not change.
             sales::setDue(a, c(100));
             sales::setPaid(a, c(90));
             sales::setDiscount(a, c(10));
         },
         {90, 10, 0, 0}},
        {"prepayment 250 covers a due of 100",
         250,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setDeductionTicked(a, true);
         },
         {0, 0, 100, 0}},
        {"prepayment 250 of a due of 400 leaves 150 to pay",
         250,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(400));
             sales::setDeductionTicked(a, true);
         },
         {150, 0, 250, 0}},
        {"a prepayment exactly the due",
         100,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setDeductionTicked(a, true);
         },
         {0, 0, 100, 0}},
        {"unticking gives the deduction back to the paid amount",
         250,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setDeductionTicked(a, true);
             sales::setDeductionTicked(a, false);
         },
         {100, 0, 0, 0}},
        {"a discount after the deduction lowers the deduction",
         250,
         false,
         [](SaleAmounts &a) {
             // Ticking has already moved the whole 100 from paid to the deduction, so the discount
             // can only come out of the deduction: 100 - 10 = 90.
             sales::setDue(a, c(100));
             sales::setDeductionTicked(a, true);
             sales::setDiscount(a, c(10));
         },
         {0, 10, 90, 0}},
        {"more lines after the deduction: the card pays what it holds, the rest is owed",
         250,
         false,
         [](SaleAmounts &a) {
             // The tick leaves paid at 0, and the larger due does not raise it again: the
             // deduction grows to the balance of 250 and 150 becomes debt. Ticking after a due of
             // 400 would put that 150 in paid instead.
             sales::setDue(a, c(100));
             sales::setDeductionTicked(a, true);
             sales::setDue(a, c(400));
         },
         {0, 0, 250, 150}},
        {"paid typed beside the deduction",
         250,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(400));
             sales::setDeductionTicked(a, true);
             sales::setPaid(a, c(100));
         },
         {100, 0, 250, 50}},
        {"another payment method drops the discount and pays the lines",
         0,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setDiscount(a, c(10));
             sales::setPaymentMethod(a, false, c(100));
         },
         {100, 0, 0, 0}},
        {"an on-account method chosen after the lines",
         0,
         false,
         [](SaleAmounts &a) {
             sales::setDue(a, c(100));
             sales::setPaymentMethod(a, true, c(100));
         },
         {0, 0, 0, 100}},
        {"an on-account method with the deduction ticked deducts again",
         250,
         false,
         [](SaleAmounts &a) {
             // With the deduction in play the remaining 150 lands in paid, not in debt, unlike the
             // on-account case above without a deduction.
             sales::setDue(a, c(400));
             sales::setDeductionTicked(a, true);
             sales::setPaymentMethod(a, true, c(400));
         },
         {150, 0, 250, 0}},
        {"four decimals are kept exactly",
         0,
         false,
         [](SaleAmounts &a) {
             // 10.0001 - 3.3333 = 6.6668, compared for equality, so rounding to fewer decimals
             // anywhere on the way would fail here.
             sales::setDue(a, c(10.0001));
             sales::setPaid(a, c(3.3333));
         },
         {3.3333, 0, 0, 6.6668}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh object for each row, so no amounts carry over from the previous case.
        SaleAmounts a;
        a.balance = c(k.balance);
        // These inputs must be in place before the steps, because setDue already splits the due by
        // them.
        a.deductionEnabled = k.balance > 0;
        a.onAccount = k.onAccount;
        k.steps(a);
        EXPECT_EQ(a.paid, c(k.expected.paid)) << a.paid.toWire().toStdString();
        EXPECT_EQ(a.discount, c(k.expected.discount));
        EXPECT_EQ(a.deduction, c(k.expected.deduction)) << a.deduction.toWire().toStdString();
        EXPECT_EQ(a.debt, c(k.expected.debt)) << a.debt.toWire().toStdString();
    }
}

// The tick is written straight to the field and deductionEnabled is left as constructed, so the
// full 50 has to stay in paid.
TEST(SaleAmounts, aDisabledBoxDeductsNothingEvenWhenTicked)
{
    SaleAmounts a;
    a.balance = c(0);
    a.deductionTicked = true;
    sales::setDue(a, c(50));
    EXPECT_EQ(a.paid, c(50));
    EXPECT_EQ(a.deduction, c(0));
    EXPECT_EQ(a.debt, c(0));
}

// Blank text counts as the full rate 1.0, and 1.2 is capped to 1.0, so a rate can't raise the
// bill. Zero, negative numbers and text that isn't a number give no rate at all.
TEST(SaleAmounts, theWholeBillRateTakesOnlyRatesAboveNothing)
{
    struct RateCase
    {
        QString text;
        // nullopt means the text was refused, which differs from 1.0, where the bill is simply
        // left unchanged.
        std::optional<double> rate;
    };
    const RateCase cases[] = {
        {u""_s, 1.0},    {u"  "_s, 1.0},         {u"0.85"_s, 0.85},         {u"1"_s, 1.0},
        {u"1.2"_s, 1.0}, {u"0"_s, std::nullopt}, {u"-0.5"_s, std::nullopt}, {u"八折"_s, std::nullopt},
    };
    for (const RateCase &r : cases) {
        EXPECT_EQ(sales::billRate(r.text), r.rate) << r.text.toStdString();
    }
}

} // namespace
