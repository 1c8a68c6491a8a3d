// The tables, columns and indexes a database really has, read from the backend's own catalogue,
// with names in lower case (PostgreSQL folds unquoted names; SQLite keeps the spelling).
#pragma once

#include "db/database_target.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace schema_test {

struct ColumnShape
{
    QString type; // as the backend reports it
    bool notNull = false;
    QString defaultSql; // as the backend reports it
    bool operator==(const ColumnShape &) const = default;
};

struct TableShape
{
    QMap<QString, ColumnShape> columns; // lower-case column name
    QStringList columnOrder;            // lower-case, as created
    bool operator==(const TableShape &) const = default;
};

struct DatabaseShape
{
    QMap<QString, TableShape> tables; // lower-case table name
    QStringList indexes;              // backend's text of every index, sorted
    bool operator==(const DatabaseShape &) const = default;
};

DatabaseShape readShape(const db::DatabaseTarget &target);

} // namespace schema_test
