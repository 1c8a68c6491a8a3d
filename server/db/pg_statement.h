// Runs one statement of client SQL text on a PostgreSQL connection through libpq. PQexecParams
// takes exactly one statement, so a second one in the text is refused by the server itself.
#pragma once

#include "schema_metadata.h"

#include <data_packet.h>
#include <optional>

typedef struct pg_conn PGconn;

namespace db {

std::optional<DataPacket> pgQuery(PGconn *conn, const QString &sql, SqlRunner &tx, QString *refusal);
bool pgCommand(PGconn *conn, const QString &sql, QString *refusal, qint64 *rows);
// Runs a statement of the server's own (no result rows wanted); throws DbError on failure.
void pgExecOwn(PGconn *conn, const char *sql);

} // namespace db
