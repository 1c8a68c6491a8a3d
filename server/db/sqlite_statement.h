// Runs one statement of client SQL text on an SQLite handle through the C API: prepare, step and
// column reads go straight into the packet, without a QVariant per cell, because a query of
// 100 000 rows must cost little more than SQLite's own scan.
#pragma once

#include "schema_metadata.h"
#include "sqlite_guard.h"

#include <data_packet.h>
#include <optional>

namespace db {

// A result whose packet outgrows the watch's limit is refused when it gets there.
std::optional<DataPacket> sqliteQuery(sqlite3 *db, const QString &sql, ColumnCatalogue &columns, const TextWatch &watch,
                                      QString *refusal);
// A value longer than the guard's length limit (the reply limit) is refused with the watch's text.
bool sqliteCommand(sqlite3 *db, const QString &sql, const TextWatch &watch, QString *refusal, qint64 *rows);

// Adds the field; a name that is already there (two tables' "id" in one join) gets "_1", "_2" ...
void addUniqueField(DataPacket &packet, FieldDef field);
// The field a column of a known logical type gets in a packet.
FieldDef fieldFor(const QString &name, const ColumnInfo &info);

} // namespace db
