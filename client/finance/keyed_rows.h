// A walk over a packet's rows in their order, with a state for each value of one key column; the
// key column goes afterwards. For lists whose query sends the key it sorted and matched on (a name
// or number as the database lowers it, compared here as the bytes it sent), which the list does
// not show.
#pragma once

#include <QByteArray>
#include <QHash>
#include <data_packet.h>

namespace finance {

// step(row, state) for every row, `state` being State{} at the first row of its key.
template <typename State, typename Step> void walkRowsByKey(DataPacket &rows, int keyColumn, Step step)
{
    QHash<QByteArray, State> states;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QByteArrayView key = rows.utf8(row, keyColumn);
        auto found = states.find(QByteArray::fromRawData(key.data(), key.size()));
        if (found == states.end()) {
            found = states.insert(key.toByteArray(), State{});
        }
        step(row, *found);
    }
    rows.removeField(keyColumn);
}

} // namespace finance
