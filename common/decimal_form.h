// Helpers shared by the number code of common/: the shortest decimal form of a double and exact
// scaling of a decimal with rounding halves away from zero. Internal to wx_common.
#pragma once

#include <cstdint>
#include <optional>

namespace decimal {

using Int128 = __int128;

// value == (negative ? -1 : 1) * digits * 10^exponent, with the fewest digits that read back as
// the same double. Only for finite values.
struct ShortestForm
{
    std::uint64_t digits = 0;
    int exponent = 0;
    bool negative = false;
};
ShortestForm shortestForm(double value);

// mantissa * 10^exponent rounded to an integer, halves away from zero; nullopt when the magnitude
// exceeds 2^63 (the caller decides the exact range).
std::optional<Int128> scaleRounded(Int128 mantissa, int exponent);

// Writes a signed integer `value` (magnitude below 2^64) with a decimal point `decimals` places from
// the right (decimals 0..4, at least one digit before the point); returns the length. The buffer
// holds 48 chars.
int writeFixed(Int128 value, int decimals, char *buffer);

} // namespace decimal
