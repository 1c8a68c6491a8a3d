// What the server remembers about the tables of a database, in two tables of its own:
//   wx_schema_version  one row per applied migration
//   wx_columns         every column made through the layer: logical type, width, and whether its
//                      table is secret
// The SQL-text methods use wx_columns to type the fields of a result packet (Money as currency,
// Flag as boolean, Text(n) with its width) and to know which tables they must never touch.
#pragma once

#include "transaction.h"

#include <QSet>
#include <optional>

namespace db {

struct ColumnInfo
{
    ColumnType type = ColumnType::Text;
    int width = 0;
};

// Creates the two tables when missing.
void ensureMetadataTables(Transaction &tx);
void recordTable(Transaction &tx, const Table &table);
void recordColumn(Transaction &tx, const QString &table, const Column &column, bool secret);
bool isRecordedSecret(SqlRunner &tx, const QString &table);

// Lower-case names of the secret tables.
QSet<QString> secretTables(SqlRunner &tx);
// Lower-case names of the server's own tables, which the SQL-text methods may read but not write.
bool isInternalTable(QStringView lowerName);

// Looks up the columns of one result; caches per (table, column) for the caller's lifetime.
class ColumnCatalogue
{
public:
    explicit ColumnCatalogue(SqlRunner &tx) : m_tx(tx) {}
    std::optional<ColumnInfo> find(const QString &table, const QString &column);

private:
    SqlRunner &m_tx;
    QHash<QString, std::optional<ColumnInfo>> m_cache;
};

} // namespace db
