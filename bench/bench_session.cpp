/*
 * Starts a test server with a filled account set, logs a client in, and times reads of that set
 * against a floor that bypasses the server. A bench calls a start function, runs its searches
 * through the proxy and its floor through a DirectConnection, then calls stopFilled before the
 * next size. The start functions return false with server null after printing the reason; on
 * success the caller holds server and proxy until stopFilled. DirectConnection opens the same
 * database the server uses, so figure and floor read the same rows on either backend.
 */
#include "bench_session.h"

#include <QFile>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <transport/searches_at_once.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace bench {

// Makes a client under a fresh id and runs both login calls, Yz_use and then czydl; czydl is given
// the same id as the transport. A non-zero status from either ends the login, and only then is
// *error written.
bool logIn(const TestServer &server, std::unique_ptr<TServerMethods1Client> &proxy, QString *error)
{
    QFile pwd(server.passwordFile());
    pwd.open(QIODevice::ReadOnly);
    const QString clientId = u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
    proxy = std::make_unique<TServerMethods1Client>(std::make_shared<transport::ServerTransport>(
        transport::Endpoint{u"127.0.0.1"_s, server.port(), clientId, pwd.readAll().trimmed()}));
    const QString db = QString::fromLatin1(TestServer::accountSet);
    QString message;
    VariantValue row;
    if (proxy->Yz_use(db, u"admin"_s, QString::fromLatin1(TestServer::adminPassword), message, row) != 0 ||
        proxy->czydl(db, message, u"admin"_s, clientId, 50) != 0) {
        *error = u"login refused: "_s + message;
        return false;
    }
    return true;
}

bool startFilled(const char *benchName, TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy,
                 const std::function<QString()> &fill)
{
    server = new TestServer;
    // A skip reason stops the bench just as an error does: either text being non-empty means there
    // is no server to fill.
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        error = fill();
    }
    if (error.isEmpty() && !logIn(*server, proxy, &error) && error.isEmpty()) {
        error = server->error();
    }
    if (error.isEmpty()) {
        return true;
    }
    std::fprintf(stderr, "%s: %s\n", benchName, error.toLocal8Bit().constData());
    delete server;
    server = nullptr;
    return false;
}

void stopFilled(TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy)
{
    // The proxy goes before the server its transport is connected to. Both pointers end up null,
    // so the next startFilled begins afresh.
    proxy.reset();
    delete server;
    server = nullptr;
}

void holdForProfiling(TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy,
                      const std::vector<std::pair<std::string, QStringList>> &sqlFiles)
{
    // Each text is closed with a semicolon, so that a page of several queries can be run as one
    // script. A file that cannot be opened is skipped.
    for (const auto &[name, statements] : sqlFiles) {
        if (std::FILE *out = std::fopen(name.c_str(), "w")) {
            for (const QString &sql : statements) {
                std::fputs(sql.toUtf8().constData(), out);
                std::fputs(";\n", out);
            }
            std::fclose(out);
        }
    }
    std::printf("%s\n", server->postgres() ? qPrintable(setConninfo(*server)) : qPrintable(setFile(*server)));
    // The wait below would otherwise leave the connection text in the buffer when stdout is a pipe
    // or a file.
    std::fflush(stdout);
    std::getchar();
    stopFilled(server, proxy);
}

// The name includes its equals sign, so the value starts right after the match. The first match
// wins. atoi gives 0 for text that is no number, which the lower bound raises: with least 100,
// "--bills=5" and "--bills=x" both give 100. The fallback is returned as it is, without that
// bound.
int sizeOption(int argc, char **argv, const char *name, int fallback, int least)
{
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0) {
            return std::max(least, std::atoi(argv[i] + length));
        }
    }
    return fallback;
}

// Like startFilled, but fill runs while the server is stopped, and login waits until it is up
// again. The steps are chained, so a failed fill neither restarts the server nor logs in. When no
// step has left a text, the server's own error is printed.
bool startStoppedFilled(const char *benchName, TestServer *&server, std::unique_ptr<TServerMethods1Client> &proxy,
                        const std::function<bool(QString *)> &fill)
{
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        server->stop();
        if (fill(&error) && server->start() && logIn(*server, proxy, &error)) {
            return true;
        }
        if (error.isEmpty()) {
            error = server->error();
        }
    }
    std::fprintf(stderr, "%s: %s\n", benchName, error.toLocal8Bit().constData());
    delete server;
    server = nullptr;
    return false;
}

// Both names carry the size through atSize, so results must be looked up with the same size.
// Figure and floor run the same fixed number of times, which keeps their times comparable.
void registerWithFloor(const std::string &figure, const std::string &floor, int size,
                       const std::function<void(benchmark::State &)> &figureRun,
                       const std::function<void(benchmark::State &)> &floorRun, int runs)
{
    benchmark::RegisterBenchmark(atSize(figure, size).c_str(), figureRun)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark(atSize(floor, size).c_str(), floorRun)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
}

