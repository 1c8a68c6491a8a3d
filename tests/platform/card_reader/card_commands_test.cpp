// Decoding card answers into card numbers, on bytes alone.
#include "card_commands.h"
#include "pcsc_card_reader.h"

#include <gtest/gtest.h>
#include <winscard.h>

using namespace Qt::Literals::StringLiterals;
using namespace platform::card_reader;

namespace {

// Checks the bytes of the card commands, the decoding of card answers into numbers and the texts
// for PC/SC failures, all without a reader. An answer is written as data bytes followed by a
// two-byte status, and this helper turns the readable hex form into bytes. The UID and memory
// tables go through one shared comparison, while commands, status checks and failure texts are
// compared directly.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A row expects either a number or an error, and the one not expected stays empty.
struct Case
{
    const char *what;
    QByteArray answer;
    QString number; // empty: the read fails with error
    QString error;
};

// The trace adds the row's description to a failure, since the checks sit in a helper and would
// report the same lines for each row. ok() has to agree with the error text being empty.
void expectAnswer(const Case &c, const CardAnswer &got)
{
    SCOPED_TRACE(c.what);
    EXPECT_EQ(got.number, c.number);
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.ok(), c.error.isEmpty());
}

} // namespace

TEST(CardCommands, commandBytes)
{
    EXPECT_EQ(getUidCommand(), hex("FFCA000000"));
    EXPECT_EQ(selectMemoryCardCommand(), hex("FFA4000001"
                                             "06"));
    // Address and length are both 0x20 here, so it is the next check, with 0xFF and 1, that shows
    // which comes first.
    EXPECT_EQ(readMemoryCommand(0x20, 32), hex("FFB0002020"));
    EXPECT_EQ(readMemoryCommand(0xFF, 1), hex("FFB000FF01"));
}

TEST(CardCommands, uidAnswersBecomeCardNumbers)
{
    // The last two bytes are the status and the rest is the UID. Only four-byte UIDs are reversed:
    // DE AD BE EF is read as 0xEFBEADDE = 4022250974. The largest such value, 4294967295, has ten
    // digits, so ten are enough for all of them.
    const Case cases[] = {
        // Bytes 0x04 0x03 0x02 0x01 read little-endian are 0x01020304 = 16909060.
        {"4-byte UID is little-endian decimal, zero-padded to ten digits",
         hex("04030201"
             "9000"),
         u"0016909060"_s,
         {}},
        {"4-byte UID with the high byte last",
         hex("DEADBEEF"
             "9000"),
         u"4022250974"_s,
         {}},
        {"all-zero 4-byte UID keeps ten digits",
         hex("00000000"
             "9000"),
         u"0000000000"_s,
         {}},
        {"7-byte UID is upper-case hex in card order",
         hex("04A1B2C3D4E5F6"
             "9000"),
         u"04A1B2C3D4E5F6"_s,
         {}},
        {"10-byte UID is upper-case hex",
         hex("0102030405060708090A"
             "9000"),
         u"0102030405060708090A"_s,
         {}},
        {"error status", hex("6A81"), {}, u"读卡失败：卡片应答 6A 81"_s},
        {"data with an error status is not a number",
         hex("04030201"
             "6300"),
         {},
         u"读卡失败：卡片应答 63 00"_s},
        {"status only: no UID", hex("9000"), {}, noNumberText()},
        {"a UID length no card has",
         hex("010203"
             "9000"),
         {},
         u"读卡失败：卡号长度 3 字节无法识别"_s},
        {"one byte is no status", hex("90"), {}, u"读卡失败：卡片没有应答"_s},
        {"empty answer", QByteArray(), {}, u"读卡失败：卡片没有应答"_s},
    };
    for (const Case &c : cases) {
        expectAnswer(c, numberFromUidAnswer(c.answer));
    }
}

TEST(CardCommands, memoryAnswersBecomeCardNumbers)
{
    const QByteArray blank(32, char(0xFF));
    // The area is 32 bytes, and the number ends at the first 0x00 or 0xFF or at the end of the
    // area. It stays text, so 0012345 keeps its zeros. The literal 12\x01 is split from 34 because
    // a hex escape would otherwise take in the digits after it.
    const Case cases[] = {
        {"number ended by 0x00", QByteArray("0012345") + QByteArray(25, '\0') + hex("9000"), u"0012345"_s, {}},
        {"number ended by blank memory 0xFF",
         QByteArray("A8001") + QByteArray(27, char(0xFF)) + hex("9000"),
         u"A8001"_s,
         {}},
        {"number filling the whole area", QByteArray(32, '7') + hex("9000"), QString(32, u'7'), {}},
        {"bytes past the area are ignored",
         QByteArray(32, '7') + QByteArray("99") + hex("9000"),
         QString(32, u'7'),
         {}},
        {"a short answer is read as far as it goes", QByteArray("5566") + hex("9000"), u"5566"_s, {}},
        {"blank card", blank + hex("9000"), {}, noNumberText()},
        {"zeroed card", QByteArray(32, '\0') + hex("9000"), {}, noNumberText()},
        {"no data", hex("9000"), {}, noNumberText()},
        {"control byte inside the number",
         QByteArray("12\x01"
                    "34") +
             QByteArray(27, '\0') + hex("9000"),
         {},
         u"卡内卡号无法识别"_s},
        {"space inside the number",
         QByteArray("12 34") + QByteArray(27, '\0') + hex("9000"),
         {},
         u"卡内卡号无法识别"_s},
        {"high byte inside the number",
         QByteArray("12\xB0") + QByteArray(29, '\0') + hex("9000"),
         {},
         u"卡内卡号无法识别"_s},
        {"error status", QByteArray(32, '7') + hex("6282"), {}, u"读卡失败：卡片应答 62 82"_s},
    };
    for (const Case &c : cases) {
        expectAnswer(c, numberFromMemoryAnswer(c.answer));
    }
}

TEST(CardCommands, statusErrorAcceptsOnly9000)
{
    EXPECT_TRUE(statusError(hex("9000")).isEmpty());
    // Only the last two bytes are judged, so data in front of them makes no difference.
    EXPECT_TRUE(statusError(hex("01029000")).isEmpty());
    EXPECT_EQ(statusError(hex("9001")), u"读卡失败：卡片应答 90 01"_s);
    // The right bytes in the wrong order are an error too.
    EXPECT_EQ(statusError(hex("0090")), u"读卡失败：卡片应答 00 90"_s);
    EXPECT_EQ(statusError(hex("6E00")), u"读卡失败：卡片应答 6E 00"_s);
}

TEST(PcscFailureText, namesTheCauseTheOperatorCanFix)
{
    EXPECT_EQ(pcscFailureText(SCARD_E_NO_SERVICE), u"读卡服务未启动"_s);
    EXPECT_EQ(pcscFailureText(SCARD_E_SERVICE_STOPPED), u"读卡服务未启动"_s);
    EXPECT_EQ(pcscFailureText(SCARD_E_NO_READERS_AVAILABLE), noReaderText());
    EXPECT_EQ(pcscFailureText(SCARD_E_NO_SMARTCARD), noCardText());
    EXPECT_EQ(pcscFailureText(SCARD_W_REMOVED_CARD), noCardText());
    EXPECT_EQ(pcscFailureText(SCARD_E_SHARING_VIOLATION), u"读卡失败：读卡器正被其他程序使用"_s);
    // A code without a text of its own gets the general message with its value in hex.
    EXPECT_EQ(pcscFailureText(SCARD_F_INTERNAL_ERROR), u"读卡失败：读卡服务报错 0x80100001"_s);
}
