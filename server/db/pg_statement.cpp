#include "pg_statement.h"

#include "sqlite_statement.h"

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {

namespace {

// Type numbers of the built-in types (pg_type.oid), fixed across PostgreSQL versions.
constexpr Oid boolOid = 16, byteaOid = 17, int8Oid = 20, int2Oid = 21, int4Oid = 23, oidOid = 26, float4Oid = 700,
              float8Oid = 701, varcharOid = 1043, bpcharOid = 1042, numericOid = 1700;

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString errorText(PGconn *conn, const PGresult *r)
{
    QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
    return text.isEmpty() ? u"数据库错误"_s : text;
}

// The table and column each result column comes from, by the catalogue numbers libpq reports.
class Origins
{
public:
    Origins(SqlRunner &tx) : m_tx(tx) {}
    std::optional<std::pair<QString, QString>> find(Oid table, int column)
    {
        if (table == 0 || column <= 0) {
            return std::nullopt;
        }
        const QString key = QString::number(table) + u':' + QString::number(column);
        if (!m_cache.contains(key)) {
            QSqlQuery q = m_tx.exec(u"SELECT c.relname, a.attname FROM pg_class c JOIN pg_attribute a ON a.attrelid = "
                                    "c.oid WHERE c.oid = ? AND a.attnum = ?"_s,
                                    {qint64(table), column});
            std::optional<std::pair<QString, QString>> found;
            if (q.next()) {
                found = std::make_pair(q.value(0).toString(), q.value(1).toString());
            }
            m_cache.insert(key, found);
        }
        return m_cache.value(key);
    }

private:
    SqlRunner &m_tx;
    QHash<QString, std::optional<std::pair<QString, QString>>> m_cache;
};

FieldDef fieldFromPgType(const QString &name, Oid type, int modifier)
{
    switch (type) {
    case boolOid:
        return {name, FieldType::Boolean, 0};
    case int2Oid:
    case int4Oid:
        return {name, FieldType::Integer, 0};
    case int8Oid:
    case oidOid:
        return {name, FieldType::LargeInt, 0};
    case float4Oid:
    case float8Oid:
        return {name, FieldType::Float, 0};
    case numericOid:
        return {name, FieldType::Currency, 0};
    case byteaOid:
        return {name, FieldType::Blob, 0};
    case varcharOid:
    case bpcharOid:
        return modifier > 4 ? FieldDef{name, FieldType::String, modifier - 4} : FieldDef{name, FieldType::Memo, 0};
    default:
        return {name, FieldType::Memo, 0};
    }
}

// Cell i of the result's row `at` into the packet's `row`.
void readCell(DataPacket &packet, int row, int i, FieldType type, const PGresult *r, int at)
{
    if (PQgetisnull(r, at, i)) {
        return;
    }
    const char *v = PQgetvalue(r, at, i);
    const int length = PQgetlength(r, at, i);
    switch (type) {
    case FieldType::Boolean:
        if (v[0] == 't' || v[0] == 'f') {
            packet.setBoolean(row, i, v[0] == 't');
        } else {
            packet.setBoolean(row, i, QByteArrayView(v, length).toLongLong() != 0);
        }
        return;
    case FieldType::Integer:
    case FieldType::LargeInt:
        packet.setInteger(row, i, QByteArrayView(v, length).toLongLong());
        return;
    case FieldType::Float:
        packet.setNumber(row, i, QByteArrayView(v, length).toDouble());
        return;
    case FieldType::Currency: {
        const QByteArrayView text(v, length);
        std::optional<Currency> c = Currency::parseAscii(text);
        if (!c) {
            c = Currency::fromDouble(text.toDouble());
        }
        if (!c) {
            throw PacketError(u"金额超出范围：%1"_s.arg(QString::fromLatin1(text)));
        }
        packet.setCurrency(row, i, *c);
        return;
    }
    case FieldType::Blob: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &size);
        packet.setBytes(row, i, QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)));
        PQfreemem(bytes);
        return;
    }
    default:
        if (QUtf8StringView(v, length).isValidUtf8()) { // the server sends UTF-8 (client_encoding)
            packet.setUtf8(row, i, QByteArrayView(v, length));
        } else {
            packet.setText(row, i, QString::fromUtf8(v, length));
        }
        return;
    }
}

// Rows between two looks at the packet's size.
constexpr int sizeCheckRows = 256;
// The longest wait on the socket between two looks at the watch.
constexpr int pollMs = 100;

