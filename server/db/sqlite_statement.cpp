#include "sqlite_statement.h"

#include "sql_text_check.h"
#include "sql_text_errors.h"

#include <algorithm>
#include <sqlite3.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

class Statement
{
public:
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt *m_stmt = nullptr;
};

// Compiles exactly one statement. The guard, installed by the caller, refuses what it must.
bool prepareOne(sqlite3 *db, const QString &sql, Statement &st, QString *refusal)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st.m_stmt, &tail);
    if (rc != SQLITE_OK) {
        *refusal = sqliteFailureText(QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    if (!st.m_stmt) {
        *refusal = u"SQL语句为空"_s;
        return false;
    }
    const qsizetype used = tail ? tail - utf8.constData() : utf8.size();
    if (!onlyBlanksAndComments(QString::fromUtf8(utf8.constData() + used, utf8.size() - used))) {
        *refusal = u"一次只能执行一条SQL语句"_s;
        return false;
    }
    return true;
}

FieldDef fieldFromDeclaredType(const QString &name, const char *decl, int firstValueType)
{
    const QByteArray d = QByteArray(decl ? decl : "").toUpper();
    if (d.contains("INT")) {
        return {name, FieldType::LargeInt, 0};
    }
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUMERIC")) {
        return {name, FieldType::Float, 0};
    }
    if (d.contains("BLOB")) {
        return {name, FieldType::Blob, 0};
    }
    if (!d.isEmpty()) {
        return {name, FieldType::Memo, 0};
    }
    switch (firstValueType) {
    case SQLITE_INTEGER:
        return {name, FieldType::LargeInt, 0};
    case SQLITE_FLOAT:
        return {name, FieldType::Float, 0};
    case SQLITE_BLOB:
        return {name, FieldType::Blob, 0};
    default:
        return {name, FieldType::Memo, 0};
    }
}

// The cells of the current row: each read once through its value (sqlite3_column_value) for its
// storage class and, for texts and blobs, its byte count, which serve the row's size check and the
// copy. Every sqlite3_column_* call goes through the statement's checks again; the value calls
// do not. The connection is used by this thread alone while the query runs (Qt opens it without
// SQLite's mutex), so the unprotected values may be read.
struct RowShape
{
    std::vector<sqlite3_value *> values;
    std::vector<int> storage;
    std::vector<int> bytes;

    explicit RowShape(int columns) : values(size_t(columns)), storage(size_t(columns)), bytes(size_t(columns)) {}

    // What the row's cells will add to a packet, read before any of them is copied: the bytes of
    // texts and blobs (sqlite3_value_bytes reads the size without converting) and a number's eight.
    qint64 read(sqlite3_stmt *st)
    {
        qint64 total = 0;
        for (size_t i = 0; i < storage.size(); ++i) {
            values[i] = sqlite3_column_value(st, int(i));
            storage[i] = sqlite3_value_type(values[i]);
            const bool sized = storage[i] == SQLITE_TEXT || storage[i] == SQLITE_BLOB;
            bytes[i] = sized ? sqlite3_value_bytes(values[i]) : 0;
            total += sized ? bytes[i] : 8;
        }
        return total;
    }
    // The bytes of cell i, once its text or blob has been asked for: the size read with the row,
    // unless SQLite has just converted a number to text.
    int size(int i) const
    {
        const int kind = storage[size_t(i)];
        return kind == SQLITE_TEXT || kind == SQLITE_BLOB ? bytes[size_t(i)] : sqlite3_value_bytes(values[size_t(i)]);
    }
    // The cell as text (a number converted by SQLite) or as the bytes of a blob.
    QByteArrayView text(int i) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(values[size_t(i)]));
        return QByteArrayView(p, size(i));
    }
    QByteArrayView blob(int i) const
    {
        const auto *p = static_cast<const char *>(sqlite3_value_blob(values[size_t(i)]));
        return QByteArrayView(p, size(i));
    }
    qint64 integer(int i) const { return sqlite3_value_int64(values[size_t(i)]); }
    double number(int i) const { return sqlite3_value_double(values[size_t(i)]); }
};

// Cell i of the current row into the filler's row (NULL stays NULL). A text that is not valid
// UTF-8 is repaired on the way in.
void readCell(PacketFiller &filler, int i, FieldType type, const RowShape &shape)
{
    const int storage = shape.storage[size_t(i)];
    if (storage == SQLITE_NULL) {
        return;
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (storage == SQLITE_INTEGER) {
            filler.setInteger(i, shape.integer(i));
        } else if (storage == SQLITE_FLOAT) {
            filler.setNumber(i, shape.number(i));
        } else {
            filler.setText(i, shape.text(i));
        }
        return;
    case FieldType::Float:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            filler.setNumber(i, shape.number(i));
        } else {
            filler.setText(i, shape.text(i));
        }
        return;
    case FieldType::Currency:
        if (storage == SQLITE_INTEGER) {
            filler.setCurrency(i, Currency::fromInteger(shape.integer(i)));
        } else if (storage == SQLITE_FLOAT) {
            const std::optional<Currency> c = Currency::fromDouble(shape.number(i));
            if (!c) {
                throw PacketError(u"金额超出范围"_s);
            }
            filler.setCurrency(i, *c);
        } else {
            filler.setText(i, shape.text(i));
        }
        return;
    case FieldType::Boolean:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            filler.setBoolean(i, shape.number(i) != 0);
        } else {
            filler.setText(i, shape.text(i));
        }
        return;
    case FieldType::Blob:
        filler.setText(i, shape.blob(i));
        return;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::DateTime:
        // Straight from SQLite's UTF-8 into the packet.
        filler.setText(i, storage == SQLITE_BLOB ? shape.blob(i) : shape.text(i));
        return;
    }
}

