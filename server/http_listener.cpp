#include "http_listener.h"

#include "worker_pool.h"

#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int maxEvents = 256;
// How often deadlines are checked; a time-out may end this much later than set.
constexpr int sweepIntervalMs = 100;
// After a refusal that ends the connection, what the client still sends is read and dropped for at
// most this long, so that it sees the reply instead of a reset.
constexpr auto drainTime = std::chrono::seconds(2);
constexpr std::size_t readChunkBytes = 64 * 1024;

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

std::string replyHead(const HttpReply &reply, bool keepAlive)
{
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

// Sends everything on a non-blocking socket; false when the peer is gone or took nothing for
// `timeout`.
bool sendAll(int fd, const char *data, std::size_t size, std::chrono::seconds timeout, int flags = 0)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | flags);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, int(std::chrono::milliseconds(timeout).count()));
            if (ready > 0 || (ready < 0 && errno == EINTR)) {
                continue;
            }
        }
        return false;
    }
    return true;
}

// The peer's address without its port, as text: the key of the per-address bound and what the
// handler is told. An IPv4 peer of an IPv6 socket reads as plain IPv4, so that it has one key.
std::string addressText(const sockaddr_storage &sa)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (sa.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(sa).sin_addr, text, sizeof(text));
    } else if (sa.ss_family == AF_INET6) {
        const in6_addr &in6 = reinterpret_cast<const sockaddr_in6 &>(sa).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&in6)) {
            ::inet_ntop(AF_INET, &in6.s6_addr[12], text, sizeof(text));
        } else {
            ::inet_ntop(AF_INET6, &in6, text, sizeof(text));
        }
    }
    return text;
}

} // namespace

struct HttpListener::Connection
{
    Connection(int fd, std::string address, std::size_t maxBodyBytes, MemoryBudget &bodies)
        : fd(fd), address(std::move(address)), reader(maxBodyBytes), bodyHold(&bodies)
    {
        reader.requireAdmission();
    }
    int fd;
    std::string address;
    HttpRequestReader reader;
    BudgetHold bodyHold;              // the body of the request being read or worked on
    std::optional<HttpReply> refusal; // the handler's answer to a header it did not admit
    Clock::time_point deadline;
    bool requestStarted = false;
    bool busy = false; // a worker owns the socket; the loop only watches for a hang-up
    bool draining = false;
    Watch watched = Watch::None;
    std::atomic<bool> gone = false; // the peer hung up while busy; read by the worker's request
};

HttpListener::HttpListener(HttpHandler &handler, const HttpLimits &limits)
    : m_handler(handler), m_limits(limits), m_bodyBudget(qint64(limits.bodyBudgetBytes)),
      m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), m_epollFd(::epoll_create1(EPOLL_CLOEXEC))
{
    // Our own sends say MSG_NOSIGNAL, but the HTTP clients that share the process (the archive and
    // platform clients, tests) do not all do so: a peer that goes away must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
}

HttpListener::~HttpListener()
{
    stop();
    for (const int fd : {m_listenFd, m_wakeFd, m_epollFd}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool HttpListener::bind(const QString &host, int port, QString *error)
{
    const QString where = port == 0 ? u"cannot listen on %1: no free port"_s.arg(host)
                                    : u"cannot listen on %1:%2 (address in use or not available)"_s.arg(host).arg(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        *error = where;
        return false;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR only: with SO_REUSEPORT a second server would quietly share a port that is in use
    // instead of failing to start.
    const int yes = 1;
    const bool ok = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes)) == 0 &&
                    ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0;
    ::freeaddrinfo(found);
    if (!ok) {
        if (fd >= 0) {
            ::close(fd);
        }
        *error = where;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &length);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 &>(bound).sin6_port
                                               : reinterpret_cast<sockaddr_in &>(bound).sin_port);
    m_listenFd = fd;
    return true;
}

void HttpListener::stop()
{
    m_stopRequested = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof(one));
}

