#include "routines/DES.h"
#include "routines/conversion_error.h"
#include "routines/ic_settings.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString key = u"abcdef"_s;
}

// Worked by hand: start byte 0x10, then ((0x10 + '1') mod 255) xor 'a' = 0x20 and
// ((0x20 + '2') mod 255) xor 'b' = 0x30; and 0xF0 + 'z' wraps: (362 mod 255) xor 'a' = 0x0A.
TEST(Scramble, readsBackHandWorkedTexts)
{
    EXPECT_EQ(DES::UncrypStr(u"102030"_s, key), u"12"_s);
    EXPECT_EQ(DES::UncrypStr(u"F00A"_s, key), u"z"_s);
    EXPECT_EQ(DES::UncrypStr(u"f00a"_s, key), u"z"_s);
    EXPECT_EQ(DES::UncrypStr(u"7F"_s, key), QString()); // the scramble of the empty text
    EXPECT_EQ(DES::UncrypStr(QString(), key), QString());
}

TEST(Scramble, writesTheHandWorkedTextWhenTheStartByteMatches)
{
    // The start byte is random; among a few thousand scrambles one starts with 0x10.
    for (int i = 0; i < 5000; ++i) {
        const QString text = DES::EncrypStr(u"12"_s, key);
        if (text.startsWith(u"10"_s)) {
            EXPECT_EQ(text, u"102030"_s);
            return;
        }
    }
    FAIL() << "no scramble started with byte 0x10";
}

TEST(Scramble, roundTripsTextsAndKeys)
{
    const struct
    {
        QString text, key;
    } cases[] = {
        {u"A1B2C3"_s, key},               // a 4442 card password
        {u"0123456789AB"_s, u"kpwdic"_s}, // an M1 card password, longer than the key
        {u"x"_s, u"q"_s},                 // one-character key
        {u"café þ ~"_s, key},             // codes up to 254 survive
        {u"\u0001\u00FE"_s, key},         // the ends of the range
        {QString(), key},                 // the empty text
        {u"Pa ss-word"_s, QString()},     // empty key: the default key
    };
    for (const auto &c : cases) {
        const QString scrambled = DES::EncrypStr(c.text, c.key);
        EXPECT_EQ(scrambled.size(), 2 + 2 * c.text.size()) << c.text.toStdString();
        EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]*$"_s).match(scrambled).hasMatch()) << scrambled.toStdString();
        EXPECT_EQ(DES::UncrypStr(scrambled, c.key), c.text) << c.text.toStdString();
    }
    EXPECT_EQ(DES::EncrypStr(u"123456"_s, key).size(), 14);
}

TEST(Scramble, usesTheRandomStartByteAndTheDefaultKey)
{
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        seen.insert(DES::EncrypStr(u"A1B2C3"_s, key));
    }
    EXPECT_GT(seen.size(), 1);

    const QString withDefault = DES::EncrypStr(u"A1B2C3"_s, QString());
    EXPECT_EQ(DES::UncrypStr(withDefault, DES::defaultKey()), u"A1B2C3"_s);
    EXPECT_EQ(DES::defaultKey(), core::ScrambleKeys().defaultKey);
    EXPECT_NE(DES::UncrypStr(withDefault, key), u"A1B2C3"_s);
}

// Characters outside 1..254 cannot come back through the mod 255 chaining (Chinese text would read
// back as other characters), so they are refused instead of being scrambled into a wrong password.
TEST(Scramble, refusesWhatItCannotCarry)
{
    const QString unscramblable[] = {u"密码"_s, u"ab密"_s, u"\u00FF"_s, QString(QChar(u'\0'))};
    for (const QString &text : unscramblable) {
        EXPECT_THROW(DES::EncrypStr(text, key), core::ConversionError);
    }
    EXPECT_THROW(DES::EncrypStr(u"a"_s, u"钥匙"_s), core::ConversionError); // would write 3-digit bytes
    const QString notScrambled[] = {u"1G"_s, u"102"_s, u"10 030"_s, u"密码"_s, u"+1"_s};
    for (const QString &text : notScrambled) {
        EXPECT_THROW(DES::UncrypStr(text, key), core::ConversionError) << text.toStdString();
    }
}
