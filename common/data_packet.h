// DataPacket: the table that crosses the wire and that a ClientDataSet holds: named, typed fields
// and rows of cells, any of which may be NULL. Storage is by column (numbers in flat arrays, text as
// UTF-8 in one buffer per column), so that a packet of 100 000 rows costs about what its JSON does.
//
// Field names are looked up without regard to case: fieldIndex(u"p_id") finds "P_ID" (PostgreSQL
// returns lower-case column names).
#pragma once

#include "currency.h"
#include "field_type.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct PacketColumn;

class DataPacket
{
public:
    DataPacket();
    explicit DataPacket(const QList<FieldDef> &fields);
    DataPacket(const DataPacket &other);
    DataPacket(DataPacket &&other) noexcept;
    DataPacket &operator=(const DataPacket &other);
    DataPacket &operator=(DataPacket &&other) noexcept;
    ~DataPacket();

    const QList<FieldDef> &fields() const;
    int fieldCount() const;
    // -1 when there is no such field; case-insensitive.
    int fieldIndex(QStringView name) const;
    // Adds a field at the end; existing rows get NULL in it. Refuses (returns false) a duplicate name.
    bool addField(const FieldDef &field);
    // Drops a field and its cells; the fields after it move one place to the front.
    void removeField(int column);
    // Turns an Integer or LargeInt field into a Float field, its stored whole numbers into the same
    // numbers as Float; for a reader that typed a column from its first value and then meets a
    // fraction further down. Other fields stay as they are.
    void widenToFloat(int column);

    int rowCount() const;
    // Appends a row of NULLs and returns its index.
    int appendRow();
    // Appends `count` rows of NULLs at once, as that many appendRow() calls would.
    void appendNullRows(int count);
    // Inserts a row of NULLs before row `at` (0..rowCount()).
    void insertRow(int at);
    void removeRow(int row);
    void clearRows();
    void reserveRows(int rows);

    bool isNull(int row, int column) const;
    void setNull(int row, int column);

    // Typed reads convert between kinds as a client dataset's fields do (a number read as text gives
    // its decimal form, text read as a number parses it, NULL gives the empty text, 0 or false).
    QString text(int row, int column) const;
    qint64 integer(int row, int column) const;
    double number(int row, int column) const;
    Currency currency(int row, int column) const;
    bool boolean(int row, int column) const;
    QByteArray bytes(int row, int column) const;
    // A DateTime cell as local date-time (text cells holding a date-time are read as one); invalid
    // for NULL and for text that is not a date-time.
    QDateTime dateTime(int row, int column) const;
    // The stored bytes of a String, Memo, DateTime (canonical "yyyy-MM-dd HH:mm:ss" text) or Blob
    // cell without a copy; empty for NULL and other types. Valid until the packet is next changed.
    QByteArrayView utf8(int row, int column) const;
    // The cell as a QVariant of the field's natural type (QString, int, qint64, bool, double,
    // Currency, QDateTime, QByteArray), or an invalid QVariant for NULL. For models and generic code; the
    // typed reads are faster.
    QVariant value(int row, int column) const;

    // Typed writes convert into the field's type; a value that does not fit the type (text that is
    // not a number written to an Integer field, text longer than a String field's size) throws
    // PacketError.
    void setText(int row, int column, const QString &value);
    void setInteger(int row, int column, qint64 value);
    void setNumber(int row, int column, double value);
    void setCurrency(int row, int column, Currency value);
    void setBoolean(int row, int column, bool value);
    void setBytes(int row, int column, const QByteArray &value);
    // An invalid date-time means NULL.
    void setDateTime(int row, int column, const QDateTime &value);
    // As setText with the text given as UTF-8 (which the caller has checked); for a Blob field the
    // bytes are stored as they are. An empty text makes a cell of a non-text field NULL.
    void setUtf8(int row, int column, QByteArrayView utf8);
    // Invalid QVariant means NULL.
    void setValue(int row, int column, const QVariant &value);

    // Copies row `fromRow` of `from` (same field layout) to the end of this packet.
    void appendRowFrom(const DataPacket &from, int fromRow);
    // Overwrites row `row` with row `fromRow` of `from` (same field layout).
    void setRowFrom(int row, const DataPacket &from, int fromRow);
    // Orders two cells of one column: NULL first, numbers numerically, text by code point (UTF-8
    // byte order), optionally ignoring case. Negative, zero or positive.
    int compareCells(int column, int rowA, int rowB, bool caseInsensitive = false) const;

    // Approximate bytes held by the cells, for memory checks.
    qsizetype memoryUsage() const;

    friend bool operator==(const DataPacket &a, const DataPacket &b);

    // The storage of one column (data_packet_storage.h), for the codecs inside common/ that read and
    // fill whole packets without a per-cell call. Not for other code.
    const PacketColumn &columnStorage(int column) const;
    PacketColumn &columnStorage(int column);

private:
    struct Data;
    // The column of a cell; throws PacketError when the row or column is out of range.
    PacketColumn &checkedColumn(int row, int column) const;
    std::unique_ptr<Data> d;
};

// Fills a packet row by row, for a reader that copies a result into it: each write goes into the
// last appended row with the conversions (and refusals) of DataPacket's typed write of that name,
// straight into its column. The packet's fields must not be added while a filler writes to it.
class PacketFiller
{
public:
    explicit PacketFiller(DataPacket &packet);

    // Appends a row of NULLs for the writes that follow; its index.
    int appendRow();
    // Text as bytes, as DataPacket::setBytes takes them: stored as they are in a Blob field, read as
    // UTF-8 (repaired where it is not) in any other, and converted to the field's type.
    void setText(int column, QByteArrayView bytes);
    void setInteger(int column, qint64 value);
    void setNumber(int column, double value);
    void setCurrency(int column, Currency value);
    void setBoolean(int column, bool value);

private:
    DataPacket &m_packet;
    std::vector<PacketColumn *> m_columns;
    int m_row = -1;
};

// A cell or packet operation that cannot be carried out; its text is shown to the operator.
class PacketError
{
public:
    explicit PacketError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
