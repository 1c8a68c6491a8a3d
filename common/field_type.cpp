// The wire names of the field types.
#include "field_type.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// One row ties a field type to its wire name; both lookups below scan the same rows, so the two
// directions cannot disagree.
struct TypeName
{
    FieldType type;
    QLatin1StringView name;
};
// A new FieldType needs a row here, or it has no name to send and cannot be read back.
constexpr TypeName typeNames[] = {
    {FieldType::String, "string"_L1},     {FieldType::Memo, "memo"_L1},         {FieldType::Integer, "integer"_L1},
    {FieldType::LargeInt, "largeint"_L1}, {FieldType::Boolean, "boolean"_L1},   {FieldType::Float, "float"_L1},
    {FieldType::Currency, "currency"_L1}, {FieldType::DateTime, "datetime"_L1}, {FieldType::Blob, "blob"_L1},
};
} // namespace

QString fieldTypeName(FieldType type)
{
    for (const TypeName &entry : typeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    // A type without a row gives a null string.
    return QString();
}

std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    for (const TypeName &entry : typeNames) {
        // The match is exact and case-sensitive: "Memo" is not "memo".
        if (name == entry.name) {
            return entry.type;
        }
    }
    return std::nullopt;
}
