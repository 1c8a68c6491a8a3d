// The sales reports over a generated year (200 000 sale lines beside receipts, repair bills and
// stock bills, 5 000 parts, one handler on tiered commission), end to end beside their floors from
// the same run: each screen's SQL through GetSearchData into a dataset and the screen's merge of
// those rows into its grid's rows, beside a plain read of the table rows the screen needs with
// every cell read (sqlite3, or libpq with WX_TEST_BACKEND=postgres). Covered: the sales summary by
// part and by customer, the daily and the monthly sales reports, the monthly part analysis, the
// commission page, the part sales analysis and the slow movers. Goals: each within 3x its floor
// and 1.5 s. On PostgreSQL each is also set beside its floor without parallel workers, to tell
// what parallel plans give. Every figure at two sizes, a tenth of the year's lines and the whole,
// to show how each grows. --lines=N sets the larger year's sale lines (the CTest form), the other
// kinds keeping their proportion to the sale lines. --hold fills the larger year and waits, for
// profiling by hand.
#include "account_set_generator.h"
#include "bench_session.h"

#include <QCoreApplication>
#include <algorithm>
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
    return bench::settleAsAutovacuum(*server);
}

// A report: its SQL texts, the screen's merge of their results into the rows it shows, and its
// floor's plain reads.
struct Report
{
    std::string name;
    QStringList sql;
    std::function<DataPacket(std::vector<DataPacket> &)> merge;
    QByteArrayList floor;
};
std::string sizeLabel;

const QString yearRows = u"Date_Time >= '2026-01-01' AND Date_Time < '2027-01-01'"_s;
const QString soldParts = yearRows + u" AND zt IN (4, 5, 6, 46) AND wx_zt = 0"_s;

QByteArray partColumns(const QString &columns)
{
    return bench::plainRead(u"PartBasic"_s, columns);
}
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

Report summary(std::string name, reports::SalesGrouping g, QByteArrayList floor)
{
    return {std::move(name),
            {reports::salesSummarySql(g, summaryFilter())},
            [g](std::vector<DataPacket> &r) { return reports::mergeSalesSummary(g, r[0]); },
            std::move(floor)};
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
            },
            {bench::plainRead(u"StockChange"_s, u"Date_Time, U_Name, zt, wx_zt, sl, dj, dzl, cb"_s,
                              yearRows + u" AND (zt IN (4, 5, 6, 46) AND wx_zt = 0 OR zt IN (6, 46) AND wx_zt = 1)"_s),
             bench::plainRead(u"PJ_CK"_s,
                              u"Date_Time, u_name, YS_je, SS_je, YH_je, yfk_je, FK_Xj, FK_czk, FK_xyk, FK_djq, FK_jf"_s,
                              yearRows + u" AND Dj_zt IN (1, 2, 4, 5)"_s),
             bench::plainRead(u"Member_Account"_s, u"Date_Time, U_Name, YS, SS, YH, xj, czk, xyk, djq"_s,
                              yearRows + u" AND Consumption_ZT = 2"_s)}};
}

