// The finance and business reports over a generated year (200 000 sale lines beside receipts,
// repair bills, stock bills and money rows), end to end beside their floors from the same run:
// Select_yybb over 365 days and Select_yybb_My over 12 months through the proxy into a dataset;
// the cash book's movement list over the year and over December (its balances carrying the months
// before) and the business history over the year through GetSearchData into a dataset. Each beside
// its floor: a plain read of the table rows it needs, every cell read (sqlite3, or libpq with
// WX_TEST_BACKEND=postgres). Goals: the two sums within 2x their floors, the lists within 3x, every
// screen within 1.5 s. Every figure at two sizes, a tenth of the
// year's lines and the whole, to show how each grows. --lines=N sets the larger year's sale lines
// (the CTest form), the other kinds keeping their proportion to the sale lines. --hold fills the
// larger year and waits, for profiling by hand.
#include "account_set_generator.h"
#include "bench_session.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <finance/business_history.h>
#include <finance/cash_book.h>
#include <functional>
#include <heap_reuse.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bench::FinanceYearSize size = bench::fullFinanceYear;
const QDate firstDay(2026, 1, 1);
const QDate lastDay(2026, 12, 31);
const QString warehouses = u"'总仓库', '二号库'"_s;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
std::map<std::string, int> rowsShown;

QString fillSet()
{
    if (const QString error = server->execInAccountSet(u"INSERT INTO WareBasic (W_Name) VALUES ('二号库')"_s);
        !error.isEmpty()) {
        return error;
    }
    for (const QString &sql : bench::financeYearSql(size, firstDay)) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return bench::settleAsAutovacuum(*server);
}

// The period's rows of a date column, for the plain reads.
const QString periodRows = u"%1 >= '2026-01-01' AND %1 < '2027-01-01'"_s;

// The rows the business figures add up: the period's ledger rows, sales-side bills and member
// payments.
QByteArrayList figuresFloor()
{
    return {
        bench::plainRead(u"StockChange"_s, u"Date_Time, zt, sl, Unit_SL, dj, dzl, cb, W_Name"_s,
                         periodRows.arg(u"Date_Time"_s)),
        bench::plainRead(u"PJ_CK"_s,
                         u"Date_Time, Dj_zt, YS_je, SS_je, YH_je, yfk_je, FK_xj, FK_xyk, FK_djq, FK_czk, FK_jf"_s,
                         periodRows.arg(u"Date_Time"_s)),
        bench::plainRead(u"M_Money"_s, u"M_DataTime, M_M_Money"_s, periodRows.arg(u"M_DataTime"_s)),
    };
}

// The accounts' opening amounts, the movements from `from` to the year's end with the columns the
// list shows, and the account and amount of every movement before `from`, which the balances carry.
QByteArrayList cashBookFloor(const QDate &from)
{
    const QString day = from.toString(u"yyyy-MM-dd"_s);
    const QString inPeriod = u"%1 >= '"_s + day + u"' AND %1 < '2027-01-01'"_s;
    const QString before = u"%1 < '"_s + day + u"'"_s;
    const struct
    {
        QString table, shown, carried, date;
    } sources[] = {
        {u"PJ_RK"_s, u"Settlement, sf, Date_Time, rk_jrrq, Personnel_Name, sm, bz, Account_Seq"_s, u"Settlement, sf"_s,
         u"Date_Time"_s},
        {u"PJ_CK"_s, u"Settlement, ss, Date_Time, ck_jrrq, Personnel_Name, sm, bz, Account_Seq"_s, u"Settlement, ss"_s,
         u"Date_Time"_s},
        {u"Xj_Yh_jl"_s, u"mc, je, rq, jrrq, Personnel_Name, sm, bz, T_ID, Account_Seq"_s, u"mc, je"_s, u"rq"_s},
        {u"Fy_Sr_jl"_s, u"Settlement, je, rq, jrrq, Personnel_Name, zt, bz, Account_Seq"_s, u"Settlement, je, zt"_s,
         u"rq"_s},
        {u"M_Money"_s, u"Settlement, M_M_Money, M_DataTime, M_M_bz, Account_Seq"_s, u"Settlement, M_M_Money"_s,
         u"M_DataTime"_s},
    };
    QByteArrayList reads{bench::plainRead(u"Settlement"_s, u"Settlement, S_Money"_s)};
    for (const auto &s : sources) {
        reads << bench::plainRead(s.table, s.shown, inPeriod.arg(s.date))
              << bench::plainRead(s.table, s.carried, before.arg(s.date));
    }
    return reads;
}

// The period's ledger rows with the columns the history lists, and their bills' amounts.
QByteArrayList historyFloor()
{
    return {
        bench::plainRead(u"StockChange"_s,
                         u"id, zt, ztsm, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement, bz, wx_zt, "
                         "dj, sl"_s,
                         periodRows.arg(u"Date_Time"_s)),
        bench::plainRead(u"PJ_CK"_s, u"id, bz, YS_je, SS_je, YH_je, yfk_je"_s, periodRows.arg(u"Date_Time"_s)),
        bench::plainRead(u"PJ_RK"_s, u"id, bz, YF_je, SF_je, YH_je, yfk_je"_s, periodRows.arg(u"Date_Time"_s)),
    };
}

// The year's book, and December's, whose balances carry the eleven months before it.
const QDate december(2026, 12, 1);

QString cashBookSql(const QDate &from)
{
    return finance::cashMovementsSql({from, lastDay, {}});
}

QString historySql()
{
    finance::BusinessHistoryFilter f;
    f.from = firstDay;
    f.to = lastDay;
    f.warehouses = {u"总仓库"_s, u"二号库"_s};
    return finance::businessHistorySql(f);
}

