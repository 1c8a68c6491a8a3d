// The JSON form of calls, replies and data packets on the wire:
//   request  {"_parameters":[p0, p1, ...]}      every parameter in wire order
//   reply    {"result":[var0, var1, ..., r]}    the var parameters' new values, then the result
//   error    {"error":"text"}                   for HTTP 4xx/5xx
//   packet   {"fields":[{"name":"P_ID","type":"string","size":50}, ...], "rows":[[...], ...]}
// Values by kind: text a string, Integer an integer, Boolean true/false, Currency a decimal string
// with at most four decimals, date-time "yyyy-mm-dd hh:mm:ss", variant null, a packet or
// {"bytes":"<base64>"}. Decoders never trust their input: every failure returns false with a text.
#pragma once

#include "data_packet.h"
#include "method_catalogue.h"
#include "wire_value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace wire {

QByteArray encodePacket(const DataPacket &packet);
std::optional<DataPacket> decodePacket(QByteArrayView json, QString *error);

// `parameters` holds one value per parameter of the method, in wire order.
QByteArray encodeCall(const catalogue::Method &method, const std::vector<WireValue> &parameters);
// Checks the count and the kind of every parameter against the catalogue.
std::optional<std::vector<WireValue>> decodeCall(const catalogue::Method &method, QByteArrayView body, QString *error);

// `varValues` holds the new values of the var parameters in ordinal order.
QByteArray encodeReply(const catalogue::Method &method, const std::vector<WireValue> &varValues,
                       const WireValue &result);
struct Reply
{
    std::vector<WireValue> varValues;
    WireValue result;
};
std::optional<Reply> decodeReply(const catalogue::Method &method, QByteArrayView body, QString *error);

QByteArray encodeError(const QString &text);
// The text of an error body, or the body itself as text when it is not of that form.
QString decodeError(QByteArrayView body);

} // namespace wire
