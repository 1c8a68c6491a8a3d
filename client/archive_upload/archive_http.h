// One POST to an archive endpoint: http, or https with the server's certificate verified against
// the system's CA store or the CA file of the workstation's settings. Bounded by time-outs, and
// cut short from another thread through the upload's cancel handle.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

namespace httplib {
class Client;
}

namespace archive_upload {

struct HttpOptions
{
    // An archive that does not take the connection or answer within these counts as unreachable;
    // without them a dead service would hold the upload (and a quit) indefinitely.
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{20000};
    QString caFile; // PEM file of the CAs to trust for https; empty: the system's store
};

// The options of this workstation: SysSetup.ini [Dzda] CAFile and the time-outs.
HttpOptions workstationHttpOptions();
// The time-outs later uploads take (tests shorten them).
void setDefaultTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read);

// Ends the request under way of one upload, from any thread, and keeps it from starting another.
class CancelHandle
{
public:
    void cancel();
    bool cancelled() const;

private:
    friend class HttpPoster;
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    httplib::Client *m_current = nullptr;
};

struct HttpReply
{
    QString fault;  // why no answer came (not reached, time-out, certificate); empty when one came
    int status = 0; // the HTTP status of the answer
    QByteArray body;
};

class HttpPoster
{
public:
    HttpPoster(HttpOptions options, std::shared_ptr<CancelHandle> cancel);

    static bool isHttps(const QString &url);
    // POSTs `body` as Content-Type "application/json" with the extra headers given.
    HttpReply post(const QString &url, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers);

private:
    HttpOptions m_options;
    std::shared_ptr<CancelHandle> m_cancel;
};

} // namespace archive_upload
