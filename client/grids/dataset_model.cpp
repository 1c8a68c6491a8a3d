/*
 * Presents a dataset's visible rows as table cells and turns stored values into the text, check
 * state and alignment a view asks for. Setting the dataset or the columns binds columns to field
 * indexes again through rebind(), and display formats are parsed once in setColumns(), so painting
 * a cell reuses both results. Reads go from a view row through storedRow() to a packet row and on
 * to the number, currency or date formatters. Writes go back through the dataset's Edit and Post.
 * Dataset signals come in as a model reset or a refresh of all cells. A field index of -1 marks an
 * unbound column, and the accessors test for it before touching the dataset.
 */
#include "grids/dataset_model.h"

#include "base/date_formats.h"
#include "base/dialogs.h"

#include <client_dataset.h>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace grids {

namespace {

// Drops the quotes around literal text and keeps what they enclose, so a suffix written as " pcs"
// in quotes appears without them.
QString unquoted(QStringView text)
{
    QString out;
    for (QChar c : text)
        if (c != u'"' && c != u'\'')
            out += c;
    return out;
}

// Takes the span from the first to the last 0 or # as the digit pattern, with the rest as prefix
// and suffix. "#,##0.00" gives one integer digit at least, grouping and exactly two decimals;
// "0.0%" gives suffix % and the percent flag. A format without 0 or #, such as a date format,
// yields nullopt.
std::optional<NumberFormat> parseNumberFormat(QStringView format)
{
    // The section before the first semicolon serves all values; later sections are not read.
    const QStringView section = format.left(format.indexOf(u';') < 0 ? format.size() : format.indexOf(u';'));
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section[i] == u'0' || section[i] == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt;
    NumberFormat f;
    f.prefix = unquoted(section.left(first));
    f.suffix = unquoted(section.mid(last + 1));
    f.percent = section.contains(u'%');
    const QStringView pattern = section.mid(first, last - first + 1);
    const qsizetype dot = pattern.indexOf(u'.');
    const QStringView integer = dot < 0 ? pattern : pattern.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : pattern.mid(dot + 1);
    f.minIntegerDigits = int(integer.count(u'0'));
    f.grouping = integer.contains(u',');
    f.minDecimals = int(fraction.count(u'0'));
    // A # after the point allows a decimal that is dropped when zero: "0.0##" has minimum 1 and
    // maximum 3.
    f.maxDecimals = f.minDecimals + int(fraction.count(u'#'));
    return f;
}

// `digits` is the absolute value in fixed notation with f.maxDecimals decimals.
QString applyNumberFormat(const NumberFormat &f, QString digits, bool negative)
{
    const qsizetype dot = digits.indexOf(u'.');
    QString integer = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    // Optional decimals go while they are trailing zeros: with "0.##", 1.50 becomes 1.5 and 2.00
    // becomes 2.
    while (fraction.size() > f.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A lone zero is removed first and the padding below puts it back if the pattern asks for it,
    // so 0.5 reads .50 under "#.00" and 0.50 under "0.00".
    if (integer == u"0"_s)
        integer.clear();
    while (integer.size() < f.minIntegerDigits)
        integer.prepend(u'0');
    if (f.grouping) {
        // Works from the right so that an inserted comma does not shift the positions still to
        // come: 1234567 becomes 1234,567 and then 1,234,567.
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');
    }
    QString number = integer;
    if (!fraction.isEmpty())
        number += u'.' + fraction;
    // With "#" a value of zero has lost all its digits by now and would otherwise show as an empty
    // cell.
    if (number.isEmpty())
        number = u"0"_s;
    // The sign depends on the digits left after rounding: -0.004 under "0.00" shows 0.00, not
    // -0.00.
    bool zero = true;
    for (QChar c : number)
        if (c.isDigit() && c != u'0')
            zero = false;
    return (negative && !zero ? u"-"_s : QString()) + f.prefix + number + f.suffix;
}

QString formatNumber(double value, const std::optional<NumberFormat> &f)
{
    // Infinity and NaN show as an empty text.
    if (!std::isfinite(value))
        return {};
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3.
    if (!f)
        return QString::number(value, 'g', 15);
    const double scaled = f->percent ? value * 100 : value;
    // Halves away from zero, as amounts are rounded everywhere else; printf would round them to even.
    double magnitude = std::fabs(scaled);
    // For 0.125 with two decimals, 12.5 rounds to 13 and gives 0.13. The limit lies just under
    // 2^53, up to which a double holds whole numbers exactly; larger products skip this step and
    // leave the rounding to QString::number.
    const double factor = std::pow(10.0, f->maxDecimals);
    if (magnitude * factor < 9.0e15)
        magnitude = std::round(magnitude * factor) / factor;
    QString digits = QString::number(magnitude, 'f', f->maxDecimals);
    return applyNumberFormat(*f, digits, scaled < 0);
}

// Rounds in Currency itself, so an amount does not pass through a double unless the format is a
// percentage.
QString formatCurrency(Currency value, const std::optional<NumberFormat> &f)
{
    if (!f)
        return value.toWire();
    if (f->percent)
        return formatNumber(value.toDouble(), f);
    const int decimals = std::min(f->maxDecimals, 4);
    Currency rounded = value.rounded(decimals);
    const bool negative = rounded.units() < 0;
    QString digits = (negative ? -rounded : rounded).toString(decimals);
    // Currency is asked for four decimals at most; a longer pattern is filled with zeros, since
    // applyNumberFormat() expects maxDecimals digits.
    if (f->maxDecimals > 4)
        digits += QString(f->maxDecimals - 4, u'0');
    return applyNumberFormat(*f, digits, negative);
}

// Date formats are written with the original's letters: "mm" month, "nn" minutes.
QString qtDateTimeFormat(const QString &format)
{
    QString qt = format;
    // The order matters: months must become MM before minutes become mm, or the minutes would turn
    // into months too. "yyyy-mm-dd hh:nn:ss" becomes "yyyy-MM-dd HH:mm:ss", and HH selects the
    // 24-hour clock.
    qt.replace(u"mm"_s, u"MM"_s).replace(u"nn"_s, u"mm"_s).replace(u"hh"_s, u"HH"_s);
    return qt;
}

bool numericType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

} // namespace

// "TRUE", "1" and "-1" count as set; "0", an empty text and other words do not.
bool isTickedValue(const QString &text)
{
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = text.toDouble(&number);
    return number && value != 0;
}

QString formatNumber(double value, QStringView format)
{
    return formatNumber(value, parseNumberFormat(format));
}

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSet(ClientDataSet *dataSet)
{
    beginResetModel();
    // Without this the former dataset's signals would go on resetting this model.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &ClientDataSet::layoutChanged, this, &DataSetModel::onLayoutChanged);
        connect(m_dataSet, &ClientDataSet::rowChanged, this, &DataSetModel::onRowChanged);
        // Unbinding the columns while keeping their number lets titles stay, and the accessors
        // stop at the -1 before they use the dataset that is gone.
        connect(m_dataSet, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_fields.assign(m_fields.size(), -1);
            endResetModel();
        });
    }
    rebind();
    endResetModel();
}

void DataSetModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_formats.clear();
    m_formats.reserve(size_t(m_columns.size()));
    for (const GridColumn &column : std::as_const(m_columns))
        m_formats.push_back({parseNumberFormat(column.displayFormat), qtDateTimeFormat(column.displayFormat)});
    rebind();
    endResetModel();
}

// Keeps m_fields as long as m_columns. Must run whenever the dataset, its layout or the columns
// change, because the indexes are positions in the current packet.
void DataSetModel::rebind()
{
    m_fields.assign(size_t(m_columns.size()), -1);
    if (!m_dataSet)
        return;
    const DataPacket &packet = m_dataSet->packet();
    for (qsizetype c = 0; c < m_columns.size(); ++c)
        m_fields[size_t(c)] = packet.fieldIndex(m_columns[c].fieldName);
}

void DataSetModel::onLayoutChanged()
{
    // The dataset has already changed; a reset is what a view handles in O(1) for any row count.
    beginResetModel();
    rebind();
    endResetModel();
}

// Refreshes the whole grid whichever row changed, as the argument is a stored row and not a view
// row. The range is skipped when there are no cells, while footers are told in either case.
void DataSetModel::onRowChanged(int)
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    emit valuesChanged();
}

int DataSetModel::fieldIndex(int column) const
{
    return column >= 0 && size_t(column) < m_fields.size() ? m_fields[size_t(column)] : -1;
}

bool DataSetModel::isNumeric(int column) const
{
    const int field = fieldIndex(column);
    return field >= 0 && numericType(m_dataSet->fieldDefs().at(field).type);
}

bool DataSetModel::isTick(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return false;
    const int field = fieldIndex(column);
    return m_columns[column].tick || (field >= 0 && m_dataSet->fieldDefs().at(field).type == FieldType::Boolean);
}

