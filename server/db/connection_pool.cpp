#include "connection_pool.h"

#include "sql_login_pool.h"
#include "statement_cache.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <libpq-fe.h>
#include <mutex>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

std::atomic<quint64> connectionCounter{0};

void removeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

struct ThreadConnection
{
    QString name;
    QElapsedTimer lastUse;
    // Cleared before the connection closes or reopens: a kept statement belongs to one session.
    std::shared_ptr<StatementCache> statements = std::make_shared<StatementCache>();
};

void removeConnection(const ThreadConnection &c)
{
    c.statements->clear();
    removeConnection(c.name);
}

// The connections of one thread, removed when the thread ends.
struct ThreadConnections
{
    QHash<QString, ThreadConnection> byTarget;

    ~ThreadConnections()
    {
        for (const ThreadConnection &c : std::as_const(byTarget)) {
            removeConnection(c);
        }
    }

    // Closes the connections to other databases that this thread has not used for a while, so that
    // a set the server no longer serves does not keep a connection per thread.
    void closeIdle(const QString &keep)
    {
        for (auto it = byTarget.begin(); it != byTarget.end();) {
            if (it.key() != keep && it->lastUse.hasExpired(idleConnectionMs)) {
                removeConnection(*it);
                it = byTarget.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// A PostgreSQL connection whose backend has gone (a restart, an administrator's
// pg_terminate_backend) still counts as open to Qt; every later statement would fail.
bool lostBackend(const QSqlDatabase &db)
{
    if (db.driverName() != u"QPSQL"_s) {
        return false;
    }
    const QVariant handle = db.driver()->handle();
    auto *conn = *static_cast<PGconn *const *>(handle.constData());
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

ThreadConnections &threadConnections()
{
    thread_local ThreadConnections connections;
    return connections;
}

// A statement that writes many rows inside a transaction keeps what it changed in a statement
// journal, to undo itself alone should it fail half-way. SQLite keeps up to 64 KiB of that in memory
// and the rest in a temporary file, which a 10-line bill's ledger insert (one row in each of the
// ledger's indexes per line) outgrows: the file was made, written and removed again for every bill.
// The journal lives only as long as its statement and holds nothing a commit needs.
constexpr int statementJournalInMemoryBytes = 4 << 20;

// SQLite counts every allocation under one process-wide mutex unless told otherwise before its
// first use; with that count on, parallel queries on separate connections queue behind each other.
// The statement journal's size in memory is likewise set before that use.
void configureSqliteOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, statementJournalInMemoryBytes);
    });
}

void configure(QSqlDatabase &db, const DatabaseTarget &target)
{
    if (target.backend == Backend::SQLite) {
        configureSqliteOnce();
        db.setDatabaseName(target.sqlitePath);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(sqliteBusyTimeoutMs));
        return;
    }
    QMap<QString, QString> rest = target.pgKeys;
    db.setHostName(rest.take(u"host"_s));
    const QString port = rest.take(u"port"_s);
    if (!port.isEmpty()) {
        db.setPort(port.toInt());
    }
    db.setUserName(rest.take(u"user"_s));
    db.setPassword(rest.take(u"password"_s));
    db.setDatabaseName(rest.take(u"dbname"_s));
    // The remaining keywords (sslmode, connect_timeout ...) in libpq's quoted form.
    db.setConnectOptions(conninfoText(rest));
}

std::atomic<int> sqlitePageLimit = 0;

// The part of an account set's file that a connection reads through a memory map; the rest, and the
// write-ahead log, through reads.
constexpr qint64 sqliteMapBytes = qint64(1) << 30;

void prepareSession(QSqlDatabase &db, const DatabaseTarget &target)
{
    QSqlQuery q(db);
    if (target.backend == Backend::SQLite) {
        // WAL lets readers go on while one writer commits; it is a property of the file and sticks.
        if (!q.exec(u"PRAGMA journal_mode=WAL"_s)) {
            throw DbError(u"SQLite WAL mode on %1: %2"_s.arg(target.sqlitePath, q.lastError().text()));
        }
        // Pages are read through a map of the file rather than copied in by a system call each: a
        // query that looks up master rows by key touches pages all over the file, and SQLite's own
        // cache of 2 MB holds few of them. The map costs address space, not memory.
        if (!q.exec(u"PRAGMA mmap_size = %1"_s.arg(sqliteMapBytes))) {
            throw DbError(u"SQLite memory map on %1: %2"_s.arg(target.sqlitePath, q.lastError().text()));
        }
        if (const int pages = sqlitePageLimit; pages > 0 && !q.exec(u"PRAGMA max_page_count = %1"_s.arg(pages))) {
            throw DbError(u"SQLite page limit on %1: %2"_s.arg(target.sqlitePath, q.lastError().text()));
        }
        return;
    }
    // NOTICEs ("relation ... already exists, skipping") would only fill the server's log. Messages in
    // English whatever the cluster's lc_messages, as the log and the SQL-text login read them. No
    // plan is compiled to machine code: a screen's query runs once per opening, and compiling a
    // large shop's plans took longer than running them, seconds where an estimate was far off.
    if (!q.exec(u"SET client_encoding = 'UTF8'"_s) || !q.exec(u"SET client_min_messages = warning"_s) ||
        !q.exec(u"SET lc_messages = 'C'"_s) || !q.exec(u"SET jit = off"_s)) {
        throw DbError(u"PostgreSQL session set-up: %1"_s.arg(q.lastError().text()));
    }
}

} // namespace

void setSqlitePageLimit(int pages)
{
    sqlitePageLimit = pages;
}

QSqlDatabase threadConnection(const DatabaseTarget &target)
{
    ThreadConnections &connections = threadConnections();
    const QString key = target.key();
    connections.closeIdle(key);
    const auto found = connections.byTarget.find(key);
    if (found != connections.byTarget.end()) {
        found->lastUse.start();
        QSqlDatabase db = QSqlDatabase::database(found->name, false);
        if (db.isOpen() && lostBackend(db)) {
            found->statements->clear();
            db.close();
        }
        if (db.isOpen()) {
            return db;
        }
        found->statements->clear();
        if (db.open()) {
            prepareSession(db, target);
            return db;
        }
        const QString why = db.lastError().text();
        throw DbError(u"cannot reopen the database %1: %2"_s.arg(key, why));
    }
    const QString name = u"wx-%1"_s.arg(++connectionCounter);
    const QString driver = target.backend == Backend::SQLite ? u"QSQLITE"_s : u"QPSQL"_s;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        configure(db, target);
        if (db.open()) {
            ThreadConnection &c = connections.byTarget[key];
            c.name = name;
            c.lastUse.start();
            prepareSession(db, target);
            return db;
        }
        why = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    throw DbError(u"cannot open the database %1: %2"_s.arg(key, why));
}

void closeThreadConnection(const DatabaseTarget &target)
{
    if (target.backend == Backend::PostgreSQL) {
        closeSqlLoginConnections(target);
    }
    ThreadConnections &connections = threadConnections();
    const auto found = connections.byTarget.constFind(target.key());
    if (found == connections.byTarget.cend()) {
        return;
    }
    removeConnection(*found);
    connections.byTarget.erase(found);
}

std::shared_ptr<StatementCache> threadStatements(const DatabaseTarget &target)
{
    return threadConnections().byTarget.value(target.key()).statements;
}

} // namespace db
