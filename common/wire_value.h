// The values that travel as parameters and results of server methods, one alternative per kind of
// the method catalogue. A "variant" parameter is empty, a data packet or a byte array.
#pragma once

#include "currency.h"
#include "data_packet.h"
#include "method_catalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

struct Bytes
{
    QByteArray data;
    friend bool operator==(const Bytes &, const Bytes &) = default;
};

// Empty (std::monostate), a data packet, or bytes (a picture).
using VariantValue = std::variant<std::monostate, DataPacket, Bytes>;

using WireValue = std::variant<QString, qint32, bool, Currency, QDateTime, VariantValue>;

// The default value of a kind: empty text, 0, false, 0.0000, an invalid date-time, an empty variant.
WireValue defaultValue(catalogue::Kind kind);

inline bool isEmptyVariant(const VariantValue &v)
{
    return std::holds_alternative<std::monostate>(v);
}
