// What the client's SQL text may not write even in tables it may otherwise change. A member card's
// password and its key, and an operator's password column (kept empty), login flags, rights and
// name, change only through their named methods, which check the caller's rights; operators are
// added and removed the same way. Lines of the operation log are neither changed nor deleted.
//   SQLite      the authorizer (sqlite_guard.h) refuses the write; an insert into Member may not set
//               M_Pass (checked after the statement, since the authorizer sees no inserted columns)
//   PostgreSQL  the restricted login holds column privileges without these columns
#pragma once

#include "transaction.h"

#include <QStringView>

namespace db {

// Names in any case.
bool isProtectedColumn(QStringView table, QStringView column);
bool textMayInsertInto(QStringView table);
bool textMayDeleteFrom(QStringView table);
// SQLite: why rows that the last statement inserted may not stay (a member card password), or empty.
QString insertedProtectedValue(SqlRunner &tx, QStringView table);
// PostgreSQL: narrows the restricted login's privileges on the tables above to what it may write.
// Runs after every migration, so that columns added later are covered.
void grantProtectedTables(Transaction &tx);

} // namespace db