void HttpListener::run()
{
    if (m_listenFd < 0 || m_stopRequested) {
        return;
    }
    const int threads =
        m_limits.workerThreads > 0 ? m_limits.workerThreads : std::max(16, QThread::idealThreadCount() * 4);
    WorkerPool pool(threads, m_limits.workersPerAddress > 0 ? m_limits.workersPerAddress : std::max(1, threads / 2));
    m_pool = &pool;
    for (const int fd : {m_listenFd, m_wakeFd}) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &ev);
    }
    m_running = true;
    epoll_event events[maxEvents];
    Clock::time_point lastSweep = Clock::now();
    while (!m_stopRequested) {
        const int n = ::epoll_wait(m_epollFd, events, maxEvents, sweepIntervalMs);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_listenFd) {
                acceptAll();
            } else if (fd == m_wakeFd) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &count, sizeof(count));
                takeReturned();
            } else if (const auto it = m_connections.find(fd); it != m_connections.end()) {
                Connection &c = *it->second;
                if (c.busy) {
                    noticeHangup(c);
                } else {
                    readFrom(c);
                }
            }
        }
        if (Clock::now() - lastSweep >= std::chrono::milliseconds(sweepIntervalMs)) {
            closeExpired();
            lastSweep = Clock::now();
        }
    }
    // A worker blocked on a client that does not read is released by shutting its socket down.
    for (const auto &[fd, c] : m_connections) {
        if (c->busy) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    pool.stop();
    m_pool = nullptr;
    {
        const std::lock_guard lock(m_returnedMutex);
        m_returned.clear();
    }
    while (!m_connections.empty()) {
        close(*m_connections.begin()->second);
    }
    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, m_listenFd, nullptr);
    m_running = false;
}

