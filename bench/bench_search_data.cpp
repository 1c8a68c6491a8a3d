// GetSearchData of 100 000 rows x 20 columns end to end (query, encode, HTTP, decode) into a
// ClientDataSet, beside its floor: a raw SQLite scan of the same rows through the sqlite3 API that
// reads every cell. Also prints the dataset's memory beside the packet's JSON size.
// Goals: at most 4x the floor; memory under 2x the JSON.
#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>
#include <client_dataset.h>
#include <cstdio>
#include <heap_reuse.h>
#include <sqlite3.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 100000;
// Twenty columns of the part table: text, integers and money, as a parts list selects them.
constexpr auto query = "select P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_A_Unit, P_Brand, P_Address, "
                       "P_Tm, P_BZ, Unit_Connec, P_Useful_Life, P_StockUp, P_StockDown, P_PurchasePrice1, "
                       "P_TradePrice1, P_TradePrice2, P_RetailPrice, P_MinimumPrice, P_Member_Price from PartBasic";

TestServer *server = nullptr;
QString setFile;
std::unique_ptr<TServerMethods1Client> proxy;
qsizetype datasetBytes = 0;
qsizetype jsonBytes = 0;
// The fastest single iteration of each benchmark: on a machine shared with other work the mean
// follows the neighbours' load, the best run follows the code.
double bestSearchMs = 0;
double bestFloorMs = 0;

class BestOf
{
public:
    explicit BestOf(double &best) : m_best(best), m_start(std::chrono::steady_clock::now()) {}
    ~BestOf()
    {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        m_best = m_best == 0 ? ms : std::min(m_best, ms);
    }

private:
    double &m_best;
    std::chrono::steady_clock::time_point m_start;
};

bool fillParts(QString *error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(setFile.toUtf8().constData(), &db) != SQLITE_OK) {
        *error = u"cannot open "_s + setFile;
        return false;
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_A_Unit, P_Brand, "
                       "P_Address, P_Tm, P_BZ, Unit_Connec, P_Useful_Life, P_StockUp, P_StockDown, "
                       "P_PurchasePrice1, P_TradePrice1, P_TradePrice2, P_RetailPrice, P_MinimumPrice, "
                       "P_Member_Price) values (?1, ?2, ?3, '个', 'GG-1', '盒', '博世', '上海', ?4, "
                       "'备注', 1, 0, 100, 5, ?5, ?5 * 1.2, ?5 * 1.3, ?5 * 1.5, ?5, ?5 * 1.4)",
                       -1, &insert, nullptr);
    bool ok = insert != nullptr;
    for (int i = 0; ok && i < rowCount; ++i) {
        const std::string id = "P" + std::to_string(100000 + i);
        const std::string name = "刹车片 型号" + std::to_string(i);
        const std::string tm = "69" + std::to_string(10000000000LL + i);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "scp", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, tm.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, 10.0 + (i % 1000) * 0.25);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    if (!ok) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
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

void BM_GetSearchData_IntoDataSet(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = QString::fromLatin1(query);
    ClientDataSet cds;
    for (auto _ : state) {
        const BestOf timing(bestSearchMs);
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        if (cds.RecordCount() != rowCount) {
            state.SkipWithError("wrong row count");
            return;
        }
    }
    datasetBytes = cds.packet().memoryUsage();
    jsonBytes = wire::encodePacket(cds.packet()).size();
}
BENCHMARK(BM_GetSearchData_IntoDataSet)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_Floor_RawSqliteScan(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(setFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
    for (auto _ : state) {
        const BestOf timing(bestFloorMs);
        int rows = 0;
        std::size_t touched = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 20; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    touched += std::size_t(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    touched += std::size_t(sqlite3_column_double(stmt, c));
                    break;
                default:
                    touched += std::size_t(sqlite3_column_bytes(stmt, c));
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                }
            }
            ++rows;
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(touched);
        if (rows != rowCount) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_Floor_RawSqliteScan)->Unit(benchmark::kMillisecond)->Iterations(7);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error();
    if (server->ok()) {
        server->stop();
        setFile = server->dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) + u".sqlite"_s;
        if (fillParts(&error) && server->start() && logIn(&error)) {
            error.clear();
        } else if (error.isEmpty()) {
            error = server->error();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_search_data: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double search = reporter.times["BM_GetSearchData_IntoDataSet"];
    const double floor = reporter.times["BM_Floor_RawSqliteScan"];
    if (floor > 0) {
        std::printf("GetSearchData %d rows x 20 columns %.1f ms, floor (raw SQLite scan) %.1f ms, ratio %.2f "
                    "(goal <= 4)\n",
                    rowCount, search, floor, search / floor);
        std::printf("best single run: GetSearchData %.1f ms, floor %.1f ms, ratio %.2f\n", bestSearchMs, bestFloorMs,
                    bestSearchMs / bestFloorMs);
    }
    if (jsonBytes > 0) {
        std::printf("dataset memory %lld bytes, packet JSON %lld bytes, ratio %.2f (goal < 2)\n",
                    static_cast<long long>(datasetBytes), static_cast<long long>(jsonBytes),
                    double(datasetBytes) / double(jsonBytes));
    }
    proxy.reset();
    delete server;
    return 0;
}
