// The stock reports over a generated year of stock (100 000 parts in 5 warehouses, 1 000 000
// ledger rows) and over a tenth of it, end to end beside their floors from the same run: each
// screen's SQL through GetSearchData into its dataset (with the pivot's fold and the movement
// report's merge where the screen does them), and as its floor a plain read of the table rows the
// screen needs, every cell read as its stored type (sqlite3, or libpq with WX_TEST_BACKEND=postgres); and the stock
// list shown in the grid and sorted by the quantity's title, beside the stock list's floor. Goals:
// every screen within 1.5 s and within 3x its floor (the stock list shown and sorted within 4x),
// and no screen growing from the tenth to the whole set faster than the rows its floor reads.
// --parts=N and --rows=N make a smaller set (the CTest form); the tenth is taken of that. --hold fills
// the larger set, writes each screen's SQL to <name>.sql in the working folder, prints the account
// set's connection and waits for a line on standard input, for profiling by hand.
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

const QDate firstDay(2026, 1, 1);
constexpr double absoluteGoalMs = 1500;
constexpr int growthStep = 10; // the smaller set is a tenth of the larger

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
QStringList warehouses;      // "所有仓库" first, as the screens' lists
QString permittedWarehouses; // all of them, quoted

QString fillSet(const bench::StockLedgerSize &size)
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
    return bench::settleAsAutovacuum(*server);
}

// A report: its SQL texts, what the screen does with their results, and its floor: plain reads of
// the rows and columns of the tables the screen needs.
struct Report
{
    std::string name;
    QStringList sql;
    std::function<void(std::vector<DataPacket> &, ClientDataSet &)> show;
    QStringList floor;
    bool atOnce = false; // the screen sends its queries at once (proxy::searchAtOnce)
};
std::vector<Report> reports;
std::map<std::string, int> rowsShown; // by figure name

void loadFirst(std::vector<DataPacket> &results, ClientDataSet &shown)
{
    shown.loadPacket(std::move(results.front()));
}

QString dayRangeOf(const QDate &from, const QDate &to)
{
    return u"Date_Time >= '%1' AND Date_Time < '%2'"_s.arg(from.toString(u"yyyy-MM-dd"_s),
                                                           to.addDays(1).toString(u"yyyy-MM-dd"_s));
}

