// The GBK conversion routine: the bytes of code page 936, and what happens to characters it lacks.
#include "raw_printer/gbk.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using platform::raw_printer::toGbk;

TEST(toGbk, givesCodePage936BytesAndMarksWhatItCannotEncode)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
        QString unencodable;
    };
    const Case cases[] = {
        {u""_s, "", u""_s},
        {u"A1 -*"_s, "A1 -*", u""_s},
        {u"配件"_s, "\xC5\xE4\xBC\xFE", u""_s},
        {u"会员卡号：A"_s,
         "\xBB\xE1\xD4\xB1\xBF\xA8\xBA\xC5\xA3\xBA"
         "A",
         u""_s},                      // full-width colon
        {u"€"_s, "\x80", u""_s},      // code page 936 has the euro at 80
        {u"丂"_s, "\x81\x40", u""_s}, // an extension character: second byte in the ASCII range
        {u"¥5"_s, "?5", u"¥"_s},
        {u"a😀b☃c"_s, "a?b?c", u"😀☃"_s},                                  // outside the BMP: one "?" for the pair
        {QString(QChar(0xD800)) + u"x"_s, "?x", QString(QChar(0xFFFD))}, // unpaired surrogate
    };
    for (const Case &c : cases) {
        const platform::raw_printer::GbkText gbk = toGbk(c.text);
        EXPECT_EQ(gbk.bytes, c.bytes) << c.text.toStdString();
        EXPECT_EQ(gbk.unencodable, c.unencodable) << c.text.toStdString();
    }
}

TEST(toGbk, longTextConvertsCompletely)
{
    // 20 000 characters, mixed widths, with a refused character near the end
    QString text;
    for (int i = 0; i < 5000; ++i) {
        text += u"配a件b"_s;
    }
    text += u"¥"_s;
    const platform::raw_printer::GbkText gbk = toGbk(text);
    EXPECT_EQ(gbk.bytes.size(), 5000 * 6 + 1);
    EXPECT_TRUE(gbk.bytes.endsWith("\xBC\xFE"
                                   "b?"));
    EXPECT_EQ(gbk.unencodable, u"¥"_s);
}
