// The HTTP side of the server: POST /datasnap/rest/TServerMethods1/<Method> with Basic
// authentication (client id : connection password), handed to the dispatcher; limits on body size,
// gzip for large replies, keep-alive.
#pragma once

#include "dispatcher.h"

#include <QByteArray>
#include <memory>

namespace httplib {
class Server;
}

class HttpEndpoint
{
public:
    // The largest request body taken; a bill with its lines and pictures stays far below it.
    static constexpr std::size_t maxBodyBytes = 64u * 1024 * 1024;
    // Replies above this size are compressed when the client accepts gzip; below it the saving is
    // smaller than the cost.
    static constexpr std::size_t gzipThresholdBytes = 4 * 1024;

    HttpEndpoint(Dispatcher &dispatcher, QByteArray connectionPassword);
    ~HttpEndpoint();

    // Binds to host:port (port 0: any free port). False with a text when the port cannot be had.
    bool bind(const QString &host, int port, QString *error);
    int port() const { return m_port; }
    // Serves until stop(); blocks.
    void run();
    void stop();
    bool isRunning() const;

private:
    Dispatcher &m_dispatcher;
    QByteArray m_passwordDigest;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
};

// Exposed for tests: the client id of a valid Authorization header, or nothing.
std::optional<QString> authorizedClient(const std::string &authorization, const QByteArray &passwordDigest);
QByteArray passwordDigest(const QByteArray &password);
