// The whole account-set schema as a list, for readers that need every table (the SQL-text
// methods look up secret tables here) and for tests that compare a migrated set with it.
#include "account_set_tables.h"

namespace db::schema {

QList<Table> accountSetTables()
{
    QList<Table> tables = coreTables();
    tables << masterDataTables() << stockTables() << billTables() << repairTables() << memberTables() << financeTables()
           << messagingTables();
    return tables;
}

} // namespace db::schema
