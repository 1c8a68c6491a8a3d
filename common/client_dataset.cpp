// ClientDataSet: cursor, edit states, filter, index, Locate and aggregates over a DataPacket.
//
// Invariants kept by every member:
// (1) visibleRows() holds exactly the stored rows that pass the filter, each once.
// (2) With an index, visibleRows() is sorted by the index keys and, among equal keys, by stored row;
//     without one it is in stored order. A posted change moves only the row it touched.
// (3) In Edit and Insert state the record being edited lives in a one-row buffer; the stored rows
//     change only at Post. The cursor cannot move while editing: every move posts or cancels first.
#include "client_dataset.h"

#include "date_time_text.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString notEditing = u"Dataset not in edit or insert mode"_s;

// A sort key with its field name already turned into a column number, so that sorting looks up no
// names. The number holds for the loaded packet only.
struct ResolvedKey
{
    int column;
    bool descending;
    bool caseInsensitive;
};

} // namespace

// The state behind the dataset. Two kinds of row number occur here: a stored row counts rows of
// the packet, a position counts entries of the visible list, and the list maps positions to stored
// rows.
struct ClientDataSet::Private
{
    DataPacket packet;
    bool active = false;
    DataSetState state = DataSetState::Inactive;
    RowPredicate filter;
    RowPredicate gridFilter;
    QList<SortKey> keys;
    std::vector<ResolvedKey> resolvedKeys;
    QString indexName;
    std::vector<int> visible;
    int cursor = -1; // position in `visible`, -1 when there is none
    bool eof = true;
    bool bof = true;
    DataPacket buffer; // the record being edited or inserted
    int editRow = -1;  // Edit: the stored row; Insert: the stored index the new row will take
    bool modified = false;

    // A row must pass both filters; one that is not set lets every row through.
    bool passes(int row) const { return (!filter || filter(packet, row)) && (!gridFilter || gridFilter(packet, row)); }

    // The first key that differs decides. Zero means equal under all keys, and also when there is
    // no index.
    int compareKeys(int a, int b) const
    {
        for (const ResolvedKey &key : resolvedKeys) {
            int result = packet.compareCells(key.column, a, b, key.caseInsensitive);
            if (result != 0) {
                return key.descending ? -result : result;
            }
        }
        return 0;
    }
    // The total order of invariant (2).
    bool less(int a, int b) const
    {
        // Ties go to the lower stored row even under a descending key. Without keys this is plain
        // stored order, so the same search serves datasets with and without an index.
        const int byKeys = compareKeys(a, b);
        return byKeys != 0 ? byKeys < 0 : a < b;
    }

    void rebuildVisible()
    {
        visible.clear();
        visible.reserve(size_t(packet.rowCount()));
        for (int row = 0; row < packet.rowCount(); ++row) {
            if (passes(row)) {
                visible.push_back(row);
            }
        }
        if (!resolvedKeys.empty()) {
            // The rows were collected in stored order and a stable sort keeps that order among
            // equal keys, so the result agrees with less().
            std::stable_sort(visible.begin(), visible.end(), [this](int a, int b) { return compareKeys(a, b) < 0; });
        }
    }

    // Where a stored row belongs in `visible` by invariant (2).
    size_t insertionPoint(int row) const
    {
        // A binary search, so the list must already be in order and must not contain the row
        // itself: Post takes a changed row out before it asks.
        return size_t(std::lower_bound(visible.begin(), visible.end(), row,
                                       [this](int element, int value) { return less(element, value); }) -
                      visible.begin());
    }

    int currentRow() const { return cursor >= 0 && cursor < int(visible.size()) ? visible[size_t(cursor)] : -1; }

    // Clamps the position into the list and clears both end flags when there are rows. After the
    // last of 4 rows is removed, position 3 becomes 2, the new last row.
    void moveTo(int position)
    {
        cursor = visible.empty() ? -1 : std::clamp(position, 0, int(visible.size()) - 1);
        eof = visible.empty();
        bof = visible.empty();
    }
    // As First: Bof is set even with rows.
    void moveToFirst()
    {
        moveTo(0);
        bof = true;
    }

