// The rows a new account set starts with, and the optional demo data.
#pragma once

#include "db/database.h"

#include <QString>

namespace db {

struct SeedOptions
{
    QString adminPasswordHash; // from auth::hashPassword; the admin password itself never gets here
    bool demo = false;         // add a small, believable demo data set
};

// Inserts the seed rows into a freshly migrated account set, inside the caller's transaction.
void seedAccountSet(SqlRunner &tx, const SeedOptions &options);

} // namespace db
