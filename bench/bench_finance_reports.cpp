// The finance and business reports over a generated year (200 000 sale lines beside receipts,
// repair bills, stock bills and money rows), end to end beside their floors from the same run:
// Select_yybb over 365 days and Select_yybb_My over 12 months through the proxy into a dataset,
// beside the SQL of their figures run directly; the cash book's movement list and the business
// history over the year through GetSearchData into a dataset, beside the same SQL scanned directly
// with every cell read (sqlite3, or libpq with WX_TEST_BACKEND=postgres). Goals: the two sums
// within 2x their floors, the two lists within 3x. --lines=N makes a smaller year (the CTest form),
// the other kinds keeping their proportion to the sale lines.
#include "account_set_generator.h"
#include "bench_session.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <finance/business_history.h>
#include <finance/cash_book.h>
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
    return server->postgres() ? server->execInAccountSet(u"ANALYZE"_s) : QString();
}

// The SQL of the business figures as the server runs it for a period, with the bound values
// written in: the ledger by kind, the sales-side bills by kind and the member payments, grouped
// by day (key length 10) or by month (7).
QStringList figuresSql(int keyLength)
{
    const QString from = u"'2026-01-01'"_s;
    const QString until = u"'2027-01-01'"_s;
    const QString key = u"substr(%1, 1, %2)"_s;
    return {
        u"SELECT %1, zt, SUM(ABS(sl) * dj * COALESCE(dzl, 1)), SUM(ABS(Unit_SL) * cb) FROM StockChange WHERE "
        "Date_Time >= %2 AND Date_Time < %3 AND W_Name IN (%4) GROUP BY %1, zt"_s.arg(
            key.arg(u"Date_Time"_s).arg(keyLength), from, until, warehouses),
        u"SELECT %1, Dj_zt, SUM(YS_je - SS_je - YH_je - yfk_je), SUM(YS_je), SUM(FK_xj), SUM(FK_xyk), SUM(FK_djq), "
        "SUM(FK_czk), SUM(FK_jf), SUM(YH_je) FROM PJ_CK WHERE Date_Time >= %2 AND Date_Time < %3 AND Dj_zt IN "
        "(1, 2, 4, 5) GROUP BY %1, Dj_zt"_s.arg(key.arg(u"Date_Time"_s).arg(keyLength), from, until),
        u"SELECT %1, SUM(M_M_Money) FROM M_Money WHERE M_DataTime >= %2 AND M_DataTime < %3 GROUP BY %1"_s.arg(
            key.arg(u"M_DataTime"_s).arg(keyLength), from, until),
    };
}

QString cashBookSql()
{
    return finance::cashMovementsSql({firstDay, lastDay, {}});
}

QString historySql()
{
    finance::BusinessHistoryFilter f;
    f.from = firstDay;
    f.to = lastDay;
    f.warehouses = {u"总仓库"_s, u"二号库"_s};
    return finance::businessHistorySql(f);
}

void figures(benchmark::State &state, bool monthly)
{
    const std::string name = monthly ? "Monthly12" : "Daily365";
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

void list(benchmark::State &state, const std::string &name, const QString &sql)
{
    for (auto _ : state) {
        const bench::BestOf timing(name);
        QString message;
        std::optional<DataPacket> rows = bench::searchData(*proxy, sql, &message);
        if (!rows) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        ClientDataSet shown;
        shown.loadPacket(std::move(*rows));
        rowsShown[name] = shown.RecordCount();
    }
}

void floorOf(benchmark::State &state, const std::string &name, const QStringList &statements)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        for (const QString &sql : statements) {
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
    if (!bench::startFilled("bench_finance_reports", server, proxy, fillSet)) {
        return 1;
    }
    const auto reg = [](const char *name, std::function<void(benchmark::State &)> run) {
        benchmark::RegisterBenchmark(name, std::move(run))->Unit(benchmark::kMillisecond)->Iterations(3);
    };
    reg("Daily365", [](benchmark::State &s) { figures(s, false); });
    reg("FloorDaily365", [](benchmark::State &s) { floorOf(s, "FloorDaily365", figuresSql(10)); });
    reg("Monthly12", [](benchmark::State &s) { figures(s, true); });
    reg("FloorMonthly12", [](benchmark::State &s) { floorOf(s, "FloorMonthly12", figuresSql(7)); });
    reg("CashBook", [](benchmark::State &s) { list(s, "CashBook", cashBookSql()); });
    reg("FloorCashBook", [](benchmark::State &s) { floorOf(s, "FloorCashBook", {cashBookSql()}); });
    reg("History", [](benchmark::State &s) { list(s, "History", historySql()); });
    reg("FloorHistory", [](benchmark::State &s) { floorOf(s, "FloorHistory", {historySql()}); });
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%d sale lines, %d receipt lines, %d repair bills, %d stock bill lines, %d money rows of each kind, "
                "%s\n",
                size.saleLines, size.receiptLines, size.repairBills, size.stockBillLines, size.moneyRows,
                server->postgres() ? "PostgreSQL" : "SQLite");
    const std::pair<const char *, double> figuresWithGoals[] = {
        {"Daily365", 2}, {"Monthly12", 2}, {"CashBook", 3}, {"History", 3}};
    for (const auto &[name, goal] : figuresWithGoals) {
        std::printf("%d rows shown; ", rowsShown[name]);
        bench::printRatio(name, name, std::string("Floor") + name, goal);
    }
    proxy.reset();
    delete server;
    return 0;
}
