// The parts list of a large catalogue end to end, each beside its floor from the same run:
//   a search of the list (GetSearchData of the list's own SQL into a ClientDataSet) beside a plain
//   read of the parts' and categories' columns the list shows, every cell read by the sqlite3 API
//   (a search looks at every part);
//   the whole list as it opens (no search) shown in the grid and sorted by the name's title, beside
//   the same plain read;
//   a batch price change of every part (Update_Pltj) beside the same UPDATE statements, in the same
//   chunks of codes, run directly in one transaction (SQLite only).
// The lists run on SQLite, or PostgreSQL with WX_TEST_BACKEND=postgres. Goals: each within 3x its
// floor, the list shown and sorted within 4x, and every list within 1.5 s, at a tenth of the parts
// and at all of them. --parts=N makes a smaller catalogue (the CTest form).
#include "account_set_generator.h"
#include "bench_session.h"
#include "db/database_target.h"
#include "db/transaction.h"
#include "shown_list.h"

#include <QApplication>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <heap_reuse.h>
#include <master_data/part_record.h>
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
std::unique_ptr<TServerMethods1Client> proxy;
QStringList allCodes;
int matched = 0;
int listed = 0;

bool fillParts(QString *error)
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
    size.parts = partCount;
    db::Transaction tx(target, db::Access::Write);
    bench::generateAccountSet(tx, size, QDate(2026, 1, 5));
    tx.commit();
    for (int p = 0; p < partCount; ++p) {
        allCodes << bench::partId(p);
    }
    return true;
} catch (const db::DbError &e) {
    *error = e.text();
    return false;
}

// The name of a figure at the catalogue's current size.
std::string sized(const std::string &name)
{
    return bench::atSize(name, partCount);
}

void BM_PartsList_Search(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = master_data::partsListSql(search, false, {});
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing(sized("BM_PartsList_Search"));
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

// A plain read of the columns the list shows from every part and category.
void floorOfList(benchmark::State &state, const char *name)
{
    QByteArray parts = "SELECT P_ID, P_Name, P_NameShort, P_Type, P_Specifications, P_Tm, P_Brand, P_Unit, Kc_SP, "
                       "P_StockUp, P_StockDown, P_Address, hjwz, P_Sycx, P_zbq, P_BZ, P_StopUse";
    for (const char16_t *column : master_data::priceColumns) {
        parts += ", " + QString::fromUtf16(column).toLatin1();
    }
    parts += ", Lately_PurchasePrice, Tc, Tc_Money FROM PartBasic";
    const QByteArrayList reads{parts, "SELECT Child_Num, NoteName FROM Part_Class"};
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(sized(name));
        if (direct.scanEach(reads) < 0) {
            state.SkipWithError("the floor's read failed");
            break;
        }
    }
}

void BM_Floor_PartsListSql(benchmark::State &state)
{
    floorOfList(state, "BM_Floor_PartsListSql");
}

void BM_PartsList_ShownSorted(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = master_data::partsListSql(QString(), false, {});
    bench::ShownList list;
    for (auto _ : state) {
        const bench::BestOf timing(sized("BM_PartsList_ShownSorted"));
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        list.show(std::move(std::get<DataPacket>(v1)));
        if (!list.sortBy(u"P_Name"_s)) {
            state.SkipWithError("the list was not sorted by the name");
            return;
        }
        listed = list.dataSet().RecordCount();
    }
}

void BM_Floor_PartsListAllSql(benchmark::State &state)
{
    floorOfList(state, "BM_Floor_PartsListAllSql");
}

// Retail price (target 7) := retail price * 100 / 100: every part is written, no price moves.
const QList<master_data::PriceRule> rules{{7, 7, u'*', 100}};

void BM_BatchPrice_AllParts(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const DataPacket packet = master_data::batchPacket(rules, allCodes);
    if (server->postgres()) {
        state.SkipWithError("its floor is written for SQLite");
        return;
    }
    for (auto _ : state) {
        const bench::BestOf timing(sized("BM_BatchPrice_AllParts"));
        QString message;
        if (proxy->Update_Pltj(db, message, packet) != 0) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
    }
}

void BM_Floor_BatchPriceSql(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    sqlite3 *db = direct.sqliteHandle();
    if (!db) {
        state.SkipWithError("written for SQLite");
        return;
    }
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
        const bench::BestOf timing(sized("BM_Floor_BatchPriceSql"));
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
}

// The benchmarks of one size, with the runs each makes.
struct Figure
{
    const char *name;
    void (*run)(benchmark::State &);
    int iterations;
};
constexpr Figure figures[] = {
    {"BM_PartsList_Search", BM_PartsList_Search, 5},
    {"BM_Floor_PartsListSql", BM_Floor_PartsListSql, 5},
    {"BM_PartsList_ShownSorted", BM_PartsList_ShownSorted, 5},
    {"BM_Floor_PartsListAllSql", BM_Floor_PartsListAllSql, 5},
    {"BM_BatchPrice_AllParts", BM_BatchPrice_AllParts, 3},
    {"BM_Floor_BatchPriceSql", BM_Floor_BatchPriceSql, 3},
};

} // namespace

int main(int argc, char **argv)
{
    heap_reuse::keepFreedBlocksForReuse(); // as the client does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--parts=", 8) == 0) {
            partCount = std::max(1, std::atoi(argv[i] + 8));
        }
    }
    benchmark::Initialize(&argc, argv);
    const std::array<int, 2> sizes = bench::twoSizes(partCount);
    for (const int size : sizes) {
        partCount = size;
        allCodes.clear();
        if (!bench::startStoppedFilled("bench_parts_list", server, proxy, fillParts)) {
            return 1;
        }
        for (const Figure &f : figures) {
            benchmark::RegisterBenchmark(sized(f.name).c_str(), f.run)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(f.iterations);
        }
        bench::MeanTimes means;
        bench::runAndClear(means);
        std::printf("%d parts, %d listed, the search matching %d, %s\n", partCount, listed, matched,
                    server->postgres() ? "PostgreSQL" : "SQLite");
        bench::printRatio("parts list with a search", means, sized("BM_PartsList_Search"),
                          sized("BM_Floor_PartsListSql"), 3);
        bench::printRatio("whole parts list shown in the grid and sorted by name", means,
                          sized("BM_PartsList_ShownSorted"), sized("BM_Floor_PartsListAllSql"), 4);
        bench::printRatio("batch price change of every part", means, sized("BM_BatchPrice_AllParts"),
                          sized("BM_Floor_BatchPriceSql"), 3);
        proxy.reset();
        delete server;
        server = nullptr;
    }
    bench::printGrowth("parts list with a search", "BM_PartsList_Search", "BM_Floor_PartsListSql", sizes[0], sizes[1]);
    bench::printGrowth("whole parts list shown and sorted", "BM_PartsList_ShownSorted", "BM_Floor_PartsListAllSql",
                       sizes[0], sizes[1]);
    bench::printSlowest(
        {bench::atSize("BM_PartsList_Search", sizes[1]), bench::atSize("BM_PartsList_ShownSorted", sizes[1])});
    return 0;
}
