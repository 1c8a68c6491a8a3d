/*
 * Stores the logical type, width and secrecy of columns in wx_columns and answers questions from
 * those rows. Table and column names are lower-cased on insert and on lookup, so callers may pass
 * them in any case. Types are written through typeName and read back through typeFromName, which
 * share one set of spellings. ensureMetadataTables has to come before any recording or lookup,
 * since the queries need its tables.
 */
#include "schema_metadata.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// These spellings are stored in column_type, so changing one makes rows already written with the
// old word unreadable to typeFromName.
QString typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return u"text"_s;
    case ColumnType::Memo:
        return u"memo"_s;
    case ColumnType::Integer:
        return u"integer"_s;
    case ColumnType::BigInt:
        return u"bigint"_s;
    case ColumnType::Float:
        return u"float"_s;
    case ColumnType::Money:
        return u"money"_s;
    case ColumnType::Flag:
        return u"flag"_s;
    case ColumnType::Date:
        return u"date"_s;
    case ColumnType::DateTime:
        return u"datetime"_s;
    case ColumnType::Blob:
        return u"blob"_s;
    case ColumnType::Identity:
        return u"identity"_s;
    }
    return {};
}

std::optional<ColumnType> typeFromName(const QString &name)
{
    // A type missing from this list could be recorded but never read back, so a new one belongs
    // both here and in the switch of typeName.
    static const ColumnType all[] = {ColumnType::Text,     ColumnType::Memo,  ColumnType::Integer, ColumnType::BigInt,
                                     ColumnType::Float,    ColumnType::Money, ColumnType::Flag,    ColumnType::Date,
                                     ColumnType::DateTime, ColumnType::Blob,  ColumnType::Identity};
    for (ColumnType t : all) {
        if (typeName(t) == name) {
            return t;
        }
    }
    return std::nullopt;
}

} // namespace

void ensureMetadataTables(Transaction &tx)
{
    tx.exec(u"CREATE TABLE IF NOT EXISTS wx_schema_version (version integer PRIMARY KEY, description text NOT NULL, "
            "applied_at varchar(20) NOT NULL)"_s);
    tx.exec(u"CREATE TABLE IF NOT EXISTS wx_columns (table_name varchar(100) NOT NULL, column_name varchar(100) NOT "
            "NULL, column_type varchar(20) NOT NULL, width integer NOT NULL, secret integer NOT NULL, "
            "PRIMARY KEY (table_name, column_name))"_s);
}

void recordColumn(Transaction &tx, const QString &table, const Column &column, bool secret)
{
    // A plain insert: recording the same table and column twice, even in different case, violates
    // the primary key.
    tx.exec(u"INSERT INTO wx_columns (table_name, column_name, column_type, width, secret) VALUES (?, ?, ?, ?, ?)"_s,
            {table.toLower(), column.name.toLower(), typeName(column.type), column.width, secret ? 1 : 0});
}

void recordTable(Transaction &tx, const Table &table)
{
    for (const Column &c : table.columns) {
        recordColumn(tx, table.name, c, table.secret);
    }
}

bool isRecordedSecret(SqlRunner &tx, const QString &table)
{
    // max() over no rows gives NULL, so an unrecorded table counts as not secret; flags 0, 1, 0
    // give 1, so one secret column marks the whole table.
    const QVariant v = tx.scalar(u"SELECT max(secret) FROM wx_columns WHERE table_name = ?"_s, {table.toLower()});
    return v.isValid() && !v.isNull() && v.toInt() != 0;
}

QSet<QString> secretTables(SqlRunner &tx)
{
    QSet<QString> names;
    QSqlQuery q = tx.exec(u"SELECT DISTINCT table_name FROM wx_columns WHERE secret <> 0"_s);
    while (q.next()) {
        names.insert(q.value(0).toString().toLower());
    }
    return names;
}

bool isInternalTable(QStringView lowerName)
{
    // The comparison is case-sensitive: "WX_columns" would not match.
    return lowerName.startsWith(u"wx_") || lowerName.startsWith(u"sqlite_");
}

std::optional<ColumnInfo> ColumnCatalogue::find(const QString &table, const QString &column)
{
    const QString key = table.toLower() + u'.' + column.toLower();
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.cend()) {
        return *cached;
    }
    std::optional<ColumnInfo> info;
    QSqlQuery q = m_tx.exec(u"SELECT column_type, width FROM wx_columns WHERE table_name = ? AND column_name = ?"_s,
                            {table.toLower(), column.toLower()});
    if (q.next()) {
        if (const auto type = typeFromName(q.value(0).toString())) {
            info = ColumnInfo{*type, q.value(1).toInt()};
        }
    }
    // Misses are cached too, so a column recorded after a failed lookup stays unknown to this
    // catalogue.
    m_cache.insert(key, info);
    return info;
}

} // namespace db
