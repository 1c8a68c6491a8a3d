// Where the server keeps its databases: a data folder with SQLite files, or a PostgreSQL server.
// The registry and each account set are targets derived from it.
#pragma once

#include "db/database_target.h"
#include "db/sql_text_limits.h"
#include "password_hash.h"

#include <QString>
#include <QStringList>
#include <cstddef>

// What one client may cost the HTTP endpoint. Connections wait for their next request without a
// thread; only a complete request takes one of the workers.
struct HttpLimits
{
    // The largest request body, counted after inflating a compressed one; a bill with its lines and
    // pictures stays far below it.
    std::size_t maxBodyBytes = 64u * 1024 * 1024;
    // A request's header must be complete, and its body must keep arriving, within this time.
    int readTimeoutSeconds = 10;
    // A kept-alive connection with no new request for this long is closed.
    int idleTimeoutSeconds = 15;
    // A reply that the client does not take for this long is abandoned with its connection.
    int writeTimeoutSeconds = 30;
    // Open connections from one address; a shop's PC keeps one or two, a terminal server a few dozen.
    int maxConnectionsPerAddress = 64;
    // Requests handled at once; 0: four per core, at least 16.
    int workerThreads = 0;
    // Requests of one address handled at once; 0: half the workers.
    int workersPerAddress = 0;
    // Every request body being received or worked on, server-wide, inflated copies included; a
    // request that finds no room is refused (503) before its body is read.
    std::size_t bodyBudgetBytes = 384u * 1024 * 1024;
};

struct ServerConfig;

// The options (and config-file keys) that set the limits of the server: max-body-mb, read-timeout,
// idle-timeout, write-timeout, max-connections-per-address, worker-threads, workers-per-address,
// max-bodies-mb, max-reply-mb, max-replies-mb, sql-per-login, sql-per-address, max-bill-lines.
const QStringList &limitOptions();
// Sets the limit of `option` from its text; false with a one-line text when it is not a whole number
// in the limit's range.
bool setLimit(ServerConfig *config, const QString &option, const QString &value, QString *error);

struct ServerConfig
{
    QString dataDir;
    bool usePostgres = false;
    QMap<QString, QString> pgKeys; // the --postgres connection keywords; dbname = the maintenance database
    // Prefix of every PostgreSQL database and role the server makes ("wx": wx_registry, wx_set_<name>,
    // wx_sql), so that separate installations or test runs can share one PostgreSQL server.
    QString pgPrefix = QStringLiteral("wx");
    HttpLimits http;

    // The client's SQL text (GetSearchData, Exe_SQL): time limit, reply size, PostgreSQL connections.
    db::SqlTextLimits sqlText;

    // The most lines a bill may have (bill_limits.h); well above any real bill.
    int maxBillLines = 2000;

    // Logins. A session unused for sessionIdleSeconds has ended; the client logs in again.
    qint64 sessionIdleSeconds = 12 * 3600;
    // Failed password checks one client address may make per minute; more are refused before any
    // hashing. Checks that pass do not count.
    int loginAttemptsPerMinute = 10;
    // Password hashes computed at once. A check finding them all busy waits up to
    // passwordCheckWaitMs in a line of at most passwordCheckLine checks, and is refused ("busy")
    // beyond it: eight counters logging in at once wait about a second, while a flood of logins holds
    // only that many of the workers that logged-in clients wait for.
    int concurrentPasswordChecks = 2;
    int passwordCheckLine = 8;
    int passwordCheckWaitMs = 5000;
    // Iterations of the password hashes the server makes (operators, the admin of a new set, member
    // cards). Lowered only by test rigs; stored hashes verify at the count they name.
    int passwordHashIterations = auth::fullStrengthIterations;

    // The official-account platform: its address (the platform's public one unless the config file
    // or --official-account-base says otherwise) and the file holding the token it signs its calls
    // to the server with.
    QString officialAccountBase = QStringLiteral("https://api.weixin.qq.com");
    QString officialAccountTokenFile;
    // How often bookings past their time expire and due reminders go out, in seconds: often enough
    // that the booking list shows an expired booking within a minute, and one query per set.
    int officialAccountSweepSeconds = 60;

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
