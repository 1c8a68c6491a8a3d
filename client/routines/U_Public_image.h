// Part pictures: showing a part's stored picture, and turning a stream into the byte-array variant
// that carries raw bytes to the server.
#pragma once

#include "wire_value.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QIODevice;

namespace U_Public {

// How Open_Image reaches the server and the operator; the client wires these to the server proxy
// and the modal seam at start-up, tests to fakes.
struct PictureServices
{
    // Runs a query and returns its first row's first column as bytes; nullopt when there is no row
    // or the value is null.
    std::function<std::optional<QByteArray>(const QString &sql)> readBytes;
    // A notice with the information icon.
    std::function<void(const QString &text, const QString &title)> inform;
    // Runs a dialog modally.
    std::function<int(QDialog &dialog)> exec;
};
void setPictureServices(PictureServices services);

// The query that reads a part's picture from Part_image.
QString partImageSql(const QString &p_id);

// Shows the picture of part p_id in TF_Image, modally. A part without picture gets the notice
// "该商品没有图片！" and nothing else. Throws core::ConversionError when the stored bytes are not a
// JPEG picture; the window is then not opened.
void Open_Image(const QString &p_id);
void Open_Image(const QString &p_id, const PictureServices &services);

// The whole stream from its start as a byte array (empty for an empty stream); the stream is
// positioned at 0 first.
VariantValue StreamToVariant(QIODevice &Stream);

} // namespace U_Public
