// Receipt pictures: the dot rule, the band layout of the bit-image document, the file types and
// the size limit that replaces the old fixed buffer.
#include "printing/PrintBmp.h"
#include "receipt_test_support.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using PrintBmp::TPosPrintBmp;

namespace {

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The 3 x 26 picture of picture_3x26.hex: column 0 black in rows 0..7, column 1 alternating greys
// 126 (black) and 127 (white), column 2 black at rows 8, 23 and 25; two pixels on either side of
// the threshold where the rounding matters.
QImage fixturePicture()
{
    QImage image = filled(3, 26, Qt::white);
    for (int y = 0; y < 8; ++y) {
        image.setPixel(0, y, qRgb(0, 0, 0));
    }
    for (int y = 0; y < 26; ++y) {
        image.setPixel(1, y, y % 2 == 0 ? qRgb(126, 126, 126) : qRgb(127, 127, 127));
    }
    for (int y : {8, 23, 25}) {
        image.setPixel(2, y, qRgb(0, 0, 0));
    }
    image.setPixel(0, 12, qRgb(5, 188, 128));
    image.setPixel(0, 13, qRgb(7, 165, 255));
    return image;
}

} // namespace

TEST(TPosPrintBmp, GetDocument_matchesFixtureByteForByte)
{
    QTemporaryDir dir;
    TPosPrintBmp picture(receipt_test::writeBmp(dir, u"logo.bmp"_s, fixturePicture()));
    const QByteArray document = picture.GetDocument();
    EXPECT_SAME_BYTES(receipt_test::readHexFixture(u"picture_3x26.hex"_s), document);
    EXPECT_EQ(picture.FLen, document.size());
}

