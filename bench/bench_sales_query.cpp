// The four pages of the sales and returns query over a year of sales and returns, end to end
// (the screen's SQL through GetSearchData into a ClientDataSet; the category page with its two
// queries and the folding), each beside its floor: a plain read of the table rows the page needs on
// the account set's database, every cell read (sqlite3, or libpq with WX_TEST_BACKEND=postgres).
// The set: 60 000 bills (one in ten a return) with 250 000 lines, one in fifty of a temporary part,
// over 2 000 parts in 10 categories and 500 customers, in the order of their days. Goals: each page within 3x its floor
// and 1.5 s. Every page at two sizes, a tenth of the bills and all of them, to show how each grows.
// --bills=N sets the larger number of bills (the CTest form); --hold fills that size and waits, for
// profiling by hand.
#include "bench_session.h"

#include <QCoreApplication>
#include <algorithm>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <sales/sales_query.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int billCount = 60000;
constexpr double linesPerBill = 250000.0 / 60000.0;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
std::map<std::string, int> rowsOfPage;

sales::SalesFilter year()
{
    sales::SalesFilter f;
    f.from = u"2026-01-01"_s;
    f.to = u"2026-12-31"_s;
    f.listedWarehouses = u"'总仓库'"_s;
    return f;
}

// The SQL of each page, in the order the page runs them.
QStringList pageSql(int page)
{
    const sales::SalesFilter f = year();
    switch (page) {
    case 0:
        return {sales::salesBillsSql(f)};
    case 1:
        return {sales::partSummarySql(f)};
    case 2:
        return {sales::lineJournalSql(f)};
    default:
        return {sales::categorySalesSql(f), sales::temporaryPartSalesSql(f)};
    }
}

// The rows each page reads, as stored: the year's bills or lines of the page and the master rows
// they name.
QByteArrayList pageFloor(int page)
{
    const QString year = u"Date_Time >= '2026-01-01' AND Date_Time < '2027-01-01'"_s;
    const QString lines = year + u" AND zt IN (4, 5) AND W_Name IN ('总仓库')"_s;
    const QByteArray classes = bench::plainRead(u"Part_Class"_s, u"Child_Num, NoteName"_s);
    const QByteArray branches = bench::plainRead(u"Chain"_s, u"Chain_ID, Chain_Name"_s);
    switch (page) {
    case 0:
        return {
            bench::plainRead(u"PJ_CK"_s,
                             u"id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, FK_xj, FK_czk, FK_xyk, FK_djq, u_name, "
                             "ck_jrrq, XS_CB, th_zt, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, bz, "
                             "Dj_zt, KhHyZt, Kdmc, Kdje, Kddh, Chain_ID"_s,
                             year + u" AND Dj_zt IN (1, 2)"_s),
            branches};
    case 1:
        return {bench::plainRead(u"StockChange"_s, u"P_ID, sl, cb, dj, dzl"_s, lines),
                bench::plainRead(u"PartBasic"_s, u"P_ID, P_Name, P_Type, P_Brand, P_Unit, P_Specifications"_s),
                classes};
    case 2:
        return {bench::plainRead(u"StockChange"_s,
                                 u"id, zt, ztsm, P_ID, T_P_Unit, dzl, dj, sl, cb, Date_Time, U_Name, W_Name, DW_Name, "
                                 "Personnel_Name, bz, KhHyZt, Chain_ID, Settlement, TempSpxx_Kc_SP, TempSpxx_Spmc"_s,
                                 lines),
                bench::plainRead(u"PartBasic"_s, u"P_ID, P_Name, P_Tm, P_Brand, P_Type, P_Address, P_Sycx"_s),
                branches};
    default:
        return {bench::plainRead(u"StockChange"_s, u"P_ID, zt, sl, dzl, dj, TempSpxx_Kc_SP"_s, lines),
                bench::plainRead(u"PartBasic"_s, u"P_ID, P_Specifications"_s), classes};
    }
}

