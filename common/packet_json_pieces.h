// The rows of a large packet read in pieces, the pieces at once on several threads. Internal to
// wx_common: packet_json.cpp tries it before reading the rows in turn.
#pragma once

#include "data_packet.h"
#include "json_reader.h"
#include "packet_json.h"

namespace packet_json {

// Reads the rows of `packet` (fields given, no rows yet), the first row's '[' next in `reader`,
// in pieces, up to and including the rows' closing ']'. False when the split is not worth it (too
// few bytes, a count of one) or does not work out (a fault anywhere in the rows, a row boundary that
// turns out to be text inside a string): the packet and the reader are then as they were, and the
// caller reads the rows in turn, which reports any fault as it always has.
bool readRowsInPieces(json::Reader &reader, DataPacket &packet, RowSplit split);

} // namespace packet_json