    // The packet and row that field reads see.
    std::pair<const DataPacket *, int> source() const
    {
        // While editing, reads come from the buffer, so a caller sees its own unposted values. The
        // buffer has the packet's fields in the same order, so one column number fits both.
        if (state == DataSetState::Edit || state == DataSetState::Insert) {
            return {&buffer, 0};
        }
        return {&packet, currentRow()};
    }

    int columnOf(QStringView name) const
    {
        const int column = packet.fieldIndex(name);
        if (column < 0) {
            throw DataSetError(u"Field '%1' not found"_s.arg(name));
        }
        return column;
    }

    // Guards the operations that change or search rows. Plain field reads do without it, since a
    // closed dataset has no current row and they return their empty value.
    void requireActive() const
    {
        if (!active) {
            throw DataSetError(u"Cannot perform this operation on a closed dataset"_s);
        }
    }

    // Drops the buffer without touching the packet or the cursor. Post also calls it, after
    // copying the buffer into the packet.
    void discardEdit()
    {
        buffer = DataPacket();
        editRow = -1;
        modified = false;
        // On a closed dataset the state stays as it is, so a first load can call this before
        // anything is open.
        if (active) {
            state = DataSetState::Browse;
        }
    }

    // Makes the one-row buffer with all cells unset by the caller; Edit then fills it from the
    // stored row, while Insert and Append leave it so.
    void startBuffer()
    {
        buffer = DataPacket(packet.fields());
        buffer.appendRow();
        modified = false;
    }
};

// --- Field

const FieldDef &Field::def() const
{
    const QList<FieldDef> &fields = m_dataSet->d->packet.fields();
    // A Field holds a column number, not the definition, and the packet may have been replaced
    // since the Field was obtained.
    if (m_column < 0 || m_column >= fields.size()) {
        throw DataSetError(u"Field %1 no longer exists"_s.arg(m_column));
    }
    return fields[m_column];
}

namespace {
// Returns the given empty value when there is no current record. The return type is deduced from
// both branches, so the empty value must have exactly the type the read gives, hence qint64(0)
// rather than 0.
template <typename Read, typename Empty>
auto readField(const std::pair<const DataPacket *, int> &source, Read read, Empty empty)
{
    if (source.second < 0) {
        return empty;
    }
    return read(*source.first, source.second);
}
} // namespace

bool Field::isNull() const
{
    const auto [packet, row] = m_dataSet->d->source();
    // No current record reads as null.
    return row < 0 || packet->isNull(row, m_column);
}

QString Field::asString() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.text(row, m_column); }, QString());
}

qint64 Field::asInteger() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.integer(row, m_column); }, qint64(0));
}

double Field::asFloat() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.number(row, m_column); }, 0.0);
}

Currency Field::asCurrency() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.currency(row, m_column); }, Currency());
}

bool Field::asBoolean() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.boolean(row, m_column); }, false);
}

QByteArray Field::asBytes() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.bytes(row, m_column); }, QByteArray());
}

QVariant Field::value() const
{
    return readField(
        m_dataSet->d->source(), [this](const DataPacket &p, int row) { return p.value(row, m_column); }, QVariant());
}

namespace {
// Runs a write on the edit buffer; only in Edit or Insert state.
template <typename DataSetPrivate, typename Write> void writeField(DataSetPrivate &d, Write write)
{
    // Assigning without Edit, Insert or Append first is an error, so a stored row cannot be
    // changed by accident through a Field.
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert) {
        throw DataSetError(notEditing);
    }
    write(d.buffer);
    // Set after the write, so a write that throws does not count as a change. Writing the old
    // value again does count, and the next cursor move will then post the record.
    d.modified = true;
}
} // namespace

void Field::clear()
{
    writeField(*m_dataSet->d, [this](DataPacket &p) { p.setNull(0, m_column); });
}

void Field::setString(const QString &value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setText(0, m_column, value); });
}

void Field::setInteger(qint64 value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setInteger(0, m_column, value); });
}

void Field::setFloat(double value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setNumber(0, m_column, value); });
}

void Field::setCurrency(Currency value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setCurrency(0, m_column, value); });
}

void Field::setBoolean(bool value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setBoolean(0, m_column, value); });
}

