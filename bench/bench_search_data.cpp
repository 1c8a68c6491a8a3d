// GetSearchData of 100 000 rows x 20 columns end to end (query, encode, HTTP, decode) into a
// ClientDataSet, beside its floor: a plain read of the same rows through the sqlite3 API that reads
// every cell (libpq with WX_TEST_BACKEND=postgres). Also prints the dataset's memory beside the
// packet's JSON size. Goals: at most 4x the floor and 1.5 s, at a tenth of the rows and at all of
// them; memory under 2x the JSON.
#include "bench_session.h"

#include <QCoreApplication>
#include <client_dataset.h>
#include <cstdio>
#include <heap_reuse.h>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int rowCount = 100000;
// Twenty columns of the part table: text, integers and money, as a parts list selects them.
constexpr auto query = "select P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_A_Unit, P_Brand, P_Address, "
                       "P_Tm, P_BZ, Unit_Connec, P_Useful_Life, P_StockUp, P_StockDown, P_PurchasePrice1, "
                       "P_TradePrice1, P_TradePrice2, P_RetailPrice, P_MinimumPrice, P_Member_Price from PartBasic";

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
qsizetype datasetBytes = 0;
qsizetype jsonBytes = 0;

QString fillParts()
{
    return server->execInAccountSet(
        u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_A_Unit, P_Brand, P_Address, P_Tm, P_BZ, "
        "Unit_Connec, P_Useful_Life, P_StockUp, P_StockDown, P_PurchasePrice1, P_TradePrice1, P_TradePrice2, "
        "P_RetailPrice, P_MinimumPrice, P_Member_Price) SELECT 'P' || (100000 + i), '刹车片 型号' || i, 'scp', '个', "
        "'GG-1', '盒', '博世', '上海', '69' || (10000000000 + i), '备注', 1, 0, 100, 5, p, p * 1.2, p * 1.3, p * 1.5, "
        "p, p * 1.4 FROM (SELECT i, 10.0 + (i % 1000) * 0.25 AS p FROM n) m"_s.arg(rowCount - 1));
}

void BM_GetSearchData_IntoDataSet(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = QString::fromLatin1(query);
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize("BM_GetSearchData_IntoDataSet", rowCount));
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

void BM_Floor_RawSqliteScan(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize("BM_Floor_RawSqliteScan", rowCount));
        if (direct.scan(query, bench::Cells::Typed) != rowCount) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::array<int, 2> sizes = bench::twoSizes(rowCount);
    for (const int size : sizes) {
        rowCount = size;
        if (!bench::startFilled("bench_search_data", server, proxy, fillParts)) {
            return 1;
        }
        const std::string figure = bench::atSize("BM_GetSearchData_IntoDataSet", size);
        const std::string floor = bench::atSize("BM_Floor_RawSqliteScan", size);
        benchmark::RegisterBenchmark(figure.c_str(), BM_GetSearchData_IntoDataSet)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(7);
        benchmark::RegisterBenchmark(floor.c_str(), BM_Floor_RawSqliteScan)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(7);
        bench::MeanTimes means;
        bench::runAndClear(means);
        const std::string what = "GetSearchData " + std::to_string(rowCount) + " rows x 20 columns, " +
                                 (server->postgres() ? "PostgreSQL" : "SQLite") + " (floor: a plain read)";
        bench::printRatio(what.c_str(), means, figure, floor, 4);
        if (jsonBytes > 0) {
            std::printf("dataset memory %lld bytes, packet JSON %lld bytes, ratio %.2f (goal < 2)\n",
                        static_cast<long long>(datasetBytes), static_cast<long long>(jsonBytes),
                        double(datasetBytes) / double(jsonBytes));
        }
        proxy.reset();
        delete server;
        server = nullptr;
    }
    bench::printGrowth("GetSearchData", "BM_GetSearchData_IntoDataSet", "BM_Floor_RawSqliteScan", sizes[0], sizes[1]);
    bench::printSlowest({bench::atSize("BM_GetSearchData_IntoDataSet", sizes[1])});
    return 0;
}
