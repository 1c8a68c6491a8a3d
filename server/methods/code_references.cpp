/*
 * Builds one SQL statement per listed place to look up or replace a code; both operations take
 * their condition from whereOf, so they reach the same rows.
 */
#include "code_references.h"

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

QString whereOf(const CodeReference &r)
{
    QString where = u"%1 = ?"_s.arg(QString::fromUtf16(r.column));
    if (r.onlyThisKind) {
        where += u" AND "_s + QString::fromUtf16(r.onlyThisKind);
    }
    return where;
}

} // namespace

// Stops at the first place with a match; an empty list gives false.
bool isNamedIn(db::Transaction &tx, std::span<const CodeReference> places, const QString &code)
{
    for (const CodeReference &r : places) {
        if (tx.scalar(u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(QString::fromUtf16(r.table), whereOf(r)), {code})
                .isValid()) {
            return true;
        }
    }
    return false;
}

void renameIn(db::Transaction &tx, std::span<const CodeReference> places, const QString &oldCode,
              const QString &newCode)
{
    for (const CodeReference &r : places) {
        // The new code is bound first because the placeholder in SET precedes the one from
        // whereOf; committing is left to the caller.
        tx.exec(u"UPDATE %1 SET %2 = ? WHERE %3"_s.arg(QString::fromUtf16(r.table), QString::fromUtf16(r.column),
                                                       whereOf(r)),
                {newCode, oldCode});
    }
}

} // namespace methods
