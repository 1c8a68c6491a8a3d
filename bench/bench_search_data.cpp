// GetSearchData of 100 000 rows x 20 columns end to end (query, encode, HTTP, decode) into a
// ClientDataSet, beside its floor: a raw SQLite scan of the same rows through the sqlite3 API that
// reads every cell. Also prints the dataset's memory beside the packet's JSON size.
// Goals: at most 4x the floor; memory under 2x the JSON.
#include "bench_session.h"

#include <QCoreApplication>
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
std::unique_ptr<TServerMethods1Client> proxy;
qsizetype datasetBytes = 0;
qsizetype jsonBytes = 0;

bool fillParts(QString *error)
{
    const QString setFile = bench::setFile(*server);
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

void BM_GetSearchData_IntoDataSet(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = QString::fromLatin1(query);
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing("BM_GetSearchData_IntoDataSet");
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
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing("BM_Floor_RawSqliteScan");
        if (direct.scan(query, bench::Cells::Typed) != rowCount) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}
BENCHMARK(BM_Floor_RawSqliteScan)->Unit(benchmark::kMillisecond)->Iterations(7);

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
        if (fillParts(&error) && server->start() && bench::logIn(*server, proxy, &error)) {
            error.clear();
        } else if (error.isEmpty()) {
            error = server->error();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_search_data: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    const std::string what =
        "GetSearchData " + std::to_string(rowCount) + " rows x 20 columns (floor: raw SQLite scan)";
    bench::printRatio(what.c_str(), means, "BM_GetSearchData_IntoDataSet", "BM_Floor_RawSqliteScan", 4);
    if (jsonBytes > 0) {
        std::printf("dataset memory %lld bytes, packet JSON %lld bytes, ratio %.2f (goal < 2)\n",
                    static_cast<long long>(datasetBytes), static_cast<long long>(jsonBytes),
                    double(datasetBytes) / double(jsonBytes));
    }
    proxy.reset();
    delete server;
    return 0;
}
