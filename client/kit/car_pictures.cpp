/*
 * Moves a vehicle's pictures between QImage lists and the server, one call per picture, with
 * pictureText and pictureOf converting each way. Reading asks for the count and then fetches by
 * index, while storing clears the plate first and then saves by index. Both stop at the first
 * failed call and leave the earlier work in place.
 */
#include "kit/car_pictures.h"

#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

QString pictureText(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return u"png,"_s + QString::fromLatin1(bytes.toBase64());
}

QImage pictureOf(const QString &text)
{
    // Text without a comma is decoded whole as Base64. The type before the comma is ignored,
    // because loadFromData recognises the format from the bytes.
    const qsizetype comma = text.indexOf(u',');
    QImage picture;
    picture.loadFromData(QByteArray::fromBase64((comma < 0 ? text : text.mid(comma + 1)).toLatin1()));
    return picture;
}

} // namespace

LoadedPictures loadCarPictures(const QString &plate)
{
    LoadedPictures loaded;
    if (plate.trimmed().isEmpty()) {
        return loaded;
    }
    int count = 0;
    // The status of the picture methods carries nothing the editors use.
    if (!core::callStatus([&](TServerMethods1Client &server) {
            // The count leaves through the captured variable. The returned 0 only marks a
            // completed call, and the test outside asks whether there is a status at all, not
            // whether it is 0.
            count = server.LoadCarImageCount(plate);
            return 0;
        })) {
        loaded.complete = false;
        return loaded;
    }
    for (int i = 0; i < count; ++i) {
        QString text;
        if (!core::callStatus([&](TServerMethods1Client &server) {
                server.LoadCarImage(plate, text, i);
                return 0;
            })) {
            loaded.complete = false;
            return loaded;
        }
        if (const QImage picture = pictureOf(text); !picture.isNull()) {
            loaded.pictures << picture;
        }
    }
    return loaded;
}

bool storeCarPictures(const QString &plate, const QList<QImage> &pictures)
{
    if (plate.trimmed().isEmpty()) {
        return true;
    }
    // Clearing first means a list shorter than the stored one leaves no old pictures at the higher
    // indexes.
    if (!core::callStatus([&](TServerMethods1Client &server) {
            server.ClearCarIamge(plate);
            return 0;
        })) {
        return false;
    }
    for (int i = 0; i < pictures.size(); ++i) {
        const QString text = pictureText(pictures[i]);
        const std::optional<int> status =
            core::callStatus([&](TServerMethods1Client &server) { return server.SaveCarIamge(text, plate, i); });
        // A missing status also compares unequal to 0, so this one test catches both a failed call
        // and a non-zero answer.
        if (status != 0) {
            return false;
        }
    }
    return true;
}

} // namespace kit
