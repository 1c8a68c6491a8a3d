// The fixed cost of one GetSearchData call: a one-row query over five typed columns of three tables,
// end to end through the proxy into a packet, beside the same SQL scanned directly (sqlite3, or
// libpq with WX_TEST_BACKEND=postgres). What lies between the two is the call's own cost: HTTP,
// the session, the restricted connection's transaction, the typing of the fields, the packet.
#include "bench_session.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char query[] = "SELECT Users.U_Name, u_ht, jfje, Tm_lx, Content FROM Users, Sys_Setup LEFT JOIN UseLog "
                         "ON 1 = 0";

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;

void BM_TinyQuery(benchmark::State &state)
{
    const QString sql = QString::fromLatin1(query);
    for (auto _ : state) {
        const bench::BestOf timing("BM_TinyQuery");
        QString error;
        const std::optional<DataPacket> packet = bench::searchData(*proxy, sql, &error);
        if (!packet || packet->rowCount() != 1) {
            state.SkipWithError(error.isEmpty() ? "wrong row count" : error.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_TinyQuery)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FloorTinyQuery(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing("BM_FloorTinyQuery");
        if (direct.scan(query) != 1) {
            state.SkipWithError("wrong row count");
            return;
        }
    }
}
BENCHMARK(BM_FloorTinyQuery)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!bench::startFilled("bench_tiny_query", server, proxy, [] { return QString(); })) {
        return 1;
    }
    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    const double call = means.of("BM_TinyQuery");
    const double floor = means.of("BM_FloorTinyQuery");
    std::printf("tiny query (%s): mean %.2f ms, floor %.2f ms, the call's own cost %.2f ms; best single runs "
                "%.2f ms and %.2f ms\n",
                server->postgres() ? "PostgreSQL" : "SQLite", call, floor, call - floor,
                bench::bestRuns()["BM_TinyQuery"], bench::bestRuns()["BM_FloorTinyQuery"]);
    proxy.reset();
    delete server;
    return 0;
}
