// The purchase receipts and returns query and the supplier payables summary over a shop's year
// (about 30 000 receipts with 150 000 lines from 500 suppliers), end to end beside their floor:
// each tab's SQL through GetSearchData into a ClientDataSet, beside a plain read of the table rows
// the tab needs scanned by the sqlite3 API with every cell read (libpq on the account set's
// database with WX_TEST_BACKEND=postgres). Goal: each within 3x its floor and 1.5 s, over a tenth
// of the year and over all of it. --days=N makes a shorter year (the CTest form). --hold fills the
// year, writes each tab's SQL to <tab>.sql in the working folder and waits, for profiling by hand.
#include "account_set_generator.h"
#include "bench_session.h"
#include "db/database_target.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <purchasing/payables.h>
#include <purchasing/purchase_query.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int days = 365;
// 82 receipts of 5 lines a day make 30 000 receipts and 150 000 lines in a year.
constexpr int receiptsPerDay = 82;
constexpr int linesPerBill = 5;
constexpr int suppliers = 500;
constexpr int parts = 5000;
const QDate firstDay(2026, 1, 1);

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
std::map<std::string, int> rowsRead;

struct Query
{
    std::string name;
    QString sql;
    // The floor: the rows and columns the tab shows or filters by, table by table.
    QByteArrayList reads;
};
std::vector<Query> queries;

void makeQueries()
{
    purchasing::PurchaseQueryFilter f;
    f.from = firstDay.toString(u"yyyy-MM-dd"_s);
    f.to = firstDay.addDays(days).toString(u"yyyy-MM-dd"_s);
    f.permittedWarehouses = sql::quoted(bench::warehouseName(0));
    purchasing::PayablesFilter p{f.from, f.to, {}, {}, false};
    const QByteArray chains = "SELECT Chain_ID, Chain_Name FROM Chain";
    const QByteArray classes = "SELECT Child_Num, NoteName FROM Part_Class";
    queries = {
        {"Bills",
         purchasing::purchaseBillsSql(f),
         {"SELECT id, Date_Time, Provide_id, Provide_Name, W_Name, Personnel_Name, YF_je, SF_je, YH_je, yfk_je, "
          "Settlement, u_name, InvoiceNO, rk_jrrq, BZ, Chain_ID, TH_Zt, Dj_zt FROM PJ_RK",
          chains}},
        {"ByPart",
         purchasing::purchasePartSummarySql(f),
         {"SELECT P_ID, T_P_Unit, sl, dj, Date_Time, W_Name FROM StockChange WHERE Zt IN (2, 3)",
          "SELECT P_ID, P_Name, P_Type, P_Brand, P_Specifications FROM PartBasic", classes}},
        {"Journal",
         purchasing::purchaseJournalSql(f),
         {"SELECT Auto_ID, id, Date_Time, DW_Name, W_Name, P_ID, T_P_Unit, T_P_Tm, Useful_Life, dj, sl, jrrq, "
          "U_Name, Chain_ID, Zt, Ztsm, Personnel_Name FROM StockChange WHERE Zt IN (2, 3)",
          "SELECT P_ID, P_Name, P_Type, P_Brand, P_Address, P_Sycx FROM PartBasic", chains}},
        {"ByClass",
         purchasing::purchaseClassRowsSql(f),
         {"SELECT P_ID, Zt, sl, dzl, dj, Date_Time, W_Name FROM StockChange WHERE Zt IN (2, 3)",
          "SELECT P_ID, P_Specifications FROM PartBasic", classes}},
        {"PayablesSummary",
         purchasing::payablesSummarySql(p),
         {"SELECT Provide_id, Provide_Name, YF_je, SF_je, YH_je, yfk_je, Date_Time FROM PJ_RK",
          "SELECT Provide_id FROM ProvideBasic"}},
    };
}

bool fillSet(QString *error)
try {
    db::DatabaseTarget target;
    if (server->postgres()) {
        target.backend = db::Backend::PostgreSQL;
        if (!db::parseConninfo(bench::setConninfo(*server), &target.pgKeys, error)) {
            return false;
        }
    } else {
        target.sqlitePath = bench::setFile(*server);
    }
    bench::SetSize size;
    size.parts = parts;
    size.customers = 1;
    size.suppliers = suppliers;
    size.days = days;
    size.receiptsPerDay = receiptsPerDay;
    size.salesPerDay = 0;
    size.linesPerBill = linesPerBill;
    db::Transaction tx(target, db::Access::Write);
    bench::generateAccountSet(tx, size, firstDay);
    tx.commit();
    if (const QString settled = bench::settleAsAutovacuum(*server); !settled.isEmpty()) {
        *error = settled;
        return false;
    }
    return true;
} catch (const db::DbError &e) {
    *error = e.text();
    return false;
}

void endToEnd(benchmark::State &state, const Query &q)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize(q.name, days));
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, q.sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        rowsRead[q.name] = cds.RecordCount();
    }
}

void floorOf(benchmark::State &state, const Query &q)
{
    bench::DirectConnection direct(*server);
    const std::string name = bench::atSize("Floor" + q.name, days);
    for (auto _ : state) {
        const bench::BestOf timing(name);
        if (direct.scanEach(q.reads) < 0) {
            state.SkipWithError("the floor's read failed");
            break;
        }
    }
}

// --hold: fills the year, writes each tab's SQL to <tab>.sql in the working folder, prints the
// account set's connection and waits for a line on standard input.
int holdFilled()
{
    if (!bench::startStoppedFilled("bench_purchase_query", server, proxy, fillSet)) {
        return 1;
    }
    makeQueries();
    bench::holdForProfiling(server, proxy, bench::sqlFilesOf(queries));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    bool hold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--days=", 7) == 0) {
            days = std::max(1, std::atoi(argv[i] + 7));
        }
        hold = hold || std::strcmp(argv[i], "--hold") == 0;
    }
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled();
    }
    const std::array<int, 2> sizes = bench::twoSizes(days);
    for (const int size : sizes) {
        days = size;
        if (!bench::startStoppedFilled("bench_purchase_query", server, proxy, fillSet)) {
            return 1;
        }
        makeQueries();
        for (const Query &q : queries) {
            bench::registerWithFloor(
                q.name, "Floor" + q.name, size, [&q](benchmark::State &s) { endToEnd(s, q); },
                [&q](benchmark::State &s) { floorOf(s, q); });
        }
        bench::runAndClear();
        std::printf("%d days of receipts, %s\n", days, server->postgres() ? "PostgreSQL" : "SQLite");
        for (const Query &q : queries) {
            const std::string what = q.name + ": " + std::to_string(rowsRead[q.name]) + " rows";
            bench::printRatio(what.c_str(), bench::atSize(q.name, size), bench::atSize("Floor" + q.name, size), 3);
        }
        proxy.reset();
        delete server;
        server = nullptr;
    }
    std::vector<std::string> figures;
    for (const Query &q : queries) {
        bench::printGrowth(q.name.c_str(), q.name, "Floor" + q.name, sizes[0], sizes[1]);
        figures.push_back(bench::atSize(q.name, sizes[1]));
    }
    bench::printSlowest(figures);
    return 0;
}
