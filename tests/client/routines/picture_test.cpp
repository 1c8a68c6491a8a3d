/*
 * Checks how a stored picture reaches the viewer window, and how a stream becomes a variant of
 * bytes. Open_Image gets its database, message and dialog access through a set of callbacks, which
 * Recorder fills with lambdas that note what was asked and shown. The tests therefore need neither
 * a server nor a person closing a window. TF_Image itself is tested directly with a simulated
 * double click.
 */
#include "routines/TF_Image.h"
#include "routines/U_Public_image.h"
#include "routines/conversion_error.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray jpegBytes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

struct Recorder
{
    // The answer to every query. No value and an empty byte array are different answers here, and
    // Open_Image has to treat both as no picture.
    std::optional<QByteArray> stored;
    QStringList queries, notices;
    int shown = 0;
    QSize pictureShown;

    // The lambdas keep a pointer to this Recorder, so it must stay in place and outlive the
    // services made from it.
    U_Public::PictureServices services()
    {
        return {[this](const QString &sql) {
                    queries << sql;
                    return stored;
                },
                [this](const QString &text, const QString &title) { notices << title + u": "_s + text; },
                [this](QDialog &dialog) {
                    ++shown;
                    auto *image = dialog.findChild<QLabel *>(u"Image1"_s);
                    // A missing label or pixmap gives an invalid size, which cannot equal the size
                    // of a real picture.
                    pictureShown = image && !image->pixmap().isNull() ? image->pixmap().size() : QSize();
                    // Answers as if the user had closed the window, without running the dialog, so
                    // the test does not block.
                    return int(QDialog::Accepted);
                }};
    }
};

} // namespace

TEST(Open_Image, tellsWhenThePartHasNoPicture)
{
    for (const std::optional<QByteArray> &stored : {std::optional<QByteArray>(), std::optional(QByteArray())}) {
        Recorder r;
        r.stored = stored;
        U_Public::Open_Image(u"P'01"_s, r.services());
        // The quote in the part number is doubled inside the SQL literal; otherwise it would end
        // the literal early.
        EXPECT_EQ(r.queries, QStringList{u"select p_image from Part_image where p_id = 'P''01'"_s});
        EXPECT_EQ(r.notices, QStringList{u"系统信息: 该商品没有图片！"_s});
        EXPECT_EQ(r.shown, 0);
    }
}

TEST(Open_Image, showsThePictureScaledToTheWindow)
{
    Recorder r;
    // Twice the window's width of 958, so the height is halved as well, from 400 to 200.
    r.stored = jpegBytes(1916, 400);
    U_Public::Open_Image(u"P01"_s, r.services());
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(r.shown, 1);
    EXPECT_EQ(r.pictureShown, QSize(958, 200)); // proportional, the width fills the window
}

TEST(Open_Image, refusesBytesThatAreNoJpegWithoutOpeningTheWindow)
{
    Recorder r;
    r.stored = QByteArray("not a picture");
    EXPECT_THROW(U_Public::Open_Image(u"P01"_s, r.services()), core::ConversionError);
    // The bytes must be decoded before the dialog is handed over, or an empty window would have
    // been counted here.
    EXPECT_EQ(r.shown, 0);
}

TEST(TF_Image, hasItsCaptionSizeAndClosesOnADoubleClick)
{
    TF_Image window;
    EXPECT_EQ(window.windowTitle(), u"浏览图片(双击关闭窗口)"_s);
    EXPECT_EQ(window.size(), QSize(958, 593));
    EXPECT_EQ(window.Image1->toolTip(), u"双击关闭窗口"_s);
    window.show();
    QTest::mouseDClick(window.Image1, Qt::LeftButton);
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    EXPECT_FALSE(window.isVisible());
}

TEST(StreamToVariant, readsTheWholeStreamFromItsStart)
{
    // The length is given because the data begins with a zero byte, where a constructor without it
    // would stop.
    QByteArray data("\x00\x01logo", 6);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Reading from here would give only the last two bytes; the whole six are expected.
    buffer.seek(4);
    const VariantValue value = U_Public::StreamToVariant(buffer);
    ASSERT_TRUE(std::holds_alternative<Bytes>(value));
    EXPECT_EQ(std::get<Bytes>(value).data, data);

    QByteArray nothing;
    QBuffer empty(&nothing);
    empty.open(QIODevice::ReadOnly);
    const VariantValue none = U_Public::StreamToVariant(empty);
    // An empty stream still gives the Bytes alternative, only without data.
    ASSERT_TRUE(std::holds_alternative<Bytes>(none));
    EXPECT_TRUE(std::get<Bytes>(none).data.isEmpty());
}
