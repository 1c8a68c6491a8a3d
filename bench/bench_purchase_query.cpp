// The purchase receipts and returns query and the supplier payables summary over a shop's year
// (about 30 000 receipts with 150 000 lines from 500 suppliers), end to end beside their floor:
// each tab's SQL through GetSearchData into a ClientDataSet, and the same SQL scanned by the
// sqlite3 API with every cell read (libpq on the account set's database with
// WX_TEST_BACKEND=postgres). Goal: each within 3x its floor. --days=N makes a shorter year (the
// CTest form).
#include "account_set_generator.h"
#include "db/database_target.h"
#include "db/transaction.h"
#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <libpq-fe.h>
#include <purchasing/payables.h>
#include <purchasing/purchase_query.h>
#include <sql_literal.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int days = 365;
// 82 receipts of 5 lines a day make 30 000 receipts and 150 000 lines in a year.
constexpr int receiptsPerDay = 82;
constexpr int linesPerBill = 5;
constexpr int suppliers = 500;
constexpr int parts = 5000;
const QDate firstDay(2026, 1, 1);

TestServer *server = nullptr;
QString setFile;     // SQLite
QString setConninfo; // PostgreSQL
std::unique_ptr<TServerMethods1Client> proxy;
std::map<std::string, int> rowsRead;
std::map<std::string, double> best; // the fastest iteration: on a shared machine it follows the code

struct Query
{
    std::string name;
    QString sql;
};
std::vector<Query> queries;

class BestOf
{
public:
    explicit BestOf(std::string name) : m_name(std::move(name)), m_start(std::chrono::steady_clock::now()) {}
    ~BestOf()
    {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        double &b = best[m_name];
        b = b == 0 ? ms : std::min(b, ms);
    }

private:
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
};

void makeQueries()
{
    purchasing::PurchaseQueryFilter f;
    f.from = firstDay.toString(u"yyyy-MM-dd"_s);
    f.to = firstDay.addDays(days).toString(u"yyyy-MM-dd"_s);
    f.permittedWarehouses = sql::quoted(bench::warehouseName(0));
    purchasing::PayablesFilter p{f.from, f.to, {}, {}, false};
    queries = {
        {"Bills", purchasing::purchaseBillsSql(f)},
        {"ByPart", purchasing::purchasePartSummarySql(f)},
        {"Journal", purchasing::purchaseJournalSql(f)},
        {"ByClass", purchasing::purchaseClassRowsSql(f)},
        {"PayablesSummary", purchasing::payablesSummarySql(p)},
    };
}

bool fillSet()
{
    db::DatabaseTarget target;
    if (server->postgres()) {
        QString error;
        target.backend = db::Backend::PostgreSQL;
        if (!db::parseConninfo(setConninfo, &target.pgKeys, &error)) {
            throw db::DbError(error);
        }
    } else {
        target.sqlitePath = setFile;
    }
    bench::SetSize size;
    size.parts = parts;
    size.customers = 1;
    size.suppliers = suppliers;
    size.days = days;
    size.receiptsPerDay = receiptsPerDay;
    size.salesPerDay = 0;
    size.linesPerBill = linesPerBill;
    db::Transaction tx(target, db::Access::Write);
    bench::generateAccountSet(tx, size, firstDay);
    tx.commit();
    return true;
}

bool logIn(QString *error)
{
    QFile pwd(server->passwordFile());
    pwd.open(QIODevice::ReadOnly);
    const QString clientId = u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
    proxy = std::make_unique<TServerMethods1Client>(std::make_shared<transport::ServerTransport>(
        transport::Endpoint{u"127.0.0.1"_s, server->port(), clientId, pwd.readAll().trimmed()}));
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

void endToEnd(benchmark::State &state, const Query &q)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    ClientDataSet cds;
    for (auto _ : state) {
        const BestOf timing(q.name);
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, q.sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        rowsRead[q.name] = cds.RecordCount();
    }
}

int scanSqlite(sqlite3_stmt *stmt)
{
    int rows = 0;
    std::size_t touched = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            touched += std::size_t(sqlite3_column_bytes(stmt, c));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        ++rows;
    }
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(touched);
    return rows;
}

int scanPostgres(PGconn *conn, const QByteArray &sql)
{
    PGresult *result = PQexec(conn, sql.constData());
    const int rows = PQresultStatus(result) == PGRES_TUPLES_OK ? PQntuples(result) : -1;
    std::size_t touched = 0;
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < PQnfields(result); ++c) {
            touched += std::size_t(PQgetlength(result, row, c));
            benchmark::DoNotOptimize(PQgetvalue(result, row, c));
        }
    }
    PQclear(result);
    benchmark::DoNotOptimize(touched);
    return rows;
}

void floorOf(benchmark::State &state, const Query &q)
{
    const QByteArray sql = q.sql.toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    PGconn *pg = nullptr;
    if (server->postgres()) {
        pg = PQconnectdb(setConninfo.toUtf8().constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            state.SkipWithError(PQerrorMessage(pg));
            PQfinish(pg);
            return;
        }
    } else {
        sqlite3_open_v2(setFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
    }
    const std::string name = "Floor" + q.name;
    for (auto _ : state) {
        const BestOf timing(name);
        const int rows = pg ? scanPostgres(pg, sql) : scanSqlite(stmt);
        if (rows != rowsRead[q.name]) {
            state.SkipWithError("the floor found another number of rows");
            break;
        }
    }
    PQfinish(pg);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--days=", 7) == 0) {
            days = std::max(1, std::atoi(argv[i] + 7));
        }
    }
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        server->stop();
        setFile = server->dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) + u".sqlite"_s;
        setConninfo =
            server->pgConninfo() +
            u" dbname=%1_set_%2"_s.arg(server->pgPrefix(), QString::fromLatin1(TestServer::accountSet).toLower());
        try {
            if (fillSet() && server->start() && logIn(&error)) {
                error.clear();
            } else if (error.isEmpty()) {
                error = server->error();
            }
        } catch (const db::DbError &e) {
            error = e.text();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_purchase_query: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    makeQueries();
    for (const Query &q : queries) {
        benchmark::RegisterBenchmark(q.name.c_str(), [&q](benchmark::State &s) { endToEnd(s, q); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Floor" + q.name).c_str(), [&q](benchmark::State &s) { floorOf(s, q); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%d days of receipts, %s\n", days, server->postgres() ? "PostgreSQL" : "SQLite");
    for (const Query &q : queries) {
        const double figure = best[q.name];
        const double floor = best["Floor" + q.name];
        if (floor > 0) {
            std::printf("%s: %d rows, best %.1f ms, floor %.1f ms, ratio %.2f (goal <= 3)\n", q.name.c_str(),
                        rowsRead[q.name], figure, floor, figure / floor);
        }
    }
    proxy.reset();
    delete server;
    return 0;
}
