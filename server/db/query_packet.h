// A data packet from a query of the server's own (few rows: an operator, a list of sets), typed
// by the logical column types recorded for `table`.
#pragma once

#include "schema_metadata.h"

#include <QStringList>
#include <data_packet.h>

namespace db {

// Reads every row of the executed query `q`; columns named in `leaveOut` are not copied.
DataPacket packetFromQuery(QSqlQuery &q, SqlRunner &tx, const QString &table, const QStringList &leaveOut = {});

} // namespace db