// A query's rows come through a cursor of the read-only transaction, a batch per FETCH: one result
// object per batch instead of one per row, and never more than about one batch in libpq's memory.
// The first batch is small, so that wide rows are seen before many of them are asked for; later
// batches hold about batchBytes of the packet. The row cap bounds what one batch can hold when
// narrow rows are followed by very wide ones, which the size estimate cannot foresee.
constexpr char cursorName[] = "wx_rows";
constexpr int firstBatchRows = 32;
constexpr int maxBatchRows = 2000;
constexpr qint64 batchBytes = 4ll * 1024 * 1024;
// The longest part of the query's text that each FETCH carries as a comment.
constexpr qsizetype shownTextChars = 1000;

QString failureText(PGconn *conn, const PGresult *r, const TextWatch &watch)
{
    const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state && std::strcmp(state, "57014") == 0) { // query_canceled: statement_timeout
        return watch.stopText(TextWatch::Stop::TimeLimit);
    }
    return errorText(conn, r);
}

// Sends one statement by the extended protocol, which refuses a second statement in the text.
bool sendStatement(PGconn *conn, const QByteArray &utf8, QString *refusal)
{
    if (!PQsendQueryParams(conn, utf8.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        *refusal = errorText(conn, nullptr);
        return false;
    }
    return true;
}

// Sends one statement of client text, its rows to come one result each, so that a large result
// never sits whole in libpq's memory.
bool sendRowByRow(PGconn *conn, const QString &sql, QString *refusal)
{
    if (!sendStatement(conn, sql.toUtf8(), refusal)) {
        return false;
    }
    PQsetSingleRowMode(conn);
    return true;
}

// The next result of the statement in flight, or null after its last. Waits on the socket and
// looks at the watch in between; a stop comes back in *stop with no result.
Result nextResult(PGconn *conn, const TextWatch &watch, TextWatch::Stop *stop)
{
    while (PQisBusy(conn)) {
        *stop = watch.check();
        if (*stop != TextWatch::Stop::None) {
            return {};
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(watch.deadline() - std::chrono::steady_clock::now());
        pollfd wait{PQsocket(conn), POLLIN, 0};
        if (::poll(&wait, 1, int(std::clamp<qint64>(left.count() + 1, 0, pollMs))) < 0 && errno != EINTR) {
            break;
        }
        if (!PQconsumeInput(conn)) {
            break; // the connection failed; PQgetResult says so
        }
    }
    return Result(PQgetResult(conn));
}

// Reads what is left of the statement in flight.
void readToTheEnd(PGconn *conn)
{
    while (PGresult *rest = PQgetResult(conn)) {
        PQclear(rest);
    }
}

// Refuses with `why` and reads what is left of the statement's results, first asking the server to
// stop the statement when it may still be running (rows can be waiting even when libpq is not busy).
void giveUp(PGconn *conn, const QString &why, QString *refusal, bool running = true)
{
    if (running) {
        if (PGcancel *cancel = PQgetCancel(conn)) {
            char error[256];
            PQcancel(cancel, error, int(sizeof error));
            PQfreeCancel(cancel);
        }
    }
    readToTheEnd(conn);
    *refusal = why;
}

// The packet's fields from the result's description.
std::vector<FieldType> describe(DataPacket &packet, const PGresult *res, ColumnCatalogue &columns, Origins &origins)
{
    const int n = PQnfields(res);
    std::vector<FieldType> types(n);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(PQfname(res, i));
        std::optional<ColumnInfo> info;
        if (const auto origin = origins.find(PQftable(res, i), PQftablecol(res, i))) {
            info = columns.find(origin->first, origin->second);
        }
        FieldDef f = info ? fieldFor(name, *info) : fieldFromPgType(name, PQftype(res, i), PQfmod(res, i));
        types[i] = f.type;
        addUniqueField(packet, f);
    }
    return types;
}

// The one result of the statement in flight, once the statement has ended; null with *refusal
// when it failed or was stopped.
Result statementResult(PGconn *conn, const TextWatch &watch, QString *refusal)
{
    TextWatch::Stop stop = TextWatch::Stop::None;
    Result r = nextResult(conn, watch, &stop);
    if (stop != TextWatch::Stop::None) {
        giveUp(conn, watch.stopText(stop), refusal);
        return {};
    }
    if (!r) {
        *refusal = errorText(conn, nullptr);
        return {};
    }
    const ExecStatusType status = PQresultStatus(r.get());
    readToTheEnd(conn); // the end of the statement follows its result at once
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        *refusal = failureText(conn, r.get(), watch);
        return {};
    }
    return r;
}

