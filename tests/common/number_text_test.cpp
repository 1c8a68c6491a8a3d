// The shortest text of a double: the short decimals of amounts and quantities are written without
// the general search, and every double comes out exactly as std::to_chars writes it.
#include "number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

// Builds the string from the returned length, since writeShortest reports how many characters it
// wrote into the buffer.
std::string shortest(double value)
{
    char buffer[number_text::shortestMaxLength];
    return std::string(buffer, size_t(number_text::writeShortest(value, buffer)));
}

std::string reference(double value)
{
    char buffer[number_text::shortestMaxLength];
    // Without a format or precision argument, std::to_chars gives the shortest text that reads
    // back as the same double, and picks plain or exponent notation by length.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

TEST(NumberText, writeShortestIsToCharsForEveryKindOfDouble)
{
    // The values sit on both sides of 0.01 and 100000 and between four and five decimals, then go
    // to the extremes. 0.1 + 0.2 needs 17 digits, 0.30000000000000004, and 5e-324 is the smallest
    // positive double.
    const double edges[] = {0.0,
                            -0.0,
                            0.01,
                            -0.01,
                            0.0099999,
                            0.001,
                            0.0001,
                            0.05,
                            0.1 + 0.2,
                            0.9,
                            22.5,
                            45.0,
                            10000.0,
                            99999.0,
                            99999.9999,
                            100000.0,
                            99999.99995,
                            1e5 - 1e-11,
                            123.45678,
                            1e-300,
                            5e-324,
                            1e300,
                            std::numeric_limits<double>::max()};
    for (const double value : edges) {
        // The texts are compared, not the values, so -0.0 has to come out as "-0" and not as "0".
        EXPECT_EQ(shortest(value), reference(value)) << reference(value);
    }
    // The fixed seed draws the same sequence on every run, so a failing value can be reproduced.
    std::mt19937_64 engine(11);
    const double scales[] = {1, 10, 100, 1000, 10000, 100000};
    for (int i = 0; i < 200000; ++i) {
        // Decimals of zero to five places over the magnitudes around the fast range, and raw bits.
        const double scale = scales[engine() % 6];
        // Every tenth value is a raw bit pattern. The others are an integer from -10000000000 to
        // 9999999999 over a decimal scale and a power of two up to 2048: 2250000 / 100000 is 22.5,
        // and a further / 4 gives 5.625, which has more places than the scale alone allows.
        const double value = i % 10 == 0 ? std::bit_cast<double>(engine())
                                         : double(std::int64_t(engine() % 20000000000ULL) - 10000000000LL) / scale /
                                               double(1 << (engine() % 12));
        // Raw bits with all exponent bits set are infinities or NaNs, which have no decimal digits
        // to compare.
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(shortest(value), reference(value)) << reference(value);
    }
}

// Plain decimals of up to 15 digits are read as their digits over a power of ten; they, the longer
// ones and the exponent forms must all read exactly as std::from_chars reads them.
TEST(NumberText, parseDoubleReadsEveryDecimalAsFromChars)
{
    const auto expected = [](const std::string &text) {
        // std::from_chars takes a leading minus but refuses a plus, so the plus is stepped over
        // here.
        const size_t skip = text[0] == '+' ? 1 : 0;
        double value = 0;
        std::from_chars(text.data() + skip, text.data() + text.size(), value);
        return value;
    };
    // Fifteen digits and sixteen stand next to each other because the direct reading ends between
    // them. 9007199254740993 is 2^53 + 1, halfway between two doubles, and must round to the even
    // one, 9007199254740992.
    const std::string texts[] = {"0",
                                 "-0",
                                 "-0.0",
                                 "+1.5",
                                 "5.",
                                 ".5",
                                 "0.1",
                                 "0.3",
                                 "22.5",
                                 "-1.005",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.000000000000001",
                                 "9007199254740993",
                                 "1e-3",
                                 "2.5E+10",
                                 "00012.500"};
    for (const std::string &text : texts) {
        const std::optional<double> value =
            number_text::parseDouble(QByteArrayView(text.data(), qsizetype(text.size())));
        ASSERT_TRUE(value) << text;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected(text))) << text;
    }
    std::mt19937_64 engine(5);
    for (int i = 0; i < 100000; ++i) {
        // One to 18 digits, so that both sides of the 15-digit limit are drawn.
        const int length = 1 + int(engine() % 18);
        std::string text = engine() % 2 ? "-" : "";
        const int point = int(engine() % std::uint64_t(length + 1));
        for (int k = 0; k < length; ++k) {
            // A point drawn at 0 or at the full length is never written, so the text is then an
            // integer. With length 4 and point 1 it has the form d.ddd, and a digit stands on both
            // sides of each point.
            if (k == point && k > 0) {
                text += '.';
            }
            text += char('0' + engine() % 10);
        }
        const std::optional<double> value =
            number_text::parseDouble(QByteArrayView(text.data(), qsizetype(text.size())));
        ASSERT_TRUE(value) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected(text))) << text;
    }
}

} // namespace