void Field::setBytes(const QByteArray &value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setBytes(0, m_column, value); });
}

void Field::setValue(const QVariant &value)
{
    writeField(*m_dataSet->d, [&](DataPacket &p) { p.setValue(0, m_column, value); });
}

// --- structure and contents

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

ClientDataSet::~ClientDataSet() = default;

// Replaces everything: an unposted edit is dropped, not posted, and both filters and the index go
// as well, because their columns belong to the old packet's fields.
void ClientDataSet::loadPacket(DataPacket packet)
{
    d->discardEdit();
    d->packet = std::move(packet);
    d->active = true;
    d->state = DataSetState::Browse;
    d->filter = nullptr;
    d->gridFilter = nullptr;
    d->keys.clear();
    d->resolvedKeys.clear();
    d->indexName.clear();
    // The filters and keys must be cleared before this, or the new rows would be tested and sorted
    // by the old ones.
    d->rebuildVisible();
    d->moveToFirst();
    emit layoutChanged();
    emit cursorMoved();
}

const DataPacket &ClientDataSet::packet() const
{
    return d->packet;
}

void ClientDataSet::createDataSet(const QList<FieldDef> &fields)
{
    loadPacket(DataPacket(fields));
}

// Removes the rows but keeps fields, filters and index, so rows added later are still filtered and
// sorted.
void ClientDataSet::emptyDataSet()
{
    d->requireActive();
    d->discardEdit();
    d->packet.clearRows();
    d->visible.clear();
    // With no visible rows this sets the cursor to -1 and both end flags to true.
    d->moveTo(0);
    emit layoutChanged();
    emit cursorMoved();
}

bool ClientDataSet::active() const
{
    return d->active;
}

void ClientDataSet::close()
{
    d->discardEdit();
    d->packet = DataPacket();
    d->active = false;
    // Must follow discardEdit, which puts a dataset that is still active into Browse.
    d->state = DataSetState::Inactive;
    d->filter = nullptr;
    d->gridFilter = nullptr;
    d->keys.clear();
    d->resolvedKeys.clear();
    d->indexName.clear();
    d->visible.clear();
    d->moveTo(0);
    emit layoutChanged();
}

int ClientDataSet::fieldCount() const
{
    return d->packet.fieldCount();
}

const QList<FieldDef> &ClientDataSet::fieldDefs() const
{
    return d->packet.fields();
}

// Throws for an unknown name; FindField is the variant for a field that may be absent.
Field ClientDataSet::FieldByName(QStringView name)
{
    return Field(this, d->columnOf(name));
}

std::optional<Field> ClientDataSet::FindField(QStringView name)
{
    const int column = d->packet.fieldIndex(name);
    if (column < 0) {
        return std::nullopt;
    }
    return Field(this, column);
}

Field ClientDataSet::fieldAt(int column)
{
    if (column < 0 || column >= fieldCount()) {
        throw DataSetError(u"Field %1 out of range (%2 fields)"_s.arg(column).arg(fieldCount()));
    }
    return Field(this, column);
}

// --- cursor

int ClientDataSet::RecordCount() const
{
    return int(d->visible.size());
}

int ClientDataSet::RecNo() const
{
    // Counts from 1 among the visible rows; 0 means no current record.
    return d->cursor + 1;
}

namespace {
// Leaves Edit or Insert before the cursor moves, as the original's browse-mode check does: a
// modified record is posted, an untouched one dropped (an untouched Insert leaves no empty row).
template <typename DataSetPrivate> void leaveEditingOf(ClientDataSet &dataSet, const DataSetPrivate &d)
{
    if (dataSet.state() == DataSetState::Edit || dataSet.state() == DataSetState::Insert) {
        if (d.modified) {
            dataSet.Post();
        } else {
            dataSet.Cancel();
        }
    }
}
} // namespace

