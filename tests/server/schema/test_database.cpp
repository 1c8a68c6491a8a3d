#include "test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace schema_test {

namespace {

// Runs one statement outside any transaction (CREATE and DROP DATABASE need that) on the
// PostgreSQL server's maintenance database.
bool execOnServer(const QMap<QString, QString> &keys, const QString &sql, QString *error)
{
    static QAtomicInt counter;
    const QString connectionName = u"schema_test_admin_%1"_s.arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(u"QPSQL"_s, connectionName);
        admin.setHostName(keys.value(u"host"_s));
        if (keys.contains(u"port"_s)) {
            admin.setPort(keys.value(u"port"_s).toInt());
        }
        admin.setUserName(keys.value(u"user"_s));
        admin.setPassword(keys.value(u"password"_s));
        admin.setDatabaseName(keys.value(u"dbname"_s, u"postgres"_s));
        if (admin.open()) {
            QSqlQuery query(admin);
            ok = query.exec(sql);
            if (!ok && error) {
                *error = query.lastError().text();
            }
        } else if (error) {
            *error = admin.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

QString uniqueDatabaseName()
{
    return u"wx_schema_test_%1_%2"_s.arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64() % 1000000000000ULL);
}

} // namespace

std::unique_ptr<TestDatabase> TestDatabase::create(QString *skipReason)
{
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
    if (!execOnServer(database->m_adminKeys, u"CREATE DATABASE "_s + name, &error)) {
        *skipReason = u"cannot create a PostgreSQL database: "_s + error;
        return nullptr;
    }
    database->m_target.backend = db::Backend::PostgreSQL;
    database->m_target.pgKeys = database->m_adminKeys;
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