std::string sizeLabel;

void figures(benchmark::State &state, bool monthly)
{
    const std::string name = bench::atSize(monthly ? "Monthly12" : "Daily365", sizeLabel);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        QString message;
        VariantValue v0;
        const QString db = QString::fromLatin1(TestServer::accountSet);
        const int code = monthly ? proxy->Select_yybb_My(db, message, u"2026-01"_s, u"2026-12"_s, warehouses, {}, 0, v0)
                                 : proxy->Select_yybb(db, message, firstDay.toString(u"yyyy-MM-dd"_s),
                                                      lastDay.toString(u"yyyy-MM-dd"_s), warehouses, {}, 0, v0);
        if (code != 0 || !std::holds_alternative<DataPacket>(v0)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        ClientDataSet shown;
        shown.loadPacket(std::move(std::get<DataPacket>(v0)));
        rowsShown[name] = shown.RecordCount();
    }
}

// `complete` does to the rows what the screen does before it shows them.
void list(benchmark::State &state, const std::string &screen, const QString &sql,
          const std::function<void(DataPacket &)> &complete = {})
{
    const std::string name = bench::atSize(screen, sizeLabel);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        QString message;
        std::optional<DataPacket> rows = bench::searchData(*proxy, sql, &message);
        if (!rows) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        if (complete) {
            complete(*rows);
        }
        ClientDataSet shown;
        shown.loadPacket(std::move(*rows));
        rowsShown[name] = shown.RecordCount();
    }
}

void floorOf(benchmark::State &state, const std::string &floor, const QByteArrayList &statements)
{
    const std::string name = bench::atSize(floor, sizeLabel);
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        for (const QByteArray &sql : statements) {
            if (direct.scan(sql, bench::Cells::Typed) < 0) {
                state.SkipWithError("the floor's query failed");
                return;
            }
        }
    }
}

// Fills a set of `size` and runs every figure on it; false when the set could not be made.
bool runAt(const bench::FinanceYearSize &at)
{
    size = at;
    sizeLabel = std::to_string(size.saleLines) + " sale lines";
    if (!bench::startFilled("bench_finance_reports", server, proxy, fillSet)) {
        return false;
    }
    const auto reg = [](const char *name, std::function<void(benchmark::State &)> run) {
        benchmark::RegisterBenchmark((std::string(name) + "@" + sizeLabel).c_str(), std::move(run))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    reg("Daily365", [](benchmark::State &s) { figures(s, false); });
    reg("FloorDaily365", [](benchmark::State &s) { floorOf(s, "FloorDaily365", figuresFloor()); });
    reg("Monthly12", [](benchmark::State &s) { figures(s, true); });
    reg("FloorMonthly12", [](benchmark::State &s) { floorOf(s, "FloorMonthly12", figuresFloor()); });
    reg("CashBook",
        [](benchmark::State &s) { list(s, "CashBook", cashBookSql(firstDay), finance::carryRunningBalances); });
    reg("FloorCashBook", [](benchmark::State &s) { floorOf(s, "FloorCashBook", cashBookFloor(firstDay)); });
    reg("CashBookDecember",
        [](benchmark::State &s) { list(s, "CashBookDecember", cashBookSql(december), finance::carryRunningBalances); });
    reg("FloorCashBookDecember",
        [](benchmark::State &s) { floorOf(s, "FloorCashBookDecember", cashBookFloor(december)); });
    reg("History",
        [](benchmark::State &s) { list(s, "History", historySql(), finance::keepEachBillsAmountsOnItsFirstRow); });
    reg("FloorHistory", [](benchmark::State &s) { floorOf(s, "FloorHistory", historyFloor()); });
    bench::runAndClear();
    std::printf("%d sale lines, %d receipt lines, %d repair bills, %d stock bill lines, %d money rows of each kind, "
                "%s\n",
                size.saleLines, size.receiptLines, size.repairBills, size.stockBillLines, size.moneyRows,
                server->postgres() ? "PostgreSQL" : "SQLite");
    const std::pair<const char *, double> figuresWithGoals[] = {
        {"Daily365", 2}, {"Monthly12", 2}, {"CashBook", 3}, {"CashBookDecember", 3}, {"History", 3}};
    for (const auto &[name, goal] : figuresWithGoals) {
        std::printf("%d rows shown; ", rowsShown[bench::atSize(name, sizeLabel)]);
        bench::printRatio(name, bench::atSize(name, sizeLabel), bench::atSize(std::string("Floor") + name, sizeLabel),
                          goal);
    }
    bench::stopFilled(server, proxy);
    return true;
}

// --hold: fills the larger year, writes each list's SQL to <list>.sql in the working folder, prints
// the account set's connection and waits for a line on standard input, for profiling by hand.
int holdFilled(const bench::FinanceYearSize &at)
{
    size = at;
    if (!bench::startFilled("bench_finance_reports", server, proxy, fillSet)) {
        return 1;
    }
    bench::holdForProfiling(server, proxy,
                            {{"CashBook.sql", {cashBookSql(firstDay)}},
                             {"CashBookDecember.sql", {cashBookSql(december)}},
                             {"History.sql", {historySql()}}});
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
    bench::printGrowth({{"Daily365", "Daily365", "FloorDaily365"},
                        {"Monthly12", "Monthly12", "FloorMonthly12"},
                        {"CashBook", "CashBook", "FloorCashBook"},
                        {"CashBookDecember", "CashBookDecember", "FloorCashBookDecember"},
                        {"History", "History", "FloorHistory"}},
                       std::to_string(small.saleLines) + " sale lines",
                       std::to_string(large.saleLines) + " sale lines");
    return 0;
}
