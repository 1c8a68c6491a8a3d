// Making account sets and keeping their schemas current.
#pragma once

#include "registry.h"

// A set-up step that cannot be done; the text says why (shown on standard error by the program).
class SetupError
{
public:
    explicit SetupError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct NewAccountSet
{
    QString sName;
    QString dbName;
    bool makeDefault = false;
    QString adminPasswordHash; // auth::hashPassword of the admin's password
    bool demo = false;
};

// Makes the set's database (an SQLite file under the data folder, or a PostgreSQL database), runs
// every migration, inserts the seed rows and registers the set. A failure removes what was made
// and throws SetupError; the registry is left as it was.
void createAccountSet(Registry &registry, const NewAccountSet &set);
// Runs the pending migrations of every registered set; throws SetupError naming the set that failed.
void migrateAllSets(Registry &registry);
// The registry's database on PostgreSQL is made on first use.
void ensurePgDatabase(const ServerConfig &config, const QString &dbname);
