/*
 * Resolves a result column's table and column numbers to its recorded ColumnInfo, asking the
 * database only on a cache miss. PgColumnOrigins::find splits its schema key into database and
 * version, tries the process-wide store, then reads the catalogue and stores the answer. That
 * store is shared by all instances, so its mutex guards each access.
 */
#include "pg_column_origins.h"

#include <QHash>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <map>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// What is known of one database at one schema version; a new version replaces it.
struct Known
{
    QString version;
    QHash<quint64, std::optional<ColumnInfo>> byColumn; // table number << 32 | column number
};

struct Store
{
    std::mutex mutex;
    std::map<QString, Known> byDatabase;
};

Store &store()
{
    static Store known;
    return known;
}

// The database part and the version part of a key made by pgSchemaKey.
std::pair<QString, QString> splitKey(const QString &key)
{
    // Splits at the last @, so one in the host part stays with the database:
    // "localhost:5432/16384@7" gives "localhost:5432/16384" and "7".
    const qsizetype at = key.lastIndexOf(u'@');
    return {key.left(at), key.mid(at + 1)};
}

std::optional<ColumnInfo> lookUp(SqlRunner &tx, Oid table, int column)
{
    QSqlQuery q = tx.exec(u"SELECT c.relname, a.attname FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                          "WHERE c.oid = ? AND a.attnum = ?"_s,
                          {qint64(table), column});
    if (!q.next()) {
        return std::nullopt;
    }
    const QString tableName = q.value(0).toString();
    const QString columnName = q.value(1).toString();
    q.finish();
    return ColumnCatalogue(tx).find(tableName, columnName);
}

} // namespace

const char pgSchemaQuery[] = "SELECT (SELECT oid FROM pg_database WHERE datname = current_database()), "
                             "(SELECT max(version) FROM wx_schema_version)";

QString pgSchemaKey(PGconn *conn, const QByteArray &database, const QByteArray &version)
{
    return QString::fromUtf8(PQhost(conn)) + u':' + QString::fromUtf8(PQport(conn)) + u'/' +
           QString::fromLatin1(database) + u'@' + QString::fromLatin1(version);
}

std::optional<ColumnInfo> PgColumnOrigins::find(Oid table, int column)
{
    // libpq reports table 0 for a computed column, which has no origin to look up.
    if (table == 0 || column <= 0) {
        return std::nullopt;
    }
    // Table 16384, column 3 gives 16384 * 2^32 + 3 = 70368744177667.
    const quint64 key = quint64(table) << 32 | quint32(column);
    const auto [database, version] = splitKey(m_schema);
    Store &all = store();
    {
        const std::lock_guard lock(all.mutex);
        const Known &known = all.byDatabase[database];
        if (known.version == version) {
            if (const auto found = known.byColumn.constFind(key); found != known.byColumn.cend()) {
                return *found;
            }
        }
    }
    // Queried without the mutex, so other threads need not wait for the database; two may look up
    // the same column, and the later insert replaces an equal entry.
    const std::optional<ColumnInfo> info = lookUp(m_tx, table, column);
    const std::lock_guard lock(all.mutex);
    Known &known = all.byDatabase[database];
    // Checked again because another thread may have replaced the entry while the mutex was free.
    if (known.version != version) {
        known = Known{version, {}};
    }
    // An empty result is kept too, so an unrecorded column is not queried again.
    known.byColumn.insert(key, info);
    return info;
}

} // namespace db
