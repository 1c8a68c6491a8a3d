/*
 * Runs the server program as a child process on a temporary data folder and tidies up after it.
 * The constructor picks the backend, writes the two password files, has the server program create
 * the account set and then starts it listening; a failure on the way is left in m_error or
 * m_skipReason and ends the construction early. Statements a test writes go past the server,
 * through a kept PostgreSQL session or a short-lived SQLite connection. At the end the server is
 * stopped first, then that session closed, then the databases dropped.
 */
#include "test_server.h"

#include "base/client_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <libpq-fe.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startTimeoutMs = 15000;
// The fewest iterations the server takes for a password hash (auth::minimumIterations).
constexpr auto cheapHashIterations = "1000";

bool writeSecret(const QString &path, const QByteArray &value)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // The permissions are narrowed while the file is still empty, before the secret goes in. A
    // short write counts as a failure.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(value) == value.size();
}

} // namespace

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the kernel choose. The port is released when the probe goes out of scope, so it
    // is free on return but not reserved.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void useTestSettings(const QString &dir, const QString &passwordFile)
{
    // The folder comes first, since the ini file is named without a path and is looked for in it.
    core::setSettingsDir(dir);
    core::IniFile(u"SysSetup.ini"_s).writeString(u"install"_s, u"password_file"_s, passwordFile);
}

TestServer::TestServer(PasswordHashes hashes) : m_hashes(hashes)
{
    if (qEnvironmentVariable("WX_TEST_BACKEND") == u"postgres"_s) {
        m_pgConninfo = qEnvironmentVariable("WX_TEST_POSTGRES");
        if (m_pgConninfo.isEmpty()) {
            m_skipReason = u"WX_TEST_POSTGRES is not set"_s;
            return;
        }
        // The process id and a random number below 100000, such as wxc4711_83, keep test programs
        // that share one PostgreSQL apart. dropPgDatabases later finds its databases by this
        // prefix.
        m_pgPrefix =
            u"wxc%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(100000));
    }
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return;
    }
    // Both files must exist before the server program runs: creating an account set reads
    // admin.pwd, and start() passes the connection password file.
    if (!writeSecret(passwordFile(), "conn-pass-42") ||
        !writeSecret(m_dir.filePath(u"admin.pwd"_s), QByteArray(adminPassword))) {
        m_error = u"cannot write the password files"_s;
        return;
    }
    if (!createAccountSet(QString::fromLatin1(accountSet), QString::fromUtf8(accountSetName), true)) {
        return;
    }
    start();
}

TestServer::~TestServer()
{
    stop();
    closeSetSession();
    dropPgDatabases();
}

void TestServer::closeSetSession()
{
    // PQfinish accepts null, so this may be called with no session open. The null left behind
    // makes execInAccountSet connect anew.
    PQfinish(m_setSession);
    m_setSession = nullptr;
}

QStringList TestServer::commonArguments() const
{
    QStringList args;
    if (m_hashes == PasswordHashes::Cheap) {
        args << u"--password-hash-iterations"_s << QString::fromLatin1(cheapHashIterations);
    }
    if (!m_pgConninfo.isEmpty()) {
        args << u"--postgres"_s << m_pgConninfo << u"--postgres-prefix"_s << m_pgPrefix;
    }
    return args;
}

