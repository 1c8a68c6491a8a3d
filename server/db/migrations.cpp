// The numbered migrations of an account-set database. A set made by any earlier build upgrades by
// running the migrations above its version in order; a new set runs them all. Once a migration
// has shipped it is never changed: later changes to the schema are new migrations at the end.
#include "database.h"
#include "schema/account_set_tables.h"

namespace db {

namespace {

void createTables(Migrator &migrator, const QList<Table> &tables)
{
    for (const Table &table : tables) {
        migrator.createTable(table);
    }
}

void createCoreTables(Migrator &migrator)
{
    createTables(migrator, schema::coreTables());
}

constexpr Migration migrations[] = {
    {1, "operators, branches, warehouses, log and settings", createCoreTables},
};

} // namespace

std::span<const Migration> accountSetMigrations()
{
    return migrations;
}

} // namespace db