// The query's text as the inside of a block comment: no "/*" or "*/" can form in it, so the comment
// ends where the FETCH ends it.
QByteArray commentText(const QString &sql)
{
    QString shown;
    for (const QChar c : QStringView(sql).left(shownTextChars)) {
        if (c == u'\0') {
            continue;
        }
        if (!shown.isEmpty() && ((c == u'*' && shown.back() == u'/') || (c == u'/' && shown.back() == u'*'))) {
            shown += u' ';
        }
        shown += c;
    }
    return shown.toUtf8();
}

// Rows for the next FETCH: about batchBytes of the packet at the size of the rows so far.
int nextBatchRows(const DataPacket &packet)
{
    const qint64 rowBytes = std::max<qint64>(1, packet.memoryUsage() / std::max(1, packet.rowCount()));
    return int(std::clamp<qint64>(batchBytes / rowBytes, firstBatchRows, maxBatchRows));
}

} // namespace

void pgExecOwn(PGconn *conn, const char *sql)
{
    Result r(PQexec(conn, sql));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw DbError(QString::fromUtf8(sql) + u": "_s + errorText(conn, r.get()));
    }
}

std::optional<DataPacket> pgQuery(PGconn *conn, const QString &sql, SqlRunner &tx, const TextWatch &watch,
                                  QString *refusal)
{
    const QByteArray declare = QByteArray("DECLARE ") + cursorName + " NO SCROLL CURSOR FOR " + sql.toUtf8();
    if (!sendStatement(conn, declare, refusal) || !statementResult(conn, watch, refusal)) {
        return std::nullopt;
    }
    // pg_stat_activity and the slow-statement log then show what is being read, not only the cursor.
    const QByteArray fetchTail = QByteArray(" FROM ") + cursorName + " /* " + commentText(sql) + " */";
    ColumnCatalogue columns(tx);
    Origins origins(tx);
    DataPacket packet;
    std::vector<FieldType> types;
    bool described = false;
    int capacity = 0;
    int batch = firstBatchRows;
    while (true) {
        if (!sendStatement(conn, "FETCH FORWARD " + QByteArray::number(batch) + fetchTail, refusal)) {
            return std::nullopt;
        }
        const Result r = statementResult(conn, watch, refusal);
        if (!r) {
            return std::nullopt;
        }
        if (!described) {
            types = describe(packet, r.get(), columns, origins);
            described = true;
        }
        const int rows = PQntuples(r.get());
        if (packet.rowCount() + rows > capacity) { // the count is known only at the end
            capacity = std::max(packet.rowCount() + rows, capacity * 2);
            packet.reserveRows(capacity);
        }
        for (int at = 0; at < rows; ++at) {
            const int row = packet.appendRow();
            try {
                for (int i = 0; i < int(types.size()); ++i) {
                    readCell(packet, row, i, types[i], r.get(), at);
                }
            } catch (const PacketError &e) {
                *refusal = u"第 %1 行：%2"_s.arg(packet.rowCount()).arg(e.text());
                return std::nullopt;
            }
            if (row % sizeCheckRows == 0 && packet.memoryUsage() > watch.limits().maxReplyBytes) {
                *refusal = watch.tooLargeText();
                return std::nullopt;
            }
        }
        if (rows < batch) {
            return packet;
        }
        batch = nextBatchRows(packet);
    }
}

bool pgCommand(PGconn *conn, const QString &sql, const TextWatch &watch, QString *refusal, qint64 *rows)
{
    if (!sendRowByRow(conn, sql, refusal)) {
        return false;
    }
    while (true) {
        TextWatch::Stop stop = TextWatch::Stop::None;
        const Result r = nextResult(conn, watch, &stop);
        if (stop != TextWatch::Stop::None) {
            giveUp(conn, watch.stopText(stop), refusal);
            return false;
        }
        if (!r) {
            return true;
        }
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            *rows = QByteArray(PQcmdTuples(r.get())).toLongLong();
        } else if (status != PGRES_SINGLE_TUPLE) { // the rows of RETURNING are not wanted
            giveUp(conn, failureText(conn, r.get(), watch), refusal, false);
            return false;
        }
    }
}

} // namespace db
