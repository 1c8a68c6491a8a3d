// The sales part picker "选择配件" on its first page, searched, over 100 000 parts each stocked in
// three warehouses: from the query through GetSearchData into CDS_Spxx to the painted grid, beside
// its floor, a plain read of the rows it needs (the parts the search finds, their stock rows and
// the categories) with every cell read (sqlite3, or libpq with WX_TEST_BACKEND=postgres). Goals:
// at most 3x the floor and 1.5 s. At two sizes, a tenth of the parts and all of them, to show how
// it grows. `--parts=N` sets the larger shop (the CTest form).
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
#include <pickers/picker_search.h>
#include <pickers/sales_part_picker.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int partCount = 0; // the parts in the shop so far
const char *const warehouses[] = {"一号库", "二号库", "三号库"};
// Every part name holds "型号<n>"; this text finds about one part in nine.
const QString searchText = u"型号1"_s;

TestServer *server = nullptr;
TF_SelectSPck *picker = nullptr;
QByteArrayList floorSql;
int expectedRows = 0;
std::string sizeLabel;

// Parts from..to - 1 with their stock in the three warehouses, written straight into the set's
// database; empty when it worked, else the database's message.
QString addParts(int from, int to)
{
    const QString numbers =
        u"WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "_s.arg(from).arg(to - 1);
    QStringList statements{
        numbers + u"INSERT INTO PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Specifications, P_Brand, "
                  "P_Address, P_Tm, P_Sycx, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, "
                  "P_Member_Price, Kc_SP, P_StopUse) SELECT 'P' || (100000 + i), '刹车片 型号' || i, 'scp', '套', "
                  "'GDB-1', '00000001', '博世', '上海', '69' || (10000000000 + i), '速腾', 10 + (i % 1000) * 0.25, "
                  "10 + (i % 1000) * 0.25, 10 + (i % 1000) * 0.25, (10 + (i % 1000) * 0.25) * 1.5, "
                  "(10 + (i % 1000) * 0.25) * 1.4, 0, 0 FROM n"_s};
    for (int w = 0; w < 3; ++w) {
        statements << numbers + u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB) SELECT 'P' || (100000 + i), "
                                "'%1', 1 + (i + %2) % 7, 10 FROM n"_s.arg(QString::fromUtf8(warehouses[w]))
                                    .arg(w);
    }
    for (const QString &sql : statements) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return bench::settleAsAutovacuum(*server);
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
        const bench::BestOf timing(bench::atSize("BM_Picker_QueryToFilledGrid", sizeLabel));
        picker->Query();
        if (picker->CDS_Spxx->RecordCount() != expectedRows) {
            state.SkipWithError("wrong row count");
            return;
        }
        benchmark::DoNotOptimize(picker->DBGridEh1->grab()); // paints the rows in view
    }
}
void BM_Floor_PlainRead(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(bench::atSize("BM_Floor_PlainRead", sizeLabel));
        // The stock rows are the rows the picker lists.
        int stockRows = 0;
        for (const QByteArray &sql : floorSql) {
            const int rows = direct.scan(sql, bench::Cells::Typed);
            if (rows < 0) {
                state.SkipWithError("the floor's read failed");
                return;
            }
            stockRows = sql.startsWith("SELECT P_ID, W_Name") ? rows : stockRows;
        }
        if (stockRows != expectedRows) {
            state.SkipWithError("wrong row count");
            return;
        }
    }
}

// The parts the search finds as stored, their stock rows in the listed warehouses, the categories.
QByteArrayList plainReads(const QString &search)
{
    const QString found = u"P_StopUse = 0"_s + pickers::anyColumnContains(pickers::searchColumns(), search);
    return {bench::plainRead(u"PartBasic a"_s,
                             u"P_ID, P_Name, P_NameShort, P_Type, P_Specifications, P_Tm, P_Brand, P_Unit, Kc_SP, "
                             "P_StockUp, P_StockDown, P_Address, hjwz, P_Sycx, P_BZ, P_StopUse, P_PurchasePrice1, "
                             "P_PurchasePrice2, P_PurchasePrice3, P_TradePrice1, P_TradePrice2, P_TradePrice3, "
                             "P_RetailPrice, P_MinimumPrice, P_Member_Price, Lately_PurchasePrice, Tc, Tc_Money"_s,
                             found),
            bench::plainRead(u"Stock"_s, u"P_ID, W_Name, Part_SL"_s,
                             u"W_Name IN (%1) AND P_ID IN (SELECT P_ID FROM PartBasic a WHERE %2)"_s.arg(
                                 U_Public::Get_WareList(), found)),
            bench::plainRead(u"Part_Class"_s, u"Child_Num, NoteName"_s)};
}

// Grows the shop to `parts` parts and times the picker and its floor on it.
bool runAt(int parts, QString *error)
{
    *error = addParts(partCount, parts);
    if (!error->isEmpty()) {
        return false;
    }
    partCount = parts;
    sizeLabel = std::to_string(partCount) + " parts";
    expectedRows = rowsFound();
    for (const auto &[name, run] : {std::pair{"BM_Picker_QueryToFilledGrid", &BM_Picker_QueryToFilledGrid},
                                    std::pair{"BM_Floor_PlainRead", &BM_Floor_PlainRead}}) {
        benchmark::RegisterBenchmark(bench::atSize(name, sizeLabel).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    bench::runAndClear();
    const std::string what = "sales picker " + std::to_string(partCount) + " parts x 3 warehouses, search \"" +
                             searchText.toStdString() + "\" (" + std::to_string(expectedRows) +
                             " rows; floor: a plain read of the rows it lists, " +
                             (server->postgres() ? "PostgreSQL" : "SQLite") + ")";
    bench::printRatio(what.c_str(), bench::atSize("BM_Picker_QueryToFilledGrid", sizeLabel),
                      bench::atSize("BM_Floor_PlainRead", sizeLabel), 3);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const int parts = bench::sizeOption(argc, argv, "--parts=", 100000, 10);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    QTemporaryDir settings;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TDM> dm;
    if (error.isEmpty()) {
        dm = std::make_unique<TDM>();
        if (!logIn(*dialogs, settings.path())) {
            error = u"login failed: "_s + dialogs->texts().join(u'|');
        }
    }
    std::unique_ptr<TF_SelectSPck> owned;
    if (error.isEmpty()) {
        U_Public::Ware_Name.clear();
        for (const char *w : warehouses) {
            U_Public::Ware_Name << QString::fromUtf8(w);
        }
        owned = std::make_unique<TF_SelectSPck>();
        picker = owned.get();
        picker->resize(1366, 768);
        picker->AdvEdit1->setText(searchText);
        floorSql = plainReads(searchText);
        if (runAt(parts / 10, &error) && runAt(parts, &error)) {
            bench::printGrowth({{"sales picker", "BM_Picker_QueryToFilledGrid", "BM_Floor_PlainRead"}},
                               std::to_string(parts / 10) + " parts", std::to_string(parts) + " parts");
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_sales_picker: %s\n", error.toLocal8Bit().constData());
    }
    owned.reset();
    U_Public::_Server.reset();
    delete server;
    return error.isEmpty() ? 0 : 1;
}
