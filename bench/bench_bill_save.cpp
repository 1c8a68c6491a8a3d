// A 10-line sale (Save_PfXs) saved through the wire to the real server, beside its floor: the same
// rows (ten ledger rows and stock updates, the bill counter, the header, the customer's balance
// and the account) written by bare prepared statements in one transaction. One client saves, then
// 32 clients save sales of different parts at once and the figure is bills per second, beside 32
// connections running the floor (SQLite, or PostgreSQL with WX_TEST_BACKEND=postgres).
// The 32 clients stand for 32 counters, each on its own machine: the server lets them all run at
// once (--workers-per-address), as it does for 32 addresses.
// Goals: the single save within 2x its floor; the 32 clients within 1.5x their floor.
// --seconds=S runs each benchmark for about S seconds (the CTest form runs a fraction of one).
#include "account_set_generator.h"
#include "db/database_target.h"
#include "db/transaction.h"
#include "errors.h"
#include "posting/bill_posting.h"
#include "quick_bill.h"
#include "sale_packets.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Times a ten-line sale posted over HTTP to a test server against the same row changes made by
// bare SQL, first with one thread, then with 32. main() starts and stops the server, fills the
// account set directly in the database, restarts the server, logs in each client, and only then
// registers and runs the benchmarks. The threads share the target, password and login state set up
// there, and each opens its own connection. A reporter keeps the measured figures so that main()
// can print the ratios at the end.
constexpr int clients = 32;
double seconds = 1;
constexpr int linesPerSale = 10;
TestServer *server = nullptr;
db::DatabaseTarget target;
std::string connectionPassword;
// Shared by the floor threads and not reset between runs. The library calls a benchmark function
// several times while it settles on an iteration count, and bill numbers must not repeat across
// those calls.
std::atomic<int> floorBills{0};

QString clientId(int client)
{
    // The number is padded to 32 hex digits. toUpper() is there for the digits but also raises the
    // prefix, which the replace puts back: client 10 gives "tamrix-", 31 zeros and "A".
    return u"tamrix-%1"_s.arg(client, 32, 16, QChar(u'0')).toUpper().replace(u"TAMRIX"_s, u"tamrix"_s);
}

// Client c sells one of each of its own ten parts, so concurrent saves lock different stock rows.
QList<LineFields> saleLines(int client)
{
    QList<LineFields> lines;
    for (int i = 0; i < linesPerSale; ++i) {
        // Client 3 gets parts 30 to 39. The warehouse is the part number modulo the warehouse
        // count, the same rule by which prepareSet() stocks the parts, so the two must change
        // together.
        const int part = client * linesPerSale + i;
        lines << LineFields{bench::partId(part), 30, 1, 1, bench::warehouseName(part % bench::smallSize.warehouses)};
    }
    return lines;
}

