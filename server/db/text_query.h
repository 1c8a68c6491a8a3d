// The two SQL-text methods' database side: one statement of the client's text, run under the
// guard of its backend, its rows read straight into a data packet.
//   SQLite      an authorizer (sqlite_guard.h) on the connection while the statement lives
//   PostgreSQL  a pooled connection of the restricted login (sql_login.h, sql_login_pool.h) in a
//               READ ONLY transaction as the read role for queries; a command runs under the roles
//               of the operator's rights (sql_text_rules.h), whose grants decide what it may write.
//               One statement per call by libpq's extended protocol. The write of a command commits
//               on that connection.
// Both stop at the watch's deadline or when the client has gone, and a query stops when its packet
// outgrows the reply limit (sql_text_limits.h).
// A refusal (more than one statement, the wrong kind, a secret table, a driver error) comes back as
// a text for Result_Str; nothing is written then.
#pragma once

#include "sql_text_limits.h"
#include "sql_text_rules.h"
#include "transaction.h"

#include <data_packet.h>
#include <optional>

namespace db {

// `tx` must be a read transaction.
std::optional<DataPacket> runTextQuery(Transaction &tx, const QString &sql, const TextWatch &watch, QString *refusal);
// `tx` must be a write transaction. `holds` tells the session operator's rights. `*rows` gets the
// number of rows changed.
bool runTextCommand(Transaction &tx, const QString &sql, const RightTest &holds, const TextWatch &watch,
                    QString *refusal, qint64 *rows);

} // namespace db
