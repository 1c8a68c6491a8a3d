/*
 * Scrambling runs each character through a chain: the previous output byte is added modulo 255,
 * then the sum is XORed with a key character that repeats along the text. UncrypStr undoes the two
 * operations in reverse order, which works because each step needs only the preceding output byte
 * and the key. Both directions get their key from usableKey, so an empty argument falls back to
 * the same shared default. That default must be in place before the first call that relies on it,
 * and must be the same for writing and reading.
 */
#include "routines/DES.h"

#include "routines/conversion_error.h"
#include "routines/ic_settings.h"

#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace DES {
namespace {

// The chaining adds modulo 255, so a byte value of 255 (and a character code 0) cannot be told apart
// from 0 when read back.
constexpr int modulus = 255;

// The function-local static is built on first use from the member initializer of
// core::ScrambleKeys, so the default key has a value even before setDefaultKey is called.
QString &currentDefaultKey()
{
    static QString key = core::ScrambleKeys().defaultKey;
    return key;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

// The caller makes sure that at + 1 is still inside src; UncrypStr does so by refusing odd lengths
// first.
int hexPair(const QString &src, qsizetype at)
{
    const int high = hexDigit(src.at(at));
    const int low = hexDigit(src.at(at + 1));
    if (high < 0 || low < 0) {
        throw core::ConversionError(u"'%1' is not a valid scrambled text"_s.arg(src));
    }
    return high * 16 + low;
}

// A key character above 255 would make a byte of more than two digits.
QString usableKey(const QString &Key)
{
    const QString key = Key.isEmpty() ? defaultKey() : Key;
    // An empty key would make the i % key.size() of both directions a division by zero.
    if (key.isEmpty()) {
        throw core::ConversionError(u"no scramble key is set"_s);
    }
    for (const QChar c : key) {
        if (c.unicode() > 0xFF) {
            throw core::ConversionError(u"the scramble key holds a character above U+00FF"_s);
        }
    }
    return key;
}

void appendHex(QString &out, int value)
{
    // Width 2 with zero fill keeps each byte at two digits, 10 giving "0A"; UncrypStr relies on
    // that fixed step.
    out += u"%1"_s.arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void setDefaultKey(const QString &key)
{
    currentDefaultKey() = key;
}

QString defaultKey()
{
    return currentDefaultKey();
}

QString EncrypStr(const QString &Src, const QString &Key)
{
    const QString key = usableKey(Key);
    // The whole text is checked before anything is produced, so a refused text yields no partial
    // result.
    for (const QChar c : Src) {
        if (c.unicode() < 1 || c.unicode() >= modulus) {
            throw core::ConversionError(u"'%1' holds a character that cannot be scrambled"_s.arg(Src));
        }
    }
    // The random start byte makes the same text scramble differently each time; it is written as
    // the first two digits because reading back needs it.
    int previous = int(QRandomGenerator::global()->bounded(256));
    QString out;
    out.reserve(2 + 2 * Src.size());
    appendHex(out, previous);
    for (qsizetype i = 0; i < Src.size(); ++i) {
        // With previous 16, "A" (65) and key character "k" (107): 16 + 65 = 81, and 81 XOR 107 =
        // 58, written "3A".
        const int value = ((previous + Src.at(i).unicode()) % modulus) ^ key.at(i % key.size()).unicode();
        appendHex(out, value);
        previous = value;
    }
    return out;
}

QString UncrypStr(const QString &Src, const QString &Key)
{
    if (Src.isEmpty()) {
        return {};
    }
    if (Src.size() % 2 != 0) {
        throw core::ConversionError(u"'%1' is not a valid scrambled text"_s.arg(Src));
    }
    const QString key = usableKey(Key);
    int previous = hexPair(Src, 0);
    QString out;
    out.reserve(Src.size() / 2 - 1);
    // at steps over digit pairs from the second one, while i counts characters and so picks the
    // same key character as EncrypStr did.
    for (qsizetype at = 2, i = 0; at < Src.size(); at += 2, ++i) {
        const int value = hexPair(Src, at);
        const int t = value ^ key.at(i % key.size()).unicode();
        // Undoes the modulo: previous 16 and t 81 give 65. Had the sum wrapped, as 10 + 250 = 260
        // giving t 5, then 5 - 10 + 255 restores 250. Equal values mean 255 was added or removed
        // in a way no valid character code produces, so they take the second branch too.
        out += QChar(char16_t(previous < t ? t - previous : t - previous + modulus));
        previous = value;
    }
    return out;
}

} // namespace DES
