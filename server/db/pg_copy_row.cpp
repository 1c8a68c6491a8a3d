#include "pg_copy_row.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <hex_digit.h>

namespace db {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

constexpr std::uint64_t ones = 0x0101010101010101ULL;

// The high bit of each zero byte of v (the lowest flag exact, those above it possibly not).
inline std::uint64_t hasZeroByte(std::uint64_t v)
{
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    return (v - ones) & ~v & highs;
}

} // namespace

bool PgCopyRow::parse(QByteArrayView data, int columns)
{
    if (data.endsWith('\n')) {
        data.chop(1);
    }
    m_text.resize(data.size()); // unescaping only shortens
    m_fields.clear();
    char *out = m_text.data();
    qsizetype written = 0;
    qsizetype fieldStart = 0;
    // Only a field that is "\N" as a whole is a NULL ("\\N" is the text \N).
    const auto endField = [&](qsizetype rawStart, qsizetype rawEnd) {
        const bool null = rawEnd - rawStart == 2 && data[rawStart] == '\\' && data[rawStart + 1] == 'N';
        m_fields.push_back({fieldStart, null ? -1 : written - fieldStart});
        fieldStart = written;
    };
    qsizetype rawStart = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Most of a row is plain text: copied eight bytes at a time up to the next tab or backslash.
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data.data() + i, 8);
            std::memcpy(out + written, &word, 8);
            const std::uint64_t flags = hasZeroByte(word ^ (ones * '\t')) | hasZeroByte(word ^ (ones * '\\'));
            if (flags != 0) {
                // The lowest flag is exact: the bytes before it are plain and already copied.
                const int plain = std::countr_zero(flags) / 8;
                written += plain;
                i += plain;
                break;
            }
            written += 8;
            i += 8;
        }
        if (i == n) {
            break;
        }
        const char c = data[i];
        if (c == '\t') {
            endField(rawStart, i);
            rawStart = i + 1;
            continue;
        }
        if (c != '\\' || i + 1 == n) {
            out[written++] = c;
            continue;
        }
        const char e = data[++i];
        switch (e) {
        case 'b':
            out[written++] = '\b';
            break;
        case 'f':
            out[written++] = '\f';
            break;
        case 'n':
            out[written++] = '\n';
            break;
        case 'r':
            out[written++] = '\r';
            break;
        case 't':
            out[written++] = '\t';
            break;
        case 'v':
            out[written++] = '\v';
            break;
        case 'x':
            if (i + 1 < n && hexDigitValue(data[i + 1]) >= 0) {
                int value = hexDigitValue(data[++i]);
                if (i + 1 < n && hexDigitValue(data[i + 1]) >= 0) {
                    value = value * 16 + hexDigitValue(data[++i]);
                }
                out[written++] = char(value);
            } else {
                out[written++] = 'x';
            }
            break;
        default:
            if (isOctal(e)) {
                int value = e - '0';
                for (int k = 0; k < 2 && i + 1 < n && isOctal(data[i + 1]); ++k) {
                    value = value * 8 + (data[++i] - '0');
                }
                out[written++] = char(value);
            } else {
                out[written++] = e;
            }
            break;
        }
    }
    endField(rawStart, n);
    return int(m_fields.size()) == columns;
}

} // namespace db
