/*
 * Turns a picture file into the bytes that make a receipt printer draw it. GetDocument runs the
 * whole path: GetBitmapData loads the file and reduces each pixel to a dot through dotOf, then
 * renderDots packs the dots into bands. documentSize predicts the length, which lets an oversized
 * picture be refused before any command byte is built for it.
 */
#include "printing/PrintBmp.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace PrintBmp {

namespace {

constexpr int bandRows = 24;
constexpr int bytesPerColumn = bandRows / 8;
// 1B 40, 0A, 1B 33 18 before the bands; 1B 33 1E, 0A after them.
constexpr qint64 fixedBytes = 10;
constexpr qint64 bandCommandBytes = 5;

QString tooLarge(const QString &path, qint64 width, qint64 height)
{
    return u"图片“%1”太大（%2×%3 像素），不能打印在小票上；图片像素不能超过500*500"_s.arg(path).arg(width).arg(height);
}

} // namespace

qint64 TPosPrintBmp::documentSize(qint64 width, qint64 height)
{
    // A part band counts as a whole one. For 500 × 500: 523 / 24 = 21 bands, and 10 + 21 × (5 +
    // 1500) + 20 line feeds between them = 31635.
    const qint64 bands = (height + bandRows - 1) / bandRows;
    return fixedBytes + bands * (bandCommandBytes + bytesPerColumn * width) + (bands - 1);
}

unsigned char TPosPrintBmp::dotOf(int red, int green, int blue)
{
    // In hundredths, so that the rounding is exact: 0.3 R + 0.59 G + 0.11 B.
    const int hundredths = 30 * red + 59 * green + 11 * blue;
    // The colour (123, 150, 10) gives 12650 hundredths: 126 with rest 50 stays at the even 126 and
    // is black; 12651 would round up to 127, which is white.
    int luminance = hundredths / 100;
    const int rest = hundredths % 100;
    if (rest > 50 || (rest == 50 && luminance % 2 == 1)) {
        ++luminance;
    }
    return luminance < threshold ? 1 : 0;
}

TData TPosPrintBmp::GetBitmapData(const QString &PicName)
{
    const bool jpeg = QFileInfo(PicName).suffix().toUpper() == u"JPG"_s;
    QImageReader reader(PicName, jpeg ? "JPG" : "BMP");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The size the reader reports is tested first, so a huge picture is refused without decoding
    // it. If no size is reported, the test after reading decides.
    if (size.isValid() && documentSize(size.width(), size.height()) > maxDocumentBytes) {
        throw PictureError(tooLarge(PicName, size.width(), size.height()));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        throw PictureError(u"图片“%1”无法读取：%2"_s.arg(PicName, reader.errorString()));
    }
    if (documentSize(image.width(), image.height()) > maxDocumentBytes) {
        throw PictureError(tooLarge(PicName, image.width(), image.height()));
    }
    // Format_RGB32 stores each pixel in 32 bits, which the cast of a scan line to QRgb below
    // relies on.
    image = image.convertToFormat(QImage::Format_RGB32);

    TData data;
    data.Width = image.width();
    data.Height = image.height();
    data.Dots.resize(size_t(data.Width) * size_t(data.Height));
    auto dot = data.Dots.begin();
    for (int y = 0; y < data.Height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < data.Width; ++x) {
            *dot++ = dotOf(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
        }
    }
    return data;
}

void TPosPrintBmp::renderDots(const TData &data, QByteArray &fms)
{
    const int bands = (data.Height + bandRows - 1) / bandRows;
    fms.reserve(fms.size() + documentSize(data.Width, data.Height));
    fms.append(Newline);
    // The spacing equals the band height, so the bands join without a gap.
    fms.append(Escape).append(S3).append(S24);
    for (int band = 0; band < bands; ++band) {
        const int top = band * bandRows;
        fms.append(Escape).append(Sx).append(S33);
        // Low byte first: a width of 500 goes out as 244, 1.
        fms.append(char(data.Width % 256)).append(char((data.Width / 256) % 256));
        for (int x = 0; x < data.Width; ++x) {
            for (int k = 0; k < bytesPerColumn; ++k) {
                unsigned char byte = 0;
                for (int b = 0; b < 8; ++b) {
                    // The top row of each byte is its highest bit: in band 1, k = 2 and b = 3 give
                    // row 43 and bit 0x10. Rows below the picture stay white.
                    const int row = top + 8 * k + b;
                    if (row < data.Height && data.Dots[size_t(row) * size_t(data.Width) + size_t(x)]) {
                        byte |= 0x80 >> b;
                    }
                }
                fms.append(char(byte));
            }
        }
        if (band + 1 < bands) {
            fms.append(Newline);
        }
    }
    fms.append(Escape).append(S3).append(S30);
}

void TPosPrintBmp::RenderLogo(QByteArray &fms)
{
    renderDots(GetBitmapData(FPicName), fms);
}

QByteArray TPosPrintBmp::GetDocument()
{
    QByteArray document;
    document.append(Escape).append(Sat);
    RenderLogo(document);
    document.append(Newline);
    FLen = int(document.size());
    return document;
}

} // namespace PrintBmp
