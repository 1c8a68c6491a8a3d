// The checkout's arithmetic as tables: the bill total rounded to the shop's decimals, the refusals
// before a charge window, what each payment leaves in the header, and the payment text.
#include "member_consumption/checkout_amounts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace member_consumption;

namespace {

// Lets the tables below be written in plain doubles. A value that fromDouble cannot convert
// becomes zero instead of stopping the test.
Currency yuan(double v)
{
    return Currency::fromDouble(v).value_or(Currency());
}

TEST(CheckoutAmounts, BillTotalIsRoundedHalfUpToTheShopsDecimals)
{
    // 2.675 and 1.005 are stored in binary slightly below their written value, so rounding the raw
    // double would give 2.67 and 1.00. 12.4999 must give 12: rounding first to two decimals and
    // then to none would go through 12.50 and end at 13. The last row, -2.5 to -3, shows that
    // halves move away from zero.
    const struct
    {
        double sum;
        // Only 0, 1 and 2 are taken as they are; the rows with 3 and -1 expect two decimals.
        int decimals;
        const char16_t *text;
    } cases[] = {
        {12.6, 0, u"13"},    {12.5, 0, u"13"},    {13.5, 0, u"14"}, // halves go up, not to even
        {12.4999, 0, u"12"}, {12.45, 1, u"12.5"}, {12.25, 1, u"12.3"},  {0.125, 2, u"0.13"},
        {2.675, 2, u"2.68"}, {1.005, 2, u"1.01"},                       // decimal, not binary, halves
        {12.6, 2, u"12.60"}, {12.6, 3, u"12.60"}, {12.6, -1, u"12.60"}, // any other setting: two
        {0, 0, u"0"},        {0, 1, u"0.0"},      {0, 2, u"0.00"},      {-2.5, 0, u"-3"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(billTotalText(c.sum, c.decimals), QString::fromUtf16(c.text)) << c.sum << " / " << c.decimals;
    }
    // yuanText takes no decimals setting: 12.6 is shown to the cent even where the bill total
    // would be rounded to 13.
    EXPECT_EQ(yuanText(12.6), u"12.60元"_s);
}

TEST(CheckoutAmounts, RefusalsBeforeAnyChargeWindow)
{
    // Stored value with 80 on the card for a bill of 100 is refused over the balance. The Split
    // row repeats those figures and must not get that text, since a joint payment can take the
    // missing 20 in another way. Credit is refused over the operator's right and not over the
    // balance, which is 0 in both credit rows.
    const struct
    {
        Payment payment;
        double total;
        double balance;
        bool mayPutOnCredit;
        const char16_t *refusal;
    } cases[] = {
        {Payment::StoredValue, 100, 80, true, u"卡内金额不足，请选择其它付款方式！"},
        {Payment::StoredValue, 100, 100, true, u""},
        {Payment::Split, 100, 80, true, u""},
        {Payment::OnCredit, 100, 0, false, u"您没有权限挂账，请选择其它付款方式！"},
        {Payment::OnCredit, 100, 0, true, u""},
        {Payment::Cash, 100, 0, false, u""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(settlementRefusal(c.payment, yuan(c.total), yuan(c.balance), c.mayPutOnCredit),
                  QString::fromUtf16(c.refusal))
            << int(c.payment) << " " << c.total;
    }
}

TEST(CheckoutAmounts, JointPaymentProposesTheCardFirst)
{
    // The card pays the smaller of balance and bill, but not less than 0, and cash takes the rest
    // of the 100. A balance of 80 gives 80 and 20, 150 gives 100 and 0, and an overdrawn card at
    // -5 gives 0 and 100, not 105 in cash.
    const struct
    {
        double balance, card, cash;
    } cases[] = {{80, 80, 20}, {150, 100, 0}, {100, 100, 0}, {0, 0, 100}, {-5, 0, 100}};
    for (const auto &c : cases) {
        const member_money::SplitRequest r = splitProposal(yuan(100), yuan(c.balance));
        EXPECT_EQ(r.due, yuan(100));
        EXPECT_EQ(r.card, yuan(c.card)) << c.balance;
        EXPECT_EQ(r.cash, yuan(c.cash)) << c.balance;
        // The balance is passed on as it is, so it stays -5 even where the card's share was raised
        // to 0.
        EXPECT_EQ(r.cardBalance, yuan(c.balance));
    }
}

TEST(CheckoutAmounts, EachPaymentLeavesItsAmountsAndText)
{
    // A bill of 100 with 5 off leaves 95 to pay; 100 is handed over and 5 goes back. So ss is 100
    // - 5 = 95, and ssxj is xj less zl, again 95, while xj keeps the 100 handed over.
    const Settlement cash = paidInCash(yuan(100), {yuan(100), yuan(5), yuan(5)});
    EXPECT_EQ(cash.ys, yuan(100));
    EXPECT_EQ(cash.ss, yuan(95));
    EXPECT_EQ(cash.yh, yuan(5));
    EXPECT_EQ(cash.ssxj, yuan(95));
    EXPECT_EQ(cash.xj, yuan(100));
    EXPECT_EQ(cash.zl, yuan(5));
    EXPECT_EQ(paymentText(cash), u"现金"_s);

    // Nothing is received, so the debt is the whole bill. The payment text still follows the Way
    // in the charge, here cash.
    const Settlement whole = paidOnCredit(yuan(100), {true, {}, member_money::CreditCharge::Way::Cash});
    EXPECT_EQ(whole.ss, Currency());
    EXPECT_EQ(whole.debt(), yuan(100));
    EXPECT_EQ(paymentText(whole), u"现金"_s);

    // 30 of 100 is paid by card: it is counted in both ss and czk, and the debt is 100 - 30 = 70.
    const Settlement part = paidOnCredit(yuan(100), {false, yuan(30), member_money::CreditCharge::Way::Card});
    EXPECT_EQ(part.ss, yuan(30));
    EXPECT_EQ(part.czk, yuan(30));
    EXPECT_EQ(part.debt(), yuan(70));
    EXPECT_EQ(paymentText(part), u"储值卡"_s);

    // These five ways take the bill in one sum, so ss equals the amount due and no discount is
    // recorded. They differ only in their text.
    const struct
    {
        Payment payment;
        const char16_t *text;
    } single[] = {{Payment::StoredValue, u"储值卡"},
                  {Payment::CreditCard, u"银行卡"},
                  {Payment::Voucher, u"代金券"},
                  {Payment::WeChat, u"微信"},
                  {Payment::Alipay, u"支付宝"}};
    for (const auto &c : single) {
        const Settlement s = paidBy(c.payment, yuan(40));
        EXPECT_EQ(s.ss, yuan(40));
        EXPECT_EQ(s.yh, Currency());
        EXPECT_EQ(paymentText(s), QString::fromUtf16(c.text));
    }
    // A second attempt starts from nothing: a cash discount refused by the server is not carried on.
    EXPECT_EQ(paidBy(Payment::StoredValue, yuan(100)).yh, Currency());

    // The figures have to agree with each other: cash 20 and card 50 make the 70 paid, and with
    // the debt of 30 the 100 due.
    member_money::SplitCharge split;
    split.due = yuan(100);
    split.paid = yuan(70);
    split.debt = yuan(30);
    split.cash = yuan(20);
    split.card = yuan(50);
    const Settlement joint = paidSplit(split);
    EXPECT_EQ(joint.ssxj, yuan(20)); // with a debt the cash received is kept whole
    EXPECT_EQ(joint.czk, yuan(50));
    EXPECT_EQ(joint.debt(), yuan(30));
    // The text names cash although the card carries the larger share, 50 against 20.
    EXPECT_EQ(paymentText(joint), u"现金"_s);
}

} // namespace
