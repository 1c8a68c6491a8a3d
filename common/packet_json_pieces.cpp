// The rows of a large packet read in pieces at once (parallel_ranges.h), into the very packet that
// reading them in turn makes, without a second copy of it:
//
// 1. Where the pieces start. Between two rows stand the bytes "],[", and a piece starts at the '['
//    of the first "],[" after its share of the bytes. The same bytes may stand inside a string, so
//    such a start is only a guess until the piece before has been scanned up to it.
// 2. Each piece is scanned at once for its rows: how many, where they end, and for each text
//    column at most how many bytes its cells will store. The first piece starts at a real row, and
//    a guessed start is real when the scan of the piece before ends on it; so, in order from the
//    first, each start is confirmed, or the split is given up.
// 3. The packet gets all the rows at once, NULL, and each text column, in its bytes, one region
//    per piece as long as that piece's bound (the columns filled on several threads at once, which
//    takes the faults of fresh memory on all of them).
// 4. Each piece is read at once, with the cell reader of the rows in turn (packet_json_cells.h),
//    straight into its own rows of the packet and its own regions of the bytes.
// 5. Where a piece stored less than its bound (an escape, base64), the regions after it move up to
//    close the gap, and the offsets of their cells with them.
//
// A fault in any piece gives the split up: the packet is emptied again, and the rows read in turn
// report the fault as they always have, with its row and byte.
#include "packet_json_pieces.h"

#include "data_packet_storage.h"
#include "packet_json_cells.h"
#include "parallel_ranges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace packet_json {

namespace {

// Below a millisecond of reading, waking the helpers costs about what they save
// (bench_packet_codec's BM_DecodeRows measures where splitting starts to pay).
constexpr qsizetype leastBytes = 512 * 1024;
constexpr qsizetype bytesPerPiece = 128 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

const char *skipBlanks(const char *p, const char *end)
{
    while (p < end && isBlank(*p)) {
        ++p;
    }
    return p;
}

// The closing quote of the string whose text starts at p; nullptr when the input ends first.
const char *closingQuote(const char *p, const char *end)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    while (true) {
        // Eight bytes at a time that are neither a quote nor a backslash. The lowest flag is exact,
        // the ones above it may be false (a borrow), so only the first is used.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (const std::uint64_t flags = hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\'))) {
                p += std::countr_zero(flags) / 8;
                break;
            }
            p += 8;
        }
        while (p < end && *p != '"' && *p != '\\') {
            ++p;
        }
        if (p == end) {
            return nullptr;
        }
        if (*p == '"') {
            return p;
        }
        if (end - p < 2) {
            return nullptr;
        }
        p += 2; // the backslash and the byte it escapes
    }
}

// What a byte is to a number or literal in a row: part of it, its end, or something none holds.
enum class InScalar : quint8 { Part, End, Foreign };

constexpr auto inScalar = [] {
    std::array<InScalar, 256> table{};
    for (const char c : {',', ']', ' ', '\n', '\r', '\t'}) {
        table[quint8(c)] = InScalar::End;
    }
    for (const char c : {'[', '{', '}', '"', ':'}) {
        table[quint8(c)] = InScalar::Foreign;
    }
    return table;
}();

// At most the bytes a cell of a text column stores for a string of `raw` bytes on the wire: an
// escape only shortens the text, base64 shortens it by a quarter, and a date-time stores its
// canonical form (date_time_text.h), which has seconds (19 bytes) unless the text has a fraction
// after them, and that takes more than 20 bytes.
qsizetype storedBound(FieldType type, qsizetype raw)
{
    constexpr qsizetype secondsLength = 19;
    if (type != FieldType::DateTime || raw == 0) {
        return raw;
    }
    return raw <= secondsLength + 1 ? secondsLength : date_time_text::maxLength;
}

// The '[' of the first "],[" at or after `from`, or nullptr.
const char *guessedStart(const char *from, const char *end)
{
    while (end - from >= 3) {
        const auto *bracket = static_cast<const char *>(std::memchr(from, ']', size_t(end - from - 2)));
        if (!bracket) {
            return nullptr;
        }
        if (bracket[1] == ',' && bracket[2] == '[') {
            return bracket + 2;
        }
        from = bracket + 1;
    }
    return nullptr;
}

struct PieceScan
{
    bool ok = false;
    bool endsArray = false;
    const char *end = nullptr; // the '[' of the next piece's first row, or the rows' closing ']'
    qint64 rows = 0;
    std::vector<qsizetype> bounds; // per column: at most the bytes its cells store (text columns)
};