void makeReports()
{
    inventory::StockListFilter list;
    list.permittedWarehouses = permittedWarehouses;
    list.hideEmpty = false;
    const QDate movementFrom = firstDay.addMonths(6);
    inventory::TStockBD movement{movementFrom.toString(u"yyyy-MM-dd"_s),
                                 firstDay.addMonths(7).addDays(-1).toString(u"yyyy-MM-dd"_s),
                                 {},
                                 {},
                                 {}};
    inventory::MovementListFilter tab;
    tab.from = firstDay.addMonths(6);
    tab.to = firstDay.addMonths(6).addDays(6);
    tab.permittedWarehouses = permittedWarehouses;
    const QString stockRows = u"SELECT P_ID, W_Name, Part_SL, Part_CB FROM Stock"_s;
    // The movement report rolls the current stock back over every row from its first day on.
    const QString sinceFirstDay = u" WHERE Date_Time >= '%1'"_s.arg(movementFrom.toString(u"yyyy-MM-dd"_s));
    const QString week = dayRangeOf(tab.from, tab.to);
    reports = {
        {"StockList",
         {inventory::stockListSql(list)},
         loadFirst,
         {u"SELECT P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl FROM Stock"_s,
          u"SELECT P_ID, P_Name, P_Unit, P_Type, P_Tm, P_Sycx, P_StockUp, P_StockDown, P_RetailPrice, P_Brand, hjwz, "
          "P_Address, P_Specifications FROM PartBasic"_s,
          u"SELECT Child_Num, NoteName FROM Part_Class"_s}},
        {"WarehouseSummary",
         {inventory::warehouseSummarySql({}, permittedWarehouses)},
         loadFirst,
         {stockRows, u"SELECT P_ID, P_RetailPrice FROM PartBasic"_s}},
        {"ClassSummary",
         {inventory::classSummarySql({})},
         loadFirst,
         {stockRows, u"SELECT P_ID, P_Specifications, P_RetailPrice FROM PartBasic"_s,
          u"SELECT Child_Num, NoteName FROM Part_Class"_s}},
        {"Pivot",
         {inventory::pivotWarehousesSql({}, permittedWarehouses)},
         [](std::vector<DataPacket> &results, ClientDataSet &shown) {
             // As the screen: the warehouse names first, then the parts with a column group each.
             ClientDataSet names, rows;
             names.loadPacket(std::move(results.front()));
             QStringList spellings;
             for (names.First(); !names.Eof(); names.Next()) {
                 spellings << names.FieldByName(u"w_name").asString();
             }
             spellings = inventory::listedSpellings(spellings, warehouses);
             QString error;
             std::optional<DataPacket> parts =
                 bench::searchData(*proxy, inventory::pivotStockSql(spellings, {}, permittedWarehouses, {}), &error);
             if (parts) {
                 rows.loadPacket(std::move(*parts));
             }
             inventory::foldPivot(rows, spellings, shown, warehouses);
         },
         {stockRows, u"SELECT P_ID, P_Name, P_Unit, P_RetailPrice FROM PartBasic"_s}},
        {"MovementReport",
         {inventory::movementPartsSql(movement), inventory::movementsAfterSql(movement),
          inventory::movementRangeSql(movement), inventory::currentStockSql(movement),
          inventory::requisitionsSql(movement, false), inventory::requisitionsSql(movement, true)},
         [](std::vector<DataPacket> &r, ClientDataSet &shown) {
             inventory::MovementSources s{std::move(r[0]), std::move(r[1]), std::move(r[2]),
                                          std::move(r[3]), std::move(r[4]), std::move(r[5])};
             shown.loadPacket(inventory::mergeMovements(s));
         },
         {u"SELECT P_ID, P_Name, P_Unit, P_Type, P_Brand FROM PartBasic"_s, stockRows,
          u"SELECT P_ID, zt, wx_zt, Date_Time, sl, cb FROM StockChange"_s + sinceFirstDay,
          u"SELECT P_ID, Jszt, Date_Time, sl, cb FROM lld"_s + sinceFirstDay},
         true},
        {"MovementTab",
         {inventory::movementListSql(tab)},
         loadFirst,
         {u"SELECT id, zt, ztsm, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement, bz, wx_zt, P_ID, sl, "
          "dj, dzl, cb, Car_NO, LldYjzt FROM StockChange WHERE "_s +
              week,
          u"SELECT P_ID, P_Name, P_Unit, P_Type, P_Brand FROM PartBasic WHERE P_ID IN (SELECT P_ID FROM StockChange "
          "WHERE "_s +
              week + u')',
          u"SELECT id, Zt, Ztsm, Date_Time, U_name, W_Name, DW_Name, Personnel_Name, bz, P_ID, sl, dj, dzl, cb, Car_NO "
          "FROM lld WHERE "_s +
              week}},
    };
}

std::string figureName(const std::string &name, int parts)
{
    return name + '/' + std::to_string(parts);
}

void endToEnd(benchmark::State &state, const Report &report, const std::string &figure)
{
    for (auto _ : state) {
        ClientDataSet shown;
        const bench::BestOf timing(figure);
        QString error;
        std::optional<std::vector<DataPacket>> results = bench::searchEach(*proxy, report.sql, report.atOnce, &error);
        if (!results) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        report.show(*results, shown);
        rowsShown[figure] = shown.RecordCount();
    }
}

void shownSorted(benchmark::State &state, const std::string &figure)
{
    const Report &list = reports.front();
    bench::ShownList shown;
    for (auto _ : state) {
        const bench::BestOf timing(figure);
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
        rowsShown[figure] = shown.dataSet().RecordCount();
    }
}

void floorOf(benchmark::State &state, const Report &report, const std::string &figure)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(figure);
        for (const QString &sql : report.floor) {
            if (direct.scan(sql.toUtf8(), bench::Cells::Typed) < 0) {
                state.SkipWithError("the floor's query failed");
                return;
            }
        }
    }
}

