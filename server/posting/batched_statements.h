// Reads and writes of many keys in few statements: a key's term repeated in one statement a few
// dozen times, in statement texts of a few fixed sizes, for SqlRunner::execTogether.
#pragma once

#include "db/database.h"

#include <QList>
#include <QSqlQuery>
#include <span>

namespace posting {

// The statements of `sql` (with %1 for the repeated term) over `values` in batches: `term` has
// one `?` per bind of a value, and the terms are joined by `separator`. A batch above 16 values is
// made a power of two up to 64 by repeating its last value, so that a bill of any size runs one of
// a few dozen statement texts, each prepared once.
QList<db::PendingStatement> batchedStatements(const QString &sql, const QString &term, const QString &separator,
                                              const QList<QVariantList> &values);

// The statements of `sql` (with %1 for the repeated term, one `?` per bind of a value) once for
// every value, in the values' order, no value repeated: up to 16 values at once, more in batches
// of a power of two up to 64, largest first. For writes.
QList<db::PendingStatement> exactBatchStatements(const QString &sql, const QString &term,
                                                 const QList<QVariantList> &values);

// The condition that a text column equals one of a batch's values as the column compares
// (case-blind), its %1 the repeated term, and the term of one value. On PostgreSQL the values come
// as a list of rows that the rows of the table are matched with by hash or index: a plain IN list
// of parameters compared citext's way lowered both sides for every row and value, and as a
// prepared statement's generic plan lowered a lowered list's values again for every row (on a
// catalogue of a few hundred parts, ten values took a millisecond either way). SQLite's NOCASE
// column compares an IN list as it is, through its own index.
struct CaseBlindIn
{
    QString condition;
    QString term;
};
CaseBlindIn caseBlindIn(db::Backend backend, const QString &column);

// Hands `each` every row of the results of a batch of reads, in order.
template <typename Each> void eachRow(std::span<QSqlQuery> results, Each &&each)
{
    for (QSqlQuery &q : results) {
        while (q.next()) {
            each(q);
        }
    }
}

} // namespace posting
