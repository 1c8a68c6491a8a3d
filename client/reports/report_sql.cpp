/*
 * Builds optional WHERE fragments that start with their own AND, or are empty when there is
 * nothing to filter, so callers append them to an existing condition unchecked.
 */
#include "reports/report_sql.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString containsAny(const QStringList &columns, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const QString pattern = sql::likeContains(text.trimmed()) + QString::fromLatin1(sql::likeEscape);
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + u" LIKE "_s + pattern;
    }
    // The parentheses keep the ORs from widening the conditions before them.
    return u" AND ("_s + parts.join(u" OR "_s) + u")"_s;
}

QString branchCondition(const QString &column, const QString &chainId)
{
    if (chainId.isEmpty()) {
        return {};
    }
    return u" AND "_s + column + u" = "_s + sql::quoted(chainId);
}

} // namespace reports
