// The money rules of bills: exact products rounded once, the moving average and its inverse.
#include <gtest/gtest.h>
#include <money_rules.h>

namespace {

Currency c(const char16_t *text)
{
    return *Currency::parse(text);
}

TEST(MoneyRules, lineTotalIsTheExactProductRoundedOnce)
{
    struct Case
    {
        const char16_t *price;
        double rate;
        double quantity;
        const char16_t *total;
    };
    const Case cases[] = {
        {u"12", 0.9, 4, u"43.2"},        {u"0.1", 1, 3, u"0.3"},            // no binary drift: 0.1 × 3 is 0.3
        {u"3.3333", 0.85, 3, u"8.4999"},                                    // 8.499915 rounds down
        {u"0.0001", 0.5, 1, u"0.0001"},                                     // 0.00005 rounds half away from zero
        {u"-2.5", 1, 3, u"-7.5"},        {u"19.99", 0.95, 2.5, u"47.4763"}, // 47.47625 rounds up
    };
    for (const Case &k : cases) {
        EXPECT_EQ(money::lineTotal(c(k.price), k.rate, k.quantity), c(k.total)) << k.rate << " " << k.quantity;
    }
}

TEST(MoneyRules, movingAverageAndItsInverse)
{
    EXPECT_EQ(money::movingAverage(10, c(u"5"), 10, c(u"4")), c(u"4.5"));
    EXPECT_EQ(money::movingAverage(16, c(u"6.875"), 3, c(u"5")), c(u"6.5789"));
    // No stock before, or stock below zero: the new pieces set the cost.
    EXPECT_EQ(money::movingAverage(0, c(u"9"), 2, c(u"4")), c(u"4"));
    EXPECT_EQ(money::movingAverage(-3, c(u"9"), 2, c(u"4")), c(u"4"));
    EXPECT_EQ(money::averageWithout(20, c(u"6.5"), 10, c(u"8")), c(u"5"));
    EXPECT_EQ(money::averageWithout(10, c(u"6.5"), 10, c(u"8")), c(u"6.5")); // nothing left: cost stays
}

TEST(MoneyRules, sentTotalsAgreeWithinOneCent)
{
    EXPECT_TRUE(money::agrees(c(u"43.21"), c(u"43.2")));
    EXPECT_TRUE(money::agrees(c(u"43.19"), c(u"43.2")));
    EXPECT_FALSE(money::agrees(c(u"43.2101"), c(u"43.2")));
    EXPECT_EQ(money::share(c(u"10"), 3), c(u"3.3333"));
}

} // namespace