QString fillSet()
{
    const int lines = int(billCount * linesPerBill);
    // The year as a shop writes it: bills in the order of their days, each bill's lines one after
    // another, so that the ledger's rows stand in the order of their time as posting leaves them.
    const QString bill = u"(CAST(i - 1 AS BIGINT) * %1 / %2 + 1)"_s.arg(billCount).arg(lines);
    const auto dayOfBill = [&](const QString &b) {
        return bench::dayOf(*server, u"(CAST(%1 - 1 AS BIGINT) * 365 / %2)"_s.arg(b).arg(billCount));
    };
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    const QStringList statements{
        numbers.arg(10) + u"INSERT INTO Part_Class (Father_Num, Child_Num, NoteName) "
                          "SELECT '00000001', '0000010' || (i - 1), '类别' || i FROM n"_s,
        numbers.arg(2000) + u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, P_Specifications, "
                            "P_Brand, P_Type) SELECT 'P' || i, '配件' || i, 'pj', '个', '69' || i, "
                            "'0000010' || (i % 10), '博世', 'GG' || i FROM n"_s,
        numbers.arg(500) + u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop, C_Type) "
                           "SELECT 'K' || i, '客户' || i, 'kh', '138' || i, 0, '00000001' FROM n"_s,
        numbers.arg(billCount) +
            u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, YS_je, SS_je, YH_je, yfk_je, "
            "XS_CB, Personnel_Name, Chain_ID, th_zt, bz) SELECT 'CK' || (1000000 + i), "
            "CASE WHEN i % 10 = 0 THEN 2 ELSE 1 END, 'K' || (i % 500 + 1), '客户' || (i % 500 + 1), 0, "_s +
            dayOfBill(u"i"_s) +
            u", '总仓库', CASE WHEN i % 10 = 0 THEN -80 ELSE 120 END, 100, 0, 0, 60, '陈刚', '01', 0, '' FROM n"_s,
        numbers.arg(lines) +
            u"INSERT INTO StockChange (id, zt, ztsm, Date_Time, P_ID, sl, dj, dzl, cb, W_Name, DW_ID, DW_Name, "
            "KhHyZt, Personnel_Name, U_Name, Chain_ID, TempSpxx_Kc_SP, TempSpxx_Spmc, T_P_Unit) "
            "SELECT 'CK' || (1000000 + %1), CASE WHEN %1 % 10 = 0 THEN 5 ELSE 4 END, '销售', "_s.arg(bill) +
            dayOfBill(bill) +
            u", CASE WHEN i % 50 = 0 THEN '临时配件' ELSE 'P' || (i % 2000 + 1) END, "
            "CASE WHEN %1 % 10 = 0 THEN -1 ELSE 2 END, 25, 0.9, 15, '总仓库', 'K' || (i % 500 + 1), "
            "'客户' || (i % 500 + 1), 0, '陈刚', 'admin', '01', CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, "
            "CASE WHEN i % 50 = 0 THEN '雨刮' ELSE '' END, '个' FROM n"_s.arg(bill),
    };
    for (const QString &sql : statements) {
        const QString error = server->execInAccountSet(sql);
        if (!error.isEmpty()) {
            return error;
        }
    }
    // The planner's statistics, as a set in use has them from autovacuum.
    return bench::settleAsAutovacuum(*server);
}

const char *pageNames[] = {"bills", "by_part", "journal", "by_category"};
std::string sizeLabel;

void BM_Page(benchmark::State &state)
{
    const int page = int(state.range(0));
    const std::string name = bench::atSize(std::string("page_") + pageNames[page], sizeLabel);
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QStringList sql = pageSql(page);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        std::vector<ClientDataSet> results(sql.size());
        for (int i = 0; i < sql.size(); ++i) {
            QString message;
            VariantValue v1;
            if (proxy->GetSearchData(db, message, sql[i], v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
                state.SkipWithError(message.toUtf8().constData());
                return;
            }
            results[i].loadPacket(std::move(std::get<DataPacket>(v1)));
        }
        int rows = results[0].RecordCount();
        if (page == 3) {
            ClientDataSet folded;
            sales::foldCategories(results[0], results[1], folded);
            rows = folded.RecordCount();
        }
        rowsOfPage[name] = rows;
    }
}
void BM_Floor(benchmark::State &state)
{
    const int page = int(state.range(0));
    const std::string name = bench::atSize(std::string("floor_") + pageNames[page], sizeLabel);
    const QByteArrayList sql = pageFloor(page);
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        for (const QByteArray &text : sql) {
            if (direct.scan(text, bench::Cells::Typed) < 0) {
                state.SkipWithError("the floor's query failed");
                return;
            }
        }
    }
}
// Fills a set of `bills` bills and runs every page on it; false when the set could not be made.
bool runAt(int bills)
{
    billCount = bills;
    sizeLabel = std::to_string(billCount) + " bills";
    if (!bench::startFilled("bench_sales_query", server, proxy, fillSet)) {
        return false;
    }
    for (const auto &[name, run] : {std::pair{"BM_Page", &BM_Page}, std::pair{"BM_Floor", &BM_Floor}}) {
        benchmark::RegisterBenchmark(bench::atSize(name, sizeLabel).c_str(), run)
            ->DenseRange(0, 3)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    bench::runAndClear();
    std::printf("%d bills, %d lines, %s\n", billCount, int(billCount * linesPerBill),
                server->postgres() ? "PostgreSQL" : "SQLite");
    for (const char *page : pageNames) {
        const std::string figure = bench::atSize(std::string("page_") + page, sizeLabel);
        const std::string what = std::string(page) + ": " + std::to_string(rowsOfPage[figure]) + " rows";
        bench::printRatio(what.c_str(), figure, bench::atSize(std::string("floor_") + page, sizeLabel), 3);
    }
    bench::stopFilled(server, proxy);
    return true;
}

// --hold: fills the larger size, writes each page's SQL to <page>.sql in the working folder, prints
// the account set's connection and waits for a line on standard input, for profiling by hand.
int holdFilled(int bills)
{
    billCount = bills;
    if (!bench::startFilled("bench_sales_query", server, proxy, fillSet)) {
        return 1;
    }
    std::vector<std::pair<std::string, QStringList>> files;
    for (int page = 0; page < int(std::size(pageNames)); ++page) {
        files.emplace_back(std::string(pageNames[page]) + ".sql", pageSql(page));
    }
    bench::holdForProfiling(server, proxy, files);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    const int bills = bench::sizeOption(argc, argv, "--bills=", billCount, 100);
    const bool hold = std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--hold") == 0; });
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled(bills);
    }
    if (!runAt(bills / 10) || !runAt(bills)) {
        return 1;
    }
    std::vector<bench::ScreenFigures> screens;
    for (const char *page : pageNames) {
        screens.push_back({page, std::string("page_") + page, std::string("floor_") + page});
    }
    bench::printGrowth(screens, std::to_string(bills / 10) + " bills", std::to_string(bills) + " bills");
    return 0;
}
