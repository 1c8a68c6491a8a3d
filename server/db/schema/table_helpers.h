// Small helpers that keep the table definitions of this folder readable.
#pragma once

#include "db/schema.h"

namespace db::schema {

inline Table named(const QString &name)
{
    Table table;
    table.name = name;
    return table;
}

inline Column withDefault(Column column, const QString &defaultSql)
{
    column.defaultSql = defaultSql;
    return column;
}

// A text column that holds NULL until it is first written (NULL means "never" for it).
inline Column nullableText(const QString &name, int width)
{
    Column column = text(name, width);
    column.nullable = true;
    column.defaultSql = QStringLiteral("NULL");
    return column;
}

inline Index index(const QStringList &columns)
{
    return {columns, false, {}};
}

inline Index uniqueIndex(const QStringList &columns)
{
    return {columns, true, {}};
}

} // namespace db::schema
