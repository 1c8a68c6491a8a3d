// One server-method call = one HTTP POST of /datasnap/rest/TServerMethods1/<Method> with Basic
// authentication (client id : connection password). The transport keeps one keep-alive connection
// per calling thread, asks for gzip from a server on another machine, and turns every failure into a TransportError: an
// HTTP error carries the server's {"error"} text, a network failure a text saying what went wrong.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <method_catalogue.h>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>
#include <wire_codec.h>

namespace httplib {
class Client;
}

namespace transport {

class TransportError
{
public:
    explicit TransportError(QString text, int httpStatus = 0) : m_text(std::move(text)), m_httpStatus(httpStatus) {}
    const QString &text() const { return m_text; }
    // 0 when the server was not reached or its answer could not be read.
    int httpStatus() const { return m_httpStatus; }

private:
    QString m_text;
    int m_httpStatus;
};

struct Endpoint
{
    QString host;
    int port = 8080;
    QString clientId;
    QByteArray password; // the connection password; never logged or shown
    bool tls = false;
    // A refused connection fails at once; a server that accepts but stays silent is given up after
    // the read timeout, which is long because a query of 100 000 rows takes seconds to encode.
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 120000;
};

// True for a server on this machine (localhost, 127.x.x.x, ::1): replies then come uncompressed.
bool isLoopbackHost(const QString &host);

class ServerTransport
{
public:
    explicit ServerTransport(Endpoint endpoint);
    ~ServerTransport();
    ServerTransport(const ServerTransport &) = delete;
    ServerTransport &operator=(const ServerTransport &) = delete;

    const Endpoint &endpoint() const { return m_endpoint; }

    // Calls the method with one value per parameter in wire order. Throws TransportError.
    wire::Reply call(const catalogue::Method &method, const std::vector<WireValue> &parameters);
    // Posts an already encoded request body and returns the reply body of a 200 answer.
    // Throws TransportError.
    QByteArray post(const QByteArray &methodName, const QByteArray &body);

    // Drops every open connection; the next call opens a new one.
    void disconnect();
    // Drops the connection of the calling thread, for a thread that makes no further calls.
    void disconnectThisThread();
    // The connections kept open, one per thread that has called and not disconnected.
    std::size_t connectionCount();

private:
    httplib::Client &clientOfThisThread();

    Endpoint m_endpoint;
    std::mutex m_mutex;
    std::unordered_map<std::thread::id, std::unique_ptr<httplib::Client>> m_clients;
};

} // namespace transport
