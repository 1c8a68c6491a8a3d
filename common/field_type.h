// The field types of a data packet, as they travel on the wire ("string", "memo", ...).
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

enum class FieldType {
    String,   // text with a maximum number of characters (FieldDef::size)
    Memo,     // text without a limit
    Integer,  // 32-bit
    LargeInt, // 64-bit
    Boolean,
    Float,    // double
    Currency, // exact, four decimals
    DateTime, // text "yyyy-mm-dd hh:mm:ss" on the wire
    Blob,     // bytes, base64 on the wire
};

QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(QStringView name);

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // maximum characters for String; 0 elsewhere
};
