// The parts list of a large catalogue end to end, each beside its floor from the same run:
//   a search of the list (GetSearchData of the list's own SQL into a ClientDataSet) beside the same
//   SQL scanned by the sqlite3 API, every cell read;
//   a batch price change of every part (Update_Pltj) beside the same UPDATE statements, in the same
//   chunks of codes, run directly in one transaction.
// Goals: each within 3x its floor. --parts=N makes a smaller catalogue (the CTest form).
#include "account_set_generator.h"
#include "db/database_target.h"
#include "db/transaction.h"
#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <master_data/parts_list.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int partCount = 100000;
// The search matches one part in ten: "配件1" is in 配件1, 配件10 … 配件19999 and so on.
const QString search = u"配件1"_s;
// As the server splits the codes of a batch change (server/methods/part_prices.cpp).
constexpr int codesPerStatement = 500;

TestServer *server = nullptr;
QString setFile;
std::unique_ptr<TServerMethods1Client> proxy;
QStringList allCodes;
int matched = 0;

// The fastest single iteration of each benchmark: on a shared machine the mean follows the
// neighbours' load, the best run follows the code.
std::map<std::string, double> best;

class BestOf
{
public:
    explicit BestOf(const char *name) : m_name(name), m_start(std::chrono::steady_clock::now()) {}
    ~BestOf()
    {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        double &b = best[m_name];
        b = b == 0 ? ms : std::min(b, ms);
    }

private:
    const char *m_name;
    std::chrono::steady_clock::time_point m_start;
};

bool fillParts(QString *error)
{
    db::DatabaseTarget target;
    target.sqlitePath = setFile;
    bench::SetSize size;
    size.parts = partCount;
    db::Transaction tx(target, db::Access::Write);
    bench::generateAccountSet(tx, size, QDate(2026, 1, 5));
    tx.commit();
    for (int p = 0; p < partCount; ++p) {
        allCodes << bench::partId(p);
    }
    Q_UNUSED(error);
    return true;
}

bool logIn(QString *error)
{
    QFile pwd(server->passwordFile());
    pwd.open(QIODevice::ReadOnly);
    const QString clientId = u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
    proxy = std::make_unique<TServerMethods1Client>(std::make_shared<transport::ServerTransport>(
        transport::Endpoint{u"127.0.0.1"_s, server->port(), clientId, pwd.readAll().trimmed()}));
    const QString db = QString::fromLatin1(TestServer::accountSet);
    QString message;
    VariantValue row;
    if (proxy->Yz_use(db, u"admin"_s, QString::fromLatin1(TestServer::adminPassword), message, row) != 0 ||
        proxy->czydl(db, message, u"admin"_s, clientId, 50) != 0) {
        *error = u"login refused: "_s + message;
        return false;
    }
    return true;
}

void BM_PartsList_Search(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = master_data::partsListSql(search, false, {});
    ClientDataSet cds;
    for (auto _ : state) {
        const BestOf timing("BM_PartsList_Search");
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        matched = cds.RecordCount();
    }
}
BENCHMARK(BM_PartsList_Search)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Floor_PartsListSql(benchmark::State &state)
{
    const QByteArray sql = master_data::partsListSql(search, false, {}).toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(setFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    for (auto _ : state) {
        const BestOf timing("BM_Floor_PartsListSql");
        int rows = 0;
        std::size_t touched = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                touched += std::size_t(sqlite3_column_bytes(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
            ++rows;
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(touched);
        if (rows != matched) {
            state.SkipWithError("the floor found another number of parts");
            break;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_Floor_PartsListSql)->Unit(benchmark::kMillisecond)->Iterations(5);

// Retail price (target 7) := retail price * 100 / 100: every part is written, no price moves.
const QList<master_data::PriceRule> rules{{7, 7, u'*', 100}};

void BM_BatchPrice_AllParts(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const DataPacket packet = master_data::batchPacket(rules, allCodes);
    for (auto _ : state) {
        const BestOf timing("BM_BatchPrice_AllParts");
        QString message;
        if (proxy->Update_Pltj(db, message, packet) != 0) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(BM_BatchPrice_AllParts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Floor_BatchPriceSql(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(setFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    const auto statement = [db](int count) {
        std::string placeholders;
        for (int i = 0; i < count; ++i) {
            placeholders += i == 0 ? "?" : ", ?";
        }
        const std::string in = "P_ID IN (" + placeholders + ")";
        sqlite3_stmt *update = nullptr;
        sqlite3_stmt *negative = nullptr;
        sqlite3_prepare_v2(db,
                           ("UPDATE PartBasic SET P_RetailPrice = ROUND(CAST(P_RetailPrice * 100 / 100 AS NUMERIC), 4) "
                            "WHERE " +
                            in)
                               .c_str(),
                           -1, &update, nullptr);
        sqlite3_prepare_v2(
            db, ("SELECT P_ID FROM PartBasic WHERE " + in + " AND (P_RetailPrice < 0) ORDER BY P_ID").c_str(), -1,
            &negative, nullptr);
        return std::pair{update, negative};
    };
    const auto [fullUpdate, fullNegative] = statement(codesPerStatement);
    std::vector<std::string> codes;
    for (const QString &code : allCodes) {
        codes.push_back(code.toStdString());
    }
    for (auto _ : state) {
        const BestOf timing("BM_Floor_BatchPriceSql");
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t first = 0; first < codes.size(); first += codesPerStatement) {
            const int count = int(std::min<std::size_t>(codesPerStatement, codes.size() - first));
            auto [update, negative] =
                count == codesPerStatement ? std::pair{fullUpdate, fullNegative} : statement(count);
            for (sqlite3_stmt *s : {update, negative}) {
                for (int i = 0; i < count; ++i) {
                    sqlite3_bind_text(s, i + 1, codes[first + i].c_str(), -1, SQLITE_STATIC);
                }
                while (sqlite3_step(s) == SQLITE_ROW) {
                }
                sqlite3_reset(s);
            }
            if (count != codesPerStatement) {
                sqlite3_finalize(update);
                sqlite3_finalize(negative);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(fullUpdate);
    sqlite3_finalize(fullNegative);
    sqlite3_close(db);
}
BENCHMARK(BM_Floor_BatchPriceSql)->Unit(benchmark::kMillisecond)->Iterations(3);

class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

void printRatio(const TimesReporter &reporter, const char *what, const char *figure, const char *floor)
{
    const auto t = reporter.times.find(figure);
    const auto f = reporter.times.find(floor);
    if (t == reporter.times.end() || f == reporter.times.end() || f->second <= 0) {
        return;
    }
    std::printf(
        "%s: %.1f ms, floor %.1f ms, ratio %.2f (goal <= 3); best single runs %.1f ms and %.1f ms, ratio %.2f\n", what,
        t->second, f->second, t->second / f->second, best[figure], best[floor], best[figure] / best[floor]);
}

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--parts=", 8) == 0) {
            partCount = std::max(1, std::atoi(argv[i] + 8));
        }
    }
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        server->stop();
        setFile = server->dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) + u".sqlite"_s;
        try {
            if (fillParts(&error) && server->start() && logIn(&error)) {
                error.clear();
            } else if (error.isEmpty()) {
                error = server->error();
            }
        } catch (const db::DbError &e) {
            error = e.text();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_parts_list: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d parts, the search matching %d\n", partCount, matched);
    printRatio(reporter, "parts list with a search", "BM_PartsList_Search", "BM_Floor_PartsListSql");
    printRatio(reporter, "batch price change of every part", "BM_BatchPrice_AllParts", "BM_Floor_BatchPriceSql");
    proxy.reset();
    delete server;
    return 0;
}
