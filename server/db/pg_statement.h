// Runs one statement of client SQL text on a PostgreSQL connection through libpq. The extended
// protocol takes exactly one statement, so a second one in the text is refused by the server itself.
// A query is prepared alone (one whole statement, and the description of its columns), then its rows
// stream through COPY (query) TO STDOUT in the text format, read a row at a time as they arrive; the
// rows of a command arrive one at a time. The watch's deadline, its client flag and the reply's size
// limit stop the statement on the server (a cancel request) and refuse it.
#pragma once

#include "schema_metadata.h"
#include "sql_text_limits.h"

#include <data_packet.h>
#include <optional>

typedef struct pg_conn PGconn;

namespace db {

// libpq takes each message of a reply whole into its input buffer, which grows to the largest
// message and never shrinks while the connection lives. A statement sets *largeInput when one of
// its rows was longer than this (or when rows were read unseen after a refusal): its connection
// should then be closed rather than kept for the next call.
constexpr qint64 pooledInputBytes = 1024 * 1024;

// `conn` must be in a (read-only) transaction. `tx` reads the catalogue of the same database for the
// column types of the result not yet known (pg_column_origins.h).
std::optional<DataPacket> pgQuery(PGconn *conn, const QString &sql, SqlRunner &tx, const TextWatch &watch,
                                  QString *refusal, bool *largeInput);
// `*sqlState`, when given, gets the SQLSTATE of a failure (the refusal text is sql_text_errors.h's).
bool pgCommand(PGconn *conn, const QString &sql, const TextWatch &watch, QString *refusal, qint64 *rows,
               bool *largeInput, QByteArray *sqlState = nullptr);
// Runs a statement of the server's own (no result rows wanted); throws DbError on failure.
void pgExecOwn(PGconn *conn, const char *sql);

} // namespace db
