// The HTTP side of the server: POST /datasnap/rest/TServerMethods1/<Method> with Basic
// authentication (client id : connection password), handed to the dispatcher. The connection
// password is checked as soon as the header is in, before any byte of the body is kept; the body
// limit holds for the inflated size, and inflated bodies take room in the server's body budget;
// large replies are gzipped. Every refusal is {"error": text} saying what was wrong.
#pragma once

#include "dispatcher.h"
#include "http_listener.h"
#include "official_account_route.h"

#include <QByteArray>
#include <string_view>

// Exposed for tests: what an Authorization header says.
struct ClientAuthorization
{
    enum class Verdict { Accepted, WrongPassword, InvalidClientId };
    Verdict verdict = Verdict::WrongPassword;
    QString clientId; // when Accepted
};
ClientAuthorization authorizeClient(std::string_view authorization, const QByteArray &passwordDigest);
QByteArray passwordDigest(const QByteArray &password);

class HttpEndpoint : public HttpHandler
{
public:
    // Replies above this size are compressed when the client accepts gzip; below it the saving is
    // smaller than the cost.
    static constexpr std::size_t gzipThresholdBytes = 4 * 1024;

    HttpEndpoint(Dispatcher &dispatcher, QByteArray connectionPassword, const HttpLimits &limits = {});

    // Binds to host:port (port 0: any free port). False with a text when the port cannot be had.
    bool bind(const QString &host, int port, QString *error) { return m_listener.bind(host, port, error); }
    int port() const { return m_listener.port(); }
    // Serves until stop(); blocks.
    void run() { m_listener.run(); }
    void stop() { m_listener.stop(); }
    bool isRunning() const { return m_listener.isRunning(); }

    // Requests under OfficialAccountRoute::pathPrefix go to `route` instead of the dispatcher.
    void setOfficialAccountRoute(OfficialAccountRoute *route) { m_officialAccount = route; }

    HttpReply handle(HttpRequest &request, const HttpPeer &peer) override;
    std::optional<HttpReply> admit(const HttpRequest &head) override;
    HttpReply refuse(int status, const QString &text) override;

private:
    // The refusal of a method call by its header (unknown address, wrong password, bad client id),
    // or nothing with the caller's authorization.
    std::optional<HttpReply> headRefusal(const HttpRequest &head, ClientAuthorization *auth);

    Dispatcher &m_dispatcher;
    QByteArray m_passwordDigest;
    std::size_t m_maxBodyBytes;
    HttpListener m_listener;
    OfficialAccountRoute *m_officialAccount = nullptr;
};
