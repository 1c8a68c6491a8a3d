// The recorded column (wx_columns) behind each column of a PostgreSQL result, found by the numbers
// of its table and column that libpq reports (PQftable, PQftablecol). What was found is kept for the
// whole process, per database and schema version: outside a migration the layer only adds tables
// and columns, which get numbers of their own, so a table's number and its columns' numbers keep
// their meaning until the version changes. A query then pays for the lookup only the first time a
// column is seen.
#pragma once

#include "schema_metadata.h"

#include <optional>

typedef struct pg_conn PGconn;
typedef unsigned int Oid;

namespace db {

class PgColumnOrigins
{
public:
    // `schema` names the database and its schema version (see pgSchemaQuery); `tx` reads the
    // catalogue of that database for what is not known yet.
    PgColumnOrigins(QString schema, SqlRunner &tx) : m_schema(std::move(schema)), m_tx(tx) {}
    std::optional<ColumnInfo> find(Oid table, int column);

private:
    QString m_schema;
    SqlRunner &m_tx;
};

// One row: the database's number and its schema version, for the key of a PgColumnOrigins.
extern const char pgSchemaQuery[];
// The key from the row of pgSchemaQuery read on `conn`.
QString pgSchemaKey(PGconn *conn, const QByteArray &database, const QByteArray &version);

} // namespace db
