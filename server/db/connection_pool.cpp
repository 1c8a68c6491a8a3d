#include "connection_pool.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

std::atomic<quint64> connectionCounter{0};

// The connections of one thread, removed when the thread ends.
struct ThreadConnections
{
    QHash<QString, QString> nameByTarget;

    ~ThreadConnections()
    {
        for (const QString &name : std::as_const(nameByTarget)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
};

ThreadConnections &threadConnections()
{
    thread_local ThreadConnections connections;
    return connections;
}

void configure(QSqlDatabase &db, const DatabaseTarget &target)
{
    if (target.backend == Backend::SQLite) {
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

void prepareSession(QSqlDatabase &db, const DatabaseTarget &target)
{
    QSqlQuery q(db);
    if (target.backend == Backend::SQLite) {
        // WAL lets readers go on while one writer commits; it is a property of the file and sticks.
        if (!q.exec(u"PRAGMA journal_mode=WAL"_s)) {
            throw DbError(u"SQLite WAL mode on %1: %2"_s.arg(target.sqlitePath, q.lastError().text()));
        }
        return;
    }
    // NOTICEs ("relation ... already exists, skipping") would only fill the server's log.
    if (!q.exec(u"SET client_encoding = 'UTF8'"_s) || !q.exec(u"SET client_min_messages = warning"_s)) {
        throw DbError(u"PostgreSQL session set-up: %1"_s.arg(q.lastError().text()));
    }
}

} // namespace

QSqlDatabase threadConnection(const DatabaseTarget &target)
{
    ThreadConnections &connections = threadConnections();
    const QString key = target.key();
    const auto found = connections.nameByTarget.constFind(key);
    if (found != connections.nameByTarget.cend()) {
        QSqlDatabase db = QSqlDatabase::database(*found, false);
        if (db.isOpen()) {
            return db;
        }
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
            connections.nameByTarget.insert(key, name);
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
    ThreadConnections &connections = threadConnections();
    const QString name = connections.nameByTarget.take(target.key());
    if (name.isEmpty()) {
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace db
