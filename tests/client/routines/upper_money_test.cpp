#include "routines/U_Public_money.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

TEST(UpperMoney, writesAmountsInCapitals)
{
    const struct
    {
        double amount;
        QString text;
    } cases[] = {
        {0, u"零元整"_s},
        {0.05, u"伍分"_s},
        {0.5, u"伍角整"_s},
        {1, u"壹元整"_s},
        {10, u"壹拾元整"_s},
        {10.5, u"壹拾元伍角整"_s},
        {20.08, u"贰拾元零捌分"_s},
        {100.1, u"壹佰元壹角整"_s},
        {1000, u"壹仟元整"_s},
        {1005.07, u"壹仟零伍元零柒分"_s},
        {1234.56, u"壹仟贰佰叁拾肆元伍角陆分"_s},
        {100000, u"壹拾万元整"_s},
        {100200.3, u"壹拾万零贰佰元叁角整"_s},
        {1000000.01, u"壹佰万元零壹分"_s},
        {10000001, u"壹仟万零壹元整"_s},
        {100000000, u"壹亿元整"_s},
        {100010000, u"壹亿零壹万元整"_s},
        {1000000000000, u"壹万亿元整"_s},
        {9999999999999.99, u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_s}, // the largest
        {1.005, u"壹元零壹分"_s}, // held as 1.00499..., still rounds up
        {0.995, u"壹元整"_s},     // held as 0.99499..., rounds up as the decimal amount does
        {0.994, u"玖角玖分"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(U_Public::UpperMoney(c.amount), c.text) << c.amount;
    }
}

// An amount that rounds to no fen used to come out as "整" alone, because only an exact 0 was
// written "零元整"; the rounding now comes first.
TEST(UpperMoney, roundsBeforeTestingForZero)
{
    EXPECT_EQ(U_Public::UpperMoney(0.004), u"零元整"_s);
    EXPECT_EQ(U_Public::UpperMoney(-0.004), u"零元整"_s);
    EXPECT_EQ(U_Public::UpperMoney(0.005), u"壹分"_s);
}

TEST(UpperMoney, writesNegativeAmountsAndRefusesWhatHasNoUnits)
{
    EXPECT_EQ(U_Public::UpperMoney(-20.08), u"负贰拾元零捌分"_s);
    EXPECT_EQ(U_Public::UpperMoney(-0.005), u"负壹分"_s);
    EXPECT_EQ(U_Public::UpperMoney(10000000000000.0), QString());
    EXPECT_EQ(U_Public::UpperMoney(9999999999999.996), QString()); // rounds up to 16 digits in fen
    EXPECT_EQ(U_Public::UpperMoney(1e300), QString());
    EXPECT_EQ(U_Public::UpperMoney(std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(U_Public::UpperMoney(std::numeric_limits<double>::infinity()), QString());
}