// The column's own setting wins, then a check box is centred, then the field type decides.
Qt::Alignment DataSetModel::alignment(int column) const
{
    if (column >= 0 && column < m_columns.size() && m_columns[column].alignment)
        return *m_columns[column].alignment;
    if (isTick(column))
        return Qt::AlignCenter;
    return (isNumeric(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Maps a view row to its packet row: with visible rows 4 and 7, view row 1 gives 7. Returns -1
// outside the range or without a dataset.
int DataSetModel::storedRow(int row) const
{
    if (!m_dataSet)
        return -1;
    const std::vector<int> &rows = m_dataSet->visibleRows();
    return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->active())
        return 0;
    return int(m_dataSet->visibleRows().size());
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Chooses the formatter by the type of the value, not of the field, so a footer can pass a count
// or sum whose type differs from the column's.
QString DataSetModel::formatValue(int column, const QVariant &value) const
{
    if (!value.isValid() || column < 0 || column >= m_columns.size())
        return {};
    const bool unformatted = m_columns[column].displayFormat.isEmpty();
    const ColumnFormat &format = m_formats[size_t(column)];
    if (value.metaType() == QMetaType::fromType<Currency>())
        return formatCurrency(value.value<Currency>(), format.number);
    if (value.metaType() == QMetaType::fromType<double>())
        return formatNumber(value.toDouble(), format.number);
    if (value.metaType() == QMetaType::fromType<int>() || value.metaType() == QMetaType::fromType<qint64>())
        return unformatted ? value.toString() : formatNumber(double(value.toLongLong()), format.number);
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return unformatted ? value.toDateTime().toString(core::dateTimeFormat())
                           : value.toDateTime().toString(format.dateTime);
    return value.toString();
}

QString DataSetModel::displayText(int row, int column) const
{
    return storedDisplayText(storedRow(row), column);
}

QString DataSetModel::storedDisplayText(int stored, int column) const
{
    const int field = fieldIndex(column);
    // The field test comes first because it also covers a missing dataset, for which all columns
    // are unbound.
    if (field < 0 || stored < 0 || stored >= m_dataSet->packet().rowCount())
        return {};
    const DataPacket &packet = m_dataSet->packet();
    if (packet.isNull(stored, field))
        return {};
    if (isTick(column))
        return isTickedValue(packet.text(stored, field)) ? QString::fromUtf16(tickedText) : QString();
    const FieldType type = m_dataSet->fieldDefs().at(field).type;
    if (m_columns[column].displayFormat.isEmpty()) {
        // A date-time field without a format of its own shows the program's date and time format.
        if (type == FieldType::DateTime) {
            if (const QDateTime moment = packet.dateTime(stored, field); moment.isValid())
                return moment.toString(core::dateTimeFormat());
        }
        return packet.text(stored, field);
    }
    const ColumnFormat &format = m_formats[size_t(column)];
    switch (type) {
    case FieldType::Currency:
        return formatCurrency(packet.currency(stored, field), format.number);
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return formatNumber(packet.number(stored, field), format.number);
    case FieldType::DateTime:
        return packet.dateTime(stored, field).toString(format.dateTime);
    default:
        return packet.text(stored, field);
    }
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // The view draws the check box from CheckStateRole; a text here would appear beside it.
        // displayText() still returns the tick mark for callers that need text.
        if (isTick(index.column()))
            return QString();
        return displayText(index.row(), index.column());
    case Qt::CheckStateRole:
        // An invalid result means no check box at all, unlike Unchecked, which draws an empty one.
        if (!isTick(index.column()) || storedRow(index.row()) < 0)
            return {};
        return displayText(index.row(), index.column()).isEmpty() ? Qt::Unchecked : Qt::Checked;
    // An editor gets the stored text without the display format, so grouping commas or a percent
    // sign do not come back through setData().
    case Qt::EditRole: {
        const int field = fieldIndex(index.column());
        const int stored = storedRow(index.row());
        if (field < 0 || stored < 0)
            return {};
        return m_dataSet->packet().text(stored, field);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1; // the record number
    return section >= 0 && section < m_columns.size() ? m_columns[section].title : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && fieldIndex(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldIndex(index.column());
    if (role != Qt::EditRole || !m_editable || field < 0 || storedRow(index.row()) < 0)
        return false;
    ClientDataSet &ds = *m_dataSet;
    // Fields are written on the dataset's current record, so the cursor must be on the edited row
    // first. RecNo counts from 1 and model rows from 0.
    if (ds.RecNo() != index.row() + 1)
        ds.setRecNo(index.row() + 1);
    // If the dataset is already being edited or inserted into, the value joins that pending
    // change, and posting or cancelling it is left to whoever began it. From Browse, this call
    // opens and posts its own edit.
    const bool startedEdit = ds.state() == DataSetState::Browse;
    try {
        if (startedEdit)
            ds.Edit();
        ds.fieldAt(field).setString(value.toString());
        if (startedEdit)
            ds.Post();
    } catch (const DataSetError &e) {
        // Cancels just the edit opened here, so a rejected value returns the dataset to browsing
        // without discarding a change begun elsewhere.
        if (startedEdit)
            ds.Cancel();
        core::dialogs().inform(e.text());
        return false;
    } catch (const PacketError &e) {
        if (startedEdit)
            ds.Cancel();
        core::dialogs().inform(e.text());
        return false;
    }
    return true;
}

} // namespace grids