TEST(TPosPrintBmp, dotOf_isBlackBelowLuminance127WithHalfToEvenRounding)
{
    struct Case
    {
        int r, g, b;
        unsigned char dot;
    };
    const Case cases[] = {
        {255, 255, 255, 0}, {0, 0, 0, 1},     {127, 127, 127, 0},
        {126, 126, 126, 1}, {5, 188, 128, 1}, // 126.5 rounds to 126
        {7, 165, 255, 0},                     // 127.5 rounds to 128
        {255, 0, 0, 1},                       // red: 76.5
        {0, 255, 0, 0},                       // green: 150.45
        {0, 0, 255, 1},                       // blue: 28.05
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TPosPrintBmp::dotOf(c.r, c.g, c.b), c.dot) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(TPosPrintBmp, bands_coverHeightIn24RowsWithFeedsOnlyBetweenThem)
{
    struct Case
    {
        int width, height, bands;
    };
    const Case cases[] = {{8, 10, 1}, {8, 24, 1}, {8, 25, 2}, {8, 48, 2}, {300, 49, 3}};
    for (const Case &c : cases) {
        PrintBmp::TData data;
        data.Width = c.width;
        data.Height = c.height;
        data.Dots.assign(size_t(c.width) * size_t(c.height), 1);
        QByteArray fms;
        TPosPrintBmp::renderDots(data, fms);

        const QByteArray command = QByteArray("\x1B\x2A\x21", 3) + char(c.width % 256) + char(c.width / 256);
        EXPECT_EQ(fms.count(command), c.bands) << c.height;
        EXPECT_EQ(fms.size() + 3, TPosPrintBmp::documentSize(c.width, c.height)) << c.height;
        EXPECT_TRUE(fms.startsWith("\n\x1B\x33\x18"));
        const qsizetype bandBytes = 5 + 3 * c.width;
        for (int band = 0; band < c.bands; ++band) {
            const qsizetype at = 4 + band * (bandBytes + 1);
            EXPECT_EQ(fms.mid(at, 5), command) << "band " << band;
            // every band but the last ends in a feed; the last is followed by the 30-dot spacing
            const QByteArray after = fms.mid(at + bandBytes, band + 1 < c.bands ? 1 : 3);
            EXPECT_EQ(after, band + 1 < c.bands ? QByteArray("\n") : QByteArray("\x1B\x33\x1E")) << "band " << band;
        }
        // the rows below the picture in the last band are white: byte k of a column holds the
        // rows still inside the picture in its top bits
        const int lastRows = c.height - (c.bands - 1) * 24;
        const qsizetype lastData = 4 + (c.bands - 1) * (bandBytes + 1) + 5;
        for (int k = 0; k < 3; ++k) {
            const int rowsInByte = std::clamp(lastRows - 8 * k, 0, 8);
            const auto expected = static_cast<unsigned char>((0xFF << (8 - rowsInByte)) & 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(fms[lastData + k]), expected) << c.height << " byte " << k;
        }
    }
}

TEST(TPosPrintBmp, width300_isSentAsLowAndHighByte)
{
    PrintBmp::TData data;
    data.Width = 300;
    data.Height = 1;
    data.Dots.assign(300, 0);
    QByteArray fms;
    TPosPrintBmp::renderDots(data, fms);
    EXPECT_EQ(fms.mid(4, 5), QByteArray("\x1B\x2A\x21\x2C\x01", 5));
}

TEST(TPosPrintBmp, fileType_followsExtensionJpgInAnyCaseElseBitmap)
{
    QTemporaryDir dir;
    const QImage black = filled(4, 4, Qt::black);
    struct Case
    {
        QString name;
        const char *format;
        bool loads;
    };
    const Case cases[] = {
        {u"a.jpg"_s, "JPG", true},   {u"b.JPG"_s, "JPG", true}, {u"c.Jpg"_s, "JPG", true},
        {u"d.bmp"_s, "BMP", true},   {u"e.pic"_s, "BMP", true}, // any other extension is a bitmap
        {u"f.jpeg"_s, "JPG", false}, // a JPEG that is not called .jpg is read as a bitmap and fails
        {u"g.bmp"_s, "JPG", false},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(black.save(path, c.format)) << c.name.toStdString();
        try {
            const PrintBmp::TData data = TPosPrintBmp::GetBitmapData(path);
            EXPECT_TRUE(c.loads) << c.name.toStdString();
            EXPECT_EQ(data.Width, 4);
            EXPECT_EQ(data.Height, 4);
            EXPECT_EQ(std::count(data.Dots.begin(), data.Dots.end(), 1), 16) << c.name.toStdString();
        } catch (const PrintBmp::PictureError &e) {
            EXPECT_FALSE(c.loads) << c.name.toStdString() << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(path));
        }
    }
}

TEST(TPosPrintBmp, missingFile_raisesPictureError)
{
    TPosPrintBmp picture(u"/nonexistent/logo.bmp"_s);
    EXPECT_THROW(picture.GetDocument(), PrintBmp::PictureError);
    EXPECT_EQ(picture.FLen, 0);
}

// The old document buffer held 32768 bytes and a larger picture overran it. A picture of the
// allowed 500 x 500 still renders in full; one whose document would be larger is refused.
TEST(TPosPrintBmp, sizeLimit_rendersUpTo500x500AndRefusesLarger)
{
    QTemporaryDir dir;
    TPosPrintBmp allowed(receipt_test::writeBmp(dir, u"max.bmp"_s, filled(500, 500, Qt::white)));
    EXPECT_EQ(allowed.GetDocument().size(), 31635);
    EXPECT_EQ(allowed.FLen, 31635);
    EXPECT_EQ(TPosPrintBmp::documentSize(384, 384), 18537);

    for (const QSize size : {QSize(600, 600), QSize(11000, 1), QSize(3, 60000)}) {
        TPosPrintBmp large(receipt_test::writeBmp(dir, u"large.bmp"_s, filled(size.width(), size.height(), Qt::black)));
        try {
            large.GetDocument();
            ADD_FAILURE() << size.width() << "x" << size.height() << " was not refused";
        } catch (const PrintBmp::PictureError &e) {
            EXPECT_TRUE(e.text().contains(u"500*500"_s)) << e.text().toStdString();
        }
        EXPECT_EQ(large.FLen, 0);
    }
}
