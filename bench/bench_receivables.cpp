// The receivables screen over a shop's year (5 000 customers, 60 000 sales-side headers, 250 000
// movement lines) end to end beside its floor: the summary, the ledger and the statement, each tab's
// SQL through GetSearchData into a ClientDataSet, beside a plain read of the table rows the tab needs
// run directly on the account set's database with every cell read (sqlite3, or libpq with
// WX_TEST_BACKEND=postgres). Goal: each within 3x its floor and 1.5 s, at a tenth of the headers and
// at all of them. --headers=N makes a smaller year (the CTest form); customers and lines keep their
// proportion to the headers. --hold fills the larger size and waits, for profiling by hand.
#include "bench_session.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <sales/receivables.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int headerCount = 60000;
constexpr int headersPerCustomer = 12; // 60 000 headers of 5 000 customers
constexpr double linesPerHeader = 250000.0 / 60000.0;
constexpr int partCount = 2000;
constexpr int serviceCount = 200;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
std::map<std::string, int> rowsRead;

struct Page
{
    std::string name;
    QString sql;
    // The floor: the rows and columns the tab shows or filters by, table by table.
    QByteArrayList reads;
};
std::vector<Page> pages;

void makePages()
{
    sales::ReceivablesFilter year;
    year.from = u"2026-01-01"_s;
    year.to = u"2026-12-31"_s;
    const QByteArray customers = "SELECT C_ID, C_Type FROM CustomerBasic";
    pages = {
        {"Summary",
         sales::receivablesSummarySql(year),
         {"SELECT C_id, C_Name, YS_je, SS_je, YH_je, yfk_je, Date_Time, Personnel_Name FROM PJ_CK WHERE KhHyZt = 0",
          customers}},
        {"Ledger",
         sales::receivablesLedgerSql(year),
         {"SELECT id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, sm, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, "
          "Settlement, bz, Dj_zt, HK_Date_Time, ck_jrrq FROM PJ_CK WHERE KhHyZt = 0",
          customers}},
        {"Statement",
         sales::receivablesStatementSql(year),
         {"SELECT Auto_ID, id, zt, ztsm, wx_zt, P_ID, T_P_Unit, dzl, dj, sl, Date_Time, U_Name, W_Name, DW_Name, "
          "jrrq, KhHyZt, Personnel_Name, Compare_ZW, DW_ID, ys FROM StockChange WHERE zt IN (4, 5, 6, 46)",
          "SELECT P_ID, P_Name FROM PartBasic", "SELECT R_ID, R_Name FROM RepairBasic", customers}},
    };
}

QString numbers(int count)
{
    return u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s.arg(count);
}

