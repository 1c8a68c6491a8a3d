// Code page 936 through iconv. The input is handed to iconv as UTF-32, so that a character iconv
// refuses can be stepped over exactly (4 bytes) and replaced by "?".
#include "gbk.h"

#include <iconv.h>

namespace platform::raw_printer {

namespace {

// One converter per thread: an iconv descriptor carries state and must not be shared.
class Converter
{
public:
    Converter() : m_cd(iconv_open("CP936", "UTF-32LE")) {}
    ~Converter()
    {
        if (m_cd != invalid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isValid() const { return m_cd != invalid(); }
    iconv_t handle() const { return m_cd; }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

// Code page 936 needs at most two bytes for a character.
constexpr qsizetype maxBytesPerCharacter = 2;

void appendUcs4(QString &list, char32_t codePoint)
{
    list += QString::fromUcs4(&codePoint, 1);
}

} // namespace

GbkText toGbk(QStringView text)
{
    GbkText result;
    if (text.isEmpty()) {
        return result;
    }

    // toUcs4 turns an unpaired surrogate into U+FFFD, which GBK lacks, so it is reported below.
    const QList<uint> codePoints = text.toUcs4();
    QByteArray input;
    input.reserve(codePoints.size() * 4);
    for (const uint cp : codePoints) {
        const char unit[4] = {char(cp & 0xff), char((cp >> 8) & 0xff), char((cp >> 16) & 0xff),
                              char((cp >> 24) & 0xff)};
        input.append(unit, 4);
    }

    thread_local Converter converter;
    if (!converter.isValid()) {
        // The C library lacks the code page; keep ASCII and mark everything else.
        for (const uint cp : codePoints) {
            if (cp < 0x80) {
                result.bytes.append(char(cp));
            } else {
                result.bytes.append('?');
                appendUcs4(result.unencodable, cp);
            }
        }
        return result;
    }

    result.bytes.resize(codePoints.size() * maxBytesPerCharacter);
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    char *out = result.bytes.data();
    size_t outLeft = size_t(result.bytes.size());
    iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(converter.handle(), &in, &inLeft, &out, &outLeft) != size_t(-1)) {
            break;
        }
        // EILSEQ: the character has no GBK form. (E2BIG cannot happen with two bytes reserved per
        // character, and UTF-32 input is never incomplete.)
        const auto *unit = reinterpret_cast<const unsigned char *>(in);
        const char32_t cp =
            char32_t(unit[0]) | char32_t(unit[1]) << 8 | char32_t(unit[2]) << 16 | char32_t(unit[3]) << 24;
        appendUcs4(result.unencodable, cp);
        *out++ = '?';
        --outLeft;
        in += 4;
        inLeft -= 4;
        iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);
    }
    result.bytes.resize(out - result.bytes.data());
    return result;
}

} // namespace platform::raw_printer