// A zero status is not enough: the value must also hold a DataPacket, or the search counts as
// failed. The packet is moved out, not copied.
std::optional<DataPacket> searchData(TServerMethods1Client &proxy, const QString &sql, QString *error)
{
    QString message;
    VariantValue v1;
    if (proxy.GetSearchData(QString::fromLatin1(TestServer::accountSet), message, sql, v1) != 0 ||
        !std::holds_alternative<DataPacket>(v1)) {
        *error = message;
        return std::nullopt;
    }
    return std::move(std::get<DataPacket>(v1));
}

// Gives either every packet or none: the first failure drops those already gathered. One after
// another, the texts after a failed one are not sent, and packets stand in the order of sqls.
std::optional<std::vector<DataPacket>> searchEach(TServerMethods1Client &proxy, const QStringList &sqls, bool atOnce,
                                                  QString *error)
{
    std::vector<DataPacket> results;
    if (atOnce) {
        for (proxy::SearchOutcome &outcome :
             proxy::searchAtOnce(proxy, QString::fromLatin1(TestServer::accountSet), sqls)) {
            if (outcome.status != 0 || !std::holds_alternative<DataPacket>(outcome.value)) {
                *error = outcome.failure + outcome.message;
                return std::nullopt;
            }
            results.push_back(std::move(std::get<DataPacket>(outcome.value)));
        }
        return results;
    }
    for (const QString &sql : sqls) {
        std::optional<DataPacket> rows = searchData(proxy, sql, error);
        if (!rows) {
            return std::nullopt;
        }
        results.push_back(std::move(*rows));
    }
    return results;
}

QString settleAsAutovacuum(TestServer &server)
{
    // VACUUM also updates the visibility map that index-only scans rely on. PostgreSQL refuses it
    // inside a transaction block. On SQLite nothing runs, and the empty text means success.
    return server.postgres() ? server.execInAccountSet(u"VACUUM ANALYZE"_s) : QString();
}

QString setFile(const TestServer &server)
{
    return server.dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) + u".sqlite"_s;
}

QString setConninfo(const TestServer &server)
{
    // libpq takes dbname exactly as written, without folding its case as SQL does for unquoted
    // names, hence toLower here.
    return server.pgConninfo() +
           u" dbname=%1_set_%2"_s.arg(server.pgPrefix(), QString::fromLatin1(TestServer::accountSet).toLower());
}

// Builds an SQL expression, not a date: n is itself SQL text, giving a day number from 0. 364
// gives 2026-12-31 09:00:00 and 365 wraps to 2026-01-01. n is placed straight before the %
// operator, so a sum must come in its own parentheses. The cast to int is needed because
// PostgreSQL cannot add a bigint to a date.
QString dayOf(const TestServer &server, const QString &n)
{
    return server.postgres() ? u"to_char(date '2026-01-01' + (%1 % 365)::int, 'YYYY-MM-DD') || ' 09:00:00'"_s.arg(n)
                             : u"strftime('%Y-%m-%d 09:00:00', '2026-01-01', '+' || (%1 % 365) || ' days')"_s.arg(n);
}

QByteArray plainRead(const QString &table, const QString &columns, const QString &condition)
{
    return (u"SELECT "_s + columns + u" FROM "_s + table + (condition.isEmpty() ? QString() : u" WHERE "_s + condition))
        .toUtf8();
}

// 100000 gives {10000, 100000}; 7 gives {1, 7}, since the division yields 0 and a size is at least
// 1.
std::array<int, 2> twoSizes(int full)
{
    constexpr int apart = 10;
    return {std::max(1, full / apart), full};
}

