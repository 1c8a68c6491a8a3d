// Where the server keeps its databases: a data folder with SQLite files, or a PostgreSQL server.
// The registry and each account set are targets derived from it.
#pragma once

#include "db/database_target.h"
#include "db/sql_text_limits.h"

#include <QString>

struct ServerConfig
{
    QString dataDir;
    bool usePostgres = false;
    QMap<QString, QString> pgKeys; // the --postgres connection keywords; dbname = the maintenance database
    // Prefix of every PostgreSQL database and role the server makes ("wx": wx_registry, wx_set_<name>,
    // wx_sql), so that separate installations or test runs can share one PostgreSQL server.
    QString pgPrefix = QStringLiteral("wx");

    // The client's SQL text (GetSearchData, Exe_SQL): time limit, reply size, PostgreSQL connections.
    db::SqlTextLimits sqlText;

    // Logins. A session unused for sessionIdleSeconds has ended; the client logs in again.
    qint64 sessionIdleSeconds = 12 * 3600;
    // Password checks one client id may ask for per minute; more are refused before any hashing.
    int loginAttemptsPerMinute = 10;
    // Password hashes computed at once; a check finding them all busy is refused ("busy") at once,
    // so that a flood of logins cannot hold the workers that logged-in clients wait for.
    int concurrentPasswordChecks = 2;

    db::DatabaseTarget registryTarget() const;
    // The restricted login of the SQL-text methods on PostgreSQL.
    QString pgSqlRole() const;
    // `sName` must have passed isValidSetName().
    db::DatabaseTarget accountSetTarget(const QString &sName) const;
    db::DatabaseTarget maintenanceTarget() const; // PostgreSQL: where CREATE DATABASE runs
    QString pgSetDatabase(const QString &sName) const;
};

// S_Name: 1 to 50 letters, digits and "_"; it names a file or a database, so nothing else is allowed.
bool isValidSetName(const QString &sName);
// DB_Name, the set's display name: 1 to 100 characters, not only blanks, no line ends or other
// control characters.
bool isValidSetDisplayName(const QString &dbName);
// The prefix of --postgres-prefix: 1 to 20 lower-case letters, digits and "_", starting with a letter.
bool isValidPgPrefix(const QString &prefix);
