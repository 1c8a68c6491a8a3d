// The column storage behind DataPacket, shared by its two source files. Internal to wx_common.
//
// Every column keeps one null flag per row. Number-like cells (Integer, LargeInt, Boolean, Float as
// its bit pattern, Currency as ten-thousandths) live in one flat int64 array. Byte-like cells
// (String, Memo and DateTime as UTF-8 text, Blob as raw bytes) live in one buffer per column,
// addressed by an offset and length per row. A rewritten cell that no longer fits its old place is
// appended at the end of the buffer; the buffer is compacted when more than half of it is dead.
#pragma once

#include "data_packet.h"

#include <QHash>
#include <limits>
#include <vector>

// A column's bytes are addressed by 32-bit offsets.
constexpr qsizetype maxColumnBytes = std::numeric_limits<quint32>::max();

struct CellSpan
{
    quint32 offset = 0;
    quint32 length = 0;
};

// Characters of a UTF-8 text: every byte but the continuation bytes starts one.
inline qsizetype codePointCount(QByteArrayView utf8)
{
    qsizetype count = 0;
    for (char c : utf8) {
        count += (quint8(c) & 0xC0) != 0x80;
    }
    return count;
}

// Whether UTF-8 text is longer than a String field allows; the byte count settles most texts
// without counting characters.
inline bool exceedsStringSize(const FieldDef &def, QByteArrayView utf8)
{
    return def.type == FieldType::String && def.size > 0 && utf8.size() > def.size && codePointCount(utf8) > def.size;
}

inline bool storesBytes(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::DateTime ||
           type == FieldType::Blob;
}

struct PacketColumn
{
    explicit PacketColumn(const FieldDef &field) : def(field) {}

    FieldDef def;
    std::vector<qint64> numbers;
    std::vector<CellSpan> spans;
    std::vector<char> bytes;
    qsizetype deadBytes = 0;
    std::vector<quint8> nulls; // 1 = NULL

    bool isNull(int row) const { return nulls[size_t(row)] != 0; }
    QByteArrayView cellBytes(int row) const
    {
        const CellSpan span = spans[size_t(row)];
        return QByteArrayView(bytes.data() + span.offset, span.length);
    }
    void appendNull()
    {
        nulls.push_back(1);
        if (storesBytes(def.type)) {
            spans.push_back(CellSpan{});
        } else {
            numbers.push_back(0);
        }
    }
    void insertNull(int at);
    void remove(int row);
    void clear();
    void reserve(int rows);
    // Appends `count` NULL cells at once.
    void appendNulls(int count);
    void setNull(int row);
    void storeNumber(int row, qint64 value);
    // Throws PacketError naming `fieldName` when the buffer would pass 4 GiB.
    void storeBytes(int row, QByteArrayView value, const QString &fieldName);
    void copyCell(int row, const PacketColumn &from, int fromRow, const QString &fieldName);
    bool cellEquals(int row, const PacketColumn &other, int otherRow) const;
    qsizetype memoryUsage() const;

private:
    void compact();
};

struct DataPacket::Data
{
    QList<FieldDef> fields;
    std::vector<PacketColumn> columns;
    // Case-folded name -> first column of that name; only for packets with many fields, where a
    // linear scan with a case-insensitive compare would cost more than folding the looked-up name.
    QHash<QString, int> foldedNames;
    int rows = 0;

    void rebuildNameIndex();
};
