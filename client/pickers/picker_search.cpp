/*
 * Builds the condition that a picker's search text adds to a query, ready to append to an existing
 * WHERE clause.
 */
#include "pickers/picker_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QString anyColumnContains(const QStringList &columns, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || columns.isEmpty()) {
        return {};
    }
    const QString like = sql::likeContains(trimmed) + QString::fromLatin1(sql::likeEscape);
    QStringList terms;
    for (const QString &column : columns) {
        terms << column + u" LIKE "_s + like;
    }
    // The parentheses hold the ORs together; without them, a match in a later column would bypass
    // the query's earlier conditions.
    return u" AND ("_s + terms.join(u" OR "_s) + u')';
}

} // namespace pickers