QString stepError(sqlite3 *db)
{
    return sqliteFailureText(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

void addUniqueField(DataPacket &packet, FieldDef field)
{
    const QString base = field.name;
    for (int k = 1; !packet.addField(field); ++k) {
        field.name = base + u'_' + QString::number(k);
    }
}

FieldDef fieldFor(const QString &name, const ColumnInfo &info)
{
    switch (info.type) {
    case ColumnType::Text:
        return info.width > 0 ? FieldDef{name, FieldType::String, info.width} : FieldDef{name, FieldType::Memo, 0};
    case ColumnType::Memo:
        return {name, FieldType::Memo, 0};
    case ColumnType::Integer:
    case ColumnType::Identity:
        return {name, FieldType::Integer, 0};
    case ColumnType::BigInt:
        return {name, FieldType::LargeInt, 0};
    case ColumnType::Float:
        return {name, FieldType::Float, 0};
    case ColumnType::Money:
        return {name, FieldType::Currency, 0};
    case ColumnType::Flag:
        return {name, FieldType::Boolean, 0};
    case ColumnType::Date:
        return {name, FieldType::String, 10};
    case ColumnType::DateTime:
        return {name, FieldType::String, 20};
    case ColumnType::Blob:
        return {name, FieldType::Blob, 0};
    }
    return {name, FieldType::Memo, 0};
}

std::optional<DataPacket> sqliteQuery(sqlite3 *db, const QString &sql, ColumnCatalogue &columns, const TextWatch &watch,
                                      QString *refusal)
{
    Statement st;
    if (!prepareOne(db, sql, st, refusal)) {
        return std::nullopt;
    }
    if (!sqlite3_stmt_readonly(st.m_stmt)) {
        *refusal = u"查询语句不能修改数据"_s;
        return std::nullopt;
    }
    const int n = sqlite3_column_count(st.m_stmt);
    std::vector<std::optional<ColumnInfo>> known(n);
    QStringList names;
    for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(st.m_stmt, i));
        const char *table = sqlite3_column_table_name(st.m_stmt, i);
        const char *origin = sqlite3_column_origin_name(st.m_stmt, i);
        if (table && origin) {
            known[i] = columns.find(QString::fromUtf8(table), QString::fromUtf8(origin));
        }
    }
    int rc = sqlite3_step(st.m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *refusal = rc == SQLITE_TOOBIG ? watch.tooLargeText() : stepError(db);
        return std::nullopt;
    }
    DataPacket packet;
    std::vector<FieldType> types(n);
    // Columns of an expression are typed from their first value; a whole number there may be
    // followed by fractions (a sum that starts at 0), which must not be rounded into it.
    std::vector<int> wholeFromFirstValue;
    for (int i = 0; i < n; ++i) {
        const int firstType = rc == SQLITE_ROW ? sqlite3_column_type(st.m_stmt, i) : SQLITE_NULL;
        const char *declared = sqlite3_column_decltype(st.m_stmt, i);
        FieldDef f = known[i] ? fieldFor(names[i], *known[i]) : fieldFromDeclaredType(names[i], declared, firstType);
        if (!known[i] && !(declared && *declared) && f.type == FieldType::LargeInt) {
            wholeFromFirstValue.push_back(i);
        }
        types[i] = f.type;
        addUniqueField(packet, std::move(f));
    }
    try {
        int capacity = 0;
        RowShape shape(n);
        PacketFiller filler(packet);
        while (rc == SQLITE_ROW) {
            if (packet.rowCount() == capacity) { // the count is known only at the end
                capacity = std::max(1024, capacity * 2);
                packet.reserveRows(capacity);
            }
            if (const QString why = watch.admitRow(packet.memoryUsage(), shape.read(st.m_stmt)); !why.isEmpty()) {
                *refusal = why;
                return std::nullopt;
            }
            filler.appendRow();
            for (auto it = wholeFromFirstValue.begin(); it != wholeFromFirstValue.end();) {
                if (sqlite3_column_type(st.m_stmt, *it) == SQLITE_FLOAT) {
                    packet.widenToFloat(*it);
                    types[size_t(*it)] = FieldType::Float;
                    it = wholeFromFirstValue.erase(it);
                } else {
                    ++it;
                }
            }
            for (int i = 0; i < n; ++i) {
                readCell(filler, i, types[i], shape);
            }
            rc = sqlite3_step(st.m_stmt);
        }
    } catch (const PacketError &e) {
        *refusal = u"第 %1 行：%2"_s.arg(packet.rowCount()).arg(e.text());
        return std::nullopt;
    }
    if (rc != SQLITE_DONE) {
        *refusal = rc == SQLITE_TOOBIG ? watch.tooLargeText() : stepError(db);
        return std::nullopt;
    }
    // The last row may have grown the packet's buffers past what was held for it.
    if (const QString why = watch.admitRow(packet.memoryUsage(), 0); !why.isEmpty()) {
        *refusal = why;
        return std::nullopt;
    }
    return packet;
}

bool sqliteCommand(sqlite3 *db, const QString &sql, const TextWatch &watch, QString *refusal, qint64 *rows)
{
    Statement st;
    if (!prepareOne(db, sql, st, refusal)) {
        return false;
    }
    int rc = sqlite3_step(st.m_stmt);
    while (rc == SQLITE_ROW) { // INSERT ... RETURNING: the rows are not wanted
        rc = sqlite3_step(st.m_stmt);
    }
    if (rc != SQLITE_DONE) {
        *refusal = rc == SQLITE_TOOBIG ? watch.valueTooLongText() : stepError(db);
        return false;
    }
    *rows = sqlite3_changes64(db);
    return true;
}

} // namespace db