void makeReports()
{
    reports::StaffSalesFilter staff;
    staff.days = {firstDay, lastDay};
    const QByteArray classes = bench::plainRead(u"Part_Class"_s, u"Child_Num, NoteName"_s);
    shownReports = {
        summary("SummaryByPart", reports::SalesGrouping::Part,
                {bench::plainRead(u"StockChange"_s,
                                  u"P_ID, T_P_Unit, zt, sl, dj, dzl, cb, W_Name, TempSpxx_Kc_SP, TempSpxx_Spmc"_s,
                                  soldParts),
                 partColumns(u"P_ID, P_Name, P_NameShort, P_Tm, P_Type, P_Brand, P_Specifications"_s), classes}),
        summary("SummaryByCustomer", reports::SalesGrouping::Customer,
                {bench::plainRead(u"StockChange"_s,
                                  u"DW_ID, DW_Name, zt, sl, dj, dzl, cb, W_Name, P_ID, TempSpxx_Kc_SP, TempSpxx_Spmc"_s,
                                  soldParts),
                 partColumns(u"P_ID, P_Name, P_NameShort, P_Tm, P_Specifications"_s)}),
        period("Daily", reports::Period::Day),
        period("Monthly", reports::Period::Month),
        {"MonthlyParts",
         {reports::monthlyPartsSql(reports::MonthlySide::Sales, firstDay.year(), summaryFilter())},
         [](std::vector<DataPacket> &r) { return reports::monthlyPartRows(reports::MonthlySide::Sales, r[0]); },
         {bench::plainRead(u"StockChange"_s,
                           u"P_ID, Date_Time, zt, sl, dj, dzl, W_Name, TempSpxx_Kc_SP, TempSpxx_Spmc"_s, soldParts),
          partColumns(u"P_ID, P_Name, P_Unit, P_Type, P_NameShort, P_Tm, P_Specifications"_s)}},
        {"Commission",
         {reports::commissionStaffSql({}), reports::commissionSalesSql(staff), reports::partCommissionSql(staff),
          reports::commissionTiersSql(), reports::repairCommissionSql(staff), reports::carCareCommissionSql(staff)},
         [](std::vector<DataPacket> &r) {
             return reports::staffCommissions({std::move(r[0]), std::move(r[1]), std::move(r[2]), std::move(r[3]),
                                               std::move(r[4]), std::move(r[5])});
         },
         {bench::plainRead(u"PersonnelBasic"_s, u"Personnel_id, Personnel_Name, Personnel_Tc, Personnel_Tc_Je, "
                                                "Personnel_Stop"_s),
          bench::plainRead(u"Personnel_Tc"_s, u"Personnel_id, Tc_SX, Tc_XX, Tc_JE, Tc_bz"_s),
          bench::plainRead(u"PJ_CK"_s, u"Personnel_Name, Dj_zt, YS_je, YH_je, XS_CB"_s, yearRows),
          bench::plainRead(u"StockChange"_s, u"id, tc_id, Personnel_Name, zt, wx_zt, P_ID, sl, dj, dzl, cb, tcje"_s,
                           yearRows + u" AND zt IN (4, 5, 6, 46)"_s),
          bench::plainRead(u"Items_Ygtc"_s, u"ygmc, tcje, djid, tc_id"_s),
          bench::plainRead(u"ygtcjl"_s, u"ygmc, tcje"_s, yearRows)}},
        {"PartSalesAnalysis",
         {reports::lastPurchasesSql(), reports::lastSalesSql(), reports::partStockSql()},
         [](std::vector<DataPacket> &r) {
             return reports::partSalesAnalysis(r[0], r[1], r[2], reports::SlowMode::NotSoldWithinDays, 30);
         },
         {bench::plainRead(u"StockChange"_s, u"P_ID, DW_Name, zt, Date_Time"_s, u"zt IN (2, 4)"_s),
          bench::plainRead(u"Stock"_s, u"P_ID, Part_SL"_s),
          partColumns(u"P_ID, P_Name, P_Type, P_Brand, P_Unit, P_BZ"_s)}},
        {"SlowMovers",
         {reports::slowMoversSql(warehouses, {})},
         [](std::vector<DataPacket> &r) { return reports::withTurnover(std::move(r[0])); },
         {bench::plainRead(u"StockChange"_s, u"P_ID, zt, sl"_s,
                           u"zt IN (1, 2, 3, 4, 5) AND W_Name IN ('总仓库', '二号库')"_s),
          bench::plainRead(u"Stock"_s, u"P_ID, Part_SL"_s, u"W_Name IN ('总仓库', '二号库')"_s),
          partColumns(u"P_ID, P_Name, P_Unit"_s)}},
    };
}

void endToEnd(benchmark::State &state, const Report &report)
{
    for (auto _ : state) {
        ClientDataSet shown;
        const bench::BestOf timing(bench::atSize(report.name, sizeLabel));
        QString error;
        std::optional<std::vector<DataPacket>> results = bench::searchEach(*proxy, report.sql, false, &error);
        if (!results) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        shown.loadPacket(report.merge(*results));
        rowsShown[bench::atSize(report.name, sizeLabel)] = shown.RecordCount();
    }
}

