#include "http_endpoint.h"

#include <QCryptographicHash>
#include <QThread>
#include <algorithm>
#include <httplib.h>
#include <openssl/crypto.h>
#include <wire_codec.h>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each keep-alive connection holds a worker thread while it is open, so the pool is sized for the
// clients of a shop (every counter and office PC keeps one connection) rather than for the cores.
constexpr std::size_t minimumWorkerThreads = 64;
constexpr time_t keepAliveSeconds = 15;
constexpr std::size_t keepAliveMaxRequests = 10000;
constexpr int maxClientIdLength = 100;
// Not "application/json" exactly, so that the library leaves compression to us.
constexpr const char *jsonType = "application/json; charset=utf-8";

std::optional<std::string> gzipped(const QByteArray &data)
{
    // The fastest level: it still shrinks packet JSON about sixfold, at several times the speed of
    // the default level, which would cost more time than it saves on a shop's network.
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    std::string out;
    out.resize(deflateBound(&zs, uLong(data.size())));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        return std::nullopt;
    }
    out.resize(zs.total_out);
    return out;
}

void setJson(const httplib::Request &req, httplib::Response &res, int status, const QByteArray &body)
{
    res.status = status;
    if (std::size_t(body.size()) > HttpEndpoint::gzipThresholdBytes &&
        req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
        if (std::optional<std::string> packed = gzipped(body)) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(std::move(*packed), jsonType);
            return;
        }
    }
    // Written from the reply's own buffer: a reply of many megabytes is not copied once more.
    auto shared = std::make_shared<QByteArray>(body);
    res.set_content_provider(std::size_t(body.size()), jsonType,
                             [shared](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                 return sink.write(shared->constData() + offset, length);
                             });
}

} // namespace

QByteArray passwordDigest(const QByteArray &password)
{
    return QCryptographicHash::hash(password, QCryptographicHash::Sha256);
}

std::optional<QString> authorizedClient(const std::string &authorization, const QByteArray &digest)
{
    static const std::string scheme = "Basic ";
    if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(authorization.substr(scheme.size())),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    const qsizetype colon = decoded.decoded.indexOf(':');
    if (colon <= 0) {
        return std::nullopt;
    }
    const QString clientId = QString::fromUtf8(decoded.decoded.left(colon));
    // Digests of equal length compared in constant time: neither the password's length nor its
    // first differing byte shows in the timing.
    const QByteArray given = passwordDigest(decoded.decoded.mid(colon + 1));
    if (CRYPTO_memcmp(given.constData(), digest.constData(), std::size_t(digest.size())) != 0) {
        return std::nullopt;
    }
    if (clientId.size() > maxClientIdLength || std::any_of(clientId.cbegin(), clientId.cend(), [](QChar c) {
            return c.isSpace() || c.category() == QChar::Other_Control;
        })) {
        return std::nullopt;
    }
    return clientId;
}

HttpEndpoint::HttpEndpoint(Dispatcher &dispatcher, QByteArray connectionPassword)
    : m_dispatcher(dispatcher), m_passwordDigest(passwordDigest(connectionPassword)),
      m_server(std::make_unique<httplib::Server>())
{
    const std::size_t threads =
        std::max<std::size_t>(minimumWorkerThreads, std::size_t(QThread::idealThreadCount()) * 4);
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, with which a second server
    // would quietly share a port that is in use instead of failing to start.
    m_server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void *>(&yes), sizeof(yes));
    });
    // Small replies must leave at once: without it every call waits for the peer's delayed ACK.
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(maxBodyBytes);
    m_server->set_keep_alive_timeout(keepAliveSeconds);
    m_server->set_keep_alive_max_count(keepAliveMaxRequests);

    m_server->Post(R"(/datasnap/rest/TServerMethods1/([A-Za-z0-9_]+))", [this](const httplib::Request &req,
                                                                               httplib::Response &res) {
        const std::optional<QString> client = authorizedClient(req.get_header_value("Authorization"), m_passwordDigest);
        if (!client) {
            res.set_header("WWW-Authenticate", "Basic realm=\"TServerMethods1\"");
            setJson(req, res, 401, wire::encodeError(u"连接密码错误"_s));
            return;
        }
        const QString method = QString::fromStdString(req.matches[1].str());
        const DispatchReply reply =
            m_dispatcher.call(method, QByteArrayView(req.body.data(), qsizetype(req.body.size())), *client);
        setJson(req, res, reply.httpStatus, reply.body);
    });
    m_server->set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        // A method's own error text is written through a content provider, not into body.
        if (!res.body.empty() || res.content_provider_) {
            return;
        }
        const QString text = res.status == 413 ? u"请求过大"_s : res.status == 404 ? u"未知的地址"_s : u"请求无效"_s;
        setJson(req, res, res.status, wire::encodeError(text));
    });
}

HttpEndpoint::~HttpEndpoint() = default;

bool HttpEndpoint::bind(const QString &host, int port, QString *error)
{
    const std::string h = host.toStdString();
    if (port == 0) {
        m_port = m_server->bind_to_any_port(h);
        if (m_port <= 0) {
            *error = u"cannot listen on %1: no free port"_s.arg(host);
            return false;
        }
        return true;
    }
    if (!m_server->bind_to_port(h, port)) {
        *error = u"cannot listen on %1:%2 (address in use or not available)"_s.arg(host).arg(port);
        return false;
    }
    m_port = port;
    return true;
}

void HttpEndpoint::run()
{
    m_server->listen_after_bind();
}

void HttpEndpoint::stop()
{
    m_server->stop();
}

bool HttpEndpoint::isRunning() const
{
    return m_server->is_running();
}
