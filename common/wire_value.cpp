// Defaults and kind tests of wire values. The alternatives of WireValue follow catalogue::Kind.
#include "wire_value.h"

using catalogue::Kind;

WireValue defaultValue(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QString();
    case Kind::Integer:
        return qint32(0);
    case Kind::Boolean:
        return false;
    case Kind::Currency:
        return Currency();
    case Kind::DateTime:
        return QDateTime();
    case Kind::Variant:
        return VariantValue();
    }
    return QString();
}

bool holdsKind(const WireValue &value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return std::holds_alternative<QString>(value);
    case Kind::Integer:
        return std::holds_alternative<qint32>(value);
    case Kind::Boolean:
        return std::holds_alternative<bool>(value);
    case Kind::Currency:
        return std::holds_alternative<Currency>(value);
    case Kind::DateTime:
        return std::holds_alternative<QDateTime>(value);
    case Kind::Variant:
        return std::holds_alternative<VariantValue>(value);
    }
    return false;
}
