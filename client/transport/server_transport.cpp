#include "transport/server_transport.h"

#include "transport/proxy_support.h"

#include <QCoreApplication>
#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

namespace transport {

namespace {

constexpr auto pathPrefix = "/datasnap/rest/TServerMethods1/";
// A reply's announced length is reserved up front only up to this size; beyond it the buffer grows
// as the bytes arrive, so a wrong header cannot make the client allocate without limit.
constexpr qsizetype maxReplyReserve = 256 * 1024 * 1024;

QString networkErrorText(httplib::Error error, const Endpoint &endpoint)
{
    const QString where = endpoint.host + u':' + QString::number(endpoint.port);
    switch (error) {
    case httplib::Error::Connection:
        return u"无法连接服务器 %1"_s.arg(where);
    case httplib::Error::Read:
        return u"读取服务器 %1 的应答失败（连接中断或超时）"_s.arg(where);
    case httplib::Error::Write:
        return u"向服务器 %1 发送请求失败"_s.arg(where);
    case httplib::Error::ConnectionTimeout:
        return u"连接服务器 %1 超时"_s.arg(where);
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLServerVerification:
        return u"与服务器 %1 建立加密连接失败"_s.arg(where);
    default:
        return u"与服务器 %1 通讯失败（%2）"_s.arg(where, QString::fromStdString(httplib::to_string(error)));
    }
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    return h == u"localhost"_s || h == u"::1"_s || h == u"[::1]"_s || h.startsWith(u"127."_s);
}

ServerTransport::ServerTransport(Endpoint endpoint) : m_endpoint(std::move(endpoint)) {}

ServerTransport::~ServerTransport() = default;

void ServerTransport::disconnect()
{
    const std::lock_guard lock(m_mutex);
    m_clients.clear();
}

void ServerTransport::disconnectThisThread()
{
    const std::lock_guard lock(m_mutex);
    m_clients.erase(std::this_thread::get_id());
}

std::size_t ServerTransport::connectionCount()
{
    const std::lock_guard lock(m_mutex);
    return m_clients.size();
}

httplib::Client &ServerTransport::clientOfThisThread()
{
    const std::lock_guard lock(m_mutex);
    std::unique_ptr<httplib::Client> &slot = m_clients[std::this_thread::get_id()];
    if (!slot) {
        const std::string scheme = m_endpoint.tls ? "https://" : "http://";
        slot = std::make_unique<httplib::Client>(scheme + m_endpoint.host.toStdString() + ':' +
                                                 std::to_string(m_endpoint.port));
        slot->set_keep_alive(true);
        slot->set_tcp_nodelay(true); // a call is one small request; waiting to coalesce only adds latency
        slot->set_basic_auth(m_endpoint.clientId.toStdString(), m_endpoint.password.toStdString());
        slot->set_connection_timeout(std::chrono::milliseconds(m_endpoint.connectTimeoutMs));
        slot->set_read_timeout(std::chrono::milliseconds(m_endpoint.readTimeoutMs));
        slot->set_write_timeout(std::chrono::milliseconds(m_endpoint.readTimeoutMs));
        slot->set_decompress(true);
    }
    return *slot;
}

QByteArray ServerTransport::post(const QByteArray &methodName, const QByteArray &body)
{
    httplib::Client &client = clientOfThisThread();
    httplib::Request req;
    req.method = "POST";
    req.path = pathPrefix + methodName.toStdString();
    req.set_header("Content-Type", "application/json");
    // Compression pays on a network; to a server on this machine it would only cost time.
    if (!isLoopbackHost(m_endpoint.host)) {
        req.set_header("Accept-Encoding", "gzip");
    }
    req.body.assign(body.constData(), size_t(body.size()));
    // The reply goes straight into the buffer it is decoded from: a reply of many megabytes is
    // neither grown piecewise in a string nor copied once more.
    QByteArray reply;
    req.content_receiver = [&reply](const char *data, size_t length, uint64_t offset, uint64_t total) {
        if (offset == 0 && total > 0 && total <= uint64_t(maxReplyReserve)) {
            reply.reserve(qsizetype(total));
        }
        reply.append(data, qsizetype(length));
        return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    // No retry here: a request whose answer was lost may have been carried out. The call convention
    // tests the connection with EchoString first and reconnects when that fails.
    if (!client.send(req, res, error)) {
        throw TransportError(networkErrorText(error, m_endpoint));
    }
    if (res.status != 200) {
        QString text = wire::decodeError(reply);
        if (text.trimmed().isEmpty()) {
            text = u"服务器返回 HTTP %1"_s.arg(res.status);
        }
        throw TransportError(text, res.status);
    }
    return reply;
}

wire::Reply ServerTransport::call(const catalogue::Method &method, const std::vector<WireValue> &parameters)
{
    const QByteArray body = wire::encodeCall(method, parameters);
    const QByteArray reply = post(QByteArray(method.name), body);
    QString error;
    std::optional<wire::Reply> decoded = wire::decodeReply(method, reply, &error);
    if (!decoded) {
        throw TransportError(u"服务器应答无法解析：%1"_s.arg(error));
    }
    return std::move(*decoded);
}

} // namespace transport

namespace proxy {

const catalogue::Method &method(const char *name)
{
    const catalogue::Method *m = catalogue::find(QString::fromLatin1(name));
    // The proxy is generated from the same table as the catalogue library; a miss is a build fault.
    Q_ASSERT_X(m, "proxy::method", name);
    if (!m) {
        qFatal("method %s is not in the catalogue", name);
    }
    return *m;
}

void throwMalformedReply(const char *what)
{
    throw transport::TransportError(u"服务器应答无法解析：%1"_s.arg(QLatin1StringView(what)));
}

} // namespace proxy
