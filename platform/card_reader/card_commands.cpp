/*
 * Builds the byte commands for both card types and turns the answers into a CardAnswer holding a
 * number or an error text. Both decoders take the same path: statusError checks the two trailing
 * status bytes, payload cuts them off, and the rest is read by the rules of the card type. No
 * state is kept between calls.
 */
#include "card_commands.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace platform::card_reader {
namespace {

// Cast to char so that it compares equal to a byte of a QByteArray whether char is signed or not.
constexpr char statusOk1 = char(0x90);
constexpr char statusOk2 = 0x00;
constexpr int statusLength = 2;

QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray result;
    result.reserve(int(values.size()));
    for (const quint8 value : values) {
        result.append(char(value));
    }
    return result;
}

// Call only after statusError has accepted the answer, which ensures that the two status bytes are
// there.
QByteArray payload(const QByteArray &answer)
{
    return answer.left(answer.size() - statusLength);
}

bool isDigitOrLetter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

QString noCardText()
{
    return u"请将卡放在读卡器上"_s;
}

QString noNumberText()
{
    return u"卡内没有卡号"_s;
}

QByteArray getUidCommand()
{
    return bytes({0xFF, 0xCA, 0x00, 0x00, 0x00});
}

QByteArray selectMemoryCardCommand()
{
    return bytes({0xFF, 0xA4, 0x00, 0x00, 0x01, 0x06});
}

QByteArray readMemoryCommand(quint8 address, quint8 length)
{
    return bytes({0xFF, 0xB0, 0x00, address, length});
}

QString statusError(const QByteArray &answer)
{
    // Guards the two at() calls below, which need at least two bytes.
    if (answer.size() < statusLength) {
        return u"读卡失败：卡片没有应答"_s;
    }
    const char sw1 = answer.at(answer.size() - 2);
    const char sw2 = answer.at(answer.size() - 1);
    if (sw1 == statusOk1 && sw2 == statusOk2) {
        return {};
    }
    return u"读卡失败：卡片应答 %1"_s.arg(QString::fromLatin1(answer.right(statusLength).toHex(' ').toUpper()));
}

CardAnswer numberFromUidAnswer(const QByteArray &answer)
{
    if (const QString why = statusError(answer); !why.isEmpty()) {
        return CardAnswer::failure(why);
    }
    const QByteArray uid = payload(answer);
    switch (uid.size()) {
    case 0:
        return CardAnswer::failure(noNumberText());
    case 4: {
        quint32 value = 0;
        // Starts at the last byte, which is the most significant: 01 02 03 04 gives 0x04030201, or
        // "0067305985" after padding. Ten digits hold the largest 32-bit value.
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | quint8(uid.at(i));
        }
        return CardAnswer::success(u"%1"_s.arg(value, 10, 10, QLatin1Char('0')));
    }
    case 7:
    case 10:
        return CardAnswer::success(QString::fromLatin1(uid.toHex().toUpper()));
    default:
        return CardAnswer::failure(u"读卡失败：卡号长度 %1 字节无法识别"_s.arg(uid.size()));
    }
}

CardAnswer numberFromMemoryAnswer(const QByteArray &answer)
{
    if (const QString why = statusError(answer); !why.isEmpty()) {
        return CardAnswer::failure(why);
    }
    const QByteArray memory = payload(answer).left(memoryNumberLength);
    qsizetype end = 0;
    // A number that fills the whole area has no end mark, so the size bounds the scan as well.
    while (end < memory.size() && memory.at(end) != '\0' && memory.at(end) != char(0xFF)) {
        ++end;
    }
    const QByteArray number = memory.left(end);
    if (number.isEmpty()) {
        return CardAnswer::failure(noNumberText());
    }
    if (!std::all_of(number.begin(), number.end(), isDigitOrLetter)) {
        return CardAnswer::failure(u"卡内卡号无法识别"_s);
    }
    return CardAnswer::success(QString::fromLatin1(number));
}

} // namespace platform::card_reader
