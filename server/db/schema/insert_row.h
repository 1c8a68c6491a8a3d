// Inserts one row of named values with bound placeholders; used by the seed rows.
#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace db::schema {

using RowValues = QList<std::pair<QString, QVariant>>;

// The column names are the caller's constants, never outside input; the values are always bound.
// A null QString is written as '', as SqlRunner::exec binds every null text.
void insertRow(SqlRunner &tx, const QString &table, const RowValues &values);

} // namespace db::schema
