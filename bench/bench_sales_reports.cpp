// The sales reports over a generated year (200 000 sale lines beside receipts, repair bills and
// stock bills, 5 000 parts, one handler on tiered commission), end to end beside their floors from
// the same run: each screen's SQL through GetSearchData into a dataset and the screen's merge of
// those rows into its grid's rows, beside the same SQL scanned directly with every cell read
// (sqlite3, or libpq with WX_TEST_BACKEND=postgres). Covered: the sales summary by part and by
// customer, the daily and the monthly sales reports, the monthly part analysis, the commission
// page, the part sales analysis and the slow movers. Goal: each within 2x its floor. On PostgreSQL
// each is also set beside its floor without parallel workers, to tell what parallel plans give.
// --lines=N makes a smaller year (the CTest form), the other kinds keeping their proportion to the
// sale lines.
#include "account_set_generator.h"
#include "bench_session.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <reports/monthly_parts.h>
#include <reports/period_sales.h>
#include <reports/sales_summary.h>
#include <reports/slow_movers.h>
#include <reports/staff_sales.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bench::FinanceYearSize size = bench::fullFinanceYear;
const QDate firstDay(2026, 1, 1);
const QDate lastDay(2026, 12, 31);
const QStringList warehouses{u"总仓库"_s, u"二号库"_s};

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;

QString fillSet()
{
    if (const QString error = server->execInAccountSet(u"INSERT INTO WareBasic (W_Name) VALUES ('二号库')"_s);
        !error.isEmpty()) {
        return error;
    }
    for (const QString &sql : bench::financeYearSql(size, firstDay) + bench::salesYearMastersSql()) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return server->postgres() ? server->execInAccountSet(u"ANALYZE"_s) : QString();
}

// A report: its SQL texts and the screen's merge of their results into the rows it shows.
struct Report
{
    std::string name;
    QStringList sql;
    std::function<DataPacket(std::vector<DataPacket> &)> merge;
};
std::vector<Report> shownReports;
std::map<std::string, int> rowsShown;

reports::SummaryFilter summaryFilter()
{
    reports::SummaryFilter f;
    f.days = {firstDay, lastDay};
    f.kinds = reports::salesKindsAt(0);
    f.warehouses = warehouses;
    return f;
}

Report summary(std::string name, reports::SalesGrouping g)
{
    return {std::move(name), {reports::salesSummarySql(g, summaryFilter())}, [g](std::vector<DataPacket> &r) {
                return reports::mergeSalesSummary(g, r[0]);
            }};
}

Report period(std::string name, reports::Period p)
{
    const reports::PeriodFilter f{p, {firstDay, lastDay}, {}};
    return {std::move(name),
            {reports::periodPartSalesSql(f), reports::periodMoneySql(f), reports::periodServiceSql(f, 6, u"wxje"_s),
             reports::periodServiceSql(f, 46, u"mrje"_s)},
            [f](std::vector<DataPacket> &r) {
                return reports::periodRows(f.period, f.days,
                                           {std::move(r[0]), std::move(r[1]), std::move(r[2]), std::move(r[3])});
            }};
}

void makeReports()
{
    reports::StaffSalesFilter staff;
    staff.days = {firstDay, lastDay};
    shownReports = {
        summary("SummaryByPart", reports::SalesGrouping::Part),
        summary("SummaryByCustomer", reports::SalesGrouping::Customer),
        period("Daily", reports::Period::Day),
        period("Monthly", reports::Period::Month),
        {"MonthlyParts",
         {reports::monthlyPartsSql(reports::MonthlySide::Sales, firstDay.year(), summaryFilter())},
         [](std::vector<DataPacket> &r) { return reports::monthlyPartRows(reports::MonthlySide::Sales, r[0]); }},
        {"Commission",
         {reports::commissionStaffSql({}), reports::commissionSalesSql(staff), reports::partCommissionSql(staff),
          reports::commissionTiersSql(), reports::repairCommissionSql(staff), reports::carCareCommissionSql(staff)},
         [](std::vector<DataPacket> &r) {
             return reports::staffCommissions({std::move(r[0]), std::move(r[1]), std::move(r[2]), std::move(r[3]),
                                               std::move(r[4]), std::move(r[5])});
         }},
        {"PartSalesAnalysis",
         {reports::lastPurchasesSql(), reports::lastSalesSql(), reports::partStockSql()},
         [](std::vector<DataPacket> &r) {
             return reports::partSalesAnalysis(r[0], r[1], r[2], reports::SlowMode::NotSoldWithinDays, 30);
         }},
        {"SlowMovers",
         {reports::slowMoversSql(warehouses, {})},
         [](std::vector<DataPacket> &r) { return reports::withTurnover(std::move(r[0])); }},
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
        shown.loadPacket(report.merge(results));
        rowsShown[report.name] = shown.RecordCount();
    }
}

// On PostgreSQL the serial floor runs the same SQL without parallel workers, to tell what the plan's
// workers give from the server's own cost.
void floorOf(benchmark::State &state, const Report &report, bool serial)
{
    bench::DirectConnection direct(*server);
    if (serial && !direct.exec("SET max_parallel_workers_per_gather = 0")) {
        state.SkipWithError("the serial floor's setting failed");
        return;
    }
    for (auto _ : state) {
        const bench::BestOf timing((serial ? "SerialFloor" : "Floor") + report.name);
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
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0) {
            const double scale = std::max(100, std::atoi(argv[i] + 8)) / double(size.saleLines);
            const auto scaled = [scale](int n) { return std::max(4, int(n * scale)); };
            size = {scaled(size.saleLines),      scaled(size.receiptLines), scaled(size.repairBills),
                    scaled(size.stockBillLines), scaled(size.moneyRows),    size.days};
        }
    }
    benchmark::Initialize(&argc, argv);
    if (!bench::startFilled("bench_sales_reports", server, proxy, fillSet)) {
        return 1;
    }
    makeReports();
    for (const Report &r : shownReports) {
        benchmark::RegisterBenchmark(r.name.c_str(), [&r](benchmark::State &s) { endToEnd(s, r); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Floor" + r.name).c_str(), [&r](benchmark::State &s) { floorOf(s, r, false); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        if (server->postgres()) {
            benchmark::RegisterBenchmark(("SerialFloor" + r.name).c_str(),
                                         [&r](benchmark::State &s) { floorOf(s, r, true); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%d sale lines, %d receipt lines, %d repair bills, %d stock bill lines, %d parts, %s\n", size.saleLines,
                size.receiptLines, size.repairBills, size.stockBillLines, bench::financeParts,
                server->postgres() ? "PostgreSQL" : "SQLite");
    for (const Report &r : shownReports) {
        std::printf("%d rows shown; ", rowsShown[r.name]);
        bench::printRatio(r.name.c_str(), r.name, "Floor" + r.name, 2);
    }
    if (server->postgres()) {
        std::printf("Beside the floors without parallel workers:\n");
        for (const Report &r : shownReports) {
            bench::printRatio(r.name.c_str(), r.name, "SerialFloor" + r.name, 2);
        }
    }
    proxy.reset();
    delete server;
    return 0;
}
