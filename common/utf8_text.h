// UTF-8 checks shared by the readers of outside text (the JSON reader, the statement readers of the
// server): which sequences are valid, and whether a whole text is. Plain ASCII, most of any text,
// is passed eight bytes at a time.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <cstdint>
#include <cstring>

namespace utf8_text {

// Length of the valid UTF-8 sequence at p (lead byte >= 0x80), or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF.
inline int sequenceLength(const char *p, const char *end)
{
    const auto byte = [&](int i) { return quint8(p[i]); };
    const auto continuation = [&](int i) { return p + i < end && (byte(i) & 0xC0) == 0x80; };
    const quint8 lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) {
            return 0;
        }
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0)) {
            return 0;
        }
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) {
            return 0;
        }
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

// Whether p starts a valid three-byte sequence (most of Chinese text): the test of sequenceLength
// for that length, without its other branches.
inline bool threeByteSequence(const char *p, const char *end)
{
    if (end - p < 3) {
        return false;
    }
    const quint8 lead = quint8(p[0]);
    const quint8 second = quint8(p[1]);
    return (lead & 0xF0) == 0xE0 && (second & 0xC0) == 0x80 && (quint8(p[2]) & 0xC0) == 0x80 &&
           !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0);
}

// Whether the text is valid UTF-8 by the rules of sequenceLength (NUL and control characters are).
inline bool isValid(QByteArrayView text)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            p += 8;
        }
        while (p < end && quint8(*p) < 0x80) {
            ++p;
        }
        if (p == end) {
            return true;
        }
        if (threeByteSequence(p, end)) {
            p += 3;
            continue;
        }
        const int length = sequenceLength(p, end);
        if (length == 0) {
            return false;
        }
        p += length;
    }
    return true;
}

} // namespace utf8_text
