// Database connections per thread. A QSqlDatabase may only be used by the thread that opened it, and
// the HTTP endpoint runs its handlers on a pool of threads, so every (database, thread) pair gets its
// own connection, opened on first use and closed when the thread ends or has not used it for
// idleConnectionMs. (Client SQL text on PostgreSQL uses the shared pool of sql_login_pool.h.)
#pragma once

#include "database_target.h"

#include <QSqlDatabase>
#include <memory>

namespace db {

class StatementCache;

// The open connection of the calling thread to `target`. Throws DbError when it cannot be opened.
QSqlDatabase threadConnection(const DatabaseTarget &target);
// The kept statements of the calling thread's connection to `target` (statement_cache.h), which
// threadConnection opened.
std::shared_ptr<StatementCache> threadStatements(const DatabaseTarget &target);
// Closes the calling thread's connection to `target`, if any, and the unused SQL-text connections to
// its database (before the database is dropped).
void closeThreadConnection(const DatabaseTarget &target);

// A cap on the pages of every SQLite file that connections opened from now on may grow to (PRAGMA
// max_page_count); 0, the default, leaves SQLite's own. A file already larger keeps its size as the
// cap. Tests simulate a full disk with it.
void setSqlitePageLimit(int pages);

// How long an SQLite writer waits for another writer's lock before giving up.
constexpr int sqliteBusyTimeoutMs = 10000;
// How long a thread keeps a connection to a database it does not use.
constexpr qint64 idleConnectionMs = 60000;

} // namespace db
