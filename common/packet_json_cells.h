// One cell of a packet's rows read from JSON, shared by the row readers of packet_json.cpp (the rows
// one after the other) and packet_json_pieces.cpp (ranges of rows on several threads): the same
// checks and conversions, only the place a value is stored differs. `Cells` says where it goes:
//   const FieldDef &def(int column)
//   void setNull(int column, int row)
//   void setNumber(int column, int row, qint64 value)
//   bool setBytes(int column, int row, QByteArrayView bytes)   false: no room (the reader then fails)
// Internal to wx_common.
#pragma once

#include "data_packet_storage.h"
#include "date_time_text.h"
#include "number_text.h"
#include "packet_json.h"

#include <bit>
#include <limits>
#include <optional>

namespace packet_json {

namespace cells {

// A number token the reader has checked ("-"? digits); nullopt beyond int64.
inline std::optional<qint64> integerToken(QByteArrayView token)
{
    constexpr int safeDigits = 18; // any 18 digits fit an int64
    const bool negative = !token.isEmpty() && token[0] == '-';
    const qsizetype digits = token.size() - (negative ? 1 : 0);
    if (digits > safeDigits) {
        return number_text::parseInteger(token);
    }
    qint64 value = 0;
    for (qsizetype i = negative ? 1 : 0; i < token.size(); ++i) {
        value = value * 10 + (token[i] - '0');
    }
    return negative ? -value : value;
}

// Fails the reader with `why` for the cell of `def` in `row`; always false.
bool refuse(json::Reader &r, const FieldDef &def, int row, const QString &why);

// Reads the cell of `column` in `row`. On failure the reader holds the fault.
template <typename Cells> bool readCell(json::Reader &r, Cells &cells, int column, int row, QByteArray &scratch)
{
    using namespace Qt::Literals::StringLiterals;
    const FieldDef &def = cells.def(column);
    if (r.consumeNull()) {
        cells.setNull(column, row);
        return true;
    }
    const auto stored = [&](QByteArrayView bytes) {
        return cells.setBytes(column, row, bytes) || refuse(r, def, row, u"no room for the value"_s);
    };
    QByteArrayView text;
    bool isInteger = false;
    switch (def.type) {
    case FieldType::String:
        if (!r.readString(text, scratch)) {
            return false;
        }
        if (exceedsStringSize(def, text)) {
            return refuse(r, def, row, u"longer than %1 characters"_s.arg(def.size));
        }
        return stored(text);
    case FieldType::Memo:
        return r.readString(text, scratch) && stored(text);
    case FieldType::DateTime: {
        if (!r.readString(text, scratch)) {
            return false;
        }
        if (text.isEmpty()) {
            cells.setNull(column, row); // an empty date-time is NULL, as a client dataset's field makes it
            return true;
        }
        char canonical[date_time_text::maxLength];
        const int length = date_time_text::canonical(text, canonical);
        if (length < 0) {
            return refuse(r, def, row, u"\"%1\" is not a date and time"_s.arg(QString::fromUtf8(text)));
        }
        return stored(QByteArrayView(canonical, length));
    }
    case FieldType::Blob: {
        if (!r.readString(text, scratch)) {
            return false;
        }
        const std::optional<QByteArray> bytes = fromBase64(text);
        if (!bytes) {
            return refuse(r, def, row, u"not base64"_s);
        }
        return stored(*bytes);
    }
    case FieldType::Integer:
    case FieldType::LargeInt: {
        if (!r.readNumber(text, isInteger)) {
            return false;
        }
        const std::optional<qint64> value = isInteger ? integerToken(text) : std::nullopt;
        const bool fits = value && (def.type == FieldType::LargeInt || (*value >= std::numeric_limits<qint32>::min() &&
                                                                        *value <= std::numeric_limits<qint32>::max()));
        if (!fits) {
            return refuse(r, def, row,
                          u"%1 is not a %2"_s.arg(QString::fromLatin1(text), def.type == FieldType::Integer
                                                                                 ? u"32-bit integer"_s
                                                                                 : u"64-bit integer"_s));
        }
        cells.setNumber(column, row, *value);
        return true;
    }
    case FieldType::Float: {
        if (!r.readNumber(text, isInteger)) {
            return false;
        }
        const std::optional<double> value = number_text::parseDouble(text);
        if (!value) {
            return refuse(r, def, row, u"%1 is out of range"_s.arg(QString::fromLatin1(text)));
        }
        cells.setNumber(column, row, std::bit_cast<qint64>(*value));
        return true;
    }
    case FieldType::Boolean: {
        bool value = false;
        if (!r.readBoolean(value)) {
            return false;
        }
        cells.setNumber(column, row, value ? 1 : 0);
        return true;
    }
    case FieldType::Currency: {
        if (!r.readString(text, scratch)) {
            return false;
        }
        const std::optional<Currency> value = Currency::parseAscii(text);
        if (!value) {
            return refuse(r, def, row,
                          u"\"%1\" is not an amount with at most four decimals"_s.arg(QString::fromUtf8(text)));
        }
        cells.setNumber(column, row, value->units());
        return true;
    }
    }
    return false;
}

} // namespace cells

} // namespace packet_json
