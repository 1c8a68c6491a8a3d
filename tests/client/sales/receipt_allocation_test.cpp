// The receipt voucher's spreading of a payment and a discount over the open bills, its checks and
// its confirmation text, without a server.
#include "sales/receipt_allocation.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The optional is read without a check, so pass only amounts that Currency can hold.
Currency yuan(double value)
{
    return *Currency::fromDouble(value);
}

// Numbers the bills CK1, CK2 and so on in list order and leaves them unticked, with nothing paid
// or discounted. A negative debt stands for a return.
QList<sales::OpenBill> billsOf(std::initializer_list<double> debts)
{
    QList<sales::OpenBill> bills;
    int n = 0;
    for (double debt : debts) {
        bills.append({u"CK%1"_s.arg(++n), yuan(debt)});
    }
    return bills;
}

struct Spread
{
    bool ticked;
    double paid;
    double discount;
};

// The payment is used up from the top of the list, then the discount goes on from the bill where
// it ended. With debts 100, 50 and 80, a payment of 120 and a discount of 40, the first bill takes
// 100, the second takes the last 20 and 30 of the discount, and the third gets the remaining 10. A
// bill is ticked only if it receives something.
TEST(ReceiptAllocation, byAmountPaysInListOrderAndDiscountsFromWherePaymentRanOut)
{
    struct Case
    {
        const char *name;
        std::initializer_list<double> debts;
        double payment, discount;
        QList<Spread> expected;
    };
    const Case cases[] = {
        {"payment then discount", {100, 50, 80}, 120, 40, {{true, 100, 0}, {true, 20, 30}, {true, 0, 10}}},
        {"payment only", {100, 50, 80}, 150, 0, {{true, 100, 0}, {true, 50, 0}, {false, 0, 0}}},
        {"discount only", {100, 50, 80}, 0, 60, {{true, 0, 60}, {false, 0, 0}, {false, 0, 0}}},
        {"exactly everything", {100, 50, 80}, 200, 30, {{true, 100, 0}, {true, 50, 0}, {true, 50, 30}}},
        {"discount covers the rest and more", {10, 20}, 5, 25, {{true, 5, 5}, {true, 0, 20}}},
        {"fractions", {33.3333, 0.0001}, 33.3334, 0, {{true, 33.3333, 0}, {true, 0.0001, 0}}},
        // A return owes the customer money: it takes nothing, whatever is left to spread.
        {"return left out", {50, -30, 40}, 60, 0, {{true, 50, 0}, {false, 0, 0}, {true, 10, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<sales::OpenBill> bills = billsOf(c.debts);
        bills[0].ticked = true; // a tick left from bill mode is reset
        bills[0].paid = yuan(1);
        // The function returns the reason for refusing, so an empty result means the amounts were
        // spread.
        ASSERT_FALSE(sales::allocateByAmount(bills, yuan(c.payment), yuan(c.discount)));
        ASSERT_EQ(bills.size(), c.expected.size());
        for (int i = 0; i < bills.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bills[i].ticked, c.expected[i].ticked);
            EXPECT_EQ(bills[i].paid, yuan(c.expected[i].paid));
            EXPECT_EQ(bills[i].discount, yuan(c.expected[i].discount));
        }
        // The voucher carries what was put on the bills.
        const sales::VoucherTotals totals = sales::totalsOf(bills);
        // The totals are summed back from the bills, so an amount lost or counted twice in the
        // spreading shows here.
        EXPECT_EQ(totals.amount, yuan(c.payment));
        EXPECT_EQ(totals.discount, yuan(c.discount));
    }
}

TEST(ReceiptAllocation, byAmountAboveTheListedDebtIsRefusedBeforeAnyBillIsTouched)
{
    // The return takes no payment but still lowers the limit: 100 + 50 - 30 = 120. So 100 +
    // 20.0001 is refused, while 100 + 20, exactly the limit, is accepted at the end.
    QList<sales::OpenBill> bills = billsOf({100, 50, -30});
    // Ticking a bill fills in its whole debt as paid. This state must survive the refusal, which
    // shows that the check runs before the bills are reset.
    sales::tick(bills[1], true);
    const std::optional<QString> refused = sales::allocateByAmount(bills, yuan(100), yuan(20.0001));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, u"付款金额+优惠金额不能大于欠款金额！"_s);
    EXPECT_FALSE(bills[0].ticked);
    EXPECT_TRUE(bills[1].ticked);
    EXPECT_EQ(bills[1].paid, yuan(50));
    EXPECT_FALSE(sales::allocateByAmount(bills, yuan(100), yuan(20)));
}

TEST(ReceiptAllocation, byBillsRefusesTheFirstTickedBillGivenMoreThanItsDebt)
{
    QList<sales::OpenBill> bills = billsOf({80, 50, 20});
    sales::tick(bills[0], true);
    // 30 paid and 25 discounted make 55 on a debt of 50. Lowering the discount to 20 below makes
    // exactly 50, which is allowed.
    bills[1] = {u"CK2"_s, yuan(50), true, yuan(30), yuan(25)};
    bills[2] = {u"CK3"_s, yuan(20), false, yuan(99), Currency()}; // unticked rows do not count
    EXPECT_EQ(sales::byBillsRefusal(bills).value_or(QString()), u"单据号[CK2]的还款金额大于欠款金额，请重新输入！"_s);
    bills[1].discount = yuan(20);
    EXPECT_FALSE(sales::byBillsRefusal(bills));
    const sales::VoucherTotals totals = sales::totalsOf(bills);
    // 80 from the first bill and 30 from the second; the 99 on the unticked third bill is left
    // out.
    EXPECT_EQ(totals.amount, yuan(110));
    EXPECT_EQ(totals.discount, yuan(20));
    EXPECT_EQ(totals.ticked, 2);
    sales::tick(bills[1], false);
    // Unticking clears both amounts, so nothing stale comes back if the bill is ticked again.
    EXPECT_EQ(bills[1].paid, Currency());
    EXPECT_EQ(bills[1].discount, Currency());
}

TEST(ReceiptAllocation, confirmationWritesAmountsWithoutTrailingZeros)
{
    struct Case
    {
        double amount;
        QString text;
    };
    // Up to four decimals are kept and only zeros at the end are dropped: 0.0105 keeps its inner
    // zeros, and 120 loses the point as well.
    const Case cases[] = {{120, u"120"_s}, {0, u"0"_s}, {12.5, u"12.5"_s}, {0.0105, u"0.0105"_s}, {-3.07, u"-3.07"_s}};
    for (const Case &c : cases) {
        EXPECT_EQ(sales::plainAmount(yuan(c.amount)), c.text);
    }
    // Lines are separated by \r, and only the received amount carries the unit 元.
    EXPECT_EQ(
        sales::confirmationText(yuan(120), yuan(40), u"现金"_s, u"陈刚"_s),
        u"请确认保存本次收款，保存后单据将不能修改？\r收款金额：120元    优惠金额：40\r付款方式：现金    经办人：陈刚"_s);
}

} // namespace
