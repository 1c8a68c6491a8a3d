// PostgreSQL: the functions that client SQL text may not call. A query must not write, signal, lock
// or run SQL text of its own, whichever way it is wrapped (a subquery, a CTE, a view), so the guard
// is EXECUTE itself: this revokes it from PUBLIC, and so from the SQL-text roles, on
//   - every volatile function of the installed version (they change or report state that outlives
//     the value: large objects, advisory locks, set_config, signals to other sessions, sequences),
//     except a few that only make a value or wait (random, clock_timestamp, pg_sleep ...);
//   - every function that runs SQL text given to it (query_to_xml and kin, ts_stat, ts_rewrite),
//     found by the name and type of its arguments, whatever its volatility;
//   - the name families of large objects, advisory locks, set_config, pg_terminate_backend and
//     pg_cancel_backend, should a version mark one of them stable.
// The list is read from pg_proc at every start, so functions of a new version or an extension are
// covered. The server's own login, the owner of the database and superuser, is not affected.
// See docs/sql_text.md.
#pragma once

#include "transaction.h"

#include <QStringList>

namespace db {

// Revokes EXECUTE from PUBLIC on the functions above that PUBLIC may still execute. Throws DbError.
void revokeSideEffectFunctions(Transaction &tx);
// The functions of the list that `role` may still execute (empty once the revoke has run).
QStringList sideEffectFunctionsOf(Transaction &tx, const QString &role);

} // namespace db
