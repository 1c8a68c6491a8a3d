#include "pg_statement.h"

#include "pg_column_origins.h"
#include "pg_copy_row.h"
#include "sql_text_errors.h"
#include "sqlite_statement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <number_text.h>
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

// The text of cell i (the text format of its type) into the filler's row.
void readCell(PacketFiller &filler, int i, FieldType type, QByteArrayView text)
{
    const char *v = text.data();
    const qsizetype length = text.size();
    switch (type) {
    case FieldType::Boolean:
        if (length > 0 && (v[0] == 't' || v[0] == 'f')) {
            filler.setBoolean(i, v[0] == 't');
        } else {
            filler.setBoolean(i, text.toLongLong() != 0);
        }
        return;
    case FieldType::Integer:
    case FieldType::LargeInt:
        filler.setInteger(i, number_text::parseInteger(text).value_or(0));
        return;
    case FieldType::Float:
        // A plain decimal is parsed here; NaN and the infinities go through Qt's parse (and are refused).
        if (const std::optional<double> value = number_text::parseDouble(text)) {
            filler.setNumber(i, *value);
        } else {
            filler.setNumber(i, text.toDouble());
        }
        return;
    case FieldType::Currency: {
        std::optional<Currency> c = Currency::parseAscii(text);
        if (!c) {
            c = Currency::fromDouble(text.toDouble());
        }
        if (!c) {
            throw PacketError(u"金额超出范围：%1"_s.arg(QString::fromLatin1(text)));
        }
        filler.setCurrency(i, *c);
        return;
    }
    case FieldType::Blob: {
        const QByteArray terminated = text.toByteArray(); // PQunescapeBytea reads up to a NUL
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(terminated.constData()), &size);
        filler.setText(i, QByteArrayView(reinterpret_cast<const char *>(bytes), qsizetype(size)));
        PQfreemem(bytes);
        return;
    }
    default:
        // The server sends UTF-8 (client_encoding); anything else is repaired on the way in.
        filler.setText(i, text);
        return;
    }
}

// The sum of the lengths of the values of a result's one row.
qint64 rowLength(const PGresult *r)
{
    qint64 bytes = 0;
    for (int i = 0; i < PQnfields(r); ++i) {
        bytes += PQgetlength(r, 0, i);
    }
    return bytes;
}

// Rows between two looks at the watch's clock.
constexpr int clockCheckRows = 256;
// The longest wait on the socket between two looks at the watch.
constexpr int pollMs = 100;

QString failureText(PGconn *conn, const PGresult *r, const TextWatch &watch)
{
    const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state && std::strcmp(state, "57014") == 0) { // query_canceled: statement_timeout
        return watch.stopText(TextWatch::Stop::TimeLimit);
    }
    const char *primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    if (state && primary) {
        return pgFailureText(state, QString::fromUtf8(primary));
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

// Waits on the socket for more of the statement's reply, at most until the watch's next look;
// false when the connection failed (libpq then says so).
bool readMore(PGconn *conn, const TextWatch &watch)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(watch.deadline() - std::chrono::steady_clock::now());
    pollfd wait{PQsocket(conn), POLLIN, 0};
    if (::poll(&wait, 1, int(std::clamp<qint64>(left.count() + 1, 0, pollMs))) < 0 && errno != EINTR) {
        return false;
    }
    return PQconsumeInput(conn) != 0;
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
        if (!readMore(conn, watch)) {
            break; // PQgetResult says why
        }
    }
    return Result(PQgetResult(conn));
}