QJsonObject call(httplib::Client &http, int client, const QString &method, const QJsonArray &params)
{
    // The client's id goes out as the user name on each request, so main() can log in all the
    // clients over one connection and the benchmark threads can then save over their own.
    http.set_basic_auth(clientId(client).toStdString(), connectionPassword);
    const QByteArray body = QJsonDocument(QJsonObject{{u"_parameters"_s, params}}).toJson(QJsonDocument::Compact);
    const auto res =
        http.Post(("/datasnap/rest/TServerMethods1/" + method.toStdString()), body.toStdString(), "application/json");
    // A transport failure and a status other than 200 both become an empty object, which
    // resultCode() turns into -1.
    if (!res || res->status != 200) {
        return {};
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
}

int resultCode(const QJsonObject &reply)
{
    const QJsonArray result = reply.value(u"result"_s).toArray();
    // The code is the last element of the "result" array, after whatever values the method
    // returns: [x, 0] gives 0. A missing or empty array gives -1, so a failed call is not taken
    // for the 0 that callers accept.
    return result.isEmpty() ? -1 : result.last().toInt();
}

bool logIn(httplib::Client &http, int client)
{
    const QString set = QString::fromLatin1(TestServer::accountSet);
    const int check =
        resultCode(call(http, client, u"Yz_use"_s,
                        {set, u"admin"_s, QString::fromLatin1(TestServer::adminPassword), u""_s, QJsonValue()}));
    const int login = resultCode(call(http, client, u"czydl"_s, {set, u""_s, u"admin"_s, clientId(client), 50}));
    // Both calls are sent even when the first one fails. The second may answer 0 or 5, and either
    // counts as logged in.
    return check == 0 && (login == 0 || login == 5);
}

// The generated set, and stock enough for every client's parts for the whole run.
void prepareSet()
{
    db::Transaction tx(target, db::Access::Write);
    bench::SetSize size = bench::smallSize;
    // The sales need 32 * 10 = 320 parts, numbered 0 to 319, so the set is enlarged when the small
    // size has fewer.
    size.parts = std::max(size.parts, clients * linesPerSale);
    bench::generateAccountSet(tx, size, QDate(2026, 1, 5));
    for (int w = 0; w < bench::smallSize.warehouses; ++w) {
        QList<posting::QuickLine> lines;
        // Steps through the parts that belong to warehouse w: w, w plus the warehouse count, and
        // so on. Each warehouse gets one receipt, dated a month before the sales.
        for (int part = w; part < clients * linesPerSale; part += bench::smallSize.warehouses) {
            lines << posting::QuickLine{bench::partId(part), bench::warehouseName(w), Currency::fromInteger(10), 1e6};
        }
        const QDateTime at(QDate(2026, 2, 1), QTime(8, 0));
        posting::postBill(tx, posting::goodsReceipt, posting::quickBill(bench::supplierId(0), at, lines, 0), at);
    }
    // All the receipts and the generated set share this one transaction. An exception from any of
    // them skips the commit and reaches main(), which then does not start the server.
    tx.commit();
}

void BM_SavePfXs_Wire(benchmark::State &state)
{
    // Thread indexes run from 0 to 31 and match the ids main() logged in. A run with more threads
    // than `clients` would save under ids that never logged in.
    const int client = state.thread_index();
    httplib::Client http("127.0.0.1", server->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    const QList<LineFields> lines = saleLines(client);
    HeaderFields header{bench::customerId(client % bench::smallSize.customers), dueOf(lines), dueOf(lines)};
    header.warehouse = bench::warehouseName(0);
    header.date = u"2026-03-01 10:00"_s;
    // Built once, outside the timed loop, so the same request is posted in each iteration and only
    // serialising, sending and waiting for the reply are measured.
    const QJsonArray params{QString::fromLatin1(TestServer::accountSet), u""_s, u""_s, linesPacket(lines),
                            headerPacket(header)};
    for (auto _ : state) {
        const QJsonObject reply = call(http, client, u"Save_PfXs"_s, params);
        if (resultCode(reply) != 0) {
            state.SkipWithError(QJsonDocument(reply).toJson().constData());
            // SkipWithError() only marks the run as failed; the loop has to be left explicitly.
            return;
        }
    }
    // Gives the items_per_second counter that FigureReporter reads, here bills per second over all
    // threads.
    state.SetItemsProcessed(state.iterations());
}

// The floor's statements, with the column lists the posting core writes. Every value is bound as
// text, which both databases convert to the column's type.
struct FloorStatement
{
    const char *sql;
    // The highest placeholder number in the statement, passed to PQprepare(). The SQLite floor
    // does not use it.
    int params;
};
const FloorStatement floorStatements[] = {
    {"UPDATE Stock SET Part_SL = Part_SL - 1, Part_CB = ?1, Begin_SL = Begin_SL + 0, Xssl = Xssl + 1 "
     "WHERE P_ID = ?2 AND W_Name = ?3",
     3},
    {"INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, cb, KC_sl, "
     "W_Name, w_name_kcdb, DW_ID, DW_Name, KhHyZt, Personnel_Name, U_Name, Settlement, bz, InvoiceNO, "
     "Chain_ID, T_P_Unit, T_P_Tm, Useful_Life, TempSpxx_Kc_SP, TempSpxx_Spmc, LldYjzt) VALUES (?1, 3, '销售', 0, "
     "'2026-03-01 10:00:00', '2026-03-01 10:00:00', ?2, 1, 1, 30, 1, 10, 100, ?3, '', ?4, '客户', 0, '陈刚', "
     "'admin', '现金', '', '', '01', '个', '', '', 0, '', 0)",
     4},
    {"INSERT INTO BillCounter (Prefix, Bill_Date, Last_Seq) VALUES ('XF', '2026-03-01', 1) ON CONFLICT (Prefix, "
     "Bill_Date) DO UPDATE SET Last_Seq = BillCounter.Last_Seq + 1 RETURNING Last_Seq",
     0},
    {"INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, W_Name, InvoiceNO, "
     "Personnel_Name, Settlement, bz, u_name, Chain_ID, YS_je, SS_je, YH_je, yfk_je, ss, FK_xj, XS_CB, "
     "dqje, Kdmc, Kdje, Kddh, TH_ID, FK_czk, jf, Account_Seq, DD_ID) VALUES (?1, 1, '销售单', ?2, '客户', 0, "
     "'2026-03-01 10:00:00', "
     "'2026-03-01 10:00:00', '总仓库', '', '陈刚', '现金', '', 'admin', '01', 300, 300, 0, 0, 300, 0, 100, 0, "
     "'', 0, '', '', 0, 0, 1, '')",
     2},
    {"UPDATE CustomerBasic SET C_Money = C_Money + 0 WHERE C_ID = ?1", 1},
    {"UPDATE Settlement SET dqje = dqje + 300, Last_Seq = Last_Seq + 1 WHERE Settlement = '现金' RETURNING dqje, "
     "Last_Seq",
     0},
};

// One floor bill: per line the stock update and the ledger row, then the counter, the header,
// the customer and the account.
template <typename Run> void floorBill(int client, int bill, Run &&run)
{
    // Client 3 and bill 17 give "F3-17". The ten ledger rows and the header of a bill carry the
    // same number.
    const std::string number = "F" + std::to_string(client) + "-" + std::to_string(bill);
    const std::string customer = bench::customerId(client % bench::smallSize.customers).toStdString();
    for (const LineFields &line : saleLines(client)) {
        const std::string part = line.part.toStdString();
        const std::string warehouse = line.warehouse.toStdString();
        // The first argument is an index into floorStatements and the values follow the order of
        // its placeholders, so reordering that table means changing these calls. A bill makes 10 *
        // 2 + 4 = 24 calls; the caller opens and commits the transaction around them.
        run(0, {"10", part, warehouse});
        run(1, {number, part, warehouse, customer});
    }
    run(2, {});
    run(3, {number, customer});
    run(4, {customer});
    run(5, {});
}

void BM_Floor_SqliteStatements(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(target.sqlitePath.toUtf8().constData(), &db);
    // SQLite allows one writer at a time, so with 32 connections most wait their turn. Without the
    // timeout a busy database would fail at once instead of being retried for up to five seconds.
    sqlite3_busy_timeout(db, 5000);
    std::vector<sqlite3_stmt *> statements;
    for (const FloorStatement &s : floorStatements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.sql, -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        statements.push_back(stmt);
    }
    bool ok = true;
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start, so the waiting happens here and not at a
        // statement in the middle of the bill.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        floorBill(state.thread_index(), floorBills++, [&](int i, std::vector<std::string> values) {
            sqlite3_stmt *stmt = statements[std::size_t(i)];
            for (std::size_t v = 0; v < values.size(); ++v) {
                // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the text,
                // because a binding stays on the statement after these strings are gone.
                sqlite3_bind_text(stmt, int(v + 1), values[v].c_str(), -1, SQLITE_TRANSIENT);
            }
            // Statements with RETURNING yield a row before they finish, so each is stepped to its
            // end; the others finish on the first step.
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            // The reset readies the statement for its next use and also returns the error of a
            // failed step, so this one check covers both. `ok` stays false once anything has
            // failed.
            ok = ok && sqlite3_reset(stmt) == SQLITE_OK;
        });
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (!ok) {
        state.SkipWithError(sqlite3_errmsg(db));
    }
    for (sqlite3_stmt *stmt : statements) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

// SQLite's ?N placeholders in PostgreSQL's $N form.
std::string pgText(const char *sql)
{
    std::string text = sql;
    // Only the question mark is replaced and the digits stay: "P_ID = ?2" becomes "P_ID = $2".
    // This holds while no statement has a question mark inside a literal.
    for (std::size_t at = text.find('?'); at != std::string::npos; at = text.find('?', at)) {
        text[at] = '$';
    }
    return text;
}

void BM_Floor_PgStatements(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(db::conninfoText(target.pgKeys).toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    for (std::size_t i = 0; ok && i < std::size(floorStatements); ++i) {
        // Prepared statements belong to a connection, so each thread prepares its own, named "0"
        // to "5" after their index. No types are given, which leaves the server to infer them from
        // the columns.
        PGresult *r = PQprepare(conn, std::to_string(i).c_str(), pgText(floorStatements[i].sql).c_str(),
                                floorStatements[i].params, nullptr);
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    for (auto _ : state) {
        if (!ok) {
            // Reached after a failed connection or preparation as well as after a failed bill, so
            // the error is reported below without running further bills.
            break;
        }
        PQclear(PQexec(conn, "BEGIN"));
        floorBill(state.thread_index(), floorBills++, [&](int i, std::vector<std::string> values) {
            std::vector<const char *> params;
            for (const std::string &v : values) {
                params.push_back(v.c_str());
            }
            // The pointers refer to `values`, which lives until this call is over. Null lengths
            // and formats mean that all parameters are zero-terminated text.
            PGresult *r =
                PQexecPrepared(conn, std::to_string(i).c_str(), int(params.size()), params.data(), nullptr, nullptr, 0);
            // Plain updates and inserts answer COMMAND_OK, those with RETURNING answer TUPLES_OK.
            ok = ok && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
            PQclear(r);
        });
        PQclear(PQexec(conn, "COMMIT"));
    }
    if (!ok) {
        state.SkipWithError(PQerrorMessage(conn));
    }
    PQfinish(conn);
    state.SetItemsProcessed(state.iterations());
}

class FigureReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // The single and the threaded run share a function name, so the suffix keeps them
            // apart: "BM_Floor" and "BM_Floor/threads". main() looks the figures up under these
            // names.
            const std::string name = run.run_name.function_name + (run.threads > 1 ? "/threads" : "");
            ms[name] = run.GetAdjustedRealTime();
            const auto items = run.counters.find("items_per_second");
            // A run without the counter is stored as 0, which main() takes as no figure for the
            // floor.
            perSecond[name] = items == run.counters.end() ? 0 : double(items->second);
        }
    }
    std::map<std::string, double> ms, perSecond;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            // Read before the benchmarks are registered, since their minimum times are computed
            // from it. Zero, or text that is not a number, becomes 0.05.
            seconds = std::max(0.05, std::atof(argv[i] + 10));
        }
    }
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        // The set is written straight to the database while the server is down. The server starts
        // again below with the worker limit raised to the number of clients.
        server->stop();
        const QString set = QString::fromLatin1(TestServer::accountSet);
        if (server->postgres()) {
            db::parseConninfo(server->pgConninfo(), &target.pgKeys, &error);
            target.backend = db::Backend::PostgreSQL;
            // The set has its own database, named from the prefix and the lower-case set name:
            // prefix "p" and set "Demo" would give "p_set_demo".
            target.pgKeys.insert(u"dbname"_s, u"%1_set_%2"_s.arg(server->pgPrefix(), set.toLower()));
        } else {
            target.sqlitePath = server->dir() + u"/data/sets/"_s + set + u".sqlite"_s;
        }
        QFile pwd(server->passwordFile());
        pwd.open(QIODevice::ReadOnly);
        connectionPassword = pwd.readAll().trimmed().toStdString();
        try {
            prepareSet();
        } catch (const db::DbError &e) {
            error = e.text();
        } catch (const Refusal &e) {
            error = e.text();
        }
        server->setExtraArguments({u"--workers-per-address"_s, QString::number(clients)});
        if (error.isEmpty() && !server->start()) {
            error = server->error();
        }
        // One after another: the login throttle refuses a burst of logins of one operator.
        httplib::Client http("127.0.0.1", server->port());
        for (int client = 0; error.isEmpty() && client < clients; ++client) {
            if (!logIn(http, client)) {
                error = u"login of client %1 refused"_s.arg(client);
            }
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_bill_save: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const bool pg = server->postgres();
    benchmark::RegisterBenchmark("BM_SavePfXs_Wire", BM_SavePfXs_Wire)->Unit(benchmark::kMillisecond)->MinTime(seconds);
    benchmark::RegisterBenchmark("BM_Floor", pg ? BM_Floor_PgStatements : BM_Floor_SqliteStatements)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(seconds);
    benchmark::RegisterBenchmark("BM_SavePfXs_Wire", BM_SavePfXs_Wire)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2 * seconds)
        ->Threads(clients)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Floor", pg ? BM_Floor_PgStatements : BM_Floor_SqliteStatements)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2 * seconds)
        ->Threads(clients)
        ->UseRealTime();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char *backend = pg ? "PostgreSQL" : "SQLite";
    const double save = reporter.ms["BM_SavePfXs_Wire"], floor = reporter.ms["BM_Floor"];
    // Looking up a missing name gives 0, for example when a filter left the benchmark out, and
    // then no ratio is printed.
    if (floor > 0) {
        std::printf("%s: 10-line Save_PfXs through the wire %.2f ms, floor (bare prepared statements, one "
                    "transaction) %.2f ms, ratio %.2f (goal <= 2)\n",
                    backend, save, floor, save / floor);
    }
    const std::string threaded = "/threads";
    if (const double floors = reporter.perSecond["BM_Floor" + threaded]; floors > 0) {
        const double saves = reporter.perSecond["BM_SavePfXs_Wire" + threaded];
        // The rates are divided floor by saves, the reverse of the times above, so that a larger
        // ratio is again the slower server: 300 against 200 bills/s gives 1.50. The lower bound of
        // 1 avoids dividing by zero.
        std::printf("%s: %d clients saving 10-line sales %.0f bills/s, floor (%d connections, bare statements) %.0f "
                    "bills/s, ratio floor / saves %.2f (goal <= 1.5)\n",
                    backend, clients, saves, clients, floors, floors / std::max(saves, 1.0));
    }
    delete server;
    // The goals are only printed; a ratio above them does not change the exit code.
    return 0;
}
