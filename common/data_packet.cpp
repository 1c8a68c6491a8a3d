// DataPacket's structure and storage: fields, rows, column buffers, comparison and equality. The
// typed cell reads and writes are in data_packet_cells.cpp.
#include "data_packet.h"

#include "data_packet_storage.h"
#include "parallel_ranges.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Below this many fields a linear case-insensitive scan beats folding the name for a hash lookup.
constexpr int nameIndexThreshold = 16;
// Compaction pays off only once a buffer holds a fair amount of dead bytes.
constexpr qsizetype compactMinimumDeadBytes = 64 * 1024;

// Counts capacity rather than size, so memoryUsage() reports what the vectors have allocated,
// including room that reserve() took and no row uses yet.
template <typename T> qsizetype vectorBytes(const std::vector<T> &v)
{
    return qsizetype(v.capacity() * sizeof(T));
}

// Compares instead of subtracting, because a difference of two 64-bit values can overflow and
// would not fit the int result.
int compareNumbers(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Folds A to Z alone and leaves other bytes untouched, independent of the locale. compareBytes
// hands over to Qt's case folding as soon as it meets a non-ASCII byte.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Orders two UTF-8 texts. With case respected this is plain byte order, which for UTF-8 equals
// code point order. A text that is the beginning of the other sorts first, so "ab" comes before
// "abc".
int compareBytes(QByteArrayView a, QByteArrayView b, bool caseInsensitive)
{
    const qsizetype common = std::min(a.size(), b.size());
    if (!caseInsensitive) {
        // memcmp compares bytes as unsigned, which code point order needs. With no common bytes it
        // is not called, since the view of an empty text may hold a null pointer.
        const int result = common == 0 ? 0 : std::memcmp(a.data(), b.data(), size_t(common));
        if (result != 0) {
            return result;
        }
        return compareNumbers(a.size(), b.size());
    }
    for (qsizetype i = 0; i < common; ++i) {
        const char ca = a[i];
        const char cb = b[i];
        // Everything before position i was ASCII in both texts, so i is a character boundary in
        // both and the remainders can be decoded on their own. The equal part before it does not
        // have to be converted.
        if ((ca & 0x80) || (cb & 0x80)) {
            // Non-ASCII from here on: fold properly.
            return QString::fromUtf8(a.sliced(i)).compare(QString::fromUtf8(b.sliced(i)), Qt::CaseInsensitive);
        }
        const char la = asciiLower(ca);
        const char lb = asciiLower(cb);
        if (la != lb) {
            return la < lb ? -1 : 1;
        }
    }
    return compareNumbers(a.size(), b.size());
}

} // namespace

// --- PacketColumn

void PacketColumn::insertNull(int at)
{
    // A column keeps one entry per row in nulls and one in either spans or numbers, depending on
    // its type. The vector that its type does not use stays empty, so reading numbers of a text
    // column would run out of bounds.
    nulls.insert(nulls.begin() + at, 1);
    if (storesBytes(def.type)) {
        spans.insert(spans.begin() + at, CellSpan{});
    } else {
        numbers.insert(numbers.begin() + at, 0);
    }
}

void PacketColumn::remove(int row)
{
    nulls.erase(nulls.begin() + row);
    if (storesBytes(def.type)) {
        // The text itself stays in the buffer and is merely counted as dead; the count must be
        // taken before the span is erased. The space comes back when storeBytes decides to
        // compact.
        deadBytes += spans[size_t(row)].length;
        spans.erase(spans.begin() + row);
    } else {
        numbers.erase(numbers.begin() + row);
    }
}

void PacketColumn::clear()
{
    nulls.clear();
    numbers.clear();
    spans.clear();
    bytes.clear();
    deadBytes = 0;
}

// Reserves the entries per row but not the byte buffer, because the length of the coming texts is
// not known here.
void PacketColumn::reserve(int rows)
{
    nulls.reserve(size_t(rows));
    if (storesBytes(def.type)) {
        spans.reserve(size_t(rows));
    } else {
        numbers.reserve(size_t(rows));
    }
}

