// The stock reports over a generated year of stock (100 000 parts in 5 warehouses, 1 000 000
// ledger rows), end to end beside their floors from the same run: each screen's SQL through
// GetSearchData into its dataset (with the pivot's fold and the movement report's merge where the
// screen does them), and the same SQL scanned directly with every cell read (sqlite3, or libpq with
// WX_TEST_BACKEND=postgres); and the stock list shown in the grid and sorted by the quantity's
// title, beside the stock list's floor. Goals: the 100 000-row stock list within 4x its floor, shown
// and sorted as well, the others within 3x. --parts=N and --rows=N make a smaller set (the CTest
// form).
#include "account_set_generator.h"
#include "bench_session.h"
#include "shown_list.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <inventory/stock_distribution.h>
#include <inventory/stock_movement.h>
#include <inventory/stock_movement_detail.h>
#include <inventory/stock_overview.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bench::StockLedgerSize size = bench::fullStockLedger;
const QDate firstDay(2026, 1, 1);

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
QStringList warehouses;      // "所有仓库" first, as the screens' lists
QString permittedWarehouses; // all of them, quoted

QString fillSet()
{
    for (const QString &sql : bench::stockLedgerSql(size, firstDay)) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    warehouses = QStringList{u"所有仓库"_s};
    QStringList quoted;
    for (int w = 0; w < size.warehouses; ++w) {
        warehouses << u"库%1"_s.arg(w);
        quoted << sql::quoted(warehouses.last());
    }
    permittedWarehouses = quoted.join(u", "_s);
    return server->postgres() ? server->execInAccountSet(u"ANALYZE"_s) : QString();
}

// A report: its SQL texts and what the screen does with their results.
struct Report
{
    std::string name;
    QStringList sql;
    std::function<void(std::vector<DataPacket> &, ClientDataSet &)> show;
};
std::vector<Report> reports;
std::map<std::string, int> rowsShown;

void loadFirst(std::vector<DataPacket> &results, ClientDataSet &shown)
{
    shown.loadPacket(std::move(results.front()));
}

void makeReports()
{
    inventory::StockListFilter list;
    list.permittedWarehouses = permittedWarehouses;
    list.hideEmpty = false;
    inventory::TStockBD movement{firstDay.addMonths(6).toString(u"yyyy-MM-dd"_s),
                                 firstDay.addMonths(7).addDays(-1).toString(u"yyyy-MM-dd"_s),
                                 {},
                                 {},
                                 {}};
    inventory::MovementListFilter tab;
    tab.from = firstDay.addMonths(6);
    tab.to = firstDay.addMonths(6).addDays(6);
    tab.permittedWarehouses = permittedWarehouses;
    reports = {
        {"StockList", {inventory::stockListSql(list)}, loadFirst},
        {"WarehouseSummary", {inventory::warehouseSummarySql({}, permittedWarehouses)}, loadFirst},
        {"ClassSummary", {inventory::classSummarySql({})}, loadFirst},
        {"Pivot",
         {inventory::pivotStockSql({}, permittedWarehouses, {})},
         [](std::vector<DataPacket> &results, ClientDataSet &shown) {
             ClientDataSet rows;
             rows.loadPacket(std::move(results.front()));
             inventory::foldPivot(rows, shown, warehouses);
         }},
        {"MovementReport",
         {inventory::movementPartsSql(movement), inventory::movementsAfterSql(movement),
          inventory::currentStockSql(movement), inventory::inboundSql(movement), inventory::outboundSql(movement),
          inventory::requisitionsSql(movement, false), inventory::requisitionsSql(movement, true)},
         [](std::vector<DataPacket> &r, ClientDataSet &shown) {
             inventory::MovementSources s{std::move(r[0]), std::move(r[1]), std::move(r[2]), std::move(r[3]),
                                          std::move(r[4]), std::move(r[5]), std::move(r[6])};
             shown.loadPacket(inventory::mergeMovements(s));
         }},
        {"MovementTab", {inventory::movementListSql(tab)}, loadFirst},
    };
}

void endToEnd(benchmark::State &state, const Report &report)
{
    for (auto _ : state) {
        ClientDataSet shown;
        const bench::BestOf timing(report.name);
        std::vector<DataPacket> results;
        for (const QString &sql : report.sql) {
            QString error;
            std::optional<DataPacket> rows = bench::searchData(*proxy, sql, &error);
            if (!rows) {
                state.SkipWithError(error.toUtf8().constData());
                return;
            }
            results.push_back(std::move(*rows));
        }
        report.show(results, shown);
        rowsShown[report.name] = shown.RecordCount();
    }
}

void BM_StockListShownSorted(benchmark::State &state)
{
    const Report &list = reports.front();
    bench::ShownList shown;
    for (auto _ : state) {
        const bench::BestOf timing("StockListShownSorted");
        QString error;
        std::optional<DataPacket> rows = bench::searchData(*proxy, list.sql.front(), &error);
        if (!rows) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        shown.show(std::move(*rows));
        if (!shown.sortBy(u"zsl"_s)) {
            state.SkipWithError("the stock list was not sorted by the quantity");
            return;
        }
        rowsShown["StockListShownSorted"] = shown.dataSet().RecordCount();
    }
}

void floorOf(benchmark::State &state, const Report &report)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing("Floor" + report.name);
        for (const QString &sql : report.sql) {
            if (direct.scan(sql.toUtf8()) < 0) {
                state.SkipWithError("the floor's query failed");
                return;
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--parts=", 8) == 0) {
            size.parts = std::max(10, std::atoi(argv[i] + 8));
        } else if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            size.rows = std::max(10, std::atoi(argv[i] + 7));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (!bench::startFilled("bench_stock_reports", server, proxy, fillSet)) {
        return 1;
    }
    makeReports();
    for (const Report &r : reports) {
        benchmark::RegisterBenchmark(r.name.c_str(), [&r](benchmark::State &s) { endToEnd(s, r); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Floor" + r.name).c_str(), [&r](benchmark::State &s) { floorOf(s, r); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("StockListShownSorted", BM_StockListShownSorted)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%d parts in %d warehouses, %d ledger rows, %s\n", size.parts, size.warehouses, size.rows,
                server->postgres() ? "PostgreSQL" : "SQLite");
    for (const Report &r : reports) {
        std::printf("%d rows shown; ", rowsShown[r.name]);
        bench::printRatio(r.name.c_str(), r.name, "Floor" + r.name, r.name == "StockList" ? 4 : 3);
    }
    std::printf("%d rows shown; ", rowsShown["StockListShownSorted"]);
    bench::printRatio("StockList shown in the grid and sorted by quantity", "StockListShownSorted", "FloorStockList",
                      4);
    proxy.reset();
    delete server;
    return 0;
}
