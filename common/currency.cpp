// Currency: parsing, wire and display forms, rounding, and the two places where a double meets money.
#include "currency.h"

#include "decimal_form.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using decimal::Int128;

namespace {

constexpr int maxDecimals = 4;
constexpr Int128 int64Max = std::numeric_limits<std::int64_t>::max();
constexpr Int128 int64Min = std::numeric_limits<std::int64_t>::min();

constexpr std::int64_t powersOfTen[] = {1, 10, 100, 1000, 10000};

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' || c == 0x3000 || c == 0xA0;
}

// The grammar of Currency::parse over any sequence of code units.
template <typename Char> std::optional<Currency> parseUnits(const Char *begin, const Char *end)
{
    while (begin < end && isBlank(char16_t(*begin))) {
        ++begin;
    }
    while (end > begin && isBlank(char16_t(end[-1]))) {
        --end;
    }
    bool negative = false;
    if (begin < end && (*begin == '-' || *begin == '+')) {
        negative = *begin == '-';
        ++begin;
    }
    // Ten-thousandths may reach 2^63 (the magnitude of the int64 minimum); stop adding digits
    // before the magnitude could leave an Int128.
    constexpr Int128 limit = Int128(1) << 63;
    Int128 whole = 0;
    int digits = 0;
    for (; begin < end && *begin >= '0' && *begin <= '9'; ++begin, ++digits) {
        whole = whole * 10 + (*begin - '0');
        if (whole > limit) {
            return std::nullopt;
        }
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    if (begin < end && *begin == '.') {
        ++begin;
        for (; begin < end && *begin >= '0' && *begin <= '9'; ++begin, ++fractionDigits) {
            if (fractionDigits == maxDecimals) {
                return std::nullopt;
            }
            fraction = fraction * 10 + (*begin - '0');
        }
    }
    if (begin != end || digits + fractionDigits == 0) {
        return std::nullopt;
    }
    const Int128 magnitude = whole * Currency::unitsPerOne + fraction * powersOfTen[maxDecimals - fractionDigits];
    if (negative ? -magnitude < int64Min : magnitude > int64Max) {
        return std::nullopt;
    }
    return Currency::fromUnits(std::int64_t(negative ? -magnitude : magnitude));
}

// Clamps an exact result into the int64 range.
std::int64_t saturated(Int128 value)
{
    if (value > int64Max) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < int64Min) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return std::int64_t(value);
}

// units / 10^(4 - decimals), halves away from zero.
Int128 roundedTo(std::int64_t units, int decimals)
{
    const std::int64_t divisor = powersOfTen[maxDecimals - decimals];
    Int128 quotient = units / divisor;
    const std::int64_t remainder = units % divisor;
    const std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    if (absRemainder >= divisor - absRemainder) {
        quotient += units < 0 ? -1 : 1;
    }
    return quotient;
}

int clampedDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > maxDecimals ? maxDecimals : decimals);
}

} // namespace

std::optional<Currency> Currency::fromDouble(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return Currency();
    }
    // Most amounts have at most four decimals: when the double nearest to value's ten-thousandths
    // is value itself, those are its shortest form (below 10^9 two such decimals never share a
    // double), so the search for the shortest form below would give the same units.
    constexpr double fastLimit = 1e9;
    if (std::abs(value) < fastLimit) {
        const double scaled = std::round(value * double(unitsPerOne));
        if (scaled / double(unitsPerOne) == value) {
            return Currency(std::int64_t(scaled));
        }
    }
    const decimal::ShortestForm form = decimal::shortestForm(value);
    const Int128 mantissa = form.negative ? -Int128(form.digits) : Int128(form.digits);
    const std::optional<Int128> units = decimal::scaleRounded(mantissa, form.exponent + maxDecimals);
    if (!units || *units > int64Max || *units < int64Min) {
        return std::nullopt;
    }
    return Currency(std::int64_t(*units));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    return parseUnits(text.utf16(), text.utf16() + text.size());
}

std::optional<Currency> Currency::parseAscii(QByteArrayView text)
{
    return parseUnits(text.data(), text.data() + text.size());
}

double Currency::toDouble() const
{
    return double(m_units) / double(unitsPerOne);
}

int Currency::writeWire(char *buffer) const
{
    // The whole part, then the ten-thousandths without their trailing zeros: a packet of many
    // amounts writes one each, so this avoids a digit-by-digit loop over a 128-bit value.
    const bool negative = m_units < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(m_units) : std::uint64_t(m_units);
    char *p = buffer;
    if (negative) {
        *p++ = '-';
    }
    p = std::to_chars(p, buffer + wireMaxLength, magnitude / unitsPerOne).ptr;
    std::uint64_t fraction = magnitude % unitsPerOne;
    if (fraction != 0) {
        char digits[maxDecimals];
        int count = maxDecimals;
        for (int i = maxDecimals - 1; i >= 0; --i) {
            digits[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        while (digits[count - 1] == '0') {
            --count;
        }
        *p++ = '.';
        std::memcpy(p, digits, size_t(count));
        p += count;
    }
    return int(p - buffer);
}

QString Currency::toWire() const
{
    char buffer[wireMaxLength];
    return QString::fromLatin1(buffer, writeWire(buffer));
}

QString Currency::toString(int decimals) const
{
    decimals = clampedDecimals(decimals);
    char buffer[48];
    return QString::fromLatin1(buffer, decimal::writeFixed(roundedTo(m_units, decimals), decimals, buffer));
}

Currency Currency::rounded(int decimals) const
{
    decimals = clampedDecimals(decimals);
    const Int128 result = roundedTo(m_units, decimals) * powersOfTen[maxDecimals - decimals];
    if (result > int64Max || result < int64Min) {
        // Only amounts within a rounding step of the int64 limits get here: round toward zero instead.
        return Currency(m_units / powersOfTen[maxDecimals - decimals] * powersOfTen[maxDecimals - decimals]);
    }
    return Currency(std::int64_t(result));
}

Currency Currency::multipliedBy(double factor) const
{
    if (std::isnan(factor) || m_units == 0 || factor == 0) {
        return Currency();
    }
    if (std::isinf(factor)) {
        return Currency((factor < 0) != (m_units < 0) ? std::numeric_limits<std::int64_t>::min()
                                                      : std::numeric_limits<std::int64_t>::max());
    }
    const decimal::ShortestForm form = decimal::shortestForm(factor);
    // |units| <= 2^63 and digits < 10^17, so the product stays far inside an Int128.
    const Int128 product = Int128(m_units) * Int128(form.digits) * (form.negative ? -1 : 1);
    const std::optional<Int128> units = decimal::scaleRounded(product, form.exponent);
    if (!units) {
        return Currency(product < 0 ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max());
    }
    return Currency(saturated(*units));
}