void ClientDataSet::setRecNo(int recNo)
{
    // Comes before the test for rows, because posting or cancelling can change how many are
    // visible.
    leaveEditingOf(*this, *d);
    if (d->visible.empty()) {
        return;
    }
    // Out-of-range numbers go to the nearest end: with 5 rows, 9 gives position 4 and 0 gives
    // position 0.
    d->cursor = std::clamp(recNo, 1, RecordCount()) - 1;
    // A jump clears both flags even when it lands on the first or last row; they are raised by
    // First, Last, or a step past an end.
    d->eof = false;
    d->bof = false;
    emit cursorMoved();
}

void ClientDataSet::First()
{
    leaveEditingOf(*this, *d);
    d->moveToFirst();
    emit cursorMoved();
}

void ClientDataSet::Last()
{
    leaveEditingOf(*this, *d);
    d->moveTo(RecordCount() - 1);
    // Eof is set although the cursor stands on a record, the mirror of First and Bof.
    d->eof = true;
    emit cursorMoved();
}

void ClientDataSet::Next()
{
    // Posting may move the record under an index or hide it through a filter, so the step starts
    // from wherever the cursor is afterwards.
    leaveEditingOf(*this, *d);
    if (d->cursor >= 0 && d->cursor + 1 < RecordCount()) {
        ++d->cursor;
        d->eof = false;
        d->bof = false;
        emit cursorMoved();
    } else {
        // The cursor stays on the last row and only the flag changes. A loop of First, then Next
        // until Eof, therefore handles the last row once and stops. No cursorMoved is sent.
        d->eof = true;
    }
}

void ClientDataSet::Prior()
{
    leaveEditingOf(*this, *d);
    if (d->cursor > 0) {
        --d->cursor;
        d->eof = false;
        d->bof = false;
        emit cursorMoved();
    } else {
        // As in Next, a step past the end keeps the current record and sends no signal.
        d->bof = true;
    }
}

bool ClientDataSet::Eof() const
{
    return d->eof;
}

bool ClientDataSet::Bof() const
{
    return d->bof;
}

int ClientDataSet::currentRow() const
{
    // A row number of the packet, not a position in the visible list. While a new record is being
    // inserted it still names the row the cursor stood on before.
    return d->currentRow();
}

// --- editing

DataSetState ClientDataSet::state() const
{
    return d->state;
}

void ClientDataSet::Edit()
{
    d->requireActive();
    // A second Edit keeps the buffer and the values already written to it.
    if (d->state == DataSetState::Edit || d->state == DataSetState::Insert) {
        return;
    }
    if (d->visible.empty()) {
        Insert(); // as the original: editing an empty dataset starts a new record
        return;
    }
    d->startBuffer();
    d->editRow = d->currentRow();
    // Starts from the stored values, so fields that are not assigned keep them at Post.
    d->buffer.setRowFrom(0, d->packet, d->editRow);
    d->state = DataSetState::Edit;
}

void ClientDataSet::Insert()
{
    d->requireActive();
    leaveEditingOf(*this, *d);
    const int row = d->currentRow();
    d->startBuffer();
    // The new record goes in front of the current one, or to the end of the stored rows when none
    // is current. The number is fixed here and must be read after the pending edit has been left,
    // since that may shift rows.
    d->editRow = row >= 0 ? row : d->packet.rowCount();
    d->state = DataSetState::Insert;
}

void ClientDataSet::Append()
{
    d->requireActive();
    leaveEditingOf(*this, *d);
    d->startBuffer();
    // Takes the last stored index. An index may still place the record elsewhere in the visible
    // list at Post.
    d->editRow = d->packet.rowCount();
    d->state = DataSetState::Insert;
}

