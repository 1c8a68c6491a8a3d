// Client SQL text on PostgreSQL runs on a connection of its own that logs in as the restricted role
// (target.sqlRole), not as the server's login. The login itself holds no privilege on data
// (NOINHERIT), and its sessions' messages are in English (lc_messages=C); the
// server sets one of its member roles for each transaction (sql_text_rules.h). A statement could
// change its role only through set_config, which that login may not execute
// (pg_function_grants.h), so client text reaches nothing that its role was not granted.
//
// The login's password is random, made once and kept in the registry database (which client text
// never reaches), so every server instance on one PostgreSQL uses the same one. PostgreSQL gets it
// only as a SCRAM verifier, so the clear password never appears in a statement or its log.
#pragma once

#include "database_target.h"
#include "transaction.h"

namespace db {

// A new random password for the restricted login.
QString newSqlLoginPassword();
// Records the password the registry holds for `role` (every account set of a server shares it).
void setSqlLoginPassword(const QString &role, const QString &password);
// `setTarget` as the restricted login connects to it: the same database, the login's user name and
// password. Throws DbError when no password has been recorded for its role.
DatabaseTarget sqlTextTarget(const DatabaseTarget &setTarget);
// Makes `role` a login with its recorded password, creating it when missing, and the roles it sets
// for SQL text (sql_text_rules.h), each granted to it. Roles belong to the whole PostgreSQL
// cluster, so this runs once per start, in the registry's locked transaction.
// Throws DbError.
void ensureSqlLogin(Transaction &tx, const QString &role);

} // namespace db
