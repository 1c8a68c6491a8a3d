// Locale-free number parsing and printing for cells, SQL text and the wire.
#include "number_text.h"

#include <charconv>
#include <cmath>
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
    int digits = 0;
    for (; p < end && isDigit(*p); ++p) {
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && isDigit(*p); ++p) {
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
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

int writeShortest(double value, char *buffer)
{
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