void PacketColumn::appendNulls(int count)
{
    // The appended flags are 1, meaning NULL, and the value entries are zero or empty spans, the
    // same state that setNull() leaves behind.
    nulls.resize(nulls.size() + size_t(count), 1);
    if (storesBytes(def.type)) {
        spans.resize(spans.size() + size_t(count));
    } else {
        numbers.resize(numbers.size() + size_t(count));
    }
}

void PacketColumn::setNull(int row)
{
    nulls[size_t(row)] = 1;
    if (storesBytes(def.type)) {
        deadBytes += spans[size_t(row)].length;
        // The empty span matters as well as the flag: a later storeBytes reads span.length to see
        // whether the value fits the old place, and must not count the released bytes as dead a
        // second time.
        spans[size_t(row)] = CellSpan{};
    } else {
        numbers[size_t(row)] = 0;
    }
}

// Stores the raw 64-bit pattern: a whole number, 0 or 1 for a Boolean, ten-thousandths for a
// Currency, the bits of the double for a Float. The caller has converted and checked the value for
// the column's type.
void PacketColumn::storeNumber(int row, qint64 value)
{
    nulls[size_t(row)] = 0;
    numbers[size_t(row)] = value;
}

// Writes into the old place when the value is not longer than the present one, and otherwise
// appends it to the end of the buffer and leaves the old place dead. Spans therefore need not lie
// in row order. The field name serves the error text alone.
void PacketColumn::storeBytes(int row, QByteArrayView value, const QString &fieldName)
{
    CellSpan &span = spans[size_t(row)];
    nulls[size_t(row)] = 0;
    if (value.size() <= qsizetype(span.length)) {
        // Fits the old place (memmove: the value may be a part of that very cell).
        if (!value.isEmpty()) {
            std::memmove(bytes.data() + span.offset, value.data(), size_t(value.size()));
        }
        // A shorter value leaves a tail behind it: writing 3 bytes over 10 adds 7 dead bytes, and
        // the cell's place is 3 bytes long from then on.
        deadBytes += span.length - value.size();
        span.length = quint32(value.size());
        return;
    }
    // A value that lies inside this buffer would dangle once the insert reallocates it or
    // compact() replaces it. The copy is outside the buffer and still too long for the old place,
    // so the second call goes straight on to the append.
    const bool aliases = !bytes.empty() && value.data() >= bytes.data() && value.data() < bytes.data() + bytes.size();
    if (aliases) {
        const QByteArray copy = value.toByteArray();
        storeBytes(row, copy, fieldName);
        return;
    }
    // Offsets and lengths are 32-bit, so the buffer must stay within maxColumnBytes. Dead bytes
    // count towards that limit until they are squeezed out, hence the compaction before giving up.
    if (qsizetype(bytes.size()) + value.size() > maxColumnBytes) {
        compact();
        if (qsizetype(bytes.size()) + value.size() > maxColumnBytes) {
            throw PacketError(u"Field '%1' cannot hold more than 4 GiB of data"_s.arg(fieldName));
        }
    }
    deadBytes += span.length;
    // The offset is taken before the insert, while the buffer's size still equals the position
    // where the value will start.
    span.offset = quint32(bytes.size());
    span.length = quint32(value.size());
    bytes.insert(bytes.end(), value.data(), value.data() + value.size());
    // Both conditions must hold. A buffer of 100 KiB with 60 KiB dead is left alone as it is under
    // the 64 KiB minimum, and one of 1 MiB is rebuilt once more than 512 KiB are dead. This keeps
    // the cost of copying in proportion to the bytes written.
    if (deadBytes > compactMinimumDeadBytes && deadBytes > qsizetype(bytes.size()) / 2) {
        compact();
    }
}

// Rebuilds the buffer from the live spans in row order and rewrites their offsets. Views from
// cellBytes() into the old buffer are invalid afterwards, while references into spans remain good
// because that vector is changed in place.
void PacketColumn::compact()
{
    std::vector<char> packed;
    packed.reserve(bytes.size() - size_t(deadBytes));
    for (CellSpan &span : spans) {
        const quint32 offset = quint32(packed.size());
        packed.insert(packed.end(), bytes.begin() + span.offset, bytes.begin() + span.offset + span.length);
        span.offset = offset;
    }
    bytes = std::move(packed);
    deadBytes = 0;
}

