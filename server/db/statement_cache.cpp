/*
 * Runs SQL text with bound values on PostgreSQL through libpq or on SQLite through its C API, and
 * returns QSqlQuery objects that own a PgRows or SqliteRows. Prepared statements are kept by SQL
 * text: server-side names for PostgreSQL, which are forgotten when the connection changes, and
 * sqlite3_stmt handles for SQLite. A PostgreSQL result is complete in memory before it is
 * returned, while SQLite rows are stepped as the caller reads them, so that statement stays marked
 * in use until its rows are destroyed. Failed statements throw DbError with the start of the SQL
 * and, where there is one, the SQL state.
 */
#include "statement_cache.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <cctype>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {

// Shared between the cache and the SqliteRows reading it, so either may go first. A null `stmt`
// tells the rows that clear() has finalized the handle, and they test for it before stepping or
// reading.
struct KeptSqliteStatement
{
    sqlite3_stmt *stmt = nullptr;
    // Set by execSqlite and cleared by giveBack. While it is set, another run of the same text
    // gets a statement of its own, because one sqlite3_stmt holds only one read position.
    bool inUse = false;
    bool kept = true; // false: finalized when its rows are done with
};

namespace {

// --- PostgreSQL ---

// Type numbers of the built-in types (pg_type.oid), fixed across PostgreSQL versions.
constexpr Oid boolOid = 16, byteaOid = 17, int8Oid = 20, int2Oid = 21, int4Oid = 23, oidOid = 26, float4Oid = 700,
              float8Oid = 701, dateOid = 1082, timeOid = 1083, timestampOid = 1114, timestamptzOid = 1184,
              numericOid = 1700;

// The Qt type reported for a column by record() and carried by its NULLs. The switch in
// PgRows::data() must convert to the same types, or a column would change type between its NULL
// and non-NULL cells.
QMetaType pgMetaType(Oid type)
{
    switch (type) {
    case boolOid:
        return QMetaType::fromType<bool>();
    case int2Oid:
    case int4Oid:
    case oidOid:
        return QMetaType::fromType<int>();
    case int8Oid:
        return QMetaType::fromType<qlonglong>();
    case float4Oid:
    case float8Oid:
    case numericOid:
        return QMetaType::fromType<double>();
    case dateOid:
        return QMetaType::fromType<QDate>();
    case timeOid:
        return QMetaType::fromType<QTime>();
    case timestampOid:
    case timestamptzOid:
        return QMetaType::fromType<QDateTime>();
    case byteaOid:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// The fully fetched result of one statement.
class PgRows final : public QSqlResult
{
public:
    // Takes ownership of `result`, which the destructor clears. Only PGRES_TUPLES_OK counts as a
    // select: an INSERT without RETURNING ends in PGRES_COMMAND_OK, so its size() is -1 and its
    // count comes from numRowsAffected().
    PgRows(const QSqlDriver *driver, PGresult *result) : QSqlResult(driver), m_result(result)
    {
        setSelect(PQresultStatus(result) == PGRES_TUPLES_OK);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~PgRows() override { PQclear(m_result); }

protected:
    // Parses libpq's text form of the cell. That relies on the calls in this file asking for
    // result format 0; with binary results these conversions would read garbage.
    QVariant data(int i) override
    {
        if (i < 0 || i >= PQnfields(m_result) || at() < 0) {
            return {};
        }
        const Oid type = PQftype(m_result, i);
        // PQgetvalue gives an empty string for NULL, so NULL has to be told apart first. The
        // answer is a null variant that still has the column's type.
        if (PQgetisnull(m_result, at(), i)) {
            return QVariant(pgMetaType(type));
        }
        const char *text = PQgetvalue(m_result, at(), i);
        switch (type) {
        case boolOid:
            return text[0] == 't';
        case int2Oid:
        case int4Oid:
        case oidOid:
            return QByteArray(text).toInt();
        case int8Oid:
            return QByteArray(text).toLongLong();
        case float4Oid:
        case float8Oid:
        case numericOid:
            return QByteArray(text).toDouble();
        case dateOid:
            return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
        case timeOid:
            return QTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
        case timestampOid:
        case timestamptzOid:
            return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
        case byteaOid: {
            size_t length = 0;
            // libpq allocates the decoded bytes. They are copied into the QByteArray before
            // PQfreemem releases them, and `length` is needed because the data may contain zero
            // bytes.
            unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
            QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(length));
            PQfreemem(bytes);
            return value;
        }
        default:
            return QString::fromUtf8(text, PQgetlength(m_result, at(), i));
        }
    }
    bool isNull(int i) override { return at() < 0 || PQgetisnull(m_result, at(), i); }
    bool reset(const QString &) override { return false; }
    // All rows are in memory, so any index in range can be reached in any order. On an empty
    // result fetchFirst() asks for 0 and fetchLast() for -1, and both are refused here.
    bool fetch(int i) override
    {
        if (i < 0 || i >= PQntuples(m_result)) {
            return false;
        }
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(PQntuples(m_result) - 1); }
    int size() override { return isSelect() ? PQntuples(m_result) : -1; }
    // PQcmdTuples returns the count as text, and an empty string for commands that have none,
    // which toInt() turns into 0.
    int numRowsAffected() override { return QByteArray(PQcmdTuples(m_result)).toInt(); }
    QSqlRecord record() const override
    {
        QSqlRecord record;
        for (int i = 0; i < PQnfields(m_result); ++i) {
            record.append(QSqlField(QString::fromUtf8(PQfname(m_result, i)), pgMetaType(PQftype(m_result, i))));
        }
        return record;
    }

private:
    PGresult *m_result;
};

// The values as libpq takes them: text, bytes in binary form, NULL as a null pointer.
struct PgParams
{
    // Owns the bytes that `values` points into, so the struct must live until the libpq call that
    // uses it has returned, and its entries must not be changed after their pointers are taken.
    std::vector<QByteArray> data;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

// The text PostgreSQL parses for a value that is neither NULL nor a QByteArray; pgParams handles
// those two itself. Doubles use the shortest form that reads back to the same number, so 0.1 is
// sent as "0.1" and loses nothing.
QByteArray pgText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::Double:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

// The four vectors stay parallel, one entry per bind. For the binds 7, an invalid variant and the
// two bytes 00 ff, the values are "7", a null pointer and the raw bytes, the lengths 1, 0, 2 and
// the formats 0, 0, 1, where 1 means binary.
PgParams pgParams(const QVariantList &binds)
{
    PgParams p;
    p.data.reserve(std::size_t(binds.size()));
    for (const QVariant &value : binds) {
        const bool bytes = value.typeId() == QMetaType::QByteArray;
        p.data.push_back(value.isNull() ? QByteArray() : bytes ? value.toByteArray() : pgText(value));
        p.values.push_back(value.isNull() ? nullptr : p.data.back().constData());
        p.lengths.push_back(int(p.data.back().size()));
        p.formats.push_back(bytes ? 1 : 0);
    }
    return p;
}

// The result's own message comes first. The connection's message stands in when there is no
// result, as when a command could not be sent, or when the result's message is empty.
QString pgErrorText(PGconn *conn, const PGresult *r)
{
    const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
    return text.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : text;
}

// Empty when there is no result or when the error was raised by libpq itself, since only server
// errors carry an SQLSTATE field.
QString pgSqlState(const PGresult *r)
{
    const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

// A null result counts as a failure too, because PQresultStatus reports PGRES_FATAL_ERROR for it.
bool pgSucceeded(const PGresult *r)
{
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// --- SQLite ---

// Back to the cache, or finalized when the cache did not keep it; nothing when the cache was
// cleared meanwhile (the connection closed).
void giveBack(KeptSqliteStatement &statement)
{
    if (!statement.stmt) {
        return;
    }
    // Reset ends the current run but leaves the bound values in place. Clearing them as well keeps
    // the cache from holding on to the last run's blobs and texts.
    sqlite3_reset(statement.stmt);
    sqlite3_clear_bindings(statement.stmt);
    if (statement.kept) {
        statement.inUse = false;
    } else {
        sqlite3_finalize(statement.stmt);
        statement.stmt = nullptr;
    }
}

// The rows of one statement, stepped as they are read. The statement goes back to its cache when
// the rows are no longer wanted.
class SqliteRows final : public QSqlResult
{
public:
    // execSqlite has already made the first step, and `firstRow` says whether it left a row
    // waiting. The change count is read now because it belongs to the connection and the next
    // write replaces it.
    SqliteRows(const QSqlDriver *driver, sqlite3 *db, const QString &sql,
               std::shared_ptr<KeptSqliteStatement> statement, bool firstRow)
        : QSqlResult(driver), m_db(db), m_statement(std::move(statement)), m_firstRow(firstRow), m_done(!firstRow),
          m_changes(sqlite3_changes(db))
    {
        setQuery(sql);
        // Decided by columns, not rows, so a SELECT that finds nothing is still a select.
        setSelect(sqlite3_column_count(m_statement->stmt) > 0);
        setActive(true);
        setForwardOnly(true);
        setAt(QSql::BeforeFirstRow);
        if (m_done) {
            // Nothing is left to step. Column names and declared types belong to the prepared
            // statement, so record() still works after the reset.
            sqlite3_reset(m_statement->stmt);
        }
    }
    ~SqliteRows() override { giveBack(*m_statement); }

protected:
    // Follows the storage class of this very value, since SQLite lets each row hold a different
    // one. A cell's type can therefore differ from what record() derives from the declaration.
    // Text and blobs are copied because SQLite's pointers die with the next step or reset.
    QVariant data(int i) override
    {
        sqlite3_stmt *stmt = current();
        if (!stmt || i < 0 || i >= sqlite3_column_count(stmt)) {
            return {};
        }
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, i);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        default:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        }
    }
    bool isNull(int i) override
    {
        sqlite3_stmt *stmt = current();
        return !stmt || sqlite3_column_type(stmt, i) == SQLITE_NULL;
    }
    bool reset(const QString &) override { return false; }
    // Rows can only be read forwards, so just the next index is accepted: at row 2, fetch(3) steps
    // on and fetch(5) returns false without moving.
    bool fetch(int i) override
    {
        if (i == 0 && at() == QSql::BeforeFirstRow) {
            return fetchFirst();
        }
        return i == at() + 1 && fetchNext();
    }
    // Delivers the row execSqlite already stepped to. Stepping here would skip it. A second call
    // returns false, as there is no way back to the start.
    bool fetchFirst() override
    {
        if (at() != QSql::BeforeFirstRow || !m_firstRow) {
            return false;
        }
        m_firstRow = false;
        setAt(0);
        return true;
    }
    bool fetchNext() override
    {
        if (at() == QSql::BeforeFirstRow) {
            return fetchFirst();
        }
        if (m_done || !m_statement->stmt) {
            return false;
        }
        const int rc = sqlite3_step(m_statement->stmt);
        if (rc == SQLITE_ROW) {
            setAt(at() + 1);
            return true;
        }
        m_done = true;
        sqlite3_reset(m_statement->stmt);
        // A read can fail after rows have been delivered, so moving to the next row may throw. The
        // reset above reports the failed step's error again, which is why the message and code
        // still describe it here.
        if (rc != SQLITE_DONE) {
            throw DbError(u"%1: %2"_s.arg(lastQuery().left(300), QString::fromUtf8(sqlite3_errmsg(m_db))),
                          sqliteSqlState(sqlite3_errcode(m_db)));
        }
        return false;
    }
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return m_changes; }
    // Guesses the type from the column's declaration by substring: BIGINT gives qlonglong,
    // VARCHAR(20) stays QString. An expression such as count(*) has no declaration and is reported
    // as QString too. INT is tested first, as in SQLite's own affinity rules.
    QSqlRecord record() const override
    {
        QSqlRecord record;
        sqlite3_stmt *stmt = m_statement->stmt;
        for (int i = 0; stmt && i < sqlite3_column_count(stmt); ++i) {
            const QByteArray declared = QByteArray(sqlite3_column_decltype(stmt, i)).toUpper();
            QMetaType type = QMetaType::fromType<QString>();
            if (declared.contains("INT")) {
                type = QMetaType::fromType<qlonglong>();
            } else if (declared.contains("REAL") || declared.contains("FLOA") || declared.contains("DOUB")) {
                type = QMetaType::fromType<double>();
            } else if (declared.contains("BLOB")) {
                type = QMetaType::fromType<QByteArray>();
            }
            record.append(QSqlField(QString::fromUtf8(sqlite3_column_name(stmt, i)), type));
        }
        return record;
    }
    // Ends the read early, so an unfinished SELECT stops holding its read lock. The statement
    // stays in use until the destructor gives it back; after this call data() returns invalid
    // variants.
    void detachFromResultSet() override
    {
        if (!m_done && m_statement->stmt) {
            m_done = true;
            sqlite3_reset(m_statement->stmt);
        }
    }

private:
    // Null before the first row, after the last one, and once the statement was detached or
    // finalized. data() and isNull() go through it so that they never read columns without a
    // current row.
    sqlite3_stmt *current() const { return m_done || at() < 0 ? nullptr : m_statement->stmt; }

    sqlite3 *m_db;
    std::shared_ptr<KeptSqliteStatement> m_statement;
    // True while the row from execSqlite's step has not been delivered yet.
    bool m_firstRow;
    // Set at the end, on an error or on detaching. It must block further steps, because stepping a
    // reset statement would run it again from the start.
    bool m_done;
    int m_changes;
};

// `i` counts from 1, as SQLite does, and the result is SQLite's code for the caller to check. Text
// and blobs are bound with SQLITE_TRANSIENT, which makes SQLite copy them, because the local byte
// arrays are gone when this returns.
int bindSqlite(sqlite3_stmt *stmt, int i, const QVariant &value)
{
    if (value.isNull()) {
        return sqlite3_bind_null(stmt, i);
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int(stmt, i, value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, i, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, i, value.toDouble());
    case QMetaType::QDate:
        // SQLite has no date or time type, so these are turned into text and bound through the
        // default branch.
        return bindSqlite(stmt, i, value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        // The fixed width keeps text order equal to time order: 08:05 is stored as "08:05:00.000".
        return bindSqlite(stmt, i, value.toTime().toString(u"hh:mm:ss.zzz"_s));
    case QMetaType::QDateTime:
        return bindSqlite(stmt, i, value.toDateTime().toString(Qt::ISODateWithMs));
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Checks what sqlite3_prepare_v2 left uncompiled. "SELECT 1; " passes, while "SELECT 1; SELECT 2"
// leaves " SELECT 2" and fails, as does a trailing comment. The cast is needed because isspace is
// undefined for negative values, which UTF-8 bytes can be in a plain char.
bool onlyBlanksOrSemicolons(const char *tail)
{
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail))) {
            return false;
        }
    }
    return true;
}

} // namespace

StatementCache::~StatementCache()
{
    clear();
}

// Finalizes kept statements even while rows still refer to them, since sqlite3_close refuses a
// connection with open statements. Statements that were not kept are not listed here and end with
// their own rows. PostgreSQL names are only forgotten; nothing is sent to the server.
void StatementCache::clear()
{
    m_pgNames.clear();
    m_pgConn = nullptr;
    for (const std::shared_ptr<KeptSqliteStatement> &s : std::as_const(m_sqlite)) {
        sqlite3_finalize(s->stmt);
        s->stmt = nullptr;
    }
    m_sqlite.clear();
}

// Prepared names exist only in the server session that made them, so a different connection starts
// with none. Both PostgreSQL entry points call this before looking up a name.
void StatementCache::followConnection(PGconn *conn)
{
    if (conn != m_pgConn) {
        m_pgNames.clear();
        m_pgConn = conn;
    }
}

// Prepares a text on its first run and afterwards sends only its name and values. Once maxKept
// names exist, a new text is still run, but through PQexecParams and without being kept.
QSqlQuery StatementCache::execPostgres(const QSqlDriver *driver, PGconn *conn, const QString &sql,
                                       const QVariantList &binds)
{
    followConnection(conn);
    const PgParams p = pgParams(binds);
    const int count = int(binds.size());
    auto found = m_pgNames.constFind(sql);
    if (found == m_pgNames.cend() && m_pgNames.size() < maxKept) {
        // The counter is not reset when names are dropped, so a text prepared again on the same
        // connection gets a fresh name and cannot collide with the old one, which the server still
        // has.
        const QByteArray name = "wx_kept_" + QByteArray::number(++m_pgCounter);
        // No parameter types are given, so the server infers each one from its place in the SQL.
        PGresult *prepared = PQprepare(conn, name.constData(), numberedPlaceholders(sql).constData(), 0, nullptr);
        const bool ok = pgSucceeded(prepared);
        const QString why = ok ? QString() : pgErrorText(conn, prepared);
        const QString state = ok ? QString() : pgSqlState(prepared);
        PQclear(prepared);
        if (!ok) {
            throw DbError(u"%1: %2"_s.arg(sql.left(300), why), state);
        }
        found = m_pgNames.insert(sql, name);
    }
    PGresult *r = found != m_pgNames.cend() ? PQexecPrepared(conn, found->constData(), count, p.values.data(),
                                                             p.lengths.data(), p.formats.data(), 0)
                                            : PQexecParams(conn, numberedPlaceholders(sql).constData(), count, nullptr,
                                                           p.values.data(), p.lengths.data(), p.formats.data(), 0);
    if (!pgSucceeded(r)) {
        // Message and state are copied before PQclear, because their strings belong to the result.
        const QString why = pgErrorText(conn, r);
        const QString state = pgSqlState(r);
        PQclear(r);
        // A plan kept from before a column was added cannot be used any more; the next run prepares
        // it again.
        constexpr auto featureNotSupported = u"0A000";
        if (state == featureNotSupported && found != m_pgNames.cend()) {
            m_pgNames.remove(sql);
        }
        throw DbError(u"%1: %2"_s.arg(sql.left(300), why), state);
    }
    return QSqlQuery(new PgRows(driver, r));
}

// Sends all statements without waiting for answers, then reads the results in the order sent,
// which saves a round trip per statement. Returns one query per statement in the same order, or
// throws for the first that failed and returns none of the others.
QList<QSqlQuery> StatementCache::execPostgresPipeline(const QSqlDriver *driver, PGconn *conn,
                                                      const QList<PendingStatement> &statements)
{
    followConnection(conn);
    if (PQenterPipelineMode(conn) != 1) {
        throw DbError(u"pipeline: %1"_s.arg(QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
    }
    // One entry per command sent, in order: a PREPARE of a text new to the connection, or the run
    // of statement `at`.
    struct Sent
    {
        qsizetype at;
        QByteArray prepared; // the name a PREPARE gives, empty for a run
    };
    // Results carry no label, so this list is what matches them to commands. If one new cacheable
    // text comes twice, it holds a PREPARE for 0, a run of 0 and a run of 1: three results for two
    // statements.
    std::vector<Sent> sent;
    // Kept apart from m_pgNames because the server has not confirmed these yet. Looking here as
    // well stops a text that occurs twice from being prepared twice.
    QHash<QString, QByteArray> preparing; // texts prepared in this pipeline, by their new names
    bool sending = true;
    for (qsizetype at = 0; sending && at < statements.size(); ++at) {
        const PendingStatement &s = statements[at];
        // May go out of scope after each turn, since libpq copies the values into its send buffer.
        const PgParams p = pgParams(s.binds);
        const int count = int(s.binds.size());
        const QByteArray text = numberedPlaceholders(s.sql);
        QByteArray name;
        if (cacheable(s.sql)) {
            name = m_pgNames.value(s.sql, preparing.value(s.sql));
            if (name.isEmpty() && m_pgNames.size() + preparing.size() < maxKept) {
                name = "wx_kept_" + QByteArray::number(++m_pgCounter);
                sending = PQsendPrepare(conn, name.constData(), text.constData(), 0, nullptr) == 1;
                sent.push_back({at, name});
                preparing.insert(s.sql, name);
            }
        }
        if (sending) {
            sending = (name.isEmpty() ? PQsendQueryParams(conn, text.constData(), count, nullptr, p.values.data(),
                                                          p.lengths.data(), p.formats.data(), 0)
                                      : PQsendQueryPrepared(conn, name.constData(), count, p.values.data(),
                                                            p.lengths.data(), p.formats.data(), 0)) == 1;
            sent.push_back({at, {}});
        }
    }
    if (!sending || PQpipelineSync(conn) != 1) {
        // Nothing can be read back in order; the connection is of no further use to this transaction.
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQexitPipelineMode(conn);
        throw DbError(u"pipeline: %1"_s.arg(why));
    }
    QString why;
    QString state;
    qsizetype failedAt = -1;
    // Slots stay null until their run succeeds. PQclear accepts null, so clearResults works on a
    // partly filled list.
    std::vector<PGresult *> results(std::size_t(statements.size()), nullptr);
    const auto clearResults = [&] {
        for (PGresult *r : results) {
            PQclear(r);
        }
    };
    for (const Sent &command : sent) {
        PGresult *r = PQgetResult(conn);
        if (!r) {
            why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            failedAt = failedAt < 0 ? command.at : failedAt;
            break;
        }
        const ExecStatusType status = PQresultStatus(r);
        // After an error the server skips everything up to the sync and answers
        // PGRES_PIPELINE_ABORTED. Those are consequences, so only the first real error is
        // recorded: if run 1 of 0 to 2 fails, failedAt is 1 and 2 is merely cleared.
        if (status != PGRES_PIPELINE_ABORTED && !pgSucceeded(r) && failedAt < 0) {
            failedAt = command.at;
            why = pgErrorText(conn, r);
            state = pgSqlState(r);
        } else if (pgSucceeded(r) && !command.prepared.isEmpty()) {
            // Recorded even if a later statement fails and this function throws: prepared
            // statements belong to the session and survive a rollback.
            m_pgNames.insert(statements[command.at].sql, command.prepared);
        }
        if (pgSucceeded(r) && command.prepared.isEmpty()) {
            results[std::size_t(command.at)] = r;
        } else {
            PQclear(r);
        }
        while (PGresult *end = PQgetResult(conn)) { // each command's results end with a null
            PQclear(end);
        }
    }
    if (PGresult *sync = PQgetResult(conn)) { // the sync's own result, not followed by a null
        PQclear(sync);
    }
    // Has to come after the sync result is read, because libpq refuses to leave pipeline mode
    // while results are pending.
    PQexitPipelineMode(conn);
    if (failedAt >= 0) {
        clearResults();
        const QString &sql = statements[failedAt].sql;
        // As in execPostgres: a plan kept from before a column was added is prepared again next time.
        constexpr auto featureNotSupported = u"0A000";
        if (state == featureNotSupported) {
            m_pgNames.remove(sql);
        }
        throw DbError(u"%1: %2"_s.arg(sql.left(300), why), state);
    }
    QList<QSqlQuery> rows;
    // Without a failure each slot has been filled, and each PgRows takes over its result, so
    // clearResults must not run on this path.
    for (PGresult *r : results) {
        rows << QSqlQuery(new PgRows(driver, r));
    }
    return rows;
}

// Takes the kept statement for this text or compiles one, binds the values and makes the first
// step. Errors up to that point are thrown here, later ones while the rows are read.
QSqlQuery StatementCache::execSqlite(const QSqlDriver *driver, sqlite3 *db, const QString &sql,
                                     const QVariantList &binds)
{
    std::shared_ptr<KeptSqliteStatement> statement = m_sqlite.value(sql);
    if (!statement || statement->inUse) {
        statement = std::make_shared<KeptSqliteStatement>();
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement->stmt, &tail) != SQLITE_OK) {
            throw DbError(u"%1: %2"_s.arg(sql.left(300), QString::fromUtf8(sqlite3_errmsg(db))),
                          sqliteSqlState(sqlite3_errcode(db)));
        }
        // SQLite compiles only the first statement of a text, so without this check the rest would
        // be dropped silently.
        if (!onlyBlanksOrSemicolons(tail)) {
            sqlite3_finalize(statement->stmt);
            throw DbError(u"%1: one statement at a time"_s.arg(sql.left(300)));
        }
        // False when the cache is full or already has this text, which happens when the kept
        // statement is in use, as with a nested query of the same SQL. Such a statement is
        // finalized by giveBack after its single use.
        statement->kept = !m_sqlite.contains(sql) && m_sqlite.size() < maxKept;
        if (statement->kept) {
            m_sqlite.insert(sql, statement);
        }
    }
    statement->inUse = true;
    sqlite3_stmt *stmt = statement->stmt;
    // Covers the throws below. Each error text is built before the guard runs, so the reset cannot
    // alter the message.
    auto giveBackOnFailure = qScopeGuard([&] { giveBack(*statement); });
    // SQLite treats unbound parameters as NULL, so too few values would otherwise run with a
    // different meaning instead of failing.
    if (sqlite3_bind_parameter_count(stmt) != binds.size()) {
        throw DbError(u"%1: %2 values for %3 parameters"_s.arg(sql.left(300))
                          .arg(binds.size())
                          .arg(sqlite3_bind_parameter_count(stmt)));
    }
    for (int i = 0; i < binds.size(); ++i) {
        if (bindSqlite(stmt, i + 1, binds[i]) != SQLITE_OK) {
            throw DbError(u"%1: %2"_s.arg(sql.left(300), QString::fromUtf8(sqlite3_errmsg(db))),
                          sqliteSqlState(sqlite3_errcode(db)));
        }
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw DbError(u"%1: %2"_s.arg(sql.left(300), QString::fromUtf8(sqlite3_errmsg(db))),
                      sqliteSqlState(sqlite3_errcode(db)));
    }
    // From here on the SqliteRows destructor gives the statement back; leaving the guard active
    // would reset it under the rows.
    giveBackOnFailure.dismiss();
    return QSqlQuery(new SqliteRows(driver, db, sql, std::move(statement), rc == SQLITE_ROW));
}

// Decides by the first word, which must be followed by something other than a letter or digit:
// "select 1" and "SELECT*" qualify, "SELECTED" and a bare "SELECT" do not. A text that opens with
// a comment or bracket does not qualify either and is simply run unnamed in the pipeline.
bool cacheable(const QString &sql)
{
    static const QStringView verbs[] = {u"SELECT", u"INSERT", u"UPDATE", u"DELETE", u"WITH"};
    const QStringView text = QStringView(sql).trimmed();
    for (QStringView verb : verbs) {
        if (text.startsWith(verb, Qt::CaseInsensitive) && text.size() > verb.size() &&
            !text.at(verb.size()).isLetterOrNumber()) {
            return true;
        }
    }
    return false;
}

// Turns ? into PostgreSQL's $1, $2 and so on, leaving quoted text alone: a = ? AND b = '?' AND c =
// ? becomes a = $1 AND b = '?' AND c = $2. Outside quotes every ? is numbered, so the count must
// match the binds. Going byte by byte works because UTF-8 never uses ASCII bytes inside a longer
// character.
QByteArray numberedPlaceholders(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    QByteArray out;
    out.reserve(text.size() + 16);
    int number = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            quote = c == quote ? 0 : quote; // a doubled quote closes and reopens: same result
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + QByteArray::number(++number);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace db
