/*
 * Sets the server up completely in the constructor, so that start() or run() only has to serve.
 * Setup goes from the registry's database to the account sets and last to the port.
 */
#include "server_instance.h"

#include "account_sets.h"

#include <chrono>

ServerInstance::ServerInstance(const ServerConfig &config, const QByteArray &connectionPassword, const QString &host,
                               int port)
    : m_registry(config), m_dispatcher(m_registry, methods::MethodTable::standard()),
      m_endpoint(m_dispatcher, connectionPassword, config.http), m_officialAccount(m_registry),
      m_sweeper(m_registry, config.officialAccountSweepSeconds)
{
    m_endpoint.setOfficialAccountRoute(&m_officialAccount);
    if (config.usePostgres) {
        // The database must exist before open() can connect to it.
        ensurePgDatabase(config, config.registryTarget().pgDatabase());
    }
    try {
        m_registry.open();
    } catch (const db::DbError &e) {
        throw SetupError(e.text());
    }
    // Runs before binding, so no request meets a set that is not yet migrated.
    migrateAllSets(m_registry);
    QString error;
    if (!m_endpoint.bind(host, port, &error)) {
        throw SetupError(error);
    }
}

ServerInstance::~ServerInstance()
{
    // The thread uses the members, so it must be joined before they are destroyed.
    stop();
}

void ServerInstance::start()
{
    m_thread = std::thread([this] { m_endpoint.run(); });
    // stop() only reaches a server that has begun to listen.
    while (!m_endpoint.isRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServerInstance::run()
{
    m_endpoint.run();
}

void ServerInstance::stop()
{
    m_endpoint.stop();
    // There is no thread to join after run() or a second stop().
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
