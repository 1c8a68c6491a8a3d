// The pages of the repair query over a generated year of settled repair bills, end to end beside
// their floors from the same run: each page's SQL through GetSearchData into its dataset, shown in a
// grid and painted, beside a plain read of the table rows the page needs with every cell read
// (sqlite3, or libpq with WX_TEST_BACKEND=postgres). The set: 100 000 repair bills (PJ_CK Dj_zt 4)
// over 2026, each with two service lines and two part lines in StockChange and a commission row for
// each service line in Items_Ygtc, a second one (another mechanic) on every other line. Pages: the
// bills (tab 1) and the staff summary over the lines (tab 4). Goal: each page within 3x its floor
// and 1.5 s, at a tenth of the bills and at all of them. A page is one more entry of `pages`.
// --bills=N makes a smaller set (the CTest form); --hold fills that size and waits, for profiling by
// hand.
#include "bench_session.h"
#include "shown_list.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <heap_reuse.h>
#include <repair/repair_query_pages_sql.h>
#include <repair/repair_query_sql.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int billCount = 100000;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
std::map<std::string, int> rowsShown;

// "维修单查询" over the whole year with no other filter.
QString billPageSql()
{
    repair::BillQuery q;
    q.from = u"2026-01-01"_s;
    q.to = u"2026-12-31"_s;
    return repair::billsSql(q);
}

// "员工提成" over the whole year for every staff member.
QString staffPageSql()
{
    repair::StaffResultFilter f;
    f.from = QDate(2026, 1, 1);
    f.to = QDate(2026, 12, 31);
    return repair::staffSummarySql(f);
}

struct Page
{
    std::string name;
    QString (*sql)();
    // The floor: the rows and columns the page shows or filters by, table by table.
    QByteArrayList reads;
};
const std::vector<Page> pages{
    {"bills",
     billPageSql,
     {"SELECT id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, CType, CarNO, pj_je, wx_je, Other_je, lcs, XS_CB, "
      "ck_jrrq, Next_Lc, Tel, wxlb, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, bz, Dj_zt, "
      "Begin_Date_Time, End_Date_Time, gzms, fdjh, cjh, Bxgs, Bxgs_Dsy, KhHyZt, Glf, Sjje, Wx_Jdy, HK_Date_Time, "
      "Chain_ID FROM PJ_CK WHERE Dj_zt = 4",
      "SELECT Chain_ID, Chain_Name FROM Chain"}},
    {"staff",
     staffPageSql,
     {"SELECT id, tc_id, Date_Time, sl, dj, dzl FROM StockChange WHERE wx_zt = 1",
      "SELECT djid, tc_id, ygmc, tcje FROM Items_Ygtc"}},
};

QString fillSet()
{
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    const QString bills = QString::number(billCount);
    // Line i (1 … 4 per bill) belongs to bill (i - 1) / 4 + 1; lines 1 and 2 of a bill are services.
    const QString billOfLine = u"((i - 1) / 4 + 1)"_s;
    const QString statements[] = {
        numbers.arg(500) + u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Brand) "
                           "SELECT 'P' || i, '配件' || i, 'pj', '个', 'GG' || i, '博世' FROM n"_s,
        numbers.arg(50) + u"INSERT INTO RepairBasic (R_ID, R_Name, R_NameShort, R_Expense, R_Zt, MrORWx) "
                          "SELECT 'R' || i, '项目' || i, 'xm', 50, 0, 1 FROM n"_s,
        numbers.arg(billCount) +
            u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, W_Name, CarNO, CType, lcs, "
            "pj_je, wx_je, Other_je, YS_je, SS_je, YH_je, yfk_je, XS_CB, Personnel_Name, Settlement, bz, wxlb, "
            "Chain_ID, Begin_Date_Time, End_Date_Time, gzms, cjh, Glf, Sjje) SELECT 'WX' || (1000000 + i), 4, "
            "'K' || (i % 500 + 1), '客户' || (i % 500 + 1), i % 2, "_s +
            bench::dayOf(*server, u"i"_s) + u", "_s + bench::dayOf(*server, u"i"_s) +
            u", '总仓库', '赣A' || (10000 + i % 3000), '轿车', 12000, 80, 100, 0, 180, "
            "CASE WHEN i % 7 = 0 THEN 100 ELSE 180 END, 0, 0, 50, '陈刚', '现金', '', '保养', '01', "_s +
            bench::dayOf(*server, u"i"_s) + u", "_s + bench::dayOf(*server, u"i"_s) +
            u", '异响', 'VIN' || i, 0, 0 FROM n"_s,
        numbers.arg(billCount * 4) +
            u"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, dj, dzl, cb, W_Name, DW_ID, "
            "DW_Name, KhHyZt, Personnel_Name, Personnel_Name_wx, U_Name, Chain_ID, TempSpxx_Kc_SP, T_P_Unit, "
            "tc_id) SELECT 'WX' || (1000000 + "_s +
            billOfLine + u"), 6, '维修', CASE WHEN i % 4 IN (1, 2) THEN 1 ELSE 0 END, "_s +
            bench::dayOf(*server, billOfLine) + u", "_s + bench::dayOf(*server, billOfLine) +
            u", CASE WHEN i % 4 IN (1, 2) THEN 'R' || (i % 50 + 1) ELSE 'P' || (i % 500 + 1) END, 1, 50, 1, 20, "
            "'总仓库', 'K' || ("_s +
            billOfLine + u" % 500 + 1), '客户' || ("_s + billOfLine + u" % 500 + 1), "_s + billOfLine +
            u" % 2, '陈刚', '王工;', 'admin', '01', 0, '个', i FROM n"_s,
        u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl) SELECT id, tc_id, 'Y1', '王工', 5, "
        "'按固定金额', 0 FROM StockChange WHERE zt = 6 AND wx_zt = 1"_s,
        u"INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl) SELECT id, tc_id, 'Y2', '李工', 5, "
        "'按固定金额', 0 FROM StockChange WHERE zt = 6 AND wx_zt = 1 AND tc_id % 4 = 1"_s,
    };
    for (const QString &sql : statements) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    // As the autovacuum of a shop's database would have done by the time anyone reads the year.
    return bench::settleAsAutovacuum(*server);
}