// Writes the buffer into the packet and then repairs the visible list for that one row instead of
// rebuilding it. Both branches test the filter after the write, since the predicates read the
// packet and not the buffer.
void ClientDataSet::Post()
{
    d->requireActive();
    if (d->state == DataSetState::Browse) {
        throw DataSetError(notEditing);
    }
    // Read now, because discardEdit resets it to -1.
    const int row = d->editRow;
    if (d->state == DataSetState::Edit) {
        d->packet.setRowFrom(row, d->buffer, 0);
        d->discardEdit();
        const int position = d->cursor;
        bool moved = false;
        // The new values no longer pass a filter: the row leaves the list and the cursor takes the
        // record that followed, or the new last one.
        if (!d->passes(row)) {
            d->visible.erase(d->visible.begin() + position);
            d->moveTo(position);
            moved = true;
        } else if (!d->resolvedKeys.empty()) {
            // All other rows are still in order, so comparing with the two neighbours is enough to
            // tell whether this one must move.
            const bool inOrder =
                (position == 0 || d->less(d->visible[size_t(position) - 1], row)) &&
                (position + 1 == int(d->visible.size()) || d->less(row, d->visible[size_t(position) + 1]));
            if (!inOrder) {
                // Out first, then search, then in again. With keys 10, 20, 30 and 20 changed to
                // 35, the list becomes 10, 30, the insertion point is 2, and the cursor follows
                // the record there.
                d->visible.erase(d->visible.begin() + position);
                const size_t target = d->insertionPoint(row);
                d->visible.insert(d->visible.begin() + qsizetype(target), row);
                d->cursor = int(target);
                moved = true;
            }
        }
        emit rowChanged(row);
        if (moved) {
            emit layoutChanged();
            emit cursorMoved();
        }
        return;
    }
    // Insert: the new row takes stored index `row`; the rows from there on move up by one.
    d->packet.insertRow(row);
    d->packet.setRowFrom(row, d->buffer, 0);
    d->discardEdit();
    // The list must hold the new row numbers before the search below, which compares through the
    // packet. Inserting at 1 into rows 0, 1, 2 turns the list into 0, 2, 3, and the new row 1 then
    // goes between 0 and 2.
    for (int &stored : d->visible) {
        if (stored >= row) {
            ++stored;
        }
    }
    if (d->passes(row)) {
        const size_t target = d->insertionPoint(row);
        d->visible.insert(d->visible.begin() + qsizetype(target), row);
        d->moveTo(int(target));
    } else {
        // A new row that fails a filter is stored but not shown. Positions have not changed, so
        // the cursor stays on the same record.
        d->moveTo(d->cursor);
    }
    // Sent after list and cursor are final, so a listener that reads the dataset sees the new row
    // in place.
    emit layoutChanged();
    emit rowChanged(row);
    emit cursorMoved();
}

void ClientDataSet::Cancel()
{
    if (d->state == DataSetState::Edit || d->state == DataSetState::Insert) {
        // The cursor did not move during the edit, so there is no position to restore.
        d->discardEdit();
    }
}

