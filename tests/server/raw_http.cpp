/*
 * Speaks HTTP/1.1 over a bare blocking TCP socket, so that a test decides each byte it sends and
 * when. The two free functions at the end build the text of a request, which goes out through the
 * connection's send and comes back as a parsed reply. Bytes received beyond one reply stay in
 * m_pending, which the next read looks at before it waits on the socket. Waiting is done with
 * poll, so a silent server costs the caller its timeout and no more.
 */
#include "raw_http.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool iequals(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

int RawReply::headerCount(std::string_view name) const
{
    int count = 0;
    // Starting at the first line end skips the status line. From here pos stands on the CRLF
    // before the line to be looked at, and the last line, which has none after it, runs to the end
    // of head.
    std::size_t pos = head.find("\r\n");
    while (pos != std::string::npos && pos + 2 < head.size()) {
        const std::size_t next = head.find("\r\n", pos + 2);
        const std::string_view line(head.data() + pos + 2, (next == std::string::npos ? head.size() : next) - pos - 2);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && iequals(line.substr(0, colon), name)) {
            ++count;
        }
        pos = next;
    }
    return count;
}

std::string RawReply::errorText() const
{
    // A body that is not JSON, or has no string under "error", gives an empty string.
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .object()
        .value(QStringLiteral("error"))
        .toString()
        .toStdString();
}

RawConnection::RawConnection(int port, const char *fromAddress)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // Binding before connecting fixes the source address; the port left at 0 lets the kernel
    // choose one. If either step fails, m_fd stays -1.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr *>(&server), sizeof(server)) == 0) {
        m_fd = fd;
    } else if (fd >= 0) {
        ::close(fd);
    }
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool RawConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

std::optional<RawReply> RawConnection::readReply(std::chrono::milliseconds timeout)
{
    // One deadline covers the whole reply, so bytes that trickle in do not restart the wait. An
    // incomplete reply stays in m_pending for a later call.
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        const std::size_t headEnd = m_pending.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            RawReply reply;
            reply.head = m_pending.substr(0, headEnd);
            // In "HTTP/1.1 200 OK" the first space is at 8, so the number is read from 9.
            reply.status = std::atoi(reply.head.c_str() + reply.head.find(' ') + 1);
            std::size_t length = 0;
            const std::string lower = [&] {
                std::string s = reply.head;
                std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                return s;
            }();
            // The leading CRLF ties the match to the start of a line; with it the searched text is
            // 17 characters long, which is where the value begins. Without this header the body
            // counts as empty.
            if (const std::size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
                length = std::size_t(std::atoll(lower.c_str() + at + 17));
            }
            if (m_pending.size() >= headEnd + 4 + length) {
                reply.body = m_pending.substr(headEnd + 4, length);
                m_pending.erase(0, headEnd + 4 + length);
                return reply;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{m_fd, POLLIN, 0};
        // A negative timeout would make poll wait forever, so a passed deadline becomes 0.
        if (::poll(&p, 1, int(std::max<long long>(0, left.count()))) <= 0) {
            return std::nullopt;
        }
        char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return std::nullopt;
        }
        m_pending.append(buffer, std::size_t(n));
    }
}

bool RawConnection::closedWithin(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<long long>(0, left.count()))) <= 0) {
            return false;
        }
        char buffer[65536];
        // Both an orderly close (0) and a reset (-1) count as closed.
        if (::recv(m_fd, buffer, sizeof(buffer), 0) <= 0) {
            return true;
        }
    }
}

bool RawConnection::answeringWithin(std::chrono::milliseconds timeout) const
{
    // An earlier read may already have taken these bytes off the socket, where poll would no
    // longer see them.
    if (!m_pending.empty()) {
        return true;
    }
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, int(timeout.count())) > 0;
}

std::string basicAuthorization(std::string_view clientId, std::string_view password)
{
    // The sizes are passed because a string_view need not end in a null. For "a" and "b" the pair
    // "a:b" encodes to YTpi.
    const QByteArray pair = QByteArray(clientId.data(), qsizetype(clientId.size())) + ':' +
                            QByteArray(password.data(), qsizetype(password.size()));
    return "Authorization: Basic " + pair.toBase64().toStdString();
}

std::string methodRequest(std::string_view method, std::string_view body, std::string_view authorization,
                          std::string_view extraHeaders)
{
    std::string r = "POST /datasnap/rest/TServerMethods1/" + std::string(method) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    r += std::string(authorization) + "\r\nContent-Type: application/json\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // Each extra header must bring its own CRLF, as in "X: 1\r\n", since the one added here is the
    // blank line that ends the head.
    r += std::string(extraHeaders) + "\r\n" + std::string(body);
    return r;
}