// On PostgreSQL the serial floor reads without parallel workers, to tell what the plan's workers
// give from the server's own cost.
void floorOf(benchmark::State &state, const Report &report, bool serial)
{
    bench::DirectConnection direct(*server);
    if (serial && !direct.exec("SET max_parallel_workers_per_gather = 0")) {
        state.SkipWithError("the serial floor's setting failed");
        return;
    }
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize((serial ? "SerialFloor" : "Floor") + report.name, sizeLabel));
        for (const QByteArray &sql : report.floor) {
            if (direct.scan(sql, bench::Cells::Typed) < 0) {
                state.SkipWithError("the floor's query failed");
                return;
            }
        }
    }
}

// Fills a set of `size` and runs every report on it; false when the set could not be made.
bool runAt(const bench::FinanceYearSize &at)
{
    size = at;
    sizeLabel = std::to_string(size.saleLines) + " sale lines";
    if (!bench::startFilled("bench_sales_reports", server, proxy, fillSet)) {
        return false;
    }
    makeReports();
    const auto reg = [](const std::string &name, std::function<void(benchmark::State &)> run) {
        benchmark::RegisterBenchmark(bench::atSize(name, sizeLabel).c_str(), std::move(run))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    for (const Report &r : shownReports) {
        reg(r.name, [&r](benchmark::State &s) { endToEnd(s, r); });
        reg("Floor" + r.name, [&r](benchmark::State &s) { floorOf(s, r, false); });
        if (server->postgres()) {
            reg("SerialFloor" + r.name, [&r](benchmark::State &s) { floorOf(s, r, true); });
        }
    }
    bench::runAndClear();
    std::printf("%d sale lines, %d receipt lines, %d repair bills, %d stock bill lines, %d parts, %s\n", size.saleLines,
                size.receiptLines, size.repairBills, size.stockBillLines, bench::financeParts,
                server->postgres() ? "PostgreSQL" : "SQLite");
    for (const Report &r : shownReports) {
        std::printf("%d rows shown; ", rowsShown[bench::atSize(r.name, sizeLabel)]);
        bench::printRatio(r.name.c_str(), bench::atSize(r.name, sizeLabel), bench::atSize("Floor" + r.name, sizeLabel),
                          3);
    }
    if (server->postgres()) {
        std::printf("Beside the floors without parallel workers:\n");
        for (const Report &r : shownReports) {
            bench::printRatio(r.name.c_str(), bench::atSize(r.name, sizeLabel),
                              bench::atSize("SerialFloor" + r.name, sizeLabel), 3);
        }
    }
    bench::stopFilled(server, proxy);
    return true;
}

// --hold: fills the larger year, writes each report's SQL to <report>.sql in the working folder,
// prints the account set's connection and waits for a line on standard input, for profiling by hand.
int holdFilled(const bench::FinanceYearSize &at)
{
    size = at;
    if (!bench::startFilled("bench_sales_reports", server, proxy, fillSet)) {
        return 1;
    }
    makeReports();
    std::vector<std::pair<std::string, QStringList>> files;
    for (const Report &r : shownReports) {
        files.emplace_back(r.name + ".sql", r.sql);
    }
    bench::holdForProfiling(server, proxy, files);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    const int saleLines = bench::sizeOption(argc, argv, "--lines=", bench::fullFinanceYear.saleLines, 1000);
    const bool hold = std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--hold") == 0; });
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled(bench::financeYearOf(saleLines));
    }
    const bench::FinanceYearSize small = bench::financeYearOf(saleLines / 10);
    const bench::FinanceYearSize large = bench::financeYearOf(saleLines);
    if (!runAt(small) || !runAt(large)) {
        return 1;
    }
    std::vector<bench::ScreenFigures> screens;
    for (const Report &r : shownReports) {
        screens.push_back({r.name, r.name, "Floor" + r.name});
    }
    bench::printGrowth(screens, std::to_string(small.saleLines) + " sale lines",
                       std::to_string(large.saleLines) + " sale lines");
    return 0;
}
