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

// Cell i of the result's one row into the packet's `row`.
void readCell(DataPacket &packet, int row, int i, FieldType type, const PGresult *r)
{
    if (PQgetisnull(r, 0, i)) {
        return;
    }
    const char *v = PQgetvalue(r, 0, i);
    const int length = PQgetlength(r, 0, i);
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

QString failureText(PGconn *conn, const PGresult *r, const TextWatch &watch)
{
    const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state && std::strcmp(state, "57014") == 0) { // query_canceled: statement_timeout
        return watch.stopText(TextWatch::Stop::TimeLimit);
    }
    return errorText(conn, r);
}

// Sends one statement of client text, its rows to come one result each, so that a large result
// never sits whole in libpq's memory.
bool sendRowByRow(PGconn *conn, const QString &sql, QString *refusal)
{
    const QByteArray utf8 = sql.toUtf8();
    if (!PQsendQueryParams(conn, utf8.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        *refusal = errorText(conn, nullptr);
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
    while (PGresult *rest = PQgetResult(conn)) {
        PQclear(rest);
    }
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
    if (!sendRowByRow(conn, sql, refusal)) {
        return std::nullopt;
    }
    ColumnCatalogue columns(tx);
    Origins origins(tx);
    DataPacket packet;
    std::vector<FieldType> types;
    bool described = false;
    int capacity = 0;
    while (true) {
        TextWatch::Stop stop = TextWatch::Stop::None;
        const Result r = nextResult(conn, watch, &stop);
        if (stop != TextWatch::Stop::None) {
            giveUp(conn, watch.stopText(stop), refusal);
            return std::nullopt;
        }
        if (!r) {
            break;
        }
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_COMMAND_OK) {
            giveUp(conn, u"查询语句没有返回数据"_s, refusal, false);
            return std::nullopt;
        }
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            giveUp(conn, failureText(conn, r.get(), watch), refusal, false);
            return std::nullopt;
        }
        if (!described) {
            types = describe(packet, r.get(), columns, origins);
            described = true;
        }
        if (status == PGRES_TUPLES_OK) {
            continue; // the end of the rows
        }
        if (packet.rowCount() == capacity) { // the count is known only at the end
            capacity = std::max(1024, capacity * 2);
            packet.reserveRows(capacity);
        }
        const int row = packet.appendRow();
        try {
            for (int i = 0; i < int(types.size()); ++i) {
                readCell(packet, row, i, types[i], r.get());
            }
        } catch (const PacketError &e) {
            giveUp(conn, u"第 %1 行：%2"_s.arg(packet.rowCount()).arg(e.text()), refusal);
            return std::nullopt;
        }
        if (row % sizeCheckRows == 0 && packet.memoryUsage() > watch.limits().maxReplyBytes) {
            giveUp(conn, watch.tooLargeText(), refusal);
            return std::nullopt;
        }
    }
    return packet;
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
