/*
 * Gives a test its own database and takes it away again. For SQLite, create() only names a file in
 * the temporary folder; for PostgreSQL it parses the connection string, creates a database and
 * then points m_target at it. The destructor drops that database with the same m_adminKeys that
 * made it.
 */
#include "test_database.h"

#include "db/connection_pool.h"
#include "db/database_target.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace schema_test {

namespace {

// Runs one statement outside any transaction (CREATE and DROP DATABASE need that) on the
// PostgreSQL server's maintenance database, over the layer's connection of this thread.
bool execOnServer(const QMap<QString, QString> &keys, const QString &sql, QString *error)
{
    db::DatabaseTarget server;
    server.backend = db::Backend::PostgreSQL;
    server.pgKeys = keys;
    if (!server.pgKeys.contains(u"dbname"_s)) {
        server.pgKeys.insert(u"dbname"_s, u"postgres"_s);
    }
    try {
        QSqlQuery query(db::threadConnection(server));
        if (query.exec(sql)) {
            return true;
        }
        if (error) {
            *error = query.lastError().text();
        }
    } catch (const db::DbError &e) {
        // Becomes a false result because the destructor calls this too, and an exception leaving a
        // destructor would end the process.
        if (error) {
            *error = e.text();
        }
    }
    return false;
}

QString uniqueDatabaseName()
{
    // The process id separates test programs sharing a server, the random part databases of one
    // process. Only lower-case letters, digits and underscores occur, so the unquoted name in DROP
    // DATABASE means the same database.
    return u"wx_schema_test_%1_%2"_s.arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64() % 1000000000000ULL);
}

} // namespace

std::unique_ptr<TestDatabase> TestDatabase::create(QString *skipReason)
{
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<TestDatabase> database(new TestDatabase);
    const QString backend = qEnvironmentVariable("WX_TEST_BACKEND", u"sqlite"_s);
    if (backend == u"sqlite"_s) {
        if (!database->m_folder.isValid()) {
            *skipReason = u"no temporary folder"_s;
            return nullptr;
        }
        database->m_target.backend = db::Backend::SQLite;
        database->m_target.sqlitePath = database->m_folder.filePath(u"account_set.db"_s);
        return database;
    }
    // Any backend value other than "sqlite" ends up here.
    const QString conninfo = qEnvironmentVariable("WX_TEST_POSTGRES");
    if (conninfo.isEmpty()) {
        *skipReason = u"WX_TEST_POSTGRES is not set"_s;
        return nullptr;
    }
    QString error;
    if (!db::parseConninfo(conninfo, &database->m_adminKeys, &error)) {
        *skipReason = u"WX_TEST_POSTGRES: "_s + error;
        return nullptr;
    }
    const QString name = uniqueDatabaseName();
    if (!execOnServer(database->m_adminKeys, db::createDatabaseSql(name), &error)) {
        *skipReason = u"cannot create a PostgreSQL database: "_s + error;
        return nullptr;
    }
    database->m_target.backend = db::Backend::PostgreSQL;
    database->m_target.pgKeys = database->m_adminKeys;
    // Only the copy gets the new name: PostgreSQL cannot drop the database a session is connected
    // to, so m_adminKeys must keep pointing elsewhere.
    database->m_target.pgKeys.insert(u"dbname"_s, name);
    return database;
}

TestDatabase::~TestDatabase()
{
    if (m_target.backend == db::Backend::PostgreSQL) {
        // FORCE closes the layer's pooled connections to the test database.
        execOnServer(m_adminKeys, u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_target.pgDatabase()), nullptr);
    }
}

} // namespace schema_test
