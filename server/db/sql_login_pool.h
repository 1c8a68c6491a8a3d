// The connections of the restricted login (sql_login.h), shared by every thread of the server.
//
// Client SQL text can change its session: set_config(..., false) of client_encoding, search_path or
// statement_timeout, advisory locks. So a connection is reset with DISCARD ALL before it serves the
// next call, and its session defaults (UTF-8, warnings only) are given when it connects, which is
// what a reset returns to. At most SqlTextLimits::pgConnections are open per database (a call waits
// for one until its deadline); unused ones are closed after pgIdleTime.
#pragma once

#include "database_target.h"
#include "sql_text_limits.h"
#include "transaction.h"

#include <memory>

typedef struct pg_conn PGconn;

namespace db {

// One transaction of the restricted login; rolls back and returns its connection when destroyed.
class SqlLoginSession
{
public:
    // A connection to `login` (a target of sqlTextTarget) in a new transaction, read-only for
    // Access::Read, whose statements end at the watch's deadline. Null with *refusal when none was
    // free before the deadline. Throws DbError when no connection can be opened.
    static std::unique_ptr<SqlLoginSession> begin(const DatabaseTarget &login, Access access, const TextWatch &watch,
                                                  QString *refusal);
    ~SqlLoginSession();
    SqlLoginSession(const SqlLoginSession &) = delete;
    SqlLoginSession &operator=(const SqlLoginSession &) = delete;

    PGconn *connection() const { return m_conn; }
    // Runs a statement of the server's own in the transaction (a savepoint, SET LOCAL ROLE); false
    // with the server's text in *error when it fails.
    bool control(const QByteArray &sql, QString *error);
    // False with the server's text when the commit fails.
    bool commit(QString *refusal);
    // The flag that, once set, closes the connection at the end instead of keeping it for the next
    // call (pgQuery's and pgCommand's *largeInput).
    bool *closeWhenDone() { return &m_close; }

private:
    SqlLoginSession(QString key, PGconn *conn) : m_key(std::move(key)), m_conn(conn) {}

    QString m_key;
    PGconn *m_conn;
    bool m_open = false;
    bool m_close = false;
};

// Closes the unused connections of the restricted login to `target`'s database (before it is dropped).
void closeSqlLoginConnections(const DatabaseTarget &target);

} // namespace db
