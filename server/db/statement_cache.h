// The server's own statements (SqlRunner::exec) run through prepared statements kept per connection,
// straight on the driver's C API. QtSql prepares a bound statement anew for every query, and on
// PostgreSQL that is three round trips (PREPARE, EXECUTE, DEALLOCATE) where one will do; a bill
// runs some fifty statements. Kept statements are parsed and planned once per connection.
//
// The rows come back in a QSqlQuery with the value types the QtSql drivers give (integers as
// qlonglong on SQLite, numeric as double on PostgreSQL, NULL as a null variant), so callers cannot
// tell the difference. A statement still being read when the same text runs again (a nested loop)
// is not disturbed: the second run gets a statement of its own.
#pragma once

#include "database.h"

#include <QHash>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct sqlite3 sqlite3;

namespace db {

struct KeptSqliteStatement;

// The kept statements of one connection. Cleared before the connection closes or reopens.
class StatementCache
{
public:
    // Beyond this many texts a connection prepares a statement for each run and keeps none.
    static constexpr int maxKept = 400;

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // Throws DbError (with the SQLSTATE on PostgreSQL) when the statement fails.
    QSqlQuery execPostgres(const QSqlDriver *driver, PGconn *conn, const QString &sql, const QVariantList &binds);
    QSqlQuery execSqlite(const QSqlDriver *driver, sqlite3 *db, const QString &sql, const QVariantList &binds);
    // Runs `statements` in order in one round trip (libpq's pipeline): all are sent, then every
    // result is read. Statements that cacheable() refuses (BEGIN, SET LOCAL, COMMIT) go without a
    // kept plan. The first failure is thrown once all results are in; the server skips the
    // statements after it, and the transaction is left failed. Returns the rows of each, in order.
    QList<QSqlQuery> execPostgresPipeline(const QSqlDriver *driver, PGconn *conn,
                                          const QList<PendingStatement> &statements);

    // Forgets every kept statement (finalizing SQLite's); for a connection about to close.
    void clear();

private:
    void followConnection(PGconn *conn);

    PGconn *m_pgConn = nullptr;
    QHash<QString, QByteArray> m_pgNames; // SQL text → prepared statement name
    quint64 m_pgCounter = 0;
    QHash<QString, std::shared_ptr<KeptSqliteStatement>> m_sqlite;
};

// Whether exec runs `sql` through the cache: single statements that read or change rows. Schema
// changes and control statements go through QtSql as before.
bool cacheable(const QString &sql);

// `?` placeholders outside quotes as PostgreSQL's $1, $2 ...
QByteArray numberedPlaceholders(const QString &sql);

} // namespace db
