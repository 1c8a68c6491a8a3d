/*
 * Sends one JSON body per call to an HTTP or HTTPS address and turns transport failures into
 * messages for the user. Options are taken as a snapshot of the process-wide time-outs and the
 * workstation's settings file, then held by the poster. A CancelHandle shared with another thread
 * can stop a request in flight; its mutex guards both the flag and the pointer to the active
 * client.
 */
#include "archive_upload/archive_http.h"

#include "base/client_settings.h"

#include <QUrl>
#include <atomic>
#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

namespace archive_upload {

namespace {

// Atomic because options may be built on one thread while another changes the time-outs.
std::atomic<long long> connectTimeoutMs{HttpOptions{}.connectTimeout.count()};
std::atomic<long long> readTimeoutMs{HttpOptions{}.readTimeout.count()};

QString faultText(httplib::Error error)
{
    switch (error) {
    case httplib::Error::Connection:
        return u"无法连接电子档案服务"_s;
    case httplib::Error::Read:
        return u"电子档案服务没有应答或应答超时"_s;
    case httplib::Error::Write:
        return u"向电子档案服务发送数据失败"_s;
    case httplib::Error::SSLConnection:
        return u"与电子档案服务建立加密连接失败"_s;
    case httplib::Error::SSLServerVerification:
        return u"电子档案服务的证书校验失败"_s;
    case httplib::Error::Canceled:
        return u"上传已取消"_s;
    default:
        return u"与电子档案服务通信失败（"_s + QString::fromStdString(httplib::to_string(error)) + u"）"_s;
    }
}

} // namespace

HttpOptions workstationHttpOptions()
{
    HttpOptions options;
    options.connectTimeout = std::chrono::milliseconds(connectTimeoutMs.load());
    options.readTimeout = std::chrono::milliseconds(readTimeoutMs.load());
    // Read anew on each call, so an edited setting takes effect with the next options built.
    options.caFile = core::IniFile(u"SysSetup.ini"_s).readString(u"Dzda"_s, u"CAFile"_s).trimmed();
    return options;
}

void setDefaultTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read)
{
    // Options already handed to a poster keep their old values.
    connectTimeoutMs = connect.count();
    readTimeoutMs = read.count();
}

void CancelHandle::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    // The pointer is set only while a post is running; a cancel before that leaves just the flag,
    // which post() tests before sending.
    if (m_current) {
        m_current->stop(); // shuts the socket: a blocked read or write returns at once
    }
}

bool CancelHandle::cancelled() const
{
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

HttpPoster::HttpPoster(HttpOptions options, std::shared_ptr<CancelHandle> cancel)
    : m_options(std::move(options)), m_cancel(std::move(cancel))
{
}

bool HttpPoster::isHttps(const QString &url)
{
    return QUrl(url.trimmed()).scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
}

HttpReply HttpPoster::post(const QString &url, const QByteArray &body,
                           const QList<QPair<QByteArray, QByteArray>> &headers)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s)) {
        return {u"电子档案服务地址无效"_s};
    }
    const int defaultPort = scheme == u"https"_s ? 443 : 80;
    // The address is split in two: an https address without a port, with path /a and query x=1,
    // gives an origin ending in :443 and the target /a?x=1.
    const std::string origin =
        (scheme + u"://"_s + parsed.host(QUrl::FullyEncoded) + u":"_s + QString::number(parsed.port(defaultPort)))
            .toStdString();
    QString target = parsed.path(QUrl::FullyEncoded);
    // An HTTP request line needs a path, so an address of only a host asks for the root.
    if (target.isEmpty()) {
        target = u"/"_s;
    }
    if (parsed.hasQuery()) {
        target += u"?"_s + parsed.query(QUrl::FullyEncoded);
    }

    httplib::Client client(origin);
    client.set_connection_timeout(m_options.connectTimeout);
    client.set_read_timeout(m_options.readTimeout);
    // Writes share the read time-out, as the options have no separate one.
    client.set_write_timeout(m_options.readTimeout);
    client.set_keep_alive(false);
    client.set_decompress(false);
    if (scheme == u"https"_s) {
        client.enable_server_certificate_verification(true);
        if (!m_options.caFile.isEmpty()) {
            client.set_ca_cert_path(m_options.caFile.toStdString());
        }
    }
    httplib::Headers extra;
    for (const auto &[name, value] : headers) {
        extra.emplace(name.toStdString(), value.toStdString());
    }

    {
        // Testing the flag and publishing the client under one lock leaves no gap: a cancel is
        // either seen here or finds the client to stop.
        const std::lock_guard lock(m_cancel->m_mutex);
        if (m_cancel->m_cancelled) {
            return {faultText(httplib::Error::Canceled)};
        }
        m_cancel->m_current = &client;
    }
    // Runs without the lock, since cancel() needs it to interrupt this blocking call.
    httplib::Result result =
        client.Post(target.toStdString(), extra, body.constData(), size_t(body.size()), "application/json");
    {
        const std::lock_guard lock(m_cancel->m_mutex);
        // Cleared before the local client is destroyed, so a late cancel() cannot reach a dead
        // object.
        m_cancel->m_current = nullptr;
        // A cancel wins even when a reply has already arrived.
        if (m_cancel->m_cancelled) {
            return {faultText(httplib::Error::Canceled)};
        }
    }
    // Only transport failures end here; a reply with status 500 is returned below with an empty
    // error text, leaving the caller to judge the status.
    if (!result) {
        return {faultText(result.error())};
    }
    return {QString(), result->status, QByteArray::fromStdString(result->body)};
}

} // namespace archive_upload
