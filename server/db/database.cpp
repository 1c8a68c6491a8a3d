/*
 * Helpers built on SqlRunner::exec, so a failing statement throws from there, plus a mapping from
 * SQLite result codes to PostgreSQL's SQLSTATEs.
 */
#include "database.h"

#include <sqlite3.h>

namespace db {

QVariant SqlRunner::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    if (!q.next()) {
        return {};
    }
    return q.value(0);
}

QList<QSqlQuery> SqlRunner::execTogether(const QList<PendingStatement> &statements)
{
    QList<QSqlQuery> rows;
    for (const PendingStatement &s : statements) {
        rows << exec(s.sql, s.binds);
    }
    return rows;
}

QString sqliteSqlState(int resultCode)
{
    // SQLITE_READONLY_DBMOVED, 1032, keeps its low byte 8, which is SQLITE_READONLY, and so gives
    // 25006.
    switch (resultCode & 0xff) { // the primary code of an extended one
    case SQLITE_FULL:
        return QStringLiteral("53100");
    case SQLITE_READONLY:
        return QStringLiteral("25006");
    default:
        return {};
    }
}

} // namespace db