void ClientDataSet::Delete()
{
    d->requireActive();
    // The record being inserted is not stored yet, so deleting it is no more than dropping the
    // buffer. In Edit state the changes are dropped and the stored row is deleted as well.
    if (d->state == DataSetState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (d->visible.empty()) {
        throw DataSetError(u"Cannot perform this operation on an empty dataset"_s);
    }
    const int position = d->cursor;
    const int row = d->currentRow();
    d->packet.removeRow(row);
    d->visible.erase(d->visible.begin() + position);
    // Rows behind the removed one move down by one: deleting row 1 from 0, 1, 2, 3 leaves 0, 2, 3,
    // which becomes 0, 1, 2.
    for (int &stored : d->visible) {
        if (stored > row) {
            --stored;
        }
    }
    // The following record becomes current, or the new last one when the last was deleted.
    d->moveTo(position);
    emit layoutChanged();
    emit cursorMoved();
}

// --- filter and index

void ClientDataSet::setFilter(RowPredicate predicate)
{
    // A pending edit is settled under the old filter, before the list is built with the new one.
    // An empty predicate removes the filter.
    leaveEditingOf(*this, *d);
    d->filter = std::move(predicate);
    d->rebuildVisible();
    d->moveToFirst();
    emit layoutChanged();
    emit cursorMoved();
}

bool ClientDataSet::filtered() const
{
    return static_cast<bool>(d->filter);
}

// Works beside the other filter and, unlike it, keeps the current record when that record still
// passes; otherwise the first row becomes current.
void ClientDataSet::setGridFilter(RowPredicate predicate)
{
    leaveEditingOf(*this, *d);
    // Remembered as a stored row, which survives the rebuild; a position would not.
    const int current = d->currentRow();
    d->gridFilter = std::move(predicate);
    d->rebuildVisible();
    const auto found = std::find(d->visible.begin(), d->visible.end(), current);
    d->moveTo(found == d->visible.end() ? 0 : int(found - d->visible.begin()));
    emit layoutChanged();
    emit cursorMoved();
}

bool ClientDataSet::gridFiltered() const
{
    return static_cast<bool>(d->gridFilter);
}

void ClientDataSet::setIndex(QList<SortKey> keys, const QString &indexName)
{
    // Names are resolved before anything changes, so an unknown field throws with the old index
    // and a pending edit intact.
    std::vector<ResolvedKey> resolved;
    resolved.reserve(size_t(keys.size()));
    for (const SortKey &key : keys) {
        resolved.push_back(ResolvedKey{d->columnOf(key.field), key.descending, key.caseInsensitive});
    }
    leaveEditingOf(*this, *d);
    // Read after the edit is left, because posting an insert shifts stored rows.
    const int current = d->currentRow();
    d->keys = std::move(keys);
    d->resolvedKeys = std::move(resolved);
    // Without keys there is no index, whatever name was passed.
    d->indexName = d->keys.isEmpty() ? QString() : indexName;
    d->rebuildVisible();
    // The current record stays current in its new place.
    const auto found = std::find(d->visible.begin(), d->visible.end(), current);
    d->moveTo(found == d->visible.end() ? 0 : int(found - d->visible.begin()));
    emit layoutChanged();
    emit cursorMoved();
}

QString ClientDataSet::indexName() const
{
    return d->indexName;
}

const QList<SortKey> &ClientDataSet::indexKeys() const
{
    return d->keys;
}

void ClientDataSet::clearIndex()
{
    setIndex({});
}

// --- Locate

namespace {

// One field's condition of a Locate, prepared once for the whole scan.
struct LocateCondition
{
    int column = -1;
    FieldType type = FieldType::String;
    bool matchNull = false;
    QByteArray utf8;  // text types: the wanted text; DateTime: its canonical form
    QString text;     // case-insensitive text matches
    DataPacket probe; // number types: the wanted value converted into the field's type
};

// One cell against one condition; an empty cell matches a search for null and nothing else.
bool matches(const DataPacket &packet, int row, const LocateCondition &c, ClientDataSet::LocateOptions options)
{
    if (packet.isNull(row, c.column)) {
        return c.matchNull;
    }
    if (c.matchNull) {
        return false;
    }
    switch (c.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::DateTime: {
        const QByteArrayView cell = packet.utf8(row, c.column);
        // Date and time cells are compared by their exact text even when case is to be ignored.
        if (options.caseInsensitive && c.type != FieldType::DateTime) {
            const QString cellText = QString::fromUtf8(cell);
            return options.partialKey ? cellText.startsWith(c.text, Qt::CaseInsensitive)
                                      : cellText.compare(c.text, Qt::CaseInsensitive) == 0;
        }
        // Partial matching applies to text and date cells; the kinds below are compared whole,
        // whatever the option says.
        return options.partialKey ? cell.startsWith(c.utf8) : cell == c.utf8;
    }
    case FieldType::Blob:
        return packet.utf8(row, c.column) == c.probe.utf8(0, 0);
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return packet.integer(row, c.column) == c.probe.integer(0, 0);
    case FieldType::Float:
        // Exact comparison without tolerance: a computed value that differs in its last bit is not
        // found.
        return packet.number(row, c.column) == c.probe.number(0, 0);
    case FieldType::Currency:
        return packet.currency(row, c.column) == c.probe.currency(0, 0);
    }
    return false;
}

// The condition, or nullopt when the value cannot be a value of the field (nothing can match).
std::optional<LocateCondition> prepare(const FieldDef &def, int column, const QVariant &value, bool partial)
{
    LocateCondition c;
    c.column = column;
    c.type = def.type;
    // An invalid or nullptr variant searches for null. An empty string is a valid variant and
    // searches for empty text instead.
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
        c.matchNull = true;
        return c;
    }
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
        c.text = value.toString();
        c.utf8 = c.text.toUtf8();
        return c;
    case FieldType::DateTime: {
        c.text =
            value.metaType().id() == QMetaType::QDateTime ? date_time_text::text(value.toDateTime()) : value.toString();
        c.utf8 = c.text.toUtf8();
        // A whole value is brought into canonical form to equal the stored text. A partial one is
        // only a prefix and may not parse as a date, so it is used as given.
        if (!partial) {
            char canonical[date_time_text::maxLength];
            const int length = date_time_text::canonical(c.utf8, canonical);
            if (length < 0) {
                return std::nullopt;
            }
            c.utf8 = QByteArray(canonical, length);
        }
        return c;
    }
    default:
        break;
    }
    FieldDef probeDef = def;
    probeDef.size = 0;
    // A one-cell packet of the same field type converts the value, so it is compared after the
    // same conversion a stored cell would get.
    c.probe = DataPacket({probeDef});
    c.probe.appendRow();
    try {
        c.probe.setValue(0, 0, value);
    } catch (const PacketError &) {
        return std::nullopt;
    }
    if (c.probe.isNull(0, 0)) {
        c.matchNull = true;
    }
    return c;
}

} // namespace

