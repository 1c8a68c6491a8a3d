/*
 * Builds one search condition that tests several columns for the same text.
 */
#include "master_data/list_search.h"

#include <QStringList>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace master_data {

QString anyColumnContains(std::initializer_list<QStringView> columns, const QString &text)
{
    const QString like = sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    QStringList any;
    for (const QStringView column : columns) {
        any << column.toString() + u" LIKE "_s + like;
    }
    // The brackets let callers add it with AND, which binds tighter than OR.
    return u'(' + any.join(u" OR "_s) + u')';
}

} // namespace master_data