// Scans rows from `start` (a row's '[', blanks before it) until the next row would start at or
// after `stop`, or the rows end (no stop: only there). Not ok for anything that is not rows of
// `types.size()` strings, numbers and literals; the reader of the piece checks the rest.
PieceScan scanPiece(const char *start, const char *stop, const char *end, const std::vector<FieldType> &types)
{
    PieceScan scan;
    scan.bounds.assign(types.size(), 0);
    const int columns = int(types.size());
    const char *p = start;
    while (true) {
        p = skipBlanks(p, end);
        if (p == end || *p != '[') {
            return scan;
        }
        p = skipBlanks(p + 1, end);
        int column = 0;
        while (p < end && *p != ']') {
            if (*p == '"') {
                const char *close = closingQuote(p + 1, end);
                if (!close) {
                    return scan;
                }
                if (column < columns && storesBytes(types[size_t(column)])) {
                    scan.bounds[size_t(column)] += storedBound(types[size_t(column)], close - p - 1);
                }
                p = close + 1;
            } else {
                const char *scalarEnd = p;
                while (scalarEnd < end && inScalar[quint8(*scalarEnd)] == InScalar::Part) {
                    ++scalarEnd;
                }
                if (scalarEnd == p || (scalarEnd < end && inScalar[quint8(*scalarEnd)] == InScalar::Foreign)) {
                    return scan;
                }
                p = scalarEnd;
            }
            ++column;
            p = skipBlanks(p, end);
            if (p < end && *p == ',') {
                p = skipBlanks(p + 1, end);
            } else if (p < end && *p != ']') {
                return scan;
            }
        }
        if (p == end || column != columns) {
            return scan;
        }
        ++scan.rows;
        p = skipBlanks(p + 1, end);
        if (p < end && *p == ']') {
            scan.ok = true;
            scan.endsArray = true;
            scan.end = p;
            return scan;
        }
        if (p == end || *p != ',') {
            return scan;
        }
        p = skipBlanks(p + 1, end);
        if (stop && p >= stop) {
            scan.ok = true;
            scan.end = p;
            return scan;
        }
    }
}

// One piece's region of a text column's bytes.
struct Region
{
    qsizetype start = 0;
    qsizetype bound = 0;
    qsizetype used = 0;
};

// Where the cells of one piece go: its rows of the packet's columns, NULL until written, and for
// text its own region of each column's bytes (packet_json_cells.h).
class PieceCells
{
public:
    PieceCells(const std::vector<PacketColumn *> &columns, std::vector<Region> &regions)
        : m_columns(columns), m_regions(regions)
    {
    }
    const FieldDef &def(int column) const { return m_columns[size_t(column)]->def; }
    void setNull(int, int) {}
    void setNumber(int column, int row, qint64 value)
    {
        PacketColumn &c = *m_columns[size_t(column)];
        c.nulls[size_t(row)] = 0;
        c.numbers[size_t(row)] = value;
    }
    bool setBytes(int column, int row, QByteArrayView bytes)
    {
        PacketColumn &c = *m_columns[size_t(column)];
        Region &region = m_regions[size_t(column)];
        if (bytes.size() > region.bound - region.used) {
            return false;
        }
        c.nulls[size_t(row)] = 0;
        if (bytes.isEmpty()) {
            return true; // its span stays {0, 0}, as an empty text stored in turn has it
        }
        const qsizetype offset = region.start + region.used;
        std::memcpy(c.bytes.data() + offset, bytes.data(), size_t(bytes.size()));
        c.spans[size_t(row)] = CellSpan{quint32(offset), quint32(bytes.size())};
        region.used += bytes.size();
        return true;
    }

private:
    const std::vector<PacketColumn *> &m_columns;
    std::vector<Region> &m_regions;
};

// Reads exactly the piece's scanned rows into rows `firstRow`... of the packet, checking that they
// end where the scan ended. `r` is a copy of the packet's reader, so that faults have their byte.
bool readPiece(json::Reader r, const char *start, const PieceScan &scan, int firstRow, int columnCount,
               PieceCells &cells)
{
    QByteArray scratch;
    r.setPosition(start);
    for (qint64 i = 0; i < scan.rows; ++i) {
        const int row = firstRow + int(i);
        if ((i > 0 && !r.expect(',')) || !r.expect('[')) {
            return false;
        }
        for (int column = 0; column < columnCount; ++column) {
            if ((column > 0 && !r.expect(',')) || !cells::readCell(r, cells, column, row, scratch)) {
                return false;
            }
        }
        if (!r.expect(']')) {
            return false;
        }
    }
    if (!scan.endsArray && !r.expect(',')) {
        return false;
    }
    r.peek();
    return r.position() == scan.end;
}

// Moves the regions of the pieces after a gap up to the end of the text before them, and their
// cells' offsets with them; cuts the bytes to the stored text.
void closeGaps(PacketColumn &column, const std::vector<Region> &regions, const std::vector<int> &firstRows)
{
    qsizetype end = 0;
    for (size_t piece = 0; piece < regions.size(); ++piece) {
        const Region &region = regions[piece];
        const qsizetype gap = region.start - end;
        if (gap > 0 && region.used > 0) {
            std::memmove(column.bytes.data() + end, column.bytes.data() + region.start, size_t(region.used));
            for (int row = firstRows[piece]; row < firstRows[piece + 1]; ++row) {
                CellSpan &span = column.spans[size_t(row)];
                if (span.length > 0) {
                    span.offset -= quint32(gap);
                }
            }
        }
        end += region.used;
    }
    column.bytes.resize(size_t(end));
}

