// Account sets for tests without running every migration for every test. The first set a test
// program asks for is made once through createAccountSet, under a prefix (PostgreSQL) or in a folder
// (SQLite) of its own: the template. Every set after that is a copy of it: CREATE DATABASE … TEMPLATE
// on PostgreSQL, a copy of the file on SQLite. The copy then gets what the normal path gives a set
// of its own server: the privileges the template's SQL-text role holds move to this server's role,
// and the set is registered. Each copy is a database of its own, so no test sees another's rows.
// The template is dropped when the test program ends.
#pragma once

#include "registry.h"

#include <QSqlDatabase>

namespace test_support {

// What createAccountSet(registry, {sName, dbName, makeDefault, hashPassword(adminPassword), false})
// makes, copied from the template; the first call makes the template, seeded with the hash of its
// `adminPassword` at auth::minimumIterations, and every later call must name the same password. The
// registry must be open. Throws SetupError.
void copyAccountSet(Registry &registry, const QString &sName, const QString &dbName, bool makeDefault,
                    const QString &adminPassword);

} // namespace test_support

// Ends every session on the PostgreSQL database `name` and waits until they are gone. CREATE and
// DROP DATABASE wait for them in steps of a tenth of a second; the sessions of a server just
// stopped are still ending, and autovacuum visits a template.
void endPgSessions(QSqlDatabase conn, const QString &name);
// Drops the PostgreSQL database `name` (if it exists), its sessions ended first.
void dropPgDatabase(QSqlDatabase conn, const QString &name);

// Drops the SQL-text login `login` and the roles it sets (sql_text_rules.h), once the databases
// that granted them something are gone.
void dropSqlTextRoles(QSqlDatabase conn, const QString &login);
