/*
 * Copies an executed query into a packet in two passes: the query's record first fixes the
 * packet's fields and their types, then the rows are read once, forward.
 */
#include "query_packet.h"

#include "sqlite_statement.h"

#include <QSqlField>
#include <QSqlRecord>
#include <vector>

namespace db {

DataPacket packetFromQuery(QSqlQuery &q, SqlRunner &tx, const QString &table, const QStringList &leaveOut)
{
    const QSqlRecord record = q.record();
    ColumnCatalogue columns(tx);
    DataPacket packet;
    // Query position of each packet field. With columns 0, 1 and 2 and column 1 left out it holds
    // {0, 2}, so packet column 1 reads query column 2.
    std::vector<int> sourceColumns;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (leaveOut.contains(name, Qt::CaseInsensitive)) {
            continue;
        }
        const std::optional<ColumnInfo> info = columns.find(table, name);
        // A column the catalogue does not know for this table becomes Memo instead of failing the
        // query.
        addUniqueField(packet, info ? fieldFor(name, *info) : FieldDef{name, FieldType::Memo, 0});
        sourceColumns.push_back(i);
    }
    while (q.next()) {
        const int row = packet.appendRow();
        for (std::size_t c = 0; c < sourceColumns.size(); ++c) {
            const QVariant v = q.value(sourceColumns[c]);
            // A null is left unset in the appended row.
            if (!v.isNull()) {
                packet.setValue(row, int(c), v);
            }
        }
    }
    return packet;
}

} // namespace db
