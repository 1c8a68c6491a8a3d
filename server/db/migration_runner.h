// Brings a database to the newest version of its schema. Each migration runs in a transaction of
// its own together with the row that records it, so a failing migration leaves the database at the
// version before it, and the next start tries it again.
#pragma once

#include "database_target.h"

namespace db {

struct MigrationOutcome
{
    int fromVersion = 0;
    int toVersion = 0;
};

// Applies every migration above the database's version, in order. On PostgreSQL it first makes
// the citext extension when it is missing. The SQL-text login that the grants name is made
// by the registry (sql_login.h) before any account set is migrated. Throws DbError
// naming the migration that failed; the versions below it stay applied.
MigrationOutcome migrate(const DatabaseTarget &target, std::span<const Migration> migrations);
// The highest applied version, 0 for a database without any.
int schemaVersion(const DatabaseTarget &target);

} // namespace db
