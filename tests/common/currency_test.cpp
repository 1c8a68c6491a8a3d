// Currency: parsing, wire and display forms, rounding halves away from zero, and the int64 limits.
#include "currency.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Amounts are held as an int64 count of ten-thousandths, so 12.5 is 125000 units and these two
// limits are 922337203685477.5807 and -922337203685477.5808.
constexpr std::int64_t maxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minUnits = std::numeric_limits<std::int64_t>::min();

TEST(Currency, parseAcceptsTheDecimalFormsAndRejectsEverythingElse)
{
    struct Case
    {
        QString text;
        // Empty means that the text must be refused.
        std::optional<std::int64_t> units;
    };
    // The negative limit reaches one unit further than the positive one, so the digits
    // 922337203685477.5808 are accepted with a minus sign and refused without it. Digits may be
    // missing on one side of the point but not on both, and blanks are ignored only around the
    // number.
    const Case cases[] = {
        {u"12.5"_s, 125000},
        {u"-3.0700"_s, -30700},
        {u"0"_s, 0},
        {u"-0"_s, 0},
        {u".5"_s, 5000},
        {u"5."_s, 50000},
        {u"+7"_s, 70000},
        {u"  1.25 \t"_s, 12500},
        {u"-0.0001"_s, -1},
        {u"922337203685477.5807"_s, maxUnits},
        {u"-922337203685477.5808"_s, minUnits},
        // one unit beyond each limit, and far beyond: fail instead of wrapping
        {u"922337203685477.5808"_s, std::nullopt},
        {u"-922337203685477.5809"_s, std::nullopt},
        {u"99999999999999999999999999"_s, std::nullopt},
        {u"1.00001"_s, std::nullopt}, // more than four decimals
        {u""_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"1,000"_s, std::nullopt},
        {u"12.5x"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"١٢"_s, std::nullopt}, // non-ASCII digits
    };
    for (const Case &c : cases) {
        const std::optional<Currency> parsed = Currency::parse(c.text);
        // ASSERT and not EXPECT, because the expected units are dereferenced below and may be
        // empty if the two disagree.
        ASSERT_EQ(parsed.has_value(), c.units.has_value()) << c.text.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units) << c.text.toStdString();
        }
        // The byte parser must agree with the QString parser on every row, refusals included.
        // Encoded as UTF-8, the non-ASCII digits reach it as multi-byte sequences, which it has to
        // reject as well.
        const std::optional<Currency> ascii = Currency::parseAscii(c.text.toUtf8());
        EXPECT_EQ(ascii, parsed) << c.text.toStdString();
    }
}

TEST(Currency, wireAndDisplayForms)
{
    struct Case
    {
        std::int64_t units;
        QString wire;
        QString twoDecimals;
        QString noDecimals;
    };
    // The wire form drops trailing zeros and keeps up to four decimals, while toString pads or
    // rounds to a fixed number. An amount that rounds to zero loses its minus sign: -1 unit is
    // "-0.0001" on the wire but "0.00" with two decimals. At the limits the display text may round
    // past int64: ...477.5807 shows as ...478, which no Currency could hold.
    const Case cases[] = {
        {0, u"0"_s, u"0.00"_s, u"0"_s},
        {10000, u"1"_s, u"1.00"_s, u"1"_s},
        {1230, u"0.123"_s, u"0.12"_s, u"0"_s},
        {125000, u"12.5"_s, u"12.50"_s, u"13"_s},
        {-30700, u"-3.07"_s, u"-3.07"_s, u"-3"_s},
        {-1, u"-0.0001"_s, u"0.00"_s, u"0"_s},
        {10050, u"1.005"_s, u"1.01"_s, u"1"_s}, // half away from zero
        {-10050, u"-1.005"_s, u"-1.01"_s, u"-1"_s},
        {-5000, u"-0.5"_s, u"-0.50"_s, u"-1"_s},
        {maxUnits, u"922337203685477.5807"_s, u"922337203685477.58"_s, u"922337203685478"_s},
        {minUnits, u"-922337203685477.5808"_s, u"-922337203685477.58"_s, u"-922337203685478"_s},
    };
    for (const Case &c : cases) {
        const Currency value = Currency::fromUnits(c.units);
        EXPECT_EQ(value.toWire(), c.wire) << c.units;
        EXPECT_EQ(value.toString(2), c.twoDecimals) << c.units;
        EXPECT_EQ(value.toString(0), c.noDecimals) << c.units;
        // The wire form loses nothing, so reading it back must give the same units, also at both
        // limits.
        EXPECT_EQ(Currency::parse(value.toWire()), value) << "wire form reads back";
    }
    EXPECT_EQ(Currency::fromUnits(12345).toString(4), u"1.2345"_s);
}

