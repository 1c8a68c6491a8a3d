// The migrations of an account-set database, run by db::migrate (db/migration_runner.h).
#pragma once

#include "db/database.h"

#include <span>

namespace db {

// Every migration of an account-set database, in version order.
std::span<const Migration> accountSetMigrations();

} // namespace db
