/*
 * Builds a complete server around each test and takes it down again. SetUp settles the
 * configuration, opens the registry, copies in the "demo" account set and only then starts the
 * first instance; TearDown goes the other way, servers first and databases after. Tests reach the
 * server over HTTP through call() and logIn(), while scalar() and execDirect() open their own
 * transactions on the same account set. All of it works from m_config, which therefore has to be
 * final before the registry opens.
 */
#include "server_fixture.h"

#include "account_set_template.h"
#include "db/connection_pool.h"
#include "db/transaction.h"
#include "password_hash.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString uniquePrefix()
{
    // For example wxt4711_52. The databases of one fixture share the prefix, and dropPgDatabases
    // finds them by it.
    return u"wxt%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(1000000));
}

// Qt's SQL plugins are found through the application object.
void ensureApplication()
{
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "server_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Stays alive until the process ends, so later tests find it through instance().
        new QCoreApplication(argc, argv);
    }
}

void dropPgDatabases(const ServerConfig &config)
{
    const QString maintenanceName = u"cleanup"_s;
    // The names are collected and the transaction is closed before anything is dropped, as
    // PostgreSQL does not allow DROP DATABASE inside a transaction.
    QStringList names;
    {
        db::Transaction tx(config.maintenanceTarget(), db::Access::Read);
        // The escaped underscore is a literal one. As a bare wildcard it would let the prefix
        // wxt7_5 also match wxt7_52_demo, a database of another fixture.
        QSqlQuery q = tx.exec(u"SELECT datname FROM pg_database WHERE datname LIKE ?"_s, {config.pgPrefix + u"\\_%"_s});
        while (q.next()) {
            names << q.value(0).toString();
        }
        tx.commit();
    }
    QSqlDatabase conn = db::threadConnection(config.maintenanceTarget());
    for (const QString &name : names) {
        // PostgreSQL refuses a plain DROP DATABASE while a session is connected, and this thread
        // may still hold one from scalar() or execDirect().
        db::closeThreadConnection(config.registryTarget().withPgDatabase(name));
        dropPgDatabase(conn, name);
    }
    // Roles belong to the whole server and outlive the databases. They go last because a role that
    // still has grants or objects in a database cannot be dropped.
    dropSqlTextRoles(conn, config.pgSqlRole());
}

} // namespace

void ServerFixture::SetUp()
{
    ensureApplication();
    ASSERT_TRUE(m_dir.isValid());
    m_config.dataDir = m_dir.path();
    if (qEnvironmentVariable("WX_TEST_BACKEND") == u"postgres"_s) {
        const QString conninfo = qEnvironmentVariable("WX_TEST_POSTGRES");
        if (conninfo.isEmpty()) {
            // GoogleTest calls TearDown after a skipped SetUp too; this flag tells it that there
            // is nothing to drop.
            m_skipped = true;
            GTEST_SKIP() << "WX_TEST_POSTGRES is not set";
        }
        QString error;
        ASSERT_TRUE(db::parseConninfo(conninfo, &m_config.pgKeys, &error)) << error.toStdString();
        m_config.usePostgres = true;
        m_config.pgPrefix = uniquePrefix();
        ensurePgDatabase(m_config, m_config.registryTarget().pgDatabase());
    }
    m_config.passwordHashIterations = auth::minimumIterations;
    // Comes after the default iteration count, so that a suite can override it, and before the
    // registry and the first server read the settings.
    adjustConfig(m_config);
    Registry registry(m_config);
    registry.open();
    test_support::copyAccountSet(registry, u"demo"_s, u"演示账套"_s, true, adminPassword);
    // When a suite has raised the count, the admin's stored hash is replaced by one made at that
    // count, before any server runs.
    if (m_config.passwordHashIterations != auth::minimumIterations) {
        execDirect(u"UPDATE UserSecret SET Pass_Hash = ? WHERE U_Name = 'admin'"_s, {passwordHash(adminPassword)});
    }
    startInstance();
}

void ServerFixture::TearDown()
{
    // Instances go first, so that no server is still using the databases when they are dropped.
    stopInstances();
    if (m_config.usePostgres && !m_skipped) {
        dropPgDatabases(m_config);
    }
}

int ServerFixture::startInstance()
{
    // Port 0 lets the system choose a free port, so the real number is known only after start().
    m_instances.push_back(std::make_unique<ServerInstance>(m_config, connectionPassword, u"127.0.0.1"_s, 0));
    m_instances.back()->start();
    return m_instances.back()->port();
}

int ServerFixture::port() const
{
    // Needs a running instance: front() must not be called on the empty list that stopInstances()
    // leaves.
    return m_instances.front()->port();
}

void ServerFixture::stopInstances()
{
    m_instances.clear();
}

httplib::Client ServerFixture::client(int port)
{
    // Port 0 stands for the first instance.
    httplib::Client c("127.0.0.1", port ? port : this->port());
    c.set_read_timeout(60);
    return c;
}

Reply ServerFixture::call(const QString &method, const QJsonArray &params, const QString &clientId, int port,
                          const QByteArray &password)
{
    httplib::Client c = client(port);
    c.set_basic_auth(clientId.toStdString(), password.toStdString());
    const QByteArray body = QJsonDocument(QJsonObject{{u"_parameters"_s, params}}).toJson(QJsonDocument::Compact);
    const auto res =
        c.Post((u"/datasnap/rest/TServerMethods1/"_s + method).toStdString(), body.toStdString(), "application/json");
    Reply reply;
    // Without any HTTP reply the test is marked as failed and the caller gets status 0 with empty
    // JSON.
    if (!res) {
        ADD_FAILURE() << "no reply to " << method.toStdString();
        return reply;
    }
    reply.status = res->status;
    reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    return reply;
}

void ServerFixture::logIn(const QString &clientId, const QString &user, const QString &password, int port)
{
    const Reply check = call(u"Yz_use"_s, {u"demo"_s, user, password, u""_s, QJsonValue()}, clientId, port);
    // The status has to be checked before the code: a reply without a "result" array gives code()
    // 0, which would look like success.
    ASSERT_EQ(check.status, 200) << check.error().toStdString();
    ASSERT_EQ(check.code(), 0) << check.text(0).toStdString();
    const Reply login = call(u"czydl"_s, {u"demo"_s, u""_s, user, clientId, 50}, clientId, port);
    ASSERT_EQ(login.status, 200);
    // Codes 0 and 5 both count as logged in here.
    ASSERT_TRUE(login.code() == 0 || login.code() == 5) << login.text(0).toStdString();
}

QVariant ServerFixture::scalar(const QString &sql, const QVariantList &binds)
{
    db::Transaction tx(m_config.accountSetTarget(u"demo"_s), db::Access::Read);
    const QVariant v = tx.scalar(sql, binds);
    tx.commit();
    return v;
}

void ServerFixture::execDirect(const QString &sql, const QVariantList &binds)
{
    db::Transaction tx(m_config.accountSetTarget(u"demo"_s), db::Access::Write);
    tx.exec(sql, binds);
    tx.commit();
}

QString ServerFixture::passwordHash(const QString &password) const
{
    return auth::hashPassword(password, m_config.passwordHashIterations);
}

QJsonObject changedPacket(const QJsonObject &packet, const std::function<void(DataPacket &)> &change)
{
    QString error;
    std::optional<DataPacket> rows = wire::decodePacket(QJsonDocument(packet).toJson(QJsonDocument::Compact), &error);
    // Returns an empty object after the failure, and change is not called.
    if (!rows) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    change(*rows);
    return QJsonDocument::fromJson(wire::encodePacket(*rows)).object();
}
