// The purchase receipts and returns query and the supplier payables summary over a shop's year
// (about 30 000 receipts with 150 000 lines from 500 suppliers), end to end beside their floor:
// each tab's SQL through GetSearchData into a ClientDataSet, and the same SQL scanned by the
// sqlite3 API with every cell read (libpq on the account set's database with
// WX_TEST_BACKEND=postgres). Goal: each within 3x its floor. --days=N makes a shorter year (the
// CTest form).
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
};
std::vector<Query> queries;

void makeQueries()
{
    purchasing::PurchaseQueryFilter f;
    f.from = firstDay.toString(u"yyyy-MM-dd"_s);
    f.to = firstDay.addDays(days).toString(u"yyyy-MM-dd"_s);
    f.permittedWarehouses = sql::quoted(bench::warehouseName(0));
    purchasing::PayablesFilter p{f.from, f.to, {}, {}, false};
    queries = {
        {"Bills", purchasing::purchaseBillsSql(f)},
        {"ByPart", purchasing::purchasePartSummarySql(f)},
        {"Journal", purchasing::purchaseJournalSql(f)},
        {"ByClass", purchasing::purchaseClassRowsSql(f)},
        {"PayablesSummary", purchasing::payablesSummarySql(p)},
    };
}

bool fillSet()
{
    db::DatabaseTarget target;
    if (server->postgres()) {
        QString error;
        target.backend = db::Backend::PostgreSQL;
        if (!db::parseConninfo(bench::setConninfo(*server), &target.pgKeys, &error)) {
            throw db::DbError(error);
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
    return true;
}

void endToEnd(benchmark::State &state, const Query &q)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing(q.name);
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
    const QByteArray sql = q.sql.toUtf8();
    bench::DirectConnection direct(*server);
    const std::string name = "Floor" + q.name;
    for (auto _ : state) {
        const bench::BestOf timing(name);
        if (direct.scan(sql) != rowsRead[q.name]) {
            state.SkipWithError("the floor found another number of rows");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--days=", 7) == 0) {
            days = std::max(1, std::atoi(argv[i] + 7));
        }
    }
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        server->stop();
        try {
            if (fillSet() && server->start() && bench::logIn(*server, proxy, &error)) {
                error.clear();
            } else if (error.isEmpty()) {
                error = server->error();
            }
        } catch (const db::DbError &e) {
            error = e.text();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_purchase_query: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    makeQueries();
    for (const Query &q : queries) {
        benchmark::RegisterBenchmark(q.name.c_str(), [&q](benchmark::State &s) { endToEnd(s, q); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Floor" + q.name).c_str(), [&q](benchmark::State &s) { floorOf(s, q); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%d days of receipts, %s\n", days, server->postgres() ? "PostgreSQL" : "SQLite");
    for (const Query &q : queries) {
        const std::string what = q.name + ": " + std::to_string(rowsRead[q.name]) + " rows";
        bench::printRatio(what.c_str(), q.name, "Floor" + q.name, 3);
    }
    proxy.reset();
    delete server;
    return 0;
}
