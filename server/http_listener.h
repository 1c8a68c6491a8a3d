// The connections of the HTTP endpoint. One thread waits on every open connection (epoll) and reads
// requests as their bytes arrive, so a slow or idle client holds a socket but never a thread; a
// complete request goes to a worker of the pool, which answers it and hands the connection back.
// Each connection has a deadline: its next request must start within the idle time-out and arrive
// within the read time-out; each address may hold only so many connections. A request's body is
// read only once the handler has admitted its header (the connection password) and the server's
// budget for bodies has room for it, so that bodies in flight never take more than that budget.
// Workers take the addresses' requests in turns, at most so many of one address at once. While a worker has a
// connection's request, the thread still watches it for the peer hanging up, so that the request's
// work can stop early.
#pragma once

#include "http_request.h"
#include "server_config.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

struct HttpReply
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers; // Content-Length and Connection are added
    QByteArray body;
    // Whatever must live until the body has been sent (a share of a memory budget).
    std::shared_ptr<void> hold;
};

// Who sent a request, as its connection knows.
struct HttpPeer
{
    QString address; // numeric, IPv4 also when it came through an IPv6 socket
    // Becomes true when the peer closes or resets the connection while its request is worked on.
    const std::atomic<bool> *gone = nullptr;
};

class HttpHandler
{
public:
    virtual ~HttpHandler() = default;
    // Answers a complete request; may move its body away.
    virtual HttpReply handle(HttpRequest &request, const HttpPeer &peer) = 0;
    // Looks at a request whose header is in before its body is read: a reply refuses it (and its
    // body is dropped unread), nothing lets the body come.
    virtual std::optional<HttpReply> admit(const HttpRequest &head) = 0;
    // The reply to a request that could not be taken (malformed, too large, too many connections).
    virtual HttpReply refuse(int status, const QString &text) = 0;
};

class WorkerPool;

class HttpListener
{
public:
    HttpListener(HttpHandler &handler, const HttpLimits &limits);
    ~HttpListener();

    // Listens on host:port (port 0: any free port). False with a text when the port cannot be had.
    bool bind(const QString &host, int port, QString *error);
    int port() const { return m_port; }
    // Serves until stop(); blocks.
    void run();
    void stop();
    bool isRunning() const { return m_running; }
    // The server-wide budget of request bodies, which inflated bodies share too.
    MemoryBudget &bodyBudget() { return m_bodyBudget; }

private:
    using Clock = std::chrono::steady_clock;
    enum class After { KeepAlive, Drain, Close };
    // What the loop waits for on a connection: its bytes, only its peer hanging up (a worker has
    // it), or nothing.
    enum class Watch { None, Reading, Hangup };
    struct Connection;
    struct Returned
    {
        int fd;
        After after;
    };

    void acceptAll();
    void readFrom(Connection &c);
    void noticeHangup(Connection &c);
    void passOnIfComplete(Connection &c);
    void admit(Connection &c);
    void answer(Connection &c, std::optional<HttpRequest> request);
    void takeReturned();
    void closeExpired();
    void close(Connection &c);
    void watch(Connection &c, Watch what);

    HttpHandler &m_handler;
    HttpLimits m_limits;
    MemoryBudget m_bodyBudget;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_epollFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopRequested = false;
    std::atomic<bool> m_running = false;
    WorkerPool *m_pool = nullptr; // while run() serves
    std::unordered_map<int, std::unique_ptr<Connection>> m_connections;
    std::unordered_map<std::string, int> m_perAddress;
    std::mutex m_returnedMutex;
    std::deque<Returned> m_returned;
};
