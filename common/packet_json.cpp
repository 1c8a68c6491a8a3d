// Data packets as JSON: {"fields":[{"name":..,"type":..,"size":..}, ...], "rows":[[...], ...]}.
// Rows are read straight into the packet's columns. "rows" may come before "fields" (a writer that
// sorts keys would put them in either order); the reader then skips the rows, checking them, and
// comes back once the fields are known.
#include "packet_json.h"

#include "data_packet_storage.h"
#include "number_text.h"
#include "packet_json_cells.h"
#include "packet_json_pieces.h"
#include "parallel_ranges.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// A fresh row's cells are NULL already: the row readers one after the other append each row first
// and store its values with the conversions and refusals of the column.
class AppendedRowCells
{
public:
    explicit AppendedRowCells(DataPacket &packet)
    {
        m_columns.reserve(size_t(packet.fieldCount()));
        for (int c = 0; c < packet.fieldCount(); ++c) {
            m_columns.push_back(&packet.columnStorage(c));
        }
    }
    const FieldDef &def(int column) const { return m_columns[size_t(column)]->def; }
    void setNull(int, int) {}
    void setNumber(int column, int row, qint64 value) { m_columns[size_t(column)]->storeNumber(row, value); }
    bool setBytes(int column, int row, QByteArrayView bytes)
    {
        PacketColumn &c = *m_columns[size_t(column)];
        c.storeBytes(row, bytes, c.def.name);
        return true;
    }

private:
    std::vector<PacketColumn *> m_columns;
};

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