void HttpListener::acceptAll()
{
    while (true) {
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        const int fd =
            ::accept4(m_listenFd, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the pending connection stays queued, and a short
                // pause keeps the loop from spinning on it.
                qWarning("accept failed: %s", std::strerror(errno));
                std::this_thread::sleep_for(std::chrono::milliseconds(sweepIntervalMs));
            }
            return;
        }
        std::string address = addressText(peer);
        int &count = m_perAddress[address];
        if (count >= m_limits.maxConnectionsPerAddress) {
            const HttpReply reply = m_handler.refuse(503, u"来自同一地址的连接过多"_s);
            const std::string head = replyHead(reply, false);
            ::send(fd, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT | MSG_MORE);
            ::send(fd, reply.body.constData(), std::size_t(reply.body.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            if (count == 0) {
                m_perAddress.erase(address);
            }
            continue;
        }
        ++count;
        // Small replies must leave at once: without it every call waits for the peer's delayed ACK.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        auto c = std::make_unique<Connection>(fd, std::move(address), m_limits.maxBodyBytes, m_bodyBudget);
        c->deadline = Clock::now() + std::chrono::seconds(m_limits.readTimeoutSeconds);
        Connection &added = *c;
        m_connections.emplace(fd, std::move(c));
        watch(added, Watch::Reading);
    }
}

void HttpListener::watch(Connection &c, Watch what)
{
    if (what == c.watched) {
        return;
    }
    // A busy connection is not read: what its client sends meanwhile waits in the socket. EPOLLHUP
    // and EPOLLERR come without asking, which is why a connection that hung up is watched no more.
    epoll_event ev{};
    ev.events = what == Watch::Reading ? EPOLLIN : EPOLLRDHUP;
    ev.data.fd = c.fd;
    const int op = what == Watch::None ? EPOLL_CTL_DEL : c.watched == Watch::None ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    ::epoll_ctl(m_epollFd, op, c.fd, &ev);
    c.watched = what;
}

void HttpListener::noticeHangup(Connection &c)
{
    c.gone = true;
    watch(c, Watch::None);
}

void HttpListener::readFrom(Connection &c)
{
    char buffer[readChunkBytes];
    const ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (n <= 0) {
        close(c);
        return;
    }
    if (c.draining) {
        return;
    }
    c.reader.feed(buffer, std::size_t(n));
    passOnIfComplete(c);
}

void HttpListener::admit(Connection &c)
{
    c.refusal = m_handler.admit(c.reader.head());
    if (!c.refusal && !c.bodyHold.growTo(qint64(c.reader.declaredLength()))) {
        c.refusal = m_handler.refuse(503, HttpRequestReader::overBudgetText());
    }
    if (c.refusal) {
        c.reader.refuse(c.refusal->status, {});
        return;
    }
    c.reader.admit(&c.bodyHold);
    c.reader.feed(nullptr, 0);
}

void HttpListener::passOnIfComplete(Connection &c)
{
    if (c.reader.awaitingAdmission()) {
        admit(c);
    }
    const HttpRequestReader::State state = c.reader.state();
    if (state == HttpRequestReader::State::Incomplete) {
        if (c.reader.takeContinueRequest()) {
            static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            ::send(c.fd, goOn.data(), goOn.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        // The header has the read time-out from its first byte; the body, from each piece.
        if (c.reader.readingBody() || (c.reader.started() && !c.requestStarted)) {
            c.deadline = Clock::now() + std::chrono::seconds(m_limits.readTimeoutSeconds);
            c.requestStarted = true;
        }
        return;
    }
    watch(c, Watch::Hangup);
    c.busy = true;
    if (state == HttpRequestReader::State::Complete) {
        answer(c, c.reader.take());
    } else {
        answer(c, std::nullopt);
    }
}

void HttpListener::answer(Connection &c, std::optional<HttpRequest> request)
{
    // The worker alone touches the connection until it hands it back through m_returned.
    m_pool->submit(c.address, [this, &c, request = std::move(request)]() mutable {
        HttpReply reply;
        try {
            const HttpPeer peer{QString::fromStdString(c.address), &c.gone};
            if (request) {
                reply = m_handler.handle(*request, peer);
            } else if (c.refusal) {
                reply = std::move(*c.refusal);
            } else {
                reply = m_handler.refuse(c.reader.failureStatus(), c.reader.failureText());
            }
        } catch (const std::exception &e) {
            qWarning("request failed: %s", e.what());
            reply = m_handler.refuse(500, u"服务器内部错误"_s);
        }
        c.refusal.reset();
        const bool keepAlive = request && request->keepAlive && !m_stopRequested;
        request.reset(); // its body is given back to the budget before the reply is sent
        c.bodyHold.release();
        const std::string head = replyHead(reply, keepAlive);
        const auto timeout = std::chrono::seconds(m_limits.writeTimeoutSeconds);
        const bool sent = sendAll(c.fd, head.data(), head.size(), timeout, reply.body.isEmpty() ? 0 : MSG_MORE) &&
                          sendAll(c.fd, reply.body.constData(), std::size_t(reply.body.size()), timeout);
        After after = After::Close;
        if (sent && keepAlive) {
            after = After::KeepAlive;
        } else if (sent) {
            ::shutdown(c.fd, SHUT_WR);
            after = After::Drain;
        }
        {
            const std::lock_guard lock(m_returnedMutex);
            m_returned.push_back({c.fd, after});
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof(one));
    });
}

void HttpListener::takeReturned()
{
    std::deque<Returned> returned;
    {
        const std::lock_guard lock(m_returnedMutex);
        returned.swap(m_returned);
    }
    const Clock::time_point now = Clock::now();
    for (const Returned &r : returned) {
        const auto it = m_connections.find(r.fd);
        if (it == m_connections.end()) {
            continue;
        }
        Connection &c = *it->second;
        c.busy = false;
        if (r.after == After::Close || c.gone) {
            close(c);
            continue;
        }
        watch(c, Watch::Reading);
        if (r.after == After::Drain) {
            c.draining = true;
            c.deadline = now + drainTime;
            continue;
        }
        c.requestStarted = false;
        c.deadline = now + std::chrono::seconds(m_limits.idleTimeoutSeconds);
        // A pipelined request may already be waiting in the reader.
        c.reader.feed(nullptr, 0);
        passOnIfComplete(c);
    }
}

void HttpListener::closeExpired()
{
    const Clock::time_point now = Clock::now();
    std::vector<Connection *> expired;
    for (const auto &[fd, c] : m_connections) {
        if (!c->busy && c->deadline <= now) {
            expired.push_back(c.get());
        }
    }
    for (Connection *c : expired) {
        close(*c);
    }
}

void HttpListener::close(Connection &c)
{
    watch(c, Watch::None);
    ::close(c.fd);
    if (const auto it = m_perAddress.find(c.address); it != m_perAddress.end() && --it->second <= 0) {
        m_perAddress.erase(it);
    }
    m_connections.erase(c.fd); // destroys c
}
