// Where one database lives: an SQLite file, or a database on a PostgreSQL server given by a libpq
// connection string. The registry and every account set are each one target.
#pragma once

#include "database.h"

#include <QMap>
#include <QString>

namespace db {

struct DatabaseTarget
{
    Backend backend = Backend::SQLite;
    QString sqlitePath;            // SQLite: the database file
    QMap<QString, QString> pgKeys; // PostgreSQL: the connection keywords, dbname included
    QString sqlRole;               // PostgreSQL: the restricted role of the two SQL-text methods

    // A stable name of the database, for connection names and messages (never holds a password).
    QString key() const;
    QString pgDatabase() const { return pgKeys.value(QStringLiteral("dbname")); }
    DatabaseTarget withPgDatabase(const QString &dbname) const;
};

// Parses "key=value key='quoted value' ..." (libpq's keyword form). Returns false with a text for
// malformed input.
bool parseConninfo(const QString &conninfo, QMap<QString, QString> *keys, QString *error);
// The keywords back in libpq's form, values quoted where needed.
QString conninfoText(const QMap<QString, QString> &keys);
// A PostgreSQL identifier in double quotes; only for names the server made from checked input.
QString quotedIdentifier(const QString &name);
// CREATE DATABASE for a database of the server's. Text compares byte by byte (collation "C"), which
// for UTF-8 is the order of code points, the order of C.UTF-8 and of SQLite, without a call into
// the locale library per comparison. Case folds as SQLite's NOCASE and lower() fold it, in ASCII
// letters only (character type "C"): citext then lowers a value byte by byte instead of through
// wide characters and the locale, which made most of the time of sorts, joins and tests on
// case-blind columns, and a code unique on one backend is unique on the other.
QString createDatabaseSql(const QString &name);

} // namespace db
