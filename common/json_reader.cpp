// The strict JSON reader.
#include "json_reader.h"

#include "hex_digit.h"
#include "utf8_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace json {

namespace {

// Appends one code point in one to four bytes, six bits to each continuation byte. For U+20AC the
// three-byte branch gives E2 (0xE0 | 2), 82 (0x80 | 2) and AC (0x80 | 0x2C). It does not check for
// surrogates; readEscapedTail has refused or combined them before calling.
void appendUtf8(QByteArray &out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

bool Reader::fail(const QString &message)
{
    // failed() tests this text for emptiness, and the added offset keeps it non-empty whatever the
    // message is.
    if (m_error.isEmpty()) {
        m_error = u"%1 (at byte %2)"_s.arg(message).arg(m_p - m_begin);
    }
    return false;
}

char Reader::peek()
{
    skipBlanks();
    // A zero byte in the input gives 0 as well, so only atEnd() tells for certain that the input
    // is used up.
    return m_p < m_end ? *m_p : 0;
}

// The slow path of expect(), which has already skipped the blanks, so m_p stands on the offending
// byte and the offset in the message points at it.
bool Reader::expectFailed(char c)
{
    if (failed()) {
        return false;
    }
    return fail(m_p < m_end ? u"Expected '%1' but found '%2'"_s.arg(QChar::fromLatin1(c)).arg(QChar::fromLatin1(*m_p))
                            : u"Expected '%1' but the input ended"_s.arg(QChar::fromLatin1(c)));
}

// Looks at the position only, not at failed(): a caller that wants a whole, valid input has to
// check both.
bool Reader::atEnd()
{
    skipBlanks();
    return m_p == m_end;
}

// Validates in place and copies nothing until a backslash turns up; then readEscapedTail takes
// over for the rest of the string. On success m_p is just past the closing quote.
bool Reader::readString(QByteArrayView &value, QByteArray &scratch)
{
    if (!expect('"')) {
        return false;
    }
    const char *start = m_p;
    while (m_p < m_end) {
        // Eight plain ASCII bytes at a time: none a quote, a backslash, a control character or
        // the start of a multi-byte sequence.
        while (m_end - m_p >= 8) {
            std::uint64_t word;
            // memcpy because m_p may have any alignment.
            std::memcpy(&word, m_p, 8);
            constexpr std::uint64_t ones = 0x0101010101010101ULL;
            constexpr std::uint64_t highs = 0x8080808080808080ULL;
            const auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
            // Each term sets the high bit of a byte it objects to. XOR turns a quote or backslash
            // into 0, and 0 - 1 borrows into the high bit; a control byte such as 0x1F minus 0x20
            // gives 0xFF, while a blank gives 0 and passes. The last term flags bytes from 0x80
            // up.
            const std::uint64_t special = hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\')) |
                                          ((word - ones * 0x20) & ~word & highs) | (word & highs);
            // Trailing zeros lead to the first byte in memory on a little-endian machine: a flag
            // in byte 2 is bit 23, and 23 / 8 = 2.
            if (special != 0) {
                // The lowest flagged byte is the first special one (the flags of the bytes above it
                // may be false, from a borrow, but they are not looked at).
                m_p += std::countr_zero(special) / 8;
                break;
            }
            m_p += 8;
        }
        // The word loop can end exactly at the end of the input, so this must come before the read
        // of *m_p.
        if (m_p == m_end) {
            break;
        }
        // Reached on a flagged byte or with fewer than eight bytes left, so plain characters have
        // to be handled here too.
        const quint8 c = quint8(*m_p);
        if (c == '"') {
            value = QByteArrayView(start, m_p - start);
            ++m_p;
            return true;
        }
        if (c == '\\') {
            if (!readEscapedTail(start, scratch)) {
                return false;
            }
            // The view is good only until the caller next changes or reuses `scratch`.
            value = scratch;
            return true;
        }
        if (c < 0x20) {
            return fail(u"Control character in a string"_s);
        }
        if (c < 0x80) {
            ++m_p;
            continue;
        }
        if (utf8_text::threeByteSequence(m_p, m_end)) {
            // A run of them at once, before looking for plain ASCII again.
            do {
                m_p += 3;
            } while (utf8_text::threeByteSequence(m_p, m_end));
            continue;
        }
        const int length = utf8_text::sequenceLength(m_p, m_end);
        if (length == 0) {
            return fail(u"Invalid UTF-8 in a string"_s);
        }
        m_p += length;
    }
    return fail(u"Unterminated string"_s);
}

// The string from `start` holds an escape at m_p: decode all of it into `scratch`.
bool Reader::readEscapedTail(const char *start, QByteArray &scratch)
{
    // The caller may pass the same scratch for many strings, so old text goes first. The part
    // before the escape is already validated and is copied as it is.
    scratch.clear();
    scratch.append(start, m_p - start);
    // Moves m_p only after four good digits, so a fault is reported at the first digit of the
    // group.
    const auto readHex4 = [&](char32_t &code) {
        if (m_end - m_p < 4) {
            return false;
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(m_p[i]);
            if (digit < 0) {
                return false;
            }
            code = code * 16 + char32_t(digit);
        }
        m_p += 4;
        return true;
    };
    while (m_p < m_end) {
        const quint8 c = quint8(*m_p);
        if (c == '"') {
            ++m_p;
            return true;
        }
        if (c < 0x20) {
            return fail(u"Control character in a string"_s);
        }
        if (c >= 0x80) {
            const int length = utf8_text::sequenceLength(m_p, m_end);
            if (length == 0) {
                return fail(u"Invalid UTF-8 in a string"_s);
            }
            scratch.append(m_p, length);
            m_p += length;
            continue;
        }
        if (c != '\\') {
            scratch += char(c);
            ++m_p;
            continue;
        }
        ++m_p;
        // A backslash as the very last byte ends up as an unterminated string, and the read of the
        // escape letter stays inside the input.
        if (m_p == m_end) {
            break;
        }
        const char escape = *m_p++;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            scratch += escape;
            break;
        case 'b':
            scratch += '\b';
            break;
        case 'f':
            scratch += '\f';
            break;
        case 'n':
            scratch += '\n';
            break;
        case 'r':
            scratch += '\r';
            break;
        case 't':
            scratch += '\t';
            break;
        case 'u': {
            char32_t code = 0;
            if (!readHex4(code)) {
                return fail(u"Invalid \\u escape"_s);
            }
            // A low surrogate is valid only as the second half of a pair, which the next branch
            // consumes, so one met here stands alone.
            if (code >= 0xDC00 && code <= 0xDFFF) {
                return fail(u"Unpaired low surrogate in a \\u escape"_s);
            }
            if (code >= 0xD800 && code <= 0xDBFF) {
                char32_t low = 0;
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') {
                    return fail(u"Unpaired high surrogate in a \\u escape"_s);
                }
                m_p += 2;
                if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                    return fail(u"Unpaired high surrogate in a \\u escape"_s);
                }
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(scratch, code);
            break;
        }
        default:
            return fail(u"Invalid escape in a string"_s);
        }
    }
    return fail(u"Unterminated string"_s);
}

