#include "pg_statement.h"

#include "sqlite_statement.h"

#include <QHash>
#include <libpq-fe.h>
#include <memory>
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

void readCell(DataPacket &packet, int row, int i, FieldType type, const PGresult *r)
{
    if (PQgetisnull(r, row, i)) {
        return;
    }
    const char *v = PQgetvalue(r, row, i);
    const int length = PQgetlength(r, row, i);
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

} // namespace

void pgExecOwn(PGconn *conn, const char *sql)
{
    Result r(PQexec(conn, sql));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw DbError(QString::fromUtf8(sql) + u": "_s + errorText(conn, r.get()));
    }
}

std::optional<DataPacket> pgQuery(PGconn *conn, const QString &sql, SqlRunner &tx, QString *refusal)
{
    const QByteArray utf8 = sql.toUtf8();
    Result r(PQexecParams(conn, utf8.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        *refusal = PQresultStatus(r.get()) == PGRES_COMMAND_OK ? u"查询语句没有返回数据"_s : errorText(conn, r.get());
        return std::nullopt;
    }
    const PGresult *res = r.get();
    const int n = PQnfields(res);
    const int rows = PQntuples(res);
    ColumnCatalogue columns(tx);
    Origins origins(tx);
    DataPacket packet;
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
    packet.reserveRows(rows);
    try {
        for (int row = 0; row < rows; ++row) {
            packet.appendRow();
            for (int i = 0; i < n; ++i) {
                readCell(packet, row, i, types[i], res);
            }
        }
    } catch (const PacketError &e) {
        *refusal = u"第 %1 行：%2"_s.arg(packet.rowCount()).arg(e.text());
        return std::nullopt;
    }
    return packet;
}

bool pgCommand(PGconn *conn, const QString &sql, QString *refusal, qint64 *rows)
{
    const QByteArray utf8 = sql.toUtf8();
    Result r(PQexecParams(conn, utf8.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        *refusal = errorText(conn, r.get());
        return false;
    }
    *rows = QByteArray(PQcmdTuples(r.get())).toLongLong();
    return true;
}

} // namespace db
