// The data module's connection to the application server (TDM::Con1): the address, the client id it
// authenticates with, and the transport while it is open. Opening checks that the server answers.
#pragma once

#include "transport/server_transport.h"

#include <QString>
#include <memory>

class ServerConnection
{
public:
    QString HostName;
    QString port;
    QString DSAuthenticationUser; // the client id, U_Public::sGUID

    // Opens a new transport and checks it with EchoString. Throws core::ClientError or
    // transport::TransportError; the connection is closed afterwards when it fails.
    void Open();
    void Close();
    bool Connected() const { return bool(m_transport); }
    std::shared_ptr<transport::ServerTransport> transport() const { return m_transport; }

private:
    std::shared_ptr<transport::ServerTransport> m_transport;
};