// Checks the grammar and returns the text of the number as a view into the input, without
// converting it; range is the caller's concern. What follows is left for the next read: "12x"
// gives the token 12 and leaves x.
bool Reader::readNumber(QByteArrayView &token, bool &isInteger)
{
    if (failed()) {
        return false;
    }
    skipBlanks();
    const char *start = m_p;
    const auto isDigit = [&](const char *q) { return q < m_end && *q >= '0' && *q <= '9'; };
    if (m_p < m_end && *m_p == '-') {
        ++m_p;
    }
    if (!isDigit(m_p)) {
        // Steps back over a lone minus so that the message gives the offset where the number
        // should have begun.
        m_p = start;
        return fail(u"Expected a number"_s);
    }
    // After a zero the integer part is over: "0", "-0" and "0.5" pass, "01" does not.
    if (*m_p == '0') {
        ++m_p;
        if (isDigit(m_p)) {
            return fail(u"Leading zero in a number"_s);
        }
    } else {
        while (isDigit(m_p)) {
            ++m_p;
        }
    }
    // This is about the spelling, not the value: "1e2" and "1.0" are reported as not integer.
    isInteger = true;
    if (m_p < m_end && *m_p == '.') {
        isInteger = false;
        ++m_p;
        if (!isDigit(m_p)) {
            return fail(u"Expected a digit after the decimal point"_s);
        }
        while (isDigit(m_p)) {
            ++m_p;
        }
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        isInteger = false;
        ++m_p;
        if (m_p < m_end && (*m_p == '+' || *m_p == '-')) {
            ++m_p;
        }
        if (!isDigit(m_p)) {
            return fail(u"Expected a digit in the exponent"_s);
        }
        while (isDigit(m_p)) {
            ++m_p;
        }
    }
    token = QByteArrayView(start, m_p - start);
    return true;
}

// All or nothing: m_p moves only when the whole word matches, so readBoolean can try the second
// word from the same place. Blanks are the caller's to skip, and the byte after the word is not
// examined.
bool Reader::literal(QByteArrayView word)
{
    if (m_end - m_p < word.size()) {
        return false;
    }
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (m_p[i] != word[i]) {
            return false;
        }
    }
    m_p += word.size();
    return true;
}

bool Reader::readBoolean(bool &value)
{
    if (failed()) {
        return false;
    }
    skipBlanks();
    if (literal("true")) {
        value = true;
        return true;
    }
    if (literal("false")) {
        value = false;
        return true;
    }
    return fail(u"Expected true or false"_s);
}

// Recurses once for each level of nesting and discards what it reads. Names in an object are
// validated as strings but not compared, so duplicates pass.
bool Reader::skipValue(int depth)
{
    if (failed()) {
        return false;
    }
    // Bounds the recursion, and with it the stack. A caller starting at 0 gets the depths 0 to 32;
    // the value at depth 33 is refused.
    if (depth > maxDepth) {
        return fail(u"Nesting too deep"_s);
    }
    QByteArray scratch;
    QByteArrayView ignored;
    switch (peek()) {
    case '"':
        return readString(ignored, scratch);
    case '{':
        ++m_p;
        // The empty object is settled here because the loop demands a name after the brace and
        // after each comma; that is also what refuses {"a":1,}.
        if (consume('}')) {
            return true;
        }
        do {
            if (!readString(ignored, scratch) || !expect(':') || !skipValue(depth + 1)) {
                return false;
            }
        } while (consume(','));
        return expect('}');
    case '[':
        ++m_p;
        // As with objects: past this point a value must follow, so [1,] fails.
        if (consume(']')) {
            return true;
        }
        do {
            if (!skipValue(depth + 1)) {
                return false;
            }
        } while (consume(','));
        return expect(']');
    case 't':
    case 'f': {
        bool value = false;
        return readBoolean(value);
    }
    case 'n':
        return consumeNull() || fail(u"Expected a value"_s);
    // Takes digits and the minus sign, but also stray bytes and the end of the input, which
    // readNumber turns into "Expected a number".
    default: {
        bool isInteger = false;
        return readNumber(ignored, isInteger);
    }
    }
}

} // namespace json
