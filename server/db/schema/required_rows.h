// Rows that a table needs from the moment it exists: the single row of each settings table (the
// client updates them without a WHERE clause, so a missing row silently loses every setting) and
// the root of each category tree. The migration that creates such a table inserts them, so a set
// upgraded from an older build gets them exactly as a new set does.
#pragma once

#include "db/database.h"

namespace db::schema {

// For the tables of migration 1.
void insertCoreRequiredRows(SqlRunner &tx);
// For the tables of migration 2.
void insertBusinessRequiredRows(SqlRunner &tx);

} // namespace db::schema