// Opens one backend only; the other methods choose their branch by whether m_pg is set.
DirectConnection::DirectConnection(const TestServer &server)
{
    if (server.postgres()) {
        m_pg = PQconnectdb(setConninfo(server).toUtf8().constData());
        // As the server's sessions: no plan compiled to machine code.
        PQclear(PQexec(m_pg, "SET jit = off"));
    } else {
        // Without the create flag, a wrong path fails instead of leaving a new empty database.
        sqlite3_open_v2(setFile(server).toUtf8().constData(), &m_lite, SQLITE_OPEN_READWRITE, nullptr);
        // The server may hold a lock on the same file; wait up to 5 s for it rather than fail at
        // once.
        sqlite3_busy_timeout(m_lite, 5000);
        // As the server's connections (db/connection_pool.cpp): the file read through a map of up to
        // 1 GB. Without it a read in the order of an index fetched each table page with a system call
        // through SQLite's 2 MB cache, which made the floor of a year's lines slower than the screen.
        sqlite3_exec(m_lite, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    }
}

DirectConnection::~DirectConnection()
{
    if (m_pg) {
        PQfinish(m_pg);
    }
    // Statements must be finalized first, as sqlite3_close refuses a connection that still has
    // some.
    for (const auto &[sql, stmt] : m_prepared) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(m_lite);
}

// Returns the number of rows read, or -1 on failure. Summing into touched and DoNotOptimize keep
// the compiler from dropping the reads being timed.
int DirectConnection::scan(const QByteArray &sql, Cells cells)
{
    int rows = 0;
    std::size_t touched = 0;
    if (m_pg) {
        PGresult *result = PQexec(m_pg, sql.constData());
        // A failed query sets -1, which also skips the loop below.
        rows = PQresultStatus(result) == PGRES_TUPLES_OK ? PQntuples(result) : -1;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < PQnfields(result); ++c) {
                touched += std::size_t(PQgetlength(result, r, c));
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
            }
        }
        PQclear(result);
        benchmark::DoNotOptimize(touched);
        return rows;
    }
    // The compiled statement is kept per text, so repeated scans pay for preparing once. A failed
    // prepare leaves a null entry, and the next call tries again.
    sqlite3_stmt *&stmt = m_prepared[sql];
    if (!stmt && sqlite3_prepare_v2(m_lite, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_lite));
        return -1;
    }
    const int columns = sqlite3_column_count(stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // In the other mode every cell is fetched as text, so SQLite converts numbers too.
            const int type = cells == Cells::Typed ? sqlite3_column_type(stmt, c) : SQLITE_TEXT;
            if (type == SQLITE_INTEGER) {
                touched += std::size_t(sqlite3_column_int64(stmt, c));
            } else if (type == SQLITE_FLOAT) {
                touched += std::size_t(sqlite3_column_double(stmt, c));
            } else {
                touched += std::size_t(sqlite3_column_bytes(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
        }
        ++rows;
    }
    // Makes the statement ready for the next scan and ends its read, which would otherwise keep
    // the file locked.
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(touched);
    return rc == SQLITE_DONE ? rows : -1;
}

int DirectConnection::scanEach(const QByteArrayList &reads, Cells cells)
{
    int rows = 0;
    for (const QByteArray &sql : reads) {
        const int read = scan(sql, cells);
        if (read < 0) {
            return -1;
        }
        rows += read;
    }
    return rows;
}

namespace {

// Binds `binds` as text to `stmt` and steps it through its rows; SQLite's last result code.
int stepThrough(sqlite3_stmt *stmt, const QByteArrayList &binds)
{
    // SQLite counts parameters from 1. Bindings survive a reset, so a kept statement run with
    // fewer values would reuse the earlier ones.
    for (int i = 0; i < binds.size(); ++i) {
        sqlite3_bind_text(stmt, i + 1, binds[i].constData(), int(binds[i].size()), SQLITE_TRANSIENT);
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
    }
    return rc;
}

} // namespace

// For single statements run once: prepared anew on each call, with result rows discarded and
// errors printed. Parameters are bare question marks.
bool DirectConnection::exec(const QByteArray &sql, const QByteArrayList &binds)
{
    if (m_pg) {
        QByteArray numbered;
        int n = 0;
        // "a = ? AND b = ?" becomes "a = $1 AND b = $2". Every question mark counts, even one
        // inside a quoted literal.
        for (const char ch : sql) {
            numbered += ch == '?' ? "$" + QByteArray::number(++n) : QByteArray(1, ch);
        }
        std::vector<const char *> values;
        for (const QByteArray &b : binds) {
            values.push_back(b.constData());
        }
        PGresult *result =
            PQexecParams(m_pg, numbered.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!ok) {
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(result));
        }
        PQclear(result);
        return ok;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_lite, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_lite));
        return false;
    }
    const int rc = stepThrough(stmt, binds);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_lite));
    }
    return rc == SQLITE_DONE;
}

// For statements repeated many times: each text is prepared once and kept. It prints nothing on
// failure; errorText has the reason.
bool DirectConnection::run(const QByteArray &sql, const QByteArrayList &binds)
{
    if (m_pg) {
        // Names run s0, s1 and so on, from the map's size before the insert.
        const auto [it, isNew] = m_pgPrepared.try_emplace(sql, "s" + std::to_string(m_pgPrepared.size()));
        if (isNew) {
            QByteArray numbered = sql;
            // Unlike exec, this expects numbered parameters: "?1" becomes "$1", while SQLite reads
            // "?1" as it stands.
            numbered.replace('?', '$');
            PGresult *prepared = PQprepare(m_pg, it->second.c_str(), numbered.constData(), 0, nullptr);
            const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
            PQclear(prepared);
            if (!ok) {
                // Forget the name, or the next call would execute a statement the server never
                // prepared.
                m_pgPrepared.erase(it);
                return false;
            }
        }
        std::vector<const char *> values;
        for (const QByteArray &b : binds) {
            values.push_back(b.constData());
        }
        PGresult *result =
            PQexecPrepared(m_pg, it->second.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        return ok;
    }
    sqlite3_stmt *&stmt = m_prepared[sql];
    if (!stmt && sqlite3_prepare_v2(m_lite, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        return false;
    }
    const int rc = stepThrough(stmt, binds);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// Describes the connection's latest failure, so read it before the next call; the text belongs to
// the connection.
const char *DirectConnection::errorText() const
{
    return m_pg ? PQerrorMessage(m_pg) : sqlite3_errmsg(m_lite);
}

} // namespace bench
