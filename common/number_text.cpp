// Locale-free number parsing and printing for cells, SQL text and the wire.
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace number_text {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Non-ASCII text is never a number; checking first keeps toLatin1's '?' from sneaking through.
std::optional<QByteArray> asciiOf(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return std::nullopt;
        }
    }
    return text.toLatin1();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<qint64> parseInteger(QByteArrayView text)
{
    text = trimmed(text);
    const char *p = text.data();
    const char *end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end) {
        return std::nullopt;
    }
    // Accumulate the magnitude negatively so that the int64 minimum fits.
    qint64 value = 0;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    for (; p < end; ++p) {
        if (!isDigit(*p)) {
            return std::nullopt;
        }
        const int digit = *p - '0';
        if (value < (minimum + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == minimum) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

std::optional<qint64> parseInteger(QStringView text)
{
    const std::optional<QByteArray> ascii = asciiOf(text);
    return ascii ? parseInteger(QByteArrayView(*ascii)) : std::nullopt;
}

std::optional<double> parseDouble(QByteArrayView text)
{
    text = trimmed(text);
    const char *p = text.data();
    const char *end = p + text.size();
    const char *start = p;
    if (p < end && *p == '+') {
        ++p;
        start = p; // from_chars takes no plus sign
    } else if (p < end && *p == '-') {
        ++p;
    }
    // The digits are gathered as they are checked: a plain decimal of up to 15 digits, most of the
    // numbers of a packet, is its digits over a power of ten, and that one division rounds exactly
    // as the full parse does (both operands are exact doubles).
    constexpr int exactDigits = 15;
    constexpr double powersOfTen[exactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    int digits = 0;
    int places = 0;
    for (; p < end && isDigit(*p); ++p) {
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && isDigit(*p); ++p) {
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            ++digits;
            ++places;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (p == end && digits <= exactDigits) {
        const double magnitude = double(mantissa) / powersOfTen[places];
        return *start == '-' ? -magnitude : magnitude;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '-' || *p == '+')) {
            ++p;
        }
        int exponentDigits = 0;
        for (; p < end && isDigit(*p); ++p) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (p != end) {
        return std::nullopt;
    }
    double value = 0;
    const auto [last, ec] = std::from_chars(start, end, value);
    if (ec != std::errc() || last != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDouble(QStringView text)
{
    const std::optional<QByteArray> ascii = asciiOf(text);
    return ascii ? parseDouble(QByteArrayView(*ascii)) : std::nullopt;
}

namespace {

// The text of `value` when it is a decimal of at most four places between 0.01 and 10^5 in
// magnitude, as std::to_chars would write it; 0 for any other value. In that range the nearest
// decimal of the fewest places that reads back as the value is its only shortest form (doubles lie
// far closer together than 10^-4), and the fixed notation is never longer than the scientific one.
// Most amounts, quantities and rates of a packet are such numbers.
int writeShortDecimal(double value, char *buffer)
{
    constexpr double lowest = 0.01;
    constexpr double highest = 1e5;
    constexpr int maxPlaces = 4;
    constexpr double scale = 10000;
    const double magnitude = std::abs(value);
    if (!(magnitude >= lowest && magnitude < highest)) {
        return 0;
    }
    // One test settles most other numbers: their nearest ten-thousandths do not read back as them.
    const double scaled = std::round(magnitude * scale);
    if (scaled / scale != magnitude) {
        return 0;
    }
    auto digits = std::uint64_t(scaled);
    int places = maxPlaces;
    while (places > 0 && digits % 10 == 0) {
        digits /= 10;
        --places;
    }
    constexpr std::uint64_t powers[maxPlaces + 1] = {1, 10, 100, 1000, 10000};
    char *p = buffer;
    if (value < 0) {
        *p++ = '-';
    }
    p = std::to_chars(p, p + shortestMaxLength, digits / powers[places]).ptr;
    if (places > 0) {
        *p++ = '.';
        digits %= powers[places];
        for (int i = places - 1; i >= 0; --i) {
            p[i] = char('0' + digits % 10);
            digits /= 10;
        }
        p += places;
    }
    return int(p - buffer);
}

} // namespace

int writeShortest(double value, char *buffer)
{
    if (const int length = writeShortDecimal(value, buffer)) {
        return length;
    }
    const auto [end, ec] = std::to_chars(buffer, buffer + shortestMaxLength, value);
    return ec == std::errc() ? int(end - buffer) : 0;
}

QString shortestText(double value)
{
    char buffer[shortestMaxLength];
    return QString::fromLatin1(buffer, writeShortest(value, buffer));
}

QString displayText(double value)
{
    constexpr int significantDigits = 15;
    char buffer[shortestMaxLength + 8];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    return QString::fromLatin1(buffer, ec == std::errc() ? int(end - buffer) : 0);
}

} // namespace number_text
