// A small, believable data set for trying every screen of a new account set.
#pragma once

#include "db/database.h"

namespace db {

// Inserts the demo rows into a freshly seeded account set, inside the caller's transaction.
void seedDemoData(SqlRunner &tx);

} // namespace db