// Copies the stored form without conversion, so both columns must have the same type; setRowFrom
// checks this before it calls. The source may be the same column, since storeBytes copes with a
// value from its own buffer.
void PacketColumn::copyCell(int row, const PacketColumn &from, int fromRow, const QString &fieldName)
{
    if (from.isNull(fromRow)) {
        setNull(row);
    } else if (storesBytes(def.type)) {
        storeBytes(row, from.cellBytes(fromRow), fieldName);
    } else {
        storeNumber(row, from.numbers[size_t(fromRow)]);
    }
}

bool PacketColumn::cellEquals(int row, const PacketColumn &other, int otherRow) const
{
    // NULL equals NULL here and differs from any value, so an empty text and a NULL are not equal.
    if (isNull(row) || other.isNull(otherRow)) {
        return isNull(row) == other.isNull(otherRow);
    }
    if (storesBytes(def.type)) {
        return cellBytes(row) == other.cellBytes(otherRow);
    }
    return numbers[size_t(row)] == other.numbers[size_t(otherRow)];
}

qsizetype PacketColumn::memoryUsage() const
{
    return vectorBytes(numbers) + vectorBytes(spans) + vectorBytes(bytes) + vectorBytes(nulls);
}

// Has to run after each change to the list of fields, as the index holds column positions. Below
// the threshold the index is left empty, which fieldIndex takes as the sign to scan the list.
void DataPacket::Data::rebuildNameIndex()
{
    foldedNames.clear();
    if (fields.size() < nameIndexThreshold) {
        return;
    }
    // Filled from the back: a name that occurs twice finds its first column, as the linear scan does.
    for (int i = int(fields.size()) - 1; i >= 0; --i) {
        foldedNames.insert(fields[i].name.toCaseFolded(), i);
    }
}

// --- DataPacket: structure

DataPacket::DataPacket() : d(std::make_unique<Data>()) {}

// Builds one column per field in the same order, so that one number addresses both lists.
// Duplicate names are accepted here, unlike in addField, and a lookup then finds the first of
// them.
DataPacket::DataPacket(const QList<FieldDef> &fields) : d(std::make_unique<Data>())
{
    d->fields = fields;
    d->columns.reserve(size_t(fields.size()));
    for (const FieldDef &field : fields) {
        d->columns.emplace_back(field);
    }
    d->rebuildNameIndex();
}

DataPacket::DataPacket(const DataPacket &other) : d(std::make_unique<Data>(*other.d)) {}

// The moved-from packet stays a valid empty packet, so no member needs to test for a null d.
DataPacket::DataPacket(DataPacket &&other) noexcept : d(std::exchange(other.d, std::make_unique<Data>())) {}

DataPacket &DataPacket::operator=(const DataPacket &other)
{
    // The contents are copied into the existing Data, so this is a deep copy and later changes to
    // one packet do not show in the other.
    if (this != &other) {
        *d = *other.d;
    }
    return *this;
}

DataPacket &DataPacket::operator=(DataPacket &&other) noexcept
{
    // After the swap the other packet holds this one's former contents and releases them when it
    // is destroyed or assigned to. Assigning a packet to itself changes nothing.
    std::swap(d, other.d);
    return *this;
}

DataPacket::~DataPacket() = default;

const QList<FieldDef> &DataPacket::fields() const
{
    return d->fields;
}

void DataPacket::widenToFloat(int column)
{
    PacketColumn &cell = columnStorage(column);
    if (cell.def.type != FieldType::Integer && cell.def.type != FieldType::LargeInt) {
        return;
    }
    for (size_t row = 0; row < cell.numbers.size(); ++row) {
        // NULL cells are skipped and keep their zero, which is also the bit pattern of 0.0. A
        // LargeInt beyond 2^53 becomes the nearest double.
        if (!cell.nulls[row]) {
            cell.numbers[row] = std::bit_cast<qint64>(double(cell.numbers[row]));
        }
    }
    cell.def.type = FieldType::Float;
    cell.def.size = 0;
    // The definition exists twice, in the column and in the list that fields() returns. Both must
    // change together, because cell access goes by the column's copy and callers see the list.
    d->fields[column].type = FieldType::Float;
    d->fields[column].size = 0;
}