QString TestServer::execInAccountSet(const QString &sql)
{
    if (!m_pgConninfo.isEmpty()) {
        // One session for every statement a test writes: a new PostgreSQL session costs tens of
        // milliseconds of the database's time, which made the suites' seeding most of their run.
        // A session ended under it (the set dropped and made again) is replaced once.
        for (int attempt = 0;; ++attempt) {
            if (!m_setSession) {
                // In a connection string the last dbname wins, so the one appended here replaces
                // any given in WX_TEST_POSTGRES. With the prefix wxc4711_83 it is
                // wxc4711_83_set_wx_client_test.
                const QString conninfo =
                    m_pgConninfo + u" dbname=%1_set_%2"_s.arg(m_pgPrefix, QString::fromLatin1(accountSet).toLower());
                m_setSession = PQconnectdb(conninfo.toUtf8().constData());
                if (PQstatus(m_setSession) != CONNECTION_OK) {
                    const QString error = QString::fromUtf8(PQerrorMessage(m_setSession));
                    closeSetSession();
                    return error;
                }
            }
            PGresult *result = PQexec(m_setSession, sql.toUtf8().constData());
            const ExecStatusType status = PQresultStatus(result);
            // The message is copied into a QString here because PQclear frees the result that
            // holds it.
            const QString error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                                      ? QString()
                                      : QString::fromUtf8(PQresultErrorMessage(result));
            PQclear(result);
            // Tells a lost session from a statement that merely failed. On attempt 0 the loop
            // connects again and repeats the statement; on attempt 1 the error is returned. A
            // statement refused on a live session is not repeated.
            if (PQstatus(m_setSession) != CONNECTION_OK) {
                closeSetSession();
                if (attempt == 0) {
                    continue;
                }
                return error;
            }
            // What a session of its own would have left behind goes with the statement: an open
            // transaction and the session's settings.
            if (PQtransactionStatus(m_setSession) != PQTRANS_IDLE) {
                PQclear(PQexec(m_setSession, "ROLLBACK"));
            }
            PQclear(PQexec(m_setSession, "DISCARD ALL"));
            return error;
        }
    }
    QString error;
    {
        // The inner block ends the life of db and the query before removeDatabase, which must not
        // be called while either still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"test_server_direct"_s);
        db.setDatabaseName(m_dir.filePath(u"data/sets/%1.sqlite"_s.arg(QLatin1String(accountSet))));
        // The running server may hold a lock on the same file, so a statement waits up to five
        // seconds for it instead of failing at once.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!db.open()) {
            error = db.lastError().text();
        } else if (QSqlQuery q(db); !q.exec(sql)) {
            error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"test_server_direct"_s);
    return error;
}

QString TestServer::booksCheck() const
{
    constexpr int checkTimeoutMs = 120000;
    QProcess check;
    check.start(QStringLiteral(WX_SERVER_BINARY), QStringList{u"--data"_s, m_dir.filePath(u"data"_s),
                                                              u"--check-books"_s, QString::fromLatin1(accountSet)} +
                                                      commonArguments());
    if (!check.waitForFinished(checkTimeoutMs)) {
        return u"the books check did not finish"_s;
    }
    const QString printed =
        QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError()).trimmed();
    // Only a normal end with code 0 counts as agreement. A code of 2 with the text abc gives "exit
    // 2: abc".
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0
               ? QString()
               : u"exit %1: %2"_s.arg(check.exitCode()).arg(printed);
}

void TestServer::dropPgDatabases()
{
    if (m_pgConninfo.isEmpty()) {
        return;
    }
    // A connection to the database named in WX_TEST_POSTGRES itself, since PostgreSQL cannot drop
    // the database a session is connected to.
    PGconn *conn = PQconnectdb(m_pgConninfo.toUtf8().constData());
    auto run = [conn](const QString &sql) { PQclear(PQexec(conn, sql.toUtf8().constData())); };
    if (PQstatus(conn) == CONNECTION_OK) {
        // The prefix is ours (letters, digits and _), so it goes into the statements as it is.
        PGresult *names = PQexec(
            conn,
            (u"SELECT datname FROM pg_database WHERE datname LIKE '"_s + m_pgPrefix + u"\\_%'"_s).toUtf8().constData());
        for (int row = 0; PQresultStatus(names) == PGRES_TUPLES_OK && row < PQntuples(names); ++row) {
            const QString name = QString::fromUtf8(PQgetvalue(names, row, 0));
            // DROP DATABASE waits for the sessions of the server just stopped, still ending, in
            // steps of a tenth of a second: they are ended and waited for here in steps of a
            // millisecond.
            const QByteArray sessions =
                (u"SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '"_s + name + u"'"_s)
                    .toUtf8();
            // Each round ends the sessions still there and counts them; a count of 0 or a failed
            // query leaves the loop. After 5000 rounds, at least five seconds, the drop is tried
            // regardless, and FORCE ends what is left.
            for (int waited = 0; waited < 5000; ++waited) {
                PGresult *left = PQexec(conn, sessions.constData());
                const bool gone = PQresultStatus(left) != PGRES_TUPLES_OK || QByteArray(PQgetvalue(left, 0, 0)) == "0";
                PQclear(left);
                if (gone) {
                    break;
                }
                QThread::msleep(1);
            }
            run(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(name));
        }
        PQclear(names);
        // The SQL-text login and the roles it sets (its name, then "_read", "_any", "_r…").
        PGresult *roles = PQexec(
            conn, (u"SELECT rolname FROM pg_roles WHERE rolname LIKE '"_s + m_pgPrefix + u"\\_sql%' ORDER BY 1 DESC"_s)
                      .toUtf8()
                      .constData());
        for (int row = 0; PQresultStatus(roles) == PGRES_TUPLES_OK && row < PQntuples(roles); ++row) {
            run(u"DROP ROLE IF EXISTS \"%1\""_s.arg(QString::fromUtf8(PQgetvalue(roles, row, 0))));
        }
        PQclear(roles);
    }
    PQfinish(conn);
}

