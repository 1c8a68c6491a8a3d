// A running server: registry, dispatcher and HTTP endpoint serving on a thread of their own. The
// program uses it, and tests start it in-process on 127.0.0.1 with any free port.
#pragma once

#include "dispatcher.h"
#include "http_endpoint.h"
#include "official_account_sweeper.h"

#include <thread>

class ServerInstance
{
public:
    // Opens the registry, migrates every registered set and binds. Throws SetupError.
    ServerInstance(const ServerConfig &config, const QByteArray &connectionPassword, const QString &host, int port);
    ~ServerInstance(); // stops

    int port() const { return m_endpoint.port(); }
    // Serves on a thread of its own until stop().
    void start();
    // Serves on the calling thread until stop() is called from elsewhere.
    void run();
    void stop();

private:
    Registry m_registry;
    Dispatcher m_dispatcher;
    HttpEndpoint m_endpoint;
    OfficialAccountRoute m_officialAccount;
    OfficialAccountSweeper m_sweeper;
    std::thread m_thread;
};
