/*
 * Downloads a picture while the caller waits in a local event loop, which the end of the reply or
 * the timer stops.
 */
#include "messaging/remote_picture.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace messaging {

QPixmap fetchPicture(const QUrl &url, int timeoutMs)
{
    if (!url.isValid() || url.isEmpty()) {
        return {};
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = network.get(request);
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    QPixmap picture;
    // After a timer exit the reply can be unfinished with its error still NoError, so both tests
    // are needed before decoding.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        picture.loadFromData(reply->readAll());
    }
    reply->abort();
    reply->deleteLater();
    return picture;
}

} // namespace messaging
