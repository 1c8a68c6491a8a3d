// The DDL of a table definition for one backend, following the rendering rules in schema.h.
#pragma once

#include "database.h"

#include <QStringList>

namespace db {

QStringList createTableSql(Backend backend, const Table &table);
QString addColumnSql(Backend backend, const QString &table, const Column &column);
QString createIndexSql(const QString &table, const Index &index);

} // namespace db