int DataPacket::fieldCount() const
{
    return int(d->fields.size());
}

int DataPacket::fieldIndex(QStringView name) const
{
    if (!d->foldedNames.isEmpty()) {
        // The name is folded in the same way as the keys in rebuildNameIndex; a different folding
        // on either side would make lookups miss.
        return d->foldedNames.value(name.toString().toCaseFolded(), -1);
    }
    for (int i = 0; i < d->fields.size(); ++i) {
        if (name.compare(d->fields[i].name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool DataPacket::addField(const FieldDef &field)
{
    if (fieldIndex(field.name) >= 0) {
        return false;
    }
    d->fields.append(field);
    // Adding a column can move the existing ones in memory, which invalidates references from
    // columnStorage() and the pointers a PacketFiller holds.
    PacketColumn &column = d->columns.emplace_back(field);
    column.reserve(d->rows);
    for (int row = 0; row < d->rows; ++row) {
        column.appendNull();
    }
    d->rebuildNameIndex();
    return true;
}

void DataPacket::removeField(int column)
{
    if (column < 0 || column >= d->fields.size()) {
        throw PacketError(u"Field %1 is out of range (%2 fields)"_s.arg(column).arg(d->fields.size()));
    }
    d->fields.removeAt(column);
    d->columns.erase(d->columns.begin() + column);
    d->rebuildNameIndex();
}

int DataPacket::rowCount() const
{
    return d->rows;
}

int DataPacket::appendRow()
{
    for (PacketColumn &column : d->columns) {
        column.appendNull();
    }
    // Returns the count before the increment, which is the index of the new row.
    return d->rows++;
}

void DataPacket::insertRow(int at)
{
    // at equal to the row count is allowed and appends. The check comes before the loop, so a
    // refused call leaves the columns equally long.
    if (at < 0 || at > d->rows) {
        throw PacketError(u"Row %1 is out of range (%2 rows)"_s.arg(at).arg(d->rows));
    }
    for (PacketColumn &column : d->columns) {
        column.insertNull(at);
    }
    ++d->rows;
}

void DataPacket::removeRow(int row)
{
    if (row < 0 || row >= d->rows) {
        throw PacketError(u"Row %1 is out of range (%2 rows)"_s.arg(row).arg(d->rows));
    }
    for (PacketColumn &column : d->columns) {
        column.remove(row);
    }
    --d->rows;
}

void DataPacket::clearRows()
{
    for (PacketColumn &column : d->columns) {
        column.clear();
    }
    d->rows = 0;
}

void DataPacket::reserveRows(int rows)
{
    for (PacketColumn &column : d->columns) {
        column.reserve(rows);
    }
}

void DataPacket::appendNullRows(int count)
{
    // Subtracts from the maximum instead of adding to the row count, because the sum could
    // overflow int before it was compared.
    if (count < 0 || count > std::numeric_limits<int>::max() - d->rows) {
        throw PacketError(u"Cannot add %1 rows to %2"_s.arg(count).arg(d->rows));
    }
    // Each column on a thread of its own when there are many cells: the first touch of fresh
    // memory costs more than filling it, and so is taken on all the threads at once.
    constexpr qint64 cellsOnOneThread = 1 << 20;
    // The limit is 1048576 cells: 100 000 rows of 11 fields go to the threads, the same rows with
    // 10 fields do not. Each thread grows a different column, so they share no data that is
    // written, and the row count is raised once after they are done.
    if (qint64(count) * qint64(d->columns.size()) >= cellsOnOneThread) {
        parallel_ranges::run(int(d->columns.size()),
                             [this, count](int column) { d->columns[size_t(column)].appendNulls(count); });
    } else {
        for (PacketColumn &column : d->columns) {
            column.appendNulls(count);
        }
    }
    d->rows += count;
}

void DataPacket::appendRowFrom(const DataPacket &from, int fromRow)
{
    // From this very packet too: the new row is appended first, and storeBytes copies a value that
    // lies inside the buffer it grows.
    if (fromRow < 0 || fromRow >= from.rowCount() || from.fieldCount() != fieldCount()) {
        throw PacketError(u"Cannot copy row %1: the packets differ in fields or rows"_s.arg(fromRow));
    }
    const int row = appendRow();
    setRowFrom(row, from, fromRow);
}

void DataPacket::setRowFrom(int row, const DataPacket &from, int fromRow)
{
    if (row < 0 || row >= d->rows || fromRow < 0 || fromRow >= from.rowCount() || from.fieldCount() != fieldCount()) {
        throw PacketError(
            u"Cannot copy row %1 to row %2: the packets differ in fields or rows"_s.arg(fromRow).arg(row));
    }
    for (size_t c = 0; c < d->columns.size(); ++c) {
        PacketColumn &column = d->columns[c];
        const PacketColumn &source = from.d->columns[c];
        // Stored numbers mean different things by type: 10000 is ten thousand in an Integer column
        // and 1 in a Currency column. Copying raw cells between unlike types would change their
        // value.
        if (column.def.type != source.def.type) {
            throw PacketError(u"Cannot copy field '%1': the packets differ in its type"_s.arg(d->fields[int(c)].name));
        }
        column.copyCell(row, source, fromRow, d->fields[int(c)].name);
    }
}

// Does not check the index, so the caller must pass a column from 0 to fieldCount() - 1.
const PacketColumn &DataPacket::columnStorage(int column) const
{
    return d->columns[size_t(column)];
}

PacketColumn &DataPacket::columnStorage(int column)
{
    return d->columns[size_t(column)];
}

int DataPacket::compareCells(int column, int rowA, int rowB, bool caseInsensitive) const
{
    if (column < 0 || column >= fieldCount() || rowA < 0 || rowA >= d->rows || rowB < 0 || rowB >= d->rows) {
        throw PacketError(u"Cell (%1, %2) is out of range"_s.arg(rowA).arg(column));
    }
    const PacketColumn &c = d->columns[size_t(column)];
    const bool nullA = c.isNull(rowA);
    const bool nullB = c.isNull(rowB);
    if (nullA || nullB) {
        // With A alone NULL this gives 0 - 1 = -1, with B alone NULL it gives 1, and two NULLs
        // give 0, which puts NULL first.
        return int(nullB) - int(nullA);
    }
    if (storesBytes(c.def.type)) {
        // Blobs are compared by byte even when the caller asks to ignore case, since their bytes
        // need not be text.
        return compareBytes(c.cellBytes(rowA), c.cellBytes(rowB), caseInsensitive && c.def.type != FieldType::Blob);
    }
    if (c.def.type == FieldType::Float) {
        // The stored bits must be turned back into doubles first. Compared as integers, negative
        // numbers would come out in reverse, with -2.0 above -1.0.
        const double a = std::bit_cast<double>(c.numbers[size_t(rowA)]);
        const double b = std::bit_cast<double>(c.numbers[size_t(rowB)]);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return compareNumbers(c.numbers[size_t(rowA)], c.numbers[size_t(rowB)]);
}

qsizetype DataPacket::memoryUsage() const
{
    qsizetype total = qsizetype(sizeof(Data)) + vectorBytes(d->columns);
    for (const PacketColumn &column : d->columns) {
        total += column.memoryUsage();
    }
    for (const FieldDef &field : d->fields) {
        // Names are held as UTF-16, two bytes per code unit.
        total += qsizetype(sizeof(FieldDef)) + field.name.size() * 2;
    }
    return total;
}

bool operator==(const DataPacket &a, const DataPacket &b)
{
    if (a.fieldCount() != b.fieldCount() || a.rowCount() != b.rowCount()) {
        return false;
    }
    // Field definitions are compared before the cells because cellEquals relies on both columns
    // having the same type. Names must match in case here, although lookups ignore it.
    for (int c = 0; c < a.fieldCount(); ++c) {
        const FieldDef &fa = a.d->fields[c];
        const FieldDef &fb = b.d->fields[c];
        if (fa.name != fb.name || fa.type != fb.type || fa.size != fb.size) {
            return false;
        }
    }
    for (size_t c = 0; c < a.d->columns.size(); ++c) {
        for (int row = 0; row < a.rowCount(); ++row) {
            if (!a.d->columns[c].cellEquals(row, b.d->columns[c], row)) {
                return false;
            }
        }
    }
    return true;
}
