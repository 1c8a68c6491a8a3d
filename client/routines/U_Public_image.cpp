/*
 * Loading a part's picture goes from an SQL text through readBytes to a decoded image and then
 * into a modal TF_Image. The reading, the notice and the modal run all go through a
 * PictureServices set, either the installed one or one passed in. setPictureServices must come
 * before the one-argument Open_Image, since calling an empty std::function throws
 * std::bad_function_call.
 */
#include "routines/U_Public_image.h"

#include "routines/TF_Image.h"
#include "routines/conversion_error.h"
#include "sql_literal.h"

#include <QIODevice>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {
namespace {

PictureServices &installed()
{
    static PictureServices services;
    return services;
}

} // namespace

void setPictureServices(PictureServices services)
{
    installed() = std::move(services);
}

QString partImageSql(const QString &p_id)
{
    return u"select p_image from Part_image where p_id = "_s + sql::quoted(p_id);
}

void Open_Image(const QString &p_id)
{
    Open_Image(p_id, installed());
}

void Open_Image(const QString &p_id, const PictureServices &services)
{
    const std::optional<QByteArray> bytes = services.readBytes(partImageSql(p_id));
    // No row, a null value and a stored value of zero length all count as having no picture.
    if (!bytes || bytes->isEmpty()) {
        services.inform(u"该商品没有图片！"_s, u"系统信息"_s);
        return;
    }
    // Decoding comes before the window is created, so bad bytes raise the error without anything
    // appearing.
    const QImage picture = QImage::fromData(*bytes, "JPEG");
    if (picture.isNull()) {
        throw core::ConversionError(u"商品图片不是有效的JPEG图片"_s);
    }
    // The window lives on the stack, so exec must not return before the dialog is finished.
    TF_Image window;
    window.setPicture(picture);
    services.exec(window);
}

VariantValue StreamToVariant(QIODevice &Stream)
{
    // A sequential device, such as a socket, cannot seek; it is read from where it stands.
    if (!Stream.isSequential()) {
        Stream.seek(0);
    }
    return Bytes{Stream.readAll()};
}

} // namespace U_Public
