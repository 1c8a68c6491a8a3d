#include "database.h"

namespace db {

QVariant SqlRunner::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    if (!q.next()) {
        return {};
    }
    return q.value(0);
}

} // namespace db