void endToEnd(benchmark::State &state, const Page &page)
{
    const QString sql = page.sql();
    bench::ShownList shown;
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize(page.name, billCount));
        QString message;
        std::optional<DataPacket> rows = bench::searchData(*proxy, sql, &message);
        if (!rows) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        shown.show(std::move(*rows));
        rowsShown[page.name] = shown.dataSet().RecordCount();
    }
}

void floorOf(benchmark::State &state, const Page &page)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize("floor_" + page.name, billCount));
        if (direct.scanEach(page.reads) < 0) {
            state.SkipWithError("the floor's query failed");
            return;
        }
    }
}

// --hold: fills the larger size, writes each page's SQL to <page>.sql in the working folder, prints
// the account set's connection and waits for a line on standard input, for profiling by hand.
int holdFilled()
{
    if (!bench::startFilled("bench_repair_query", server, proxy, fillSet)) {
        return 1;
    }
    std::vector<std::pair<std::string, QStringList>> files;
    for (const Page &p : pages) {
        files.emplace_back(p.name + ".sql", QStringList{p.sql()});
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
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--bills=", 8) == 0) {
            billCount = std::max(10, std::atoi(argv[i] + 8));
        }
    }
    const bool hold = std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--hold") == 0; });
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled();
    }
    const std::array<int, 2> sizes = bench::twoSizes(billCount);
    for (const int size : sizes) {
        billCount = size;
        if (!bench::startFilled("bench_repair_query", server, proxy, fillSet)) {
            return 1;
        }
        for (const Page &p : pages) {
            bench::registerWithFloor(
                "page_" + p.name, "floor_" + p.name, size, [&p](benchmark::State &s) { endToEnd(s, p); },
                [&p](benchmark::State &s) { floorOf(s, p); });
        }
        bench::runAndClear();
        double load[3] = {};
        getloadavg(load, 3);
        std::printf("%d repair bills, %d lines, %s, load average %.2f %.2f %.2f\n", billCount, billCount * 4,
                    server->postgres() ? "PostgreSQL" : "SQLite", load[0], load[1], load[2]);
        for (const Page &p : pages) {
            const std::string what = p.name + ": " + std::to_string(rowsShown[p.name]) + " rows shown";
            bench::printRatio(what.c_str(), bench::atSize(p.name, size), bench::atSize("floor_" + p.name, size), 3);
        }
        proxy.reset();
        delete server;
        server = nullptr;
    }
    std::vector<std::string> figures;
    for (const Page &p : pages) {
        bench::printGrowth(p.name.c_str(), p.name, "floor_" + p.name, sizes[0], sizes[1]);
        figures.push_back(bench::atSize(p.name, sizes[1]));
    }
    bench::printSlowest(figures);
    return 0;
}
