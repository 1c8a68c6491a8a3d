// Where a master-data code is named: each place a table and its column, and, where the column also
// holds codes of another kind, the condition that keeps only this kind's rows.
#pragma once

#include "db/transaction.h"

#include <span>

namespace methods {

struct CodeReference
{
    const char16_t *table;
    const char16_t *column;
    const char16_t *onlyThisKind; // nullptr where the column holds this kind alone
};

// True when any of `places` names `code`.
bool isNamedIn(db::Transaction &tx, std::span<const CodeReference> places, const QString &code);
// Every row of `places` that names `oldCode` names `newCode` instead.
void renameIn(db::Transaction &tx, std::span<const CodeReference> places, const QString &oldCode,
              const QString &newCode);

} // namespace methods
