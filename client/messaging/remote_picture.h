// A picture fetched from its web address, for showing a material picture of the official account.
#pragma once

#include <QPixmap>
#include <QUrl>

namespace messaging {

// Waits at most `timeoutMs` for the picture at `url`; a null pixmap when the address gives no
// picture in that time.
QPixmap fetchPicture(const QUrl &url, int timeoutMs);

} // namespace messaging