TEST(Currency, roundedHalvesAwayFromZeroAndStaysInRangeAtTheLimits)
{
    struct Case
    {
        std::int64_t units;
        int decimals;
        std::int64_t expected;
    };
    // Rounding acts on the units: 10050 is 1.0050, a half at two decimals, and becomes 10100,
    // while 10049 falls to 10000. 12345 at three decimals is 1.2345 and becomes 12350. Signs are
    // symmetric, so -15000 at no decimals gives -20000.
    const Case cases[] = {
        {10050, 2, 10100},
        {10049, 2, 10000},
        {-10050, 2, -10100},
        {15000, 0, 20000},
        {-15000, 0, -20000},
        {14999, 0, 10000},
        {12345, 4, 12345},
        {12345, 3, 12350},
        {12345, 9, 12345},                       // clamped to 4
        {maxUnits, 0, maxUnits / 10000 * 10000}, // rounding up would leave int64: toward zero instead
        {minUnits, 0, minUnits / 10000 * 10000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Currency::fromUnits(c.units).rounded(c.decimals).units(), c.expected)
            << c.units << " to " << c.decimals;
    }
}

TEST(Currency, fromDoubleRoundsTheShortestDecimalFormHalfAwayFromZero)
{
    struct Case
    {
        double value;
        std::optional<std::int64_t> units;
    };
    // The value is scaled as the decimal it prints as: 1.00005 is 10000.5 units and gives 10001,
    // and 123456789.12345 is 1234567891234.5 units and ends in 5. 9.2e14 is 9.2e18 units and still
    // fits below about 9.22e18, while 9.3e14 does not. NaN and the infinities give no amount
    // rather than a limit.
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.1, 1000},
        {1.00005, 10001}, // the binary value is a little below; the decimal one is a half
        {-1.00005, -10001},
        {2.675, 26750},
        {0.00004999, 0},
        {0.00005, 1},
        {-0.00005, -1},
        {123456789.12345, 1234567891235},
        {1e-300, 0},
        {9.2e14, 9200000000000000000},
        {9.3e14, std::nullopt}, // beyond int64 ten-thousandths
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<Currency> amount = Currency::fromDouble(c.value);
        ASSERT_EQ(amount.has_value(), c.units.has_value()) << c.value;
        if (amount) {
            EXPECT_EQ(amount->units(), *c.units) << c.value;
        }
    }
}

// An amount of at most four decimals, as a database's REAL column holds it, comes back as exactly
// those decimals, however its double falls beside them; sums with binary noise round as above.
TEST(Currency, fromDoubleKeepsFourDecimalAmountsExactly)
{
    // The fixed seed makes each run test the same 20000 amounts, so a failure can be repeated.
    std::mt19937_64 engine(7);
    constexpr std::int64_t largest = 10'000'000'000'000; // 10^9 whole
    for (int i = 0; i < 20000; ++i) {
        // The remainder is taken unsigned and lies in 0 to 2 * largest - 1; shifted down it covers
        // -largest to largest - 1. The cast back to signed has to come before the subtraction, or
        // negative amounts would wrap.
        const std::int64_t units = std::int64_t(engine() % std::uint64_t(2 * largest)) - largest;
        // Up to 10^13 the units fit a double exactly, so the division is the single rounding step
        // and yields the double nearest to the decimal amount.
        const std::optional<Currency> amount = Currency::fromDouble(double(units) / 10000.0);
        ASSERT_TRUE(amount) << units;
        ASSERT_EQ(amount->units(), units) << units;
    }
    struct Case
    {
        double value;
        std::int64_t units;
    };
    // 0.1 + 0.2 is slightly more than 0.3 and 1.1 * 3 slightly more than 3.3, yet both give the
    // plain amount. -0.00015 is -1.5 units and goes to -2; 12.34565 is 123456.5 units and goes to
    // 123457.
    const Case cases[] = {
        {0.1 + 0.2, 3000}, {1.1 * 3, 33000},   {999999999.9999, 9999999999999}, {1000000000.0001, 10000000000001},
        {-0.00015, -2},    {12.34565, 123457},
    };
    for (const Case &c : cases) {
        const std::optional<Currency> amount = Currency::fromDouble(c.value);
        ASSERT_TRUE(amount) << c.value;
        EXPECT_EQ(amount->units(), c.units) << c.value;
    }
}

TEST(Currency, multipliedByIsExactOnTheDecimalFactorAndSaturates)
{
    struct Case
    {
        std::int64_t units;
        double factor;
        std::int64_t expected;
    };
    // The product is rounded once, in units: 33333 * 0.5 = 16666.5 gives 16667, and 10000 *
    // 0.00005 = 0.5 gives 1. There is no failure result, unlike fromDouble: a product beyond int64
    // stops at the limit of its sign, so the largest amount times -2 gives minUnits, and a NaN
    // factor gives 0.
    const Case cases[] = {
        {30000, 0.1, 3000}, // 3 * 0.1 is exactly 0.3
        {12345, 3, 37035},
        {10000, 0.00005, 1}, // 0.00005 rounds up
        {-10000, 0.00005, -1},
        {33333, 0.5, 16667}, // 1.66665 -> 1.6667
        {-33333, 0.5, -16667},
        {1999900, 0.85, 1699915}, // 199.99 at 85 %
        {10000, 0, 0},
        {maxUnits, 2, maxUnits}, // saturates
        {maxUnits, -2, minUnits},
        {10000, std::numeric_limits<double>::infinity(), maxUnits},
        {10000, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Currency::fromUnits(c.units).multipliedBy(c.factor).units(), c.expected)
            << c.units << " * " << c.factor;
    }
}

} // namespace