bool TestServer::createAccountSet(const QString &sName, const QString &dbName, bool makeDefault, bool demo)
{
    QStringList args = {u"--data"_s, m_dir.filePath(u"data"_s),  u"--create-account-set"_s,     sName, u"--name"_s,
                        dbName,      u"--admin-password-file"_s, m_dir.filePath(u"admin.pwd"_s)};
    args << commonArguments();
    if (makeDefault) {
        args << u"--default"_s;
    }
    if (demo) {
        args << u"--demo"_s;
    }
    QProcess create;
    create.start(QStringLiteral(WX_SERVER_BINARY), args);
    // A timeout, a crash and a non-zero exit code are treated alike. The error stays in m_error,
    // so ok() is false from then on, also when a test asked for a further set.
    if (!create.waitForFinished(60000) || create.exitStatus() != QProcess::NormalExit || create.exitCode() != 0) {
        m_error = u"creating the account set failed: "_s + QString::fromLocal8Bit(create.readAllStandardError());
        return false;
    }
    return true;
}

bool TestServer::start()
{
    // Makes start() usable as a restart: the old process is gone before a new one opens the same
    // data folder and port.
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // The server's messages go to its log (server_log.h), from which they reach the test's output.
    m_process->setStandardErrorFile(m_log.path(), QIODevice::Append);
    m_process->start(QStringLiteral(WX_SERVER_BINARY),
                     QStringList{u"--data"_s, m_dir.filePath(u"data"_s), u"--listen"_s, u"127.0.0.1:%1"_s.arg(m_port),
                                 u"--connection-password-file"_s, passwordFile(),
                                 // Every test of a suite logs in, all of them from this one address.
                                 u"--login-attempts-per-minute"_s, u"10000"_s} +
                         commonArguments() + m_extraArguments);
    if (!m_process->waitForStarted(startTimeoutMs) || !waitUntilListening()) {
        // m_port is set only once a start has succeeded, so 0 here means that no port was known
        // yet.
        m_error = m_port == 0 ? u"the server did not start listening"_s
                              : u"the server did not start listening on port %1"_s.arg(m_port);
        stop();
        return false;
    }
    return true;
}

bool TestServer::waitUntilListening()
{
    const int port = m_log.waitForListeningPort(*m_process, startTimeoutMs);
    // A port of 0 means none was reported in time. On a restart a different port is refused as
    // well, since clients would still be calling the old one.
    if (port == 0 || (m_port != 0 && port != m_port)) {
        return false;
    }
    m_port = port;
    return true;
}

void TestServer::stop()
{
    if (!m_process) {
        return;
    }
    // A polite end first, with five seconds to finish, then a kill with five more, so stopping
    // takes about ten seconds at worst.
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_process.reset();
    // Read after the wait, so that messages written while the server was ending are included.
    m_log.showUnread();
}