bool ClientDataSet::Locate(const QStringList &fieldNames, const QVariantList &values)
{
    return Locate(fieldNames, values, LocateOptions{});
}

bool ClientDataSet::Locate(const QStringList &fieldNames, const QVariantList &values, LocateOptions options)
{
    d->requireActive();
    // Checked before the edit is left, as are the field names below, so a wrong call does not post
    // or cancel anything.
    if (fieldNames.size() != values.size()) {
        throw DataSetError(
            u"Locate needs one value per field (%1 fields, %2 values)"_s.arg(fieldNames.size()).arg(values.size()));
    }
    std::vector<LocateCondition> conditions;
    conditions.reserve(size_t(fieldNames.size()));
    bool possible = true;
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const int column = d->columnOf(fieldNames[i]);
        std::optional<LocateCondition> condition =
            prepare(d->packet.fields()[column], column, values[i], options.partialKey);
        if (!condition) {
            // The loop goes on after an impossible value, so that an unknown field name later in
            // the list still throws.
            possible = false;
            continue;
        }
        conditions.push_back(std::move(*condition));
    }
    leaveEditingOf(*this, *d);
    // A search without fields finds nothing rather than the first row.
    if (!possible || conditions.empty()) {
        return false;
    }
    // Scans from the top in visible order, not from the cursor, so the first match under the
    // current index wins. Rows hidden by a filter are not found, and without a match the cursor
    // and its flags stay.
    for (size_t position = 0; position < d->visible.size(); ++position) {
        const int row = d->visible[position];
        const bool all = std::all_of(conditions.begin(), conditions.end(),
                                     [&](const LocateCondition &c) { return matches(d->packet, row, c, options); });
        if (all) {
            d->cursor = int(position);
            d->eof = false;
            d->bof = false;
            emit cursorMoved();
            return true;
        }
    }
    return false;
}

// --- aggregates

double ClientDataSet::sum(QStringView field) const
{
    const int column = d->columnOf(field);
    double total = 0;
    // Covers the visible rows as stored: filtered rows are left out, and an edit counts once it is
    // posted. With no rows the sum is 0.
    for (int row : d->visible) {
        if (!d->packet.isNull(row, column)) {
            total += d->packet.number(row, column);
        }
    }
    return total;
}

Currency ClientDataSet::sumCurrency(QStringView field) const
{
    const int column = d->columnOf(field);
    // Adds in Currency, so the total does not pass through a double.
    Currency total;
    for (int row : d->visible) {
        if (!d->packet.isNull(row, column)) {
            total += d->packet.currency(row, column);
        }
    }
    return total;
}

int ClientDataSet::count(QStringView field) const
{
    const int column = d->columnOf(field);
    int total = 0;
    for (int row : d->visible) {
        // Adds 1 for a cell with a value and 0 for a null, so the result can be lower than
        // RecordCount.
        total += !d->packet.isNull(row, column);
    }
    return total;
}

const std::vector<int> &ClientDataSet::visibleRows() const
{
    // A live reference: posting, deleting, filtering or sorting changes the list under a caller
    // that keeps it, and can invalidate its iterators.
    return d->visible;
}