// Of every 20 headers 15 are sales, 2 repair bills, 1 a return and 2 receipt vouchers; one customer
// in ten is a member. Lines follow the kind of their header.
QString fillYear()
{
    const int customers = std::max(1, headerCount / headersPerCustomer);
    const int lines = int(headerCount * linesPerHeader);
    const QString kind = u"CASE WHEN i % 20 < 15 THEN 1 WHEN i % 20 < 17 THEN 4 WHEN i % 20 = 17 THEN 2 ELSE 3 END"_s;
    const QString statements[] = {
        numbers(customers) +
            u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Tel, C_Stop, C_Money) "
            "SELECT 'K' || i, '客户' || i, 'kh' || i, CASE WHEN i % 2 = 0 THEN '00000002' ELSE '00000003' END, "
            "'138' || i, 0, 0 FROM n"_s,
        numbers(partCount) + u"INSERT INTO PartBasic (P_ID, P_Name, P_Type, P_Unit, P_Brand) "
                             "SELECT 'P' || i, '配件' || i, 'T' || (i % 50), '个', '品牌' || (i % 20) FROM n"_s,
        numbers(serviceCount) + u"INSERT INTO RepairBasic (R_ID, R_Name) SELECT 'R' || i, '维修项目' || i FROM n"_s,
        numbers(headerCount) +
            u"INSERT INTO PJ_CK (id, Dj_zt, sm, Date_Time, ck_jrrq, C_id, C_Name, KhHyZt, W_Name, Personnel_Name, "
            "Settlement, YS_je, SS_je, YH_je, yfk_je, ss, yh, bz) "
            "SELECT 'B' || i, %1, '', %2, %2, 'K' || (i % %3 + 1), '客户' || (i % %3 + 1), "
            "CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, '总仓库', '员工' || (i % 8), '现金', "
            "CASE WHEN %1 = 3 THEN 0 WHEN %1 = 2 THEN -(i % 90) ELSE i % 500 + 10 END, "
            "CASE WHEN %1 = 3 THEN 0 ELSE i % 300 END, 0, 0, CASE WHEN %1 = 3 THEN i % 200 ELSE 0 END, 0, '' "
            "FROM n"_s.arg(kind, bench::dayOf(*server, u"i"_s), QString::number(customers)),
        numbers(lines) +
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, P_ID, sl, dj, dzl, W_Name, DW_ID, DW_Name, KhHyZt, "
            "Personnel_Name, Date_Time, jrrq, T_P_Unit, TempSpxx_Kc_SP, TempSpxx_Spmc) "
            "SELECT 'B' || h, CASE WHEN h % 20 < 15 THEN 4 WHEN h % 20 < 17 THEN 6 WHEN h % 20 = 17 THEN 5 ELSE 4 END, "
            "'销售', CASE WHEN h % 20 BETWEEN 15 AND 16 AND i % 3 = 0 THEN 1 ELSE 0 END, "
            "CASE WHEN h % 20 BETWEEN 15 AND 16 AND i % 3 = 0 THEN 'R' || (i % %1 + 1) ELSE 'P' || (i % %2 + 1) END, "
            "CASE WHEN h % 20 = 17 THEN 1 ELSE -1 - i % 3 END, 10 + i % 90, 1, '总仓库', 'K' || (h % %3 + 1), "
            "'客户' || (h % %3 + 1), CASE WHEN h % 10 = 0 THEN 1 ELSE 0 END, '员工' || (h % 8), %4, %4, '个', 0, '' "
            "FROM (SELECT i, i % %5 + 1 AS h FROM n) m"_s.arg(QString::number(serviceCount), QString::number(partCount),
                                                              QString::number(customers), bench::dayOf(*server, u"h"_s),
                                                              QString::number(headerCount)),
    };
    for (const QString &sql : statements) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return bench::settleAsAutovacuum(*server);
}

void endToEnd(benchmark::State &state, const Page &p)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize(p.name, headerCount));
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, p.sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        rowsRead[p.name] = cds.RecordCount();
    }
}

void floorOf(benchmark::State &state, const Page &p)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize("Floor" + p.name, headerCount));
        if (direct.scanEach(p.reads) < 0) {
            state.SkipWithError("the floor's read failed");
            return;
        }
    }
}

// --hold: fills the larger size, writes each tab's SQL to <tab>.sql in the working folder, prints
// the account set's connection and waits for a line on standard input, for profiling by hand.
int holdFilled()
{
    if (!bench::startFilled("bench_receivables", server, proxy, fillYear)) {
        return 1;
    }
    makePages();
    bench::holdForProfiling(server, proxy, bench::sqlFilesOf(pages));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool hold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--headers=", 10) == 0) {
            headerCount = std::max(20, std::atoi(argv[i] + 10));
        }
        hold = hold || std::strcmp(argv[i], "--hold") == 0;
    }
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled();
    }
    const std::array<int, 2> sizes = bench::twoSizes(headerCount);
    for (const int size : sizes) {
        headerCount = size;
        if (!bench::startFilled("bench_receivables", server, proxy, fillYear)) {
            return 1;
        }
        makePages();
        for (const Page &p : pages) {
            bench::registerWithFloor(
                p.name, "Floor" + p.name, size, [&p](benchmark::State &s) { endToEnd(s, p); },
                [&p](benchmark::State &s) { floorOf(s, p); });
        }
        bench::runAndClear();
        std::printf("%d headers, %d lines of %d customers, %s\n", headerCount, int(headerCount * linesPerHeader),
                    std::max(1, headerCount / headersPerCustomer), server->postgres() ? "PostgreSQL" : "SQLite");
        for (const Page &p : pages) {
            std::printf("%d rows. ", rowsRead[p.name]);
            bench::printRatio(p.name.c_str(), bench::atSize(p.name, size), bench::atSize("Floor" + p.name, size), 3);
        }
        proxy.reset();
        delete server;
        server = nullptr;
    }
    std::vector<std::string> figures;
    for (const Page &p : pages) {
        bench::printGrowth(p.name.c_str(), p.name, "Floor" + p.name, sizes[0], sizes[1]);
        figures.push_back(bench::atSize(p.name, sizes[1]));
    }
    bench::printSlowest(figures);
    return 0;
}
