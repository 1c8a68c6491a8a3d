// The shortest decimal form of a double and exact decimal scaling. Money code reads a double as the
// digits it prints as, never as its binary expansion: 0.1 is one tenth, 1.005 is 1.005.
#include "decimal_form.h"

#include <charconv>
#include <limits>

namespace decimal {

namespace {
constexpr Int128 twoPow63 = Int128(1) << 63;
constexpr int maxPowerOfTen = 38; // 10^38 still fits an Int128

Int128 powerOfTen(int n)
{
    Int128 result = 1;
    for (int i = 0; i < n; ++i) {
        result *= 10;
    }
    return result;
}
} // namespace

ShortestForm shortestForm(double value)
{
    // Scientific form: [-]d[.ddd]e(+|-)xx, the shortest digits that round-trip.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    ShortestForm form;
    const char *p = buffer;
    if (p < end && *p == '-') {
        form.negative = true;
        ++p;
    }
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        form.digits = form.digits * 10 + std::uint64_t(*p - '0');
        if (afterPoint) {
            ++fractionDigits;
        }
    }
    int exponent = 0;
    bool exponentNegative = false;
    if (p < end) {
        ++p; // 'e'
        if (p < end && (*p == '-' || *p == '+')) {
            exponentNegative = *p == '-';
            ++p;
        }
        for (; p < end; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
    }
    form.exponent = (exponentNegative ? -exponent : exponent) - fractionDigits;
    return form;
}

std::optional<Int128> scaleRounded(Int128 mantissa, int exponent)
{
    if (mantissa == 0) {
        return Int128(0);
    }
    const bool negative = mantissa < 0;
    Int128 magnitude = negative ? -mantissa : mantissa;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) {
            if (magnitude > twoPow63) {
                return std::nullopt;
            }
            magnitude *= 10;
        }
    } else if (-exponent > maxPowerOfTen) {
        magnitude = 0; // every mantissa we form is below 10^38, so the quotient is below one half
    } else {
        const Int128 divisor = powerOfTen(-exponent);
        const Int128 remainder = magnitude % divisor;
        magnitude /= divisor;
        if (remainder >= divisor - remainder) {
            ++magnitude;
        }
    }
    if (magnitude > twoPow63) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

int writeFixed(Int128 value, int decimals, char *buffer)
{
    // Every value written here has a magnitude below 2^64, and 64-bit division is many times faster
    // than 128-bit division, which matters for packets with many amounts.
    char digits[48];
    int count = 0;
    const bool negative = value < 0;
    std::uint64_t magnitude = std::uint64_t(negative ? -value : value);
    do {
        digits[count++] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    while (count <= decimals) {
        digits[count++] = '0';
    }
    int length = 0;
    if (negative) {
        buffer[length++] = '-';
    }
    for (int i = count - 1; i >= 0; --i) {
        buffer[length++] = digits[i];
        if (i == decimals && decimals > 0) {
            buffer[length++] = '.';
        }
    }
    return length;
}

} // namespace decimal
