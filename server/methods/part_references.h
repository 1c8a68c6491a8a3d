// Where a part's code is stored outside PartBasic: what a delete must find empty and what a code
// change must carry along. Also the numeric codes proposed for new records.
#pragma once

#include "db/transaction.h"

namespace methods {

// A bill, movement, parked line, package, stock count or non-zero stock names the part.
bool partIsReferenced(db::Transaction &tx, const QString &code);
// Every stored reference to the part, and the part itself, take the new code.
void renamePartEverywhere(db::Transaction &tx, const QString &oldCode, const QString &newCode);
// One more than the largest all-digit code of table.column, zero-padded to `digits` and longer
// once the numbers need it ("99999" gives "100000").
QString nextFreeNumericCode(db::Transaction &tx, const QString &table, const QString &column, int digits);

} // namespace methods
