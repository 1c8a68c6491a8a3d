// The JSON form of a data packet, for the wire codec. Internal to wx_common.
#pragma once

#include "data_packet.h"
#include "json_reader.h"
#include "json_writer.h"

#include <optional>

namespace packet_json {

// How many pieces a packet's rows are written or read in, the pieces at once on several threads
// (parallel_ranges.h). 0 leaves it to the size of the rows: a packet too small to gain is written
// and read whole on the calling thread, as nearly every packet is. Tests name a count, to check that
// every split writes the bytes and reads the packet (or the fault) of the whole.
struct RowSplit
{
    int pieces = 0;
};

void write(json::Writer &writer, const DataPacket &packet, RowSplit split = {});
// Reads the members of a packet object whose '{' and first key (`firstKey`, already read together
// with its ':') are consumed, up to and including its '}'. On failure the reader holds the fault.
bool readMembers(json::Reader &reader, QByteArrayView firstKey, DataPacket &packet, int depth, RowSplit split = {});
// The bytes of a base64 string, strictly: nullopt for anything that is not base64.
std::optional<QByteArray> fromBase64(QByteArrayView text);

} // namespace packet_json
