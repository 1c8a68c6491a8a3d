// The JSON form of a data packet, for the wire codec. Internal to wx_common.
#pragma once

#include "data_packet.h"
#include "json_reader.h"
#include "json_writer.h"

namespace packet_json {

void write(json::Writer &writer, const DataPacket &packet);
// Reads the members of a packet object whose '{' and first key (`firstKey`, already read together
// with its ':') are consumed, up to and including its '}'. On failure the reader holds the fault.
bool readMembers(json::Reader &reader, QByteArrayView firstKey, DataPacket &packet, int depth);
// The bytes of a base64 string, strictly: nullopt for anything that is not base64.
std::optional<QByteArray> fromBase64(QByteArrayView text);

} // namespace packet_json
