// A plain TCP connection to the server for the tests that must send what no HTTP client sends:
// ambiguous lengths, headers that trickle in, connections from other loopback addresses (the whole
// of 127.0.0.0/8 reaches a server on 127.0.0.1), sockets that are opened and left idle.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct RawReply
{
    int status = 0;
    std::string head; // status line and headers
    std::string body;
    // How many header lines have this name (compared without case).
    int headerCount(std::string_view name) const;
    // The text of an {"error": …} body.
    std::string errorText() const;
};

class RawConnection
{
public:
    explicit RawConnection(int port, const char *fromAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_fd >= 0; }
    // False when the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // One reply (Content-Length framed), or nothing when none came within `timeout`.
    std::optional<RawReply> readReply(std::chrono::milliseconds timeout);
    // Whether the server closes the connection within `timeout`; what it sends meanwhile is dropped.
    bool closedWithin(std::chrono::milliseconds timeout);
    // Whether the server has begun to answer (or closed) within `timeout`; nothing is read.
    bool answeringWithin(std::chrono::milliseconds timeout) const;

private:
    int m_fd = -1;
    std::string m_pending;
};

// "Authorization: Basic …" for a client id and password.
std::string basicAuthorization(std::string_view clientId, std::string_view password);
// A complete POST of `body` to a server method, keep-alive, with any extra header lines.
std::string methodRequest(std::string_view method, std::string_view body, std::string_view authorization,
                          std::string_view extraHeaders = {});