// The pieces rows of `bytes` are read in when the split leaves it to their size.
int readPieces(qsizetype bytes)
{
    if (bytes < leastBytes) {
        return 1;
    }
    return int(std::min<qsizetype>(parallel_ranges::maxWorkers(), bytes / bytesPerPiece));
}

} // namespace

bool readRowsInPieces(json::Reader &r, DataPacket &packet, RowSplit split)
{
    const int columnCount = packet.fieldCount();
    r.peek();
    const char *first = r.position();
    const char *end = first + r.remaining();
    const int wanted = split.pieces > 0 ? split.pieces : readPieces(end - first);
    if (wanted <= 1 || columnCount == 0 || packet.rowCount() != 0 || r.failed()) {
        return false;
    }

    // 1. Where the pieces start.
    std::vector<const char *> starts{first};
    for (int piece = 1; piece < wanted; ++piece) {
        const char *share = first + (end - first) * piece / wanted;
        const char *start = guessedStart(std::max(share, starts.back() + 1), end);
        if (!start) {
            break;
        }
        starts.push_back(start);
    }
    if (starts.size() < 2) {
        return false;
    }

    // 2. The scans, and which starts they confirm.
    std::vector<FieldType> types;
    std::vector<PacketColumn *> columns;
    for (int c = 0; c < columnCount; ++c) {
        columns.push_back(&packet.columnStorage(c));
        types.push_back(columns.back()->def.type);
    }
    std::vector<PieceScan> scans(starts.size());
    parallel_ranges::run(int(starts.size()), [&](int piece) {
        const char *stop = size_t(piece) + 1 < starts.size() ? starts[size_t(piece) + 1] : nullptr;
        scans[size_t(piece)] = scanPiece(starts[size_t(piece)], stop, end, types);
    });
    size_t pieces = 0;
    std::vector<int> firstRows{0};
    while (true) {
        const PieceScan &scan = scans[pieces];
        if (!scan.ok || firstRows.back() + scan.rows > std::numeric_limits<int>::max()) {
            return false;
        }
        firstRows.push_back(firstRows.back() + int(scan.rows));
        ++pieces;
        if (scan.endsArray) {
            break;
        }
        if (pieces == starts.size() || scan.end != starts[pieces]) {
            return false; // the next start was text inside a string
        }
    }
    if (pieces < 2) {
        return false;
    }

    // 3. The rows and the regions of the text.
    std::vector<std::vector<Region>> regions(pieces, std::vector<Region>(size_t(columnCount)));
    for (int c = 0; c < columnCount; ++c) {
        qsizetype total = 0;
        for (size_t piece = 0; piece < pieces; ++piece) {
            regions[piece][size_t(c)] = Region{total, scans[piece].bounds[size_t(c)], 0};
            total += scans[piece].bounds[size_t(c)];
        }
        if (total > maxColumnBytes) {
            return false; // more than a column holds, unless the text is shorter: the rows in turn know
        }
    }
    packet.appendNullRows(firstRows.back());
    parallel_ranges::run(columnCount, [&](int c) {
        const Region &last = regions[pieces - 1][size_t(c)];
        columns[size_t(c)]->bytes.resize(size_t(last.start + last.bound));
    });

    // 4. The pieces.
    std::vector<char> read(pieces, 0);
    parallel_ranges::run(int(pieces), [&](int piece) {
        PieceCells cells(columns, regions[size_t(piece)]);
        read[size_t(piece)] =
            readPiece(r, starts[size_t(piece)], scans[size_t(piece)], firstRows[size_t(piece)], columnCount, cells);
    });
    if (std::find(read.begin(), read.end(), 0) != read.end()) {
        packet.clearRows();
        return false;
    }

    // 5. The gaps.
    std::vector<int> gapped;
    for (int c = 0; c < columnCount; ++c) {
        if (!storesBytes(types[size_t(c)])) {
            continue;
        }
        const bool gap = std::any_of(regions.begin(), regions.end() - 1, [c](const std::vector<Region> &of) {
            return of[size_t(c)].used < of[size_t(c)].bound;
        });
        if (gap) {
            gapped.push_back(c);
        } else {
            const Region &last = regions[pieces - 1][size_t(c)];
            columns[size_t(c)]->bytes.resize(size_t(last.start + last.used));
        }
    }
    parallel_ranges::run(int(gapped.size()), [&](int i) {
        const int c = gapped[size_t(i)];
        std::vector<Region> ofColumn;
        for (const std::vector<Region> &of : regions) {
            ofColumn.push_back(of[size_t(c)]);
        }
        closeGaps(*columns[size_t(c)], ofColumn, firstRows);
    });
    r.setPosition(scans[pieces - 1].end);
    return r.expect(']');
}

} // namespace packet_json
