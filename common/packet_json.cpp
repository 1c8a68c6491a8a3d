// Data packets as JSON: {"fields":[{"name":..,"type":..,"size":..}, ...], "rows":[[...], ...]}.
// Rows are read straight into the packet's columns. "rows" may come before "fields" (a writer that
// sorts keys would put them in either order); the reader then skips the rows, checking them, and
// comes back once the fields are known.
#include "packet_json.h"

#include "data_packet_storage.h"
#include "date_time_text.h"
#include "number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace packet_json {

namespace {

void writeCell(json::Writer &w, const PacketColumn &column, int row)
{
    if (column.isNull(row)) {
        w.null();
        return;
    }
    switch (column.def.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::DateTime:
        w.stringUtf8(column.cellBytes(row));
        return;
    case FieldType::Blob:
        w.stringBase64(column.cellBytes(row));
        return;
    case FieldType::Integer:
    case FieldType::LargeInt:
        w.integer(column.numbers[size_t(row)]);
        return;
    case FieldType::Boolean:
        w.boolean(column.numbers[size_t(row)] != 0);
        return;
    case FieldType::Float:
        w.number(std::bit_cast<double>(column.numbers[size_t(row)]));
        return;
    case FieldType::Currency:
        w.currency(Currency::fromUnits(column.numbers[size_t(row)]));
        return;
    }
}

bool readFields(json::Reader &r, QList<FieldDef> &fields)
{
    QByteArray scratch;
    QByteArrayView text;
    if (!r.expect('[')) {
        return false;
    }
    if (r.consume(']')) {
        return true;
    }
    do {
        FieldDef field;
        bool hasName = false;
        bool hasType = false;
        if (!r.expect('{')) {
            return false;
        }
        if (!r.consume('}')) {
            do {
                if (!r.readString(text, scratch) || !r.expect(':')) {
                    return false;
                }
                if (text == "name") {
                    if (!r.readString(text, scratch)) {
                        return false;
                    }
                    field.name = QString::fromUtf8(text);
                    hasName = !field.name.isEmpty();
                } else if (text == "type") {
                    if (!r.readString(text, scratch)) {
                        return false;
                    }
                    const std::optional<FieldType> type = fieldTypeFromName(QString::fromUtf8(text));
                    if (!type) {
                        return r.fail(u"Unknown field type \"%1\""_s.arg(QString::fromUtf8(text)));
                    }
                    field.type = *type;
                    hasType = true;
                } else if (text == "size") {
                    bool isInteger = false;
                    if (!r.readNumber(text, isInteger)) {
                        return false;
                    }
                    const std::optional<qint64> size = isInteger ? number_text::parseInteger(text) : std::nullopt;
                    if (!size || *size < 0 || *size > std::numeric_limits<int>::max()) {
                        return r.fail(u"Invalid field size %1"_s.arg(QString::fromLatin1(text)));
                    }
                    field.size = int(*size);
                } else {
                    return r.fail(u"Unknown member \"%1\" in a field"_s.arg(QString::fromUtf8(text)));
                }
            } while (r.consume(','));
            if (!r.expect('}')) {
                return false;
            }
        }
        if (!hasName || !hasType) {
            return r.fail(u"Field %1 needs a name and a type"_s.arg(fields.size()));
        }
        fields.append(field);
    } while (r.consume(','));
    return r.expect(']');
}

// A number token the reader has checked ("-"? digits); nullopt beyond int64.
std::optional<qint64> integerToken(QByteArrayView token)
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

// Reads one cell straight into the column; a fresh row's cells are NULL already.
bool readCell(json::Reader &r, PacketColumn &column, int row, QByteArray &scratch)
{
    if (r.consumeNull()) {
        return true;
    }
    const FieldDef &def = column.def;
    const auto refuse = [&](const QString &why) {
        return r.fail(u"Row %1, field '%2': %3"_s.arg(row).arg(def.name, why));
    };
    QByteArrayView text;
    bool isInteger = false;
    switch (def.type) {
    case FieldType::String:
        if (!r.readString(text, scratch)) {
            return false;
        }
        if (exceedsStringSize(def, text)) {
            return refuse(u"longer than %1 characters"_s.arg(def.size));
        }
        column.storeBytes(row, text, def.name);
        return true;
    case FieldType::Memo:
        if (!r.readString(text, scratch)) {
            return false;
        }
        column.storeBytes(row, text, def.name);
        return true;
    case FieldType::DateTime: {
        if (!r.readString(text, scratch)) {
            return false;
        }
        if (text.isEmpty()) {
            return true; // an empty date-time is NULL, as a client dataset's field makes it
        }
        char canonical[date_time_text::maxLength];
        const int length = date_time_text::canonical(text, canonical);
        if (length < 0) {
            return refuse(u"\"%1\" is not a date and time"_s.arg(QString::fromUtf8(text)));
        }
        column.storeBytes(row, QByteArrayView(canonical, length), def.name);
        return true;
    }
    case FieldType::Blob: {
        if (!r.readString(text, scratch)) {
            return false;
        }
        const std::optional<QByteArray> bytes = fromBase64(text);
        if (!bytes) {
            return refuse(u"not base64"_s);
        }
        column.storeBytes(row, *bytes, def.name);
        return true;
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
            return refuse(u"%1 is not a %2"_s.arg(
                QString::fromLatin1(text), def.type == FieldType::Integer ? u"32-bit integer"_s : u"64-bit integer"_s));
        }
        column.storeNumber(row, *value);
        return true;
    }
    case FieldType::Float: {
        if (!r.readNumber(text, isInteger)) {
            return false;
        }
        const std::optional<double> value = number_text::parseDouble(text);
        if (!value) {
            return refuse(u"%1 is out of range"_s.arg(QString::fromLatin1(text)));
        }
        column.storeNumber(row, std::bit_cast<qint64>(*value));
        return true;
    }
    case FieldType::Boolean: {
        bool value = false;
        if (!r.readBoolean(value)) {
            return false;
        }
        column.storeNumber(row, value ? 1 : 0);
        return true;
    }
    case FieldType::Currency: {
        if (!r.readString(text, scratch)) {
            return false;
        }
        const std::optional<Currency> value = Currency::parseAscii(text);
        if (!value) {
            return refuse(u"\"%1\" is not an amount with at most four decimals"_s.arg(QString::fromUtf8(text)));
        }
        column.storeNumber(row, value->units());
        return true;
    }
    }
    return false;
}

