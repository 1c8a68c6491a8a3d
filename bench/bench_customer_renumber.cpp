// A customer's new code (Update_ChangeKhid) where the customer is named on many ledger rows
// (160 000 stock ledger rows and 40 000 bills, among rows of 999 other customers), beside its
// floor from the same run: the same UPDATE statements run directly in one transaction (sqlite3, or
// libpq with WX_TEST_BACKEND=postgres). Each run moves the code back and forth. Goal: within 2x
// the floor. --rows=N names the customer on N rows in all (the CTest form).
#include "bench_session.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

int namedRows = 200000;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
// The customer's code now, and the other one it takes next.
QString current = u"K1"_s;
QString other = u"R1"_s;

// What a code change of a customer rewrites, as the server's renumbering does.
const char *const renumbering[] = {
    "UPDATE PJ_CK SET C_id = ? WHERE C_id = ? AND KhHyZt = 0",
    "UPDATE StockChange SET DW_ID = ? WHERE DW_ID = ? AND KhHyZt = 0",
    "UPDATE TempSheet SET Provide_id = ? WHERE Provide_id = ? AND KhHyZt = 0 AND zt IN (4, 5, 6, 44)",
    "UPDATE Quotations SET C_ID = ? WHERE C_ID = ? AND KhHyZt = 0",
    "UPDATE pgd SET C_ID = ? WHERE C_ID = ? AND KhHyZt = 0",
    "UPDATE lld SET DW_ID = ? WHERE DW_ID = ? AND KhHyZt = 0",
    "UPDATE PJ_CK_Temp SET C_id = ? WHERE C_id = ?",
    "UPDATE jfjl SET C_ID = ? WHERE C_ID = ?",
    "UPDATE C_CarBasic SET C_ID = ? WHERE C_ID = ?",
    "UPDATE Member SET C_id = ? WHERE C_id = ?",
    "UPDATE CustomerBasic SET C_ID = ? WHERE C_ID = ?",
};

QString fillLedger()
{
    const int bills = namedRows / 5;
    const int ledgerRows = namedRows - bills;
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    const QStringList statements{
        numbers.arg(1000) + u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Stop, C_Type) "
                            "SELECT 'K' || i, '客户' || i, 'kh', 0, '00000001' FROM n"_s,
        numbers.arg(bills + bills / 4) +
            u"INSERT INTO PJ_CK (id, Dj_zt, C_id, C_Name, KhHyZt, Date_Time, W_Name, YS_je, SS_je, YH_je, yfk_je) "
            "SELECT 'CK' || (1000000 + i), 1, CASE WHEN i <= %1 THEN 'K1' ELSE 'K' || (i % 999 + 2) END, '客户', 0, "
            "'2026-03-01 09:00:00', '总仓库', 100, 100, 0, 0 FROM n"_s.arg(bills),
        numbers.arg(ledgerRows + ledgerRows / 2) +
            u"INSERT INTO StockChange (id, zt, ztsm, Date_Time, P_ID, sl, dj, dzl, cb, W_Name, DW_ID, DW_Name, "
            "KhHyZt, U_Name, Chain_ID, TempSpxx_Kc_SP, TempSpxx_Spmc, T_P_Unit) "
            "SELECT 'CK' || (1000000 + i % %1 + 1), 4, '配件销售', '2026-03-01 09:00:00', 'P' || (i % 500), 1, 25, 1, "
            "15, '总仓库', CASE WHEN i <= %2 THEN 'K1' ELSE 'K' || (i % 999 + 2) END, '客户', 0, 'admin', '01', 0, '', "
            "'个' FROM n"_s.arg(bills)
                .arg(ledgerRows),
    };
    for (const QString &sql : statements) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return bench::settleAsAutovacuum(*server);
}

void BM_Update_ChangeKhid(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    for (auto _ : state) {
        const bench::BestOf timing("renumber");
        QString message;
        if (proxy->Update_ChangeKhid(db, message, current, other, u"admin"_s) != 0) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        std::swap(current, other);
    }
}
BENCHMARK(BM_Update_ChangeKhid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Floor_RenumberingSql(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing("floor");
        const QByteArrayList binds{other.toUtf8(), current.toUtf8()};
        bool ok = direct.exec(server->postgres() ? "BEGIN" : "BEGIN IMMEDIATE");
        for (const char *sql : renumbering) {
            ok = ok && direct.exec(sql, binds);
        }
        ok = ok && direct.exec("COMMIT");
        if (!ok) {
            state.SkipWithError("the floor's statements failed");
            return;
        }
        std::swap(current, other);
    }
}
BENCHMARK(BM_Floor_RenumberingSql)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            namedRows = std::max(5, std::atoi(argv[i] + 7));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (!bench::startFilled("bench_customer_renumber", server, proxy, fillLedger)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("a customer on %d rows, %s\n", namedRows, server->postgres() ? "PostgreSQL" : "SQLite");
    bench::printRatio("customer renumbering", "renumber", "floor", 2);
    proxy.reset();
    delete server;
    return 0;
}
