// The stored pictures of a vehicle, read and written by plate through the picture methods. A picture
// travels as its type, a comma and the PNG bytes in Base64.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace kit {

struct LoadedPictures
{
    QList<QImage> pictures;
    // False when a call failed before the last picture: storing the list back would drop the rest.
    bool complete = true;
};

// Reads every picture stored under plate (none for an empty plate). A local error is shown with the
// usual prefix and ends the reading; the pictures read so far are kept.
LoadedPictures loadCarPictures(const QString &plate);

// Replaces the pictures stored under plate by pictures, in their order. An empty plate stores
// nothing. Returns false when a call failed (shown), after which the stored pictures are incomplete.
bool storeCarPictures(const QString &plate, const QList<QImage> &pictures);

} // namespace kit