// After the first rows, reserves room for the rest as their share of the input foretells, so that
// the columns grow once instead of doubling; reserved but unused room is never touched.
void reserveForRest(DataPacket &packet, int rowsRead, qsizetype bytesRead, qsizetype bytesLeft)
{
    constexpr double headroom = 1.05;
    if (rowsRead == 0 || bytesRead <= 0) {
        return;
    }
    const double factor = double(bytesLeft) / double(bytesRead) * headroom;
    const double expectedRows = double(rowsRead) * (1.0 + factor);
    // Every row takes at least two bytes ("[]"), which caps a wild guess.
    const double rowCap = double(rowsRead) + double(bytesLeft) / 2.0;
    const int rows = int(std::min({expectedRows, rowCap, double(std::numeric_limits<int>::max())}));
    packet.reserveRows(rows);
    for (int c = 0; c < packet.fieldCount(); ++c) {
        PacketColumn &column = packet.columnStorage(c);
        if (storesBytes(column.def.type)) {
            const double expected = double(column.bytes.size()) * (1.0 + factor);
            column.bytes.reserve(size_t(std::min(expected, double(column.bytes.size() + size_t(bytesLeft)))));
        }
    }
}

bool readRows(json::Reader &r, DataPacket &packet)
{
    constexpr int sampleRows = 64;
    QByteArray scratch;
    const int columnCount = packet.fieldCount();
    std::vector<PacketColumn *> columns;
    columns.reserve(size_t(columnCount));
    for (int c = 0; c < columnCount; ++c) {
        columns.push_back(&packet.columnStorage(c));
    }
    if (!r.expect('[')) {
        return false;
    }
    const char *rowsStart = r.position();
    if (r.consume(']')) {
        return true;
    }
    do {
        if (!r.expect('[')) {
            return false;
        }
        if (packet.rowCount() == std::numeric_limits<int>::max()) {
            return r.fail(u"Too many rows"_s);
        }
        const int row = packet.appendRow();
        int column = 0;
        if (!r.consume(']')) {
            do {
                if (column == columnCount) {
                    return r.fail(u"Row %1 has more values than the %2 fields"_s.arg(row).arg(columnCount));
                }
                try {
                    if (!readCell(r, *columns[size_t(column)], row, scratch)) {
                        return r.fail(
                            u"Row %1, field '%2': invalid value"_s.arg(row).arg(packet.fields()[column].name));
                    }
                } catch (const PacketError &e) {
                    return r.fail(u"Row %1: %2"_s.arg(row).arg(e.text()));
                }
                ++column;
            } while (r.consume(','));
            if (!r.expect(']')) {
                return false;
            }
        }
        if (column != columnCount) {
            return r.fail(u"Row %1 has %2 values for %3 fields"_s.arg(row).arg(column).arg(columnCount));
        }
        if (row + 1 == sampleRows) {
            reserveForRest(packet, sampleRows, r.position() - rowsStart, r.remaining());
        }
    } while (r.consume(','));
    return r.expect(']');
}

} // namespace

