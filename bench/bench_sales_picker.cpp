// The sales part picker "选择配件" on its first page, searched, over 100 000 parts each stocked in
// three warehouses: from the query through GetSearchData into CDS_Spxx to the painted grid, beside
// its floor, the same SELECT text stepped through the sqlite3 API reading every cell.
// Goal: at most 3x the floor. `--parts=N` runs a smaller shop (the CTest form).
#include "base/TDM.h"
#include "base/U_Public.h"
#include "bench_session.h"
#include "grids/data_grid.h"
#include "lookups/U_Public_lookups.h"
#include "scripted_dialogs.h"
#include "shell/TF_Login.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <pickers/TF_SelectSPck.h>
#include <pickers/sales_part_picker.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int partCount = 100000;
const char *const warehouses[] = {"一号库", "二号库", "三号库"};
// Every part name holds "型号<n>"; this text finds about one part in nine.
const QString searchText = u"型号1"_s;

TestServer *server = nullptr;
TF_SelectSPck *picker = nullptr;
std::string floorSql;
int expectedRows = 0;

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool fillShop(QString *error)
{
    const QString setFile = bench::setFile(*server);
    sqlite3 *db = nullptr;
    if (sqlite3_open(setFile.toUtf8().constData(), &db) != SQLITE_OK) {
        *error = u"cannot open "_s + setFile;
        return false;
    }
    exec(db, "BEGIN");
    sqlite3_stmt *part = nullptr;
    sqlite3_stmt *stock = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Specifications, P_Brand, "
                       "P_Address, P_Tm, P_Sycx, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, "
                       "P_Member_Price, Kc_SP, P_StopUse) VALUES (?1, ?2, 'scp', '套', 'GDB-1', '00000001', '博世', "
                       "'上海', ?3, '速腾', ?4, ?4, ?4, ?4 * 1.5, ?4 * 1.4, 0, 0)",
                       -1, &part, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) VALUES (?1, ?2, ?3, 10)", -1, &stock,
                       nullptr);
    bool ok = part && stock;
    for (int i = 0; ok && i < partCount; ++i) {
        const std::string id = "P" + std::to_string(100000 + i);
        const std::string name = "刹车片 型号" + std::to_string(i);
        const std::string tm = "69" + std::to_string(10000000000LL + i);
        sqlite3_bind_text(part, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(part, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(part, 3, tm.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(part, 4, 10.0 + (i % 1000) * 0.25);
        ok = sqlite3_step(part) == SQLITE_DONE;
        sqlite3_reset(part);
        for (int w = 0; ok && w < 3; ++w) {
            sqlite3_bind_text(stock, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stock, 2, warehouses[w], -1, SQLITE_STATIC);
            sqlite3_bind_int(stock, 3, 1 + (i + w) % 7);
            ok = sqlite3_step(stock) == SQLITE_DONE;
            sqlite3_reset(stock);
        }
    }
    if (!ok) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(part);
    sqlite3_finalize(stock);
    exec(db, ok ? "COMMIT" : "ROLLBACK");
    sqlite3_close(db);
    return ok;
}

// The parts whose name holds the search text, three rows each.
int rowsFound()
{
    int n = 0;
    const std::string needle = searchText.toStdString();
    for (int i = 0; i < partCount; ++i) {
        n += ("刹车片 型号" + std::to_string(i)).find(needle) != std::string::npos;
    }
    return n * 3;
}

bool logIn(ScriptedDialogs &dialogs, const QString &settingsDir)
{
    useTestSettings(settingsDir, server->passwordFile());
    U_Public::GetGUID();
    if (!U_Public::Load_Server(u"127.0.0.1"_s, QString::number(server->port())) || !U_Public::Select_Account(0)) {
        return false;
    }
    dialogs.onDialog([](QDialog &d) {
        auto &login = static_cast<TF_Login &>(d);
        login.AdvComboBox1->setEditText(u"admin"_s);
        login.AdvEdit1->setText(QString::fromLatin1(TestServer::adminPassword));
        login.AdvShapeButton1->click();
    });
    return U_Public::U_Login(0);
}

void BM_Picker_QueryToFilledGrid(benchmark::State &state)
{
    for (auto _ : state) {
        const bench::BestOf timing("BM_Picker_QueryToFilledGrid");
        picker->Query();
        if (picker->CDS_Spxx->RecordCount() != expectedRows) {
            state.SkipWithError("wrong row count");
            return;
        }
        benchmark::DoNotOptimize(picker->DBGridEh1->grab()); // paints the rows in view
    }
}
BENCHMARK(BM_Picker_QueryToFilledGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Floor_SameSelectOnSqlite(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing("BM_Floor_SameSelectOnSqlite");
        if (direct.scan(QByteArray::fromStdString(floorSql)) != expectedRows) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}
BENCHMARK(BM_Floor_SameSelectOnSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--parts=", 8) == 0) {
            partCount = std::max(1, std::atoi(argv[i] + 8));
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error();
    QTemporaryDir settings;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TDM> dm;
    if (server->ok()) {
        server->stop();
        if (fillShop(&error) && server->start()) {
            dm = std::make_unique<TDM>();
            if (logIn(*dialogs, settings.path())) {
                error.clear();
            } else {
                error = u"login failed: "_s + dialogs->texts().join(u'|');
            }
        } else if (error.isEmpty()) {
            error = server->error();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_sales_picker: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    U_Public::Ware_Name.clear();
    for (const char *w : warehouses) {
        U_Public::Ware_Name << QString::fromUtf8(w);
    }
    expectedRows = rowsFound();
    auto owned = std::make_unique<TF_SelectSPck>();
    picker = owned.get();
    picker->resize(1366, 768);
    picker->AdvEdit1->setText(searchText);
    pickers::PartFilter filter;
    filter.search = searchText;
    floorSql = pickers::allPartsSql(filter, U_Public::Get_WareList()).toStdString();

    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    const std::string what = "sales picker " + std::to_string(partCount) + " parts x 3 warehouses, search \"" +
                             searchText.toStdString() + "\" (" + std::to_string(expectedRows) +
                             " rows; floor: the same SELECT on SQLite)";
    // A skipped run leaves no figure.
    const int status =
        bench::printRatio(what.c_str(), means, "BM_Picker_QueryToFilledGrid", "BM_Floor_SameSelectOnSqlite", 3) ? 0 : 1;
    owned.reset();
    U_Public::_Server.reset();
    delete server;
    return status;
}