// The rows one after the other, from the first row (its '[' next) to the array's ']'; every fault
// is reported here, with the row and byte where it is.
bool readRowsInTurn(json::Reader &r, DataPacket &packet, const char *rowsStart)
{
    constexpr int sampleRows = 64;
    QByteArray scratch;
    const int columnCount = packet.fieldCount();
    AppendedRowCells cells(packet);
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
                    if (!cells::readCell(r, cells, column, row, scratch)) {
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

bool readRows(json::Reader &r, DataPacket &packet, RowSplit split)
{
    if (!r.expect('[')) {
        return false;
    }
    const char *rowsStart = r.position();
    if (r.consume(']')) {
        return true;
    }
    // A split that does not work out (a fault in the rows, a row boundary that was only text) has
    // read nothing into the packet nor moved the reader: the rows are then read in turn, which
    // reports any fault as it always has.
    if (readRowsInPieces(r, packet, split)) {
        return true;
    }
    return readRowsInTurn(r, packet, rowsStart);
}

// Writes rows [from, to). After the first rows, room for `foretold` rows in all (none: 0) is
// reserved at once, as their share foretells: a reply of tens of megabytes grown by doubling would
// be copied, and its fresh pages faulted in, many times. Stops early when `w` is a region writer
// that has overflowed.
void writeRows(json::Writer &w, const std::vector<const PacketColumn *> &columns, int from, int to, int foretold)
{
    constexpr int sampleRows = 64;
    constexpr double headroom = 1.1;
    const qsizetype start = w.size();
    for (int row = from; row < to && !w.overflowed(); ++row) {
        if (row - from == sampleRows && foretold > sampleRows) {
            const double perRow = double(w.size() - start) / sampleRows;
            w.reserve(qsizetype(perRow * double(foretold - sampleRows) * headroom) + 2);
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
}

// About how many bytes rows [from, to) take, from rows spread evenly over them.
qsizetype foretoldBytes(const std::vector<const PacketColumn *> &columns, int from, int to)
{
    constexpr int sampleRows = 32;
    const int rows = to - from;
    const int step = std::max(1, rows / sampleRows);
    QByteArray sample;
    json::Writer w(sample);
    int sampled = 0;
    for (int row = from; row < to; row += step, ++sampled) {
        writeRows(w, columns, row, row + 1, 0);
    }
    return qsizetype(double(w.size()) / sampled * rows);
}

// The rows in `pieces` ranges written at once (parallel_ranges.h) straight into `w`, the text of
// the whole by construction: each range is written as the whole writes those rows. Each range gets
// a region of the output as long as rows spread over it foretell, with some room to spare; once
// all are written, each moves up to the end of the one before. A range that outgrows its region
// gives the split up (its region would run into the next): the rows are then written in turn.
// Writing into one buffer, instead of a buffer a range joined afterwards, keeps a large reply from
// taking its size twice: the heap would then give the memory back to the system after the call,
// and the next call would fault in the pages of its rows afresh.
void writeRowsInPieces(json::Writer &w, const std::vector<const PacketColumn *> &columns, int rows, int pieces)
{
    // Room to spare: the size of a range's rows strays from what 32 of them foretell, and a write
    // at the end of a region asks for its worst case (a text six times its bytes, all escapes).
    constexpr double headroom = 1.1;
    constexpr qsizetype spareBytes = 4096;
    const auto firstRow = [rows, pieces](int piece) { return int(qint64(rows) * piece / pieces); };
    std::vector<qsizetype> regions(static_cast<size_t>(pieces) + 1, 0);
    parallel_ranges::run(pieces, [&](int piece) {
        const qsizetype foretold = foretoldBytes(columns, firstRow(piece), firstRow(piece + 1));
        regions[size_t(piece) + 1] = qsizetype(double(foretold) * headroom) + spareBytes;
    });
    for (int piece = 1; piece <= pieces; ++piece) {
        regions[size_t(piece)] += regions[size_t(piece) - 1];
    }
    const qsizetype start = w.size();
    w.extend(regions.back());
    char *const base = w.data() + start;
    std::vector<qsizetype> written(static_cast<size_t>(pieces), 0);
    std::vector<char> overflowed(static_cast<size_t>(pieces), 0);
    parallel_ranges::run(pieces, [&](int piece) {
        json::Writer region(base + regions[size_t(piece)], regions[size_t(piece) + 1] - regions[size_t(piece)]);
        writeRows(region, columns, firstRow(piece), firstRow(piece + 1), 0);
        written[size_t(piece)] = region.size();
        overflowed[size_t(piece)] = region.overflowed();
    });
    if (std::find(overflowed.begin(), overflowed.end(), 1) != overflowed.end()) {
        w.truncate(start);
        writeRows(w, columns, 0, rows, rows);
        return;
    }
    qsizetype end = written[0];
    for (int piece = 1; piece < pieces; ++piece) {
        std::memmove(base + end, base + regions[size_t(piece)], size_t(written[size_t(piece)]));
        end += written[size_t(piece)];
    }
    w.truncate(start + end);
}

// The pieces a packet's rows are written in when the split leaves it to the packet: one for a
// packet too small to gain (bench_packet_codec's BM_EncodeRows measures where it starts to).
int writePieces(qint64 cells)
{
    // Below half a millisecond of writing, waking the helpers costs about what they save.
    constexpr qint64 leastCells = 40000;
    constexpr qint64 cellsPerPiece = 10000;
    if (cells < leastCells) {
        return 1;
    }
    return int(std::min<qint64>(parallel_ranges::maxWorkers(), cells / cellsPerPiece));
}

} // namespace

bool cells::refuse(json::Reader &r, const FieldDef &def, int row, const QString &why)
{
    return r.fail(u"Row %1, field '%2': %3"_s.arg(row).arg(def.name, why));
}

void write(json::Writer &w, const DataPacket &packet, RowSplit split)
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
    const int pieces =
        std::min(rows, split.pieces > 0 ? split.pieces : writePieces(qint64(rows) * std::max(1, int(fields.size()))));
    if (pieces > 1) {
        writeRowsInPieces(w, columns, rows, pieces);
    } else {
        writeRows(w, columns, 0, rows, rows);
    }
    w.raw("]}");
}

bool readMembers(json::Reader &r, QByteArrayView firstKey, DataPacket &packet, int depth, RowSplit split)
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
                if (!readRows(r, packet, split)) {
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
        if (!readRows(r, packet, split)) {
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