void write(json::Writer &w, const DataPacket &packet)
{
    const QList<FieldDef> &fields = packet.fields();
    w.raw("{\"fields\":[");
    for (int c = 0; c < fields.size(); ++c) {
        if (c > 0) {
            w.raw(',');
        }
        w.raw("{\"name\":");
        w.string(fields[c].name);
        w.raw(",\"type\":");
        w.string(fieldTypeName(fields[c].type));
        if (fields[c].size != 0) {
            w.raw(",\"size\":");
            w.integer(fields[c].size);
        }
        w.raw('}');
    }
    w.raw("],\"rows\":[");
    std::vector<const PacketColumn *> columns;
    columns.reserve(size_t(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
        columns.push_back(&packet.columnStorage(c));
    }
    const int rows = packet.rowCount();
    // After the first rows the rest is reserved at once, as their share foretells: a reply of tens
    // of megabytes grown by doubling would be copied, and its fresh pages faulted in, many times.
    constexpr int sampleRows = 64;
    constexpr double headroom = 1.1;
    const qsizetype rowsStart = w.size();
    for (int row = 0; row < rows; ++row) {
        if (row == sampleRows) {
            const double perRow = double(w.size() - rowsStart) / sampleRows;
            w.reserve(qsizetype(perRow * double(rows - row) * headroom) + 2);
        }
        w.raw(row == 0 ? QByteArrayView("[") : QByteArrayView(",["));
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) {
                w.raw(',');
            }
            writeCell(w, *columns[c], row);
        }
        w.raw(']');
    }
    w.raw("]}");
}

bool readMembers(json::Reader &r, QByteArrayView firstKey, DataPacket &packet, int depth)
{
    if (depth > json::Reader::maxDepth) {
        return r.fail(u"Nesting too deep"_s);
    }
    QByteArray keyScratch;
    QByteArray key = firstKey.toByteArray();
    bool haveFields = false;
    bool haveRows = false;
    const char *deferredRows = nullptr;
    while (true) {
        if (key == "fields") {
            if (haveFields) {
                return r.fail(u"\"fields\" given twice"_s);
            }
            QList<FieldDef> fields;
            if (!readFields(r, fields)) {
                return false;
            }
            packet = DataPacket(fields);
            haveFields = true;
        } else if (key == "rows") {
            if (haveRows) {
                return r.fail(u"\"rows\" given twice"_s);
            }
            haveRows = true;
            if (haveFields) {
                if (!readRows(r, packet)) {
                    return false;
                }
            } else {
                deferredRows = r.position();
                if (!r.skipValue(depth + 1)) {
                    return false;
                }
            }
        } else {
            return r.fail(u"Unknown member \"%1\" in a data packet"_s.arg(QString::fromUtf8(key)));
        }
        if (!r.consume(',')) {
            break;
        }
        QByteArrayView next;
        if (!r.readString(next, keyScratch) || !r.expect(':')) {
            return false;
        }
        key = next.toByteArray();
    }
    if (!r.expect('}')) {
        return false;
    }
    if (!haveFields) {
        return r.fail(u"A data packet needs \"fields\""_s);
    }
    if (deferredRows) {
        const char *after = r.position();
        r.setPosition(deferredRows);
        if (!readRows(r, packet)) {
            return false;
        }
        r.setPosition(after);
    }
    return true;
}

std::optional<QByteArray> fromBase64(QByteArrayView text)
{
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return std::nullopt;
    }
    return std::move(result.decoded);
}

} // namespace packet_json
