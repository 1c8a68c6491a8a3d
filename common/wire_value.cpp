// The default values of the wire kinds. The alternatives of WireValue follow catalogue::Kind.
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
