/*
 * Builds one insert statement from three parallel lists filled in a single pass, so the nth name,
 * placeholder and bound value belong together; two values yield "(a, b) values (?, ?)".
 */
#include "insert_row.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void insertRow(SqlRunner &tx, const QString &table, const RowValues &values)
{
    QStringList names;
    QStringList marks;
    QVariantList binds;
    names.reserve(values.size());
    marks.reserve(values.size());
    binds.reserve(values.size());
    for (const auto &[name, value] : values) {
        names << name;
        marks << u"?"_s;
        binds << value;
    }
    tx.exec(u"insert into %1 (%2) values (%3)"_s.arg(table, names.join(u", "_s), marks.join(u", "_s)), binds);
}

} // namespace db::schema
