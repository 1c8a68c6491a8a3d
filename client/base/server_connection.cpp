/*
 * Opens and closes the transport to the application server. Open checks the port, the address and
 * the password in that order, then tries a new transport before keeping it, so Connected() turns
 * true only after the server has answered.
 */
#include "base/server_connection.h"

#include "base/client_settings.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

void ServerConnection::Open()
{
    // The old transport goes first, so a throw further down leaves the connection closed.
    Close();
    bool ok = false;
    const int portNumber = port.trimmed().toInt(&ok);
    // Text that is no number fails on ok; "70000" converts but is above the highest port, 65535.
    if (!ok || portNumber <= 0 || portNumber > 65535) {
        throw core::ClientError(u"端口号不正确：%1"_s.arg(port));
    }
    if (HostName.trimmed().isEmpty()) {
        throw core::ClientError(u"服务器地址不能为空！"_s);
    }
    QString error;
    std::optional<QByteArray> password = core::connectionPassword(&error);
    if (!password) {
        throw core::ClientError(error);
    }
    transport::Endpoint endpoint;
    endpoint.host = HostName.trimmed();
    endpoint.port = portNumber;
    endpoint.clientId = DSAuthenticationUser;
    endpoint.password = std::move(*password);
    auto candidate = std::make_shared<transport::ServerTransport>(std::move(endpoint));
    TServerMethods1Client probe(candidate);
    probe.EchoString(QString()); // throws when the server does not answer or refuses the password
    m_transport = std::move(candidate);
}

void ServerConnection::Close()
{
    m_transport.reset();
}
