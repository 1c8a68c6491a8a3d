// The real application server for client tests: a temporary data folder with one account set, a
// connection password file, and the server listening on a loopback port of the kernel's choice.
// It can be stopped and started again on the same port. With WX_TEST_BACKEND=postgres the
// registry and the account sets live in the PostgreSQL of WX_TEST_POSTGRES, in databases of a
// prefix of their own that are dropped again when the server object goes. Its password hashes are
// of the fewest iterations the server takes, so that the tests' logins and new operators cost
// little; a rig that measures logins asks for full strength.
#pragma once

#include "server_log.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

struct pg_conn;

class TestServer
{
public:
    enum class PasswordHashes { Cheap, FullStrength };

    static constexpr auto adminPassword = "admin-secret-1";
    static constexpr auto accountSet = "wx_client_test";
    static constexpr auto accountSetName = "测试账套";

    // Creates the account set and starts listening; check ok() and error().
    explicit TestServer(PasswordHashes hashes = PasswordHashes::Cheap);
    ~TestServer();

    bool ok() const { return m_error.isEmpty() && m_skipReason.isEmpty(); }
    const QString &error() const { return m_error; }
    // Why the tests cannot run here (PostgreSQL asked for but not given); empty otherwise.
    const QString &skipReason() const { return m_skipReason; }
    bool postgres() const { return !m_pgConninfo.isEmpty(); }
    // PostgreSQL: the connection string of the server and the prefix of this server's databases.
    const QString &pgConninfo() const { return m_pgConninfo; }
    const QString &pgPrefix() const { return m_pgPrefix; }
    int port() const { return m_port; }
    QString dir() const { return m_dir.path(); }
    QString passwordFile() const { return m_dir.filePath(QStringLiteral("connection.pwd")); }

    // Creates one more account set (not the default unless asked; with the demo data when asked).
    bool createAccountSet(const QString &sName, const QString &dbName, bool makeDefault, bool demo = false);
    bool start();
    void stop();
    // Options given to the server from the next start() on (the address of a simulated platform).
    void setExtraArguments(const QStringList &arguments) { m_extraArguments = arguments; }
    // Runs a statement on the default account set's database itself, past the server, for rows
    // that no method of this version writes (what an older client left behind). Empty on success,
    // else the database's message.
    QString execInAccountSet(const QString &sql);
    // The server's own books check (--check-books) on the default account set: empty when the
    // books agree, else the exit code and what the check printed.
    QString booksCheck() const;

private:
    bool waitUntilListening();
    // The options every run of the server takes: the database and the cost of password hashes.
    QStringList commonArguments() const;
    void dropPgDatabases();
    void closeSetSession();
    QTemporaryDir m_dir;
    ServerLog m_log{m_dir.filePath(QStringLiteral("server.log"))};
    std::unique_ptr<QProcess> m_process;
    // 0 until the first start has listened on a port of the kernel's choice; later starts reuse it.
    int m_port = 0;
    QString m_error;
    QString m_skipReason;
    QString m_pgConninfo;
    QString m_pgPrefix;
    QStringList m_extraArguments;
    PasswordHashes m_hashes = PasswordHashes::Cheap;
    // PostgreSQL: the session of execInAccountSet, kept between its statements.
    pg_conn *m_setSession = nullptr;
};

// Points the client's settings at a temporary folder whose SysSetup.ini names the server's
// connection password file.
void useTestSettings(const QString &dir, const QString &passwordFile);
// A free loopback port (bound and released).
int freePort();