// Fills a set of `size`, runs every figure and its floor on it and frees the server again.
bool measure(const bench::StockLedgerSize &size)
{
    if (!bench::startFilled("bench_stock_reports", server, proxy, [&size] { return fillSet(size); })) {
        return false;
    }
    makeReports();
    benchmark::ClearRegisteredBenchmarks();
    for (const Report &r : reports) {
        const std::string figure = figureName(r.name, size.parts);
        const std::string floor = figureName("Floor" + r.name, size.parts);
        benchmark::RegisterBenchmark(figure.c_str(), [&r, figure](benchmark::State &s) { endToEnd(s, r, figure); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(floor.c_str(), [&r, floor](benchmark::State &s) { floorOf(s, r, floor); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    const std::string sorted = figureName("StockListShownSorted", size.parts);
    benchmark::RegisterBenchmark(sorted.c_str(), [sorted](benchmark::State &s) { shownSorted(s, sorted); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // A reporter of our own: the library's default one does not outlive its first run.
    benchmark::ConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    proxy.reset();
    delete server;
    server = nullptr;
    return true;
}

void printSize(const bench::StockLedgerSize &size, const char *backend)
{
    std::printf("%d parts in %d warehouses, %d ledger rows, %s\n", size.parts, size.warehouses, size.rows, backend);
    for (const Report &r : reports) {
        const std::string figure = figureName(r.name, size.parts);
        std::printf("%d rows shown; ", rowsShown[figure]);
        bench::printRatio(r.name.c_str(), figure, figureName("Floor" + r.name, size.parts), 3);
    }
    const std::string sorted = figureName("StockListShownSorted", size.parts);
    std::printf("%d rows shown; ", rowsShown[sorted]);
    bench::printRatio("StockList shown in the grid and sorted by quantity", sorted,
                      figureName("FloorStockList", size.parts), 4);
}

int holdFilled(const bench::StockLedgerSize &size)
{
    if (!bench::startFilled("bench_stock_reports", server, proxy, [&size] { return fillSet(size); })) {
        return 1;
    }
    makeReports();
    // The pivot's part rows over every warehouse as the generator spells them.
    const QString pivot = inventory::pivotStockSql(warehouses.mid(1), {}, permittedWarehouses, {});
    std::vector<std::pair<std::string, QStringList>> files;
    for (const Report &r : reports) {
        files.emplace_back(r.name + ".sql", r.name == "Pivot" ? r.sql + QStringList{pivot} : r.sql);
    }
    bench::holdForProfiling(server, proxy, files);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::StockLedgerSize large = bench::fullStockLedger;
    bool hold = false;
    for (int i = 1; i < argc; ++i) {
        hold = hold || std::strcmp(argv[i], "--hold") == 0;
        if (std::strncmp(argv[i], "--parts=", 8) == 0) {
            large.parts = std::max(10 * growthStep, std::atoi(argv[i] + 8));
        } else if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            large.rows = std::max(10 * growthStep, std::atoi(argv[i] + 7));
        }
    }
    bench::StockLedgerSize small = large;
    small.parts = large.parts / growthStep;
    small.rows = large.rows / growthStep;
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled(large);
    }
    const bool postgres = qEnvironmentVariable("WX_TEST_BACKEND") == u"postgres"_s;
    if (!measure(small) || !measure(large)) {
        return 1;
    }
    const char *backend = postgres ? "PostgreSQL" : "SQLite";
    printSize(small, backend);
    printSize(large, backend);
    std::printf("Growth from %d to %d parts (the floor's rows grow %dx):\n", small.parts, large.parts, growthStep);
    std::string slowest;
    double slowestMs = 0;
    for (const Report &r : reports) {
        const double a = bench::bestRuns()[figureName(r.name, small.parts)];
        const double b = bench::bestRuns()[figureName(r.name, large.parts)];
        const double fa = bench::bestRuns()[figureName("Floor" + r.name, small.parts)];
        const double fb = bench::bestRuns()[figureName("Floor" + r.name, large.parts)];
        if (a > 0 && fa > 0) {
            std::printf("%s: %.1f ms and %.1f ms, grows %.1fx; its floor %.1f ms and %.1f ms, grows %.1fx\n",
                        r.name.c_str(), a, b, b / a, fa, fb, fb / fa);
        }
        if (b > slowestMs) {
            slowestMs = b;
            slowest = r.name;
        }
    }
    std::printf("Slowest screen at %d parts: %s, best %.1f ms (goal <= %g ms)\n", large.parts, slowest.c_str(),
                slowestMs, absoluteGoalMs);
    return 0;
}
