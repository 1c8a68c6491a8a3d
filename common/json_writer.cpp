// The JSON writer. The output buffer is grown geometrically and written through a raw pointer; the
// QByteArray is cut to the written size at the end. A large buffer is asked to be backed by huge
// pages (huge_pages.h): a reply of tens of megabytes would otherwise spend more time in the faults
// of its fresh pages than in being written.
#include "json_writer.h"

#include "huge_pages.h"
#include "number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace json {

namespace {

// 0: copy the byte as it is; otherwise the byte needs an escape.
constexpr auto escapeTable = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[size_t(c)] = 'u';
    }
    table['"'] = '"';
    table['\\'] = '\\';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['\b'] = 'b';
    table['\f'] = 'f';
    return table;
}();

// The high bit of each of the eight bytes at p that needs an escape (a quote, a backslash, a
// control character), zero when none does; bytes of multi-byte sequences pass as they are. The
// lowest flag is exact, the ones above it may be false (a borrow), so only the first is used.
inline std::uint64_t escapeFlags(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\')) |
           ((word - ones * 0x20) & ~word & highs);
}

constexpr char hexDigits[] = "0123456789abcdef";
constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

Writer::Writer(QByteArray &out) : m_out(&out)
{
    m_size = out.size();
    m_capacity = out.size();
    m_data = out.data();
}

Writer::Writer(char *region, qsizetype capacity) : m_data(region), m_capacity(capacity) {}

Writer::~Writer()
{
    finish();
}

void Writer::finish()
{
    if (!m_out) {
        return;
    }
    m_out->resize(m_size);
    m_capacity = m_size;
    m_data = m_out->data();
}

void Writer::grow(qsizetype extra)
{
    if (!m_out) {
        // A region writer out of room: this write and all after it go where nobody reads them.
        m_overflowed = true;
        m_scratch.resize(std::max(extra, m_scratch.size()));
        m_data = m_scratch.data();
        m_size = 0;
        m_capacity = m_scratch.size();
        return;
    }
    constexpr qsizetype minimumCapacity = 256;
    const qsizetype capacity = std::max({m_capacity * 2, m_size + extra, minimumCapacity});
    m_out->resize(capacity);
    m_data = m_out->data();
    m_capacity = capacity;
    huge_pages::advise(m_data, m_out->capacity());
}

void Writer::raw(QByteArrayView text)
{
    reserve(text.size());
    std::memcpy(m_data + m_size, text.data(), size_t(text.size()));
    m_size += text.size();
}

void Writer::string(QStringView text)
{
    stringUtf8(text.toUtf8());
}

void Writer::stringUtf8(QByteArrayView utf8)
{
    // Worst case every byte becomes \u00XX.
    reserve(utf8.size() * 6 + 2);
    char *out = m_data + m_size;
    *out++ = '"';
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    while (p < end) {
        const char *run = p;
        while (end - p >= 8) {
            if (const std::uint64_t flags = escapeFlags(p)) {
                p += std::countr_zero(flags) / 8;
                break;
            }
            p += 8;
        }
        while (p < end && escapeTable[quint8(*p)] == 0) {
            ++p;
        }
        std::memcpy(out, run, size_t(p - run));
        out += p - run;
        if (p == end) {
            break;
        }
        const char escape = escapeTable[quint8(*p)];
        *out++ = '\\';
        *out++ = escape;
        if (escape == 'u') {
            *out++ = '0';
            *out++ = '0';
            *out++ = hexDigits[quint8(*p) >> 4];
            *out++ = hexDigits[quint8(*p) & 0xF];
        }
        ++p;
    }
    *out++ = '"';
    m_size = out - m_data;
}

void Writer::stringBase64(QByteArrayView bytes)
{
    reserve((bytes.size() + 2) / 3 * 4 + 2);
    char *out = m_data + m_size;
    *out++ = '"';
    const auto *p = reinterpret_cast<const quint8 *>(bytes.data());
    qsizetype left = bytes.size();
    for (; left >= 3; left -= 3, p += 3) {
        const quint32 triple = (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
        *out++ = base64Alphabet[(triple >> 18) & 63];
        *out++ = base64Alphabet[(triple >> 12) & 63];
        *out++ = base64Alphabet[(triple >> 6) & 63];
        *out++ = base64Alphabet[triple & 63];
    }
    if (left > 0) {
        const quint32 triple = (quint32(p[0]) << 16) | (left == 2 ? quint32(p[1]) << 8 : 0);
        *out++ = base64Alphabet[(triple >> 18) & 63];
        *out++ = base64Alphabet[(triple >> 12) & 63];
        *out++ = left == 2 ? base64Alphabet[(triple >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out++ = '"';
    m_size = out - m_data;
}

void Writer::integer(qint64 value)
{
    constexpr int maxDigits = 21;
    reserve(maxDigits);
    const auto [end, ec] = std::to_chars(m_data + m_size, m_data + m_size + maxDigits, value);
    m_size = end - m_data;
}

void Writer::number(double value)
{
    if (!std::isfinite(value)) {
        null();
        return;
    }
    reserve(number_text::shortestMaxLength);
    m_size += number_text::writeShortest(value, m_data + m_size);
}

void Writer::currency(Currency value)
{
    reserve(Currency::wireMaxLength + 2);
    m_data[m_size++] = '"';
    m_size += value.writeWire(m_data + m_size);
    m_data[m_size++] = '"';
}

} // namespace json