// Reads what is left of the statement in flight, the rows of a COPY included.
void readToTheEnd(PGconn *conn)
{
    while (PGresult *rest = PQgetResult(conn)) {
        const bool copying = PQresultStatus(rest) == PGRES_COPY_OUT;
        PQclear(rest);
        if (copying) {
            char *row = nullptr;
            int got = 0;
            while ((got = PQgetCopyData(conn, &row, 0)) > 0) {
                PQfreemem(row);
            }
        }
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

// The packet's fields from the statement's description.
std::vector<FieldType> describe(DataPacket &packet, const PGresult *res, PgColumnOrigins &origins)
{
    const int n = PQnfields(res);
    std::vector<FieldType> types(n);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(PQfname(res, i));
        const std::optional<ColumnInfo> info = origins.find(PQftable(res, i), PQftablecol(res, i));
        FieldDef f = info ? fieldFor(name, *info) : fieldFromPgType(name, PQftype(res, i), PQfmod(res, i));
        types[i] = f.type;
        addUniqueField(packet, f);
    }
    return types;
}

// The one result of the statement in flight (or of the step sent), once it has ended; null with
// *refusal when it failed or was stopped.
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

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// The end of the quoted part that starts at i (a literal, a quoted name or a dollar-quoted text), or
// i itself when none starts there.
qsizetype quotedEnd(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
        // E'...' takes backslash escapes; elsewhere only a doubled quote stands for itself.
        const bool backslashes =
            c == u'\'' && i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') && (i < 2 || !isIdentifierChar(s[i - 2]));
        for (qsizetype k = i + 1; k < n; ++k) {
            if (backslashes && s[k] == u'\\') {
                ++k;
            } else if (s[k] == c) {
                if (k + 1 < n && s[k + 1] == c) {
                    ++k;
                } else {
                    return k + 1;
                }
            }
        }
        return n;
    }
    if (c == u'$' && (i == 0 || !isIdentifierChar(s[i - 1]))) {
        qsizetype k = i + 1;
        while (k < n && s[k] != u'$' && isIdentifierChar(s[k]) && !(k == i + 1 && s[k].isDigit())) {
            ++k;
        }
        if (k < n && s[k] == u'$') {
            const QStringView tag = s.mid(i, k - i + 1);
            const qsizetype close = s.indexOf(tag, k + 1);
            return close < 0 ? n : close + tag.size();
        }
    }
    return i;
}

