// What the session check needs from the login methods.
#pragma once

#include "db/database.h"

#include <QString>

namespace methods {

// True while the operator of exactly that name exists and is permitted on a client (u_ht not 0).
bool operatorMayWork(db::SqlRunner &tx, const QString &name);

} // namespace methods