// The text without a closing ";" (and the blanks and comments after it), which cannot stand inside
// the parentheses of COPY. Literals, quoted names, dollar quotes and (nested) comments are read as
// PostgreSQL reads them, so that a ";" inside one of them is left where it is.
QByteArray withoutClosingSemicolon(QStringView s)
{
    const qsizetype n = s.size();
    qsizetype closing = -1;
    for (qsizetype i = 0; i < n;) {
        if (s[i] == u'-' && i + 1 < n && s[i + 1] == u'-') {
            const qsizetype end = s.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 1;
            for (i += 2; i < n && depth > 0;) {
                if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (s[i] == u';') {
            closing = i++;
        } else if (s[i].isSpace()) {
            ++i;
        } else {
            closing = -1;
            const qsizetype end = quotedEnd(s, i);
            i = end > i ? end : i + 1;
        }
    }
    return (closing < 0 ? s : s.left(closing)).toUtf8();
}

// Prepares `text` as the unnamed statement: the server then has taken it as one whole statement
// (or refused it). Its description, or null with *refusal.
Result preparedDescription(PGconn *conn, const QByteArray &text, const TextWatch &watch, QString *refusal)
{
    if (!PQsendPrepare(conn, "", text.constData(), 0, nullptr)) {
        *refusal = errorText(conn, nullptr);
        return {};
    }
    if (!statementResult(conn, watch, refusal)) {
        return {};
    }
    if (!PQsendDescribePrepared(conn, "")) {
        *refusal = errorText(conn, nullptr);
        return {};
    }
    return statementResult(conn, watch, refusal);
}

// The schema key of the connection's database (see PgColumnOrigins); empty with *refusal on failure.
QString schemaKey(PGconn *conn, const TextWatch &watch, QString *refusal)
{
    if (!sendStatement(conn, pgSchemaQuery, refusal)) {
        return {};
    }
    const Result r = statementResult(conn, watch, refusal);
    if (!r || PQntuples(r.get()) != 1) {
        return {};
    }
    return pgSchemaKey(conn, PQgetvalue(r.get(), 0, 0), PQgetvalue(r.get(), 0, 1));
}

// Reads the rows of the COPY in flight into the packet, looking at the watch and at the packet's
// size between rows. False with *refusal (the statement then stopped and read to its end).
// *largeInput is set when a row outgrew pooledInputBytes.
bool readCopyRows(PGconn *conn, DataPacket &packet, const std::vector<FieldType> &types, const TextWatch &watch,
                  QString *refusal, bool *largeInput)
{
    PgCopyRow cells;
    PacketFiller filler(packet);
    const int columns = int(types.size());
    int capacity = 0;
    while (true) {
        char *data = nullptr;
        const int got = PQgetCopyData(conn, &data, 1);
        if (got == 0) {
            if (const TextWatch::Stop stop = watch.check(); stop != TextWatch::Stop::None) {
                giveUp(conn, watch.stopText(stop), refusal);
                return false;
            }
            if (!readMore(conn, watch)) {
                giveUp(conn, errorText(conn, nullptr), refusal, false);
                return false;
            }
            continue;
        }
        if (got < 0) { // -1: the rows have ended, the COPY's own result follows; -2: an error
            if (!statementResult(conn, watch, refusal)) {
                return false;
            }
            // The last row may have grown the packet's buffers past what was held for it.
            *refusal = watch.admitRow(packet.memoryUsage(), 0);
            return refusal->isEmpty();
        }
        const std::unique_ptr<char, decltype(&PQfreemem)> owned(data, PQfreemem);
        *largeInput = *largeInput || got > pooledInputBytes;
        if (packet.rowCount() == capacity) { // the count is known only at the end
            capacity = std::max(64, capacity * 2);
            packet.reserveRows(capacity);
        }
        // The row's text is about what its cells will take in the packet. A row refused is not
        // unescaped: libpq's buffer and its copy of it are enough.
        if (const QString why = watch.admitRow(packet.memoryUsage(), got); !why.isEmpty()) {
            giveUp(conn, why, refusal);
            return false;
        }
        if (!cells.parse(QByteArrayView(data, got), columns)) {
            giveUp(conn, u"第 %1 行的列数与结果不符"_s.arg(packet.rowCount() + 1), refusal);
            return false;
        }
        const int row = filler.appendRow();
        try {
            for (int i = 0; i < columns; ++i) {
                if (!cells.isNull(i)) {
                    readCell(filler, i, types[i], cells.value(i));
                }
            }
        } catch (const PacketError &e) {
            giveUp(conn, u"第 %1 行：%2"_s.arg(packet.rowCount()).arg(e.text()), refusal);
            return false;
        }
        if (row % clockCheckRows != 0) {
            continue;
        }
        // Rows that keep coming never leave libpq without one, so the watch is looked at here too.
        if (const TextWatch::Stop stop = watch.check(); stop != TextWatch::Stop::None) {
            giveUp(conn, watch.stopText(stop), refusal);
            return false;
        }
    }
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
                                  QString *refusal, bool *largeInput)
{
    const QString schema = schemaKey(conn, watch, refusal);
    if (schema.isEmpty()) {
        return std::nullopt;
    }
    // The text that stands inside the COPY is prepared alone first, so that it is one whole
    // statement there too; its description gives the packet's fields.
    const QByteArray text = withoutClosingSemicolon(sql);
    const Result description = preparedDescription(conn, text, watch, refusal);
    if (!description) {
        return std::nullopt;
    }
    DataPacket packet;
    PgColumnOrigins origins(schema, tx);
    const std::vector<FieldType> types = describe(packet, description.get(), origins);
    // COPY streams the rows a message each and, unlike a cursor, lets the planner use parallel
    // workers. The line breaks end a last line comment of the text before the closing parenthesis.
    const QByteArray copy = "COPY (\n" + text + "\n) TO STDOUT";
    if (!sendStatement(conn, copy, refusal)) {
        return std::nullopt;
    }
    TextWatch::Stop stop = TextWatch::Stop::None;
    const Result started = nextResult(conn, watch, &stop);
    if (stop != TextWatch::Stop::None) {
        giveUp(conn, watch.stopText(stop), refusal);
        return std::nullopt;
    }
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_OUT) {
        const QString why = started ? failureText(conn, started.get(), watch) : errorText(conn, nullptr);
        giveUp(conn, why, refusal, false);
        return std::nullopt;
    }
    if (PQnfields(started.get()) != int(types.size())) {
        giveUp(conn, u"结果的列数与语句的说明不符"_s, refusal);
        return std::nullopt;
    }
    if (!readCopyRows(conn, packet, types, watch, refusal, largeInput)) {
        *largeInput = true; // the rows read to the end after the refusal were not looked at
        return std::nullopt;
    }
    return packet;
}

bool pgCommand(PGconn *conn, const QString &sql, const TextWatch &watch, QString *refusal, qint64 *rows,
               bool *largeInput, QByteArray *sqlState)
{
    if (!sendRowByRow(conn, sql, refusal)) {
        return false;
    }
    while (true) {
        TextWatch::Stop stop = TextWatch::Stop::None;
        const Result r = nextResult(conn, watch, &stop);
        if (stop != TextWatch::Stop::None) {
            giveUp(conn, watch.stopText(stop), refusal);
            *largeInput = true; // the rows read to the end were not looked at
            return false;
        }
        if (!r) {
            return true;
        }
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            *rows = QByteArray(PQcmdTuples(r.get())).toLongLong();
        } else if (status == PGRES_SINGLE_TUPLE) { // the rows of RETURNING are not wanted
            *largeInput = *largeInput || rowLength(r.get()) > pooledInputBytes;
        } else {
            if (sqlState) {
                *sqlState = QByteArray(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE));
            }
            giveUp(conn, failureText(conn, r.get(), watch), refusal, false);
            return false;
        }
    }
}

} // namespace db
