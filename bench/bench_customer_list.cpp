// The customer list of a large customer file end to end: the list's own SQL (as it opens, no
// search) through GetSearchData into a ClientDataSet, and the same shown in the grid and sorted by
// the name's title, each beside its floor from the same run, a plain read of the customers' and
// categories' columns the list shows, run directly on the account set's database with every cell
// read (sqlite3, or libpq with WX_TEST_BACKEND=postgres). Goals: within 3x the floor, shown and
// sorted within 4x, both within 1.5 s, at a tenth of the customers and at all of them.
// --customers=N makes a smaller file (the CTest form).
#include "bench_session.h"
#include "shown_list.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <master_data/customers.h>

using namespace Qt::Literals::StringLiterals;

namespace {

int customerCount = 100000;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
int listed = 0;

QString listSql()
{
    return master_data::customerListSql(QString(), false, QString(), QString());
}

QString fillCustomers()
{
    return server->execInAccountSet(
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Linkman, C_Tel, C_Address, C_Stop, C_Money, "
        "C_BZ, Customer_Qcje, C_Personnel_Name, mr, mrsj, CarNO, PJ_zk, WX_zk, C_Jf, C_Xyed) "
        "SELECT 'K' || i, '客户' || i, 'kh' || i, '00000001', '联系人' || i, '138' || i, '东风路' || i || '号', 0, "
        "i % 100, '', 0, '张三', 0, i % 5, '粤B' || i, 1, 1, 0, 0 FROM n"_s.arg(customerCount));
}

// The name of a figure at the file's current size.
std::string sized(const std::string &name)
{
    return bench::atSize(name, customerCount);
}

void BM_CustomerList(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = listSql();
    ClientDataSet cds;
    for (auto _ : state) {
        const bench::BestOf timing(sized("list"));
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        listed = cds.RecordCount();
    }
}

void BM_CustomerList_ShownSorted(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    const QString sql = listSql();
    bench::ShownList list;
    for (auto _ : state) {
        const bench::BestOf timing(sized("shown"));
        QString message;
        VariantValue v1;
        if (proxy->GetSearchData(db, message, sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        list.show(std::move(std::get<DataPacket>(v1)));
        if (!list.sortBy(u"C_Name"_s)) {
            state.SkipWithError("the list was not sorted by the name");
            return;
        }
    }
}

void BM_Floor_CustomerListSql(benchmark::State &state)
{
    const QByteArrayList reads{
        "SELECT C_ID, C_Name, C_NameShort, C_Type, C_Linkman, C_Tel, C_Address, C_ZT, C_Stop, C_Money, M_ID, OpenID, "
        "NickName, C_Birthday, C_BZ, Customer_Qcje, C_Personnel_Name, mr, mrsj, CarNO, PJ_zk, WX_zk, C_Jf, C_Xyed "
        "FROM CustomerBasic",
        "SELECT Child_Num, NoteName FROM Customer_Type"};
    bench::DirectConnection direct(*server);
    for (auto _ : state) {
        const bench::BestOf timing(sized("floor"));
        if (direct.scanEach(reads) < 0) {
            state.SkipWithError("the floor's read failed");
            return;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--customers=", 12) == 0) {
            customerCount = std::max(1, std::atoi(argv[i] + 12));
        }
    }
    benchmark::Initialize(&argc, argv);
    const auto fill = [] {
        QString error = fillCustomers();
        if (error.isEmpty()) {
            error = bench::settleAsAutovacuum(*server);
        }
        return error;
    };
    const std::array<int, 2> sizes = bench::twoSizes(customerCount);
    for (const int size : sizes) {
        customerCount = size;
        if (!bench::startFilled("bench_customer_list", server, proxy, fill)) {
            return 1;
        }
        benchmark::RegisterBenchmark(sized("BM_CustomerList").c_str(), BM_CustomerList)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(sized("BM_CustomerList_ShownSorted").c_str(), BM_CustomerList_ShownSorted)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(sized("BM_Floor_CustomerListSql").c_str(), BM_Floor_CustomerListSql)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        bench::runAndClear();
        std::printf("%d customers listed, %s\n", listed, server->postgres() ? "PostgreSQL" : "SQLite");
        bench::printRatio("customer list", sized("list"), sized("floor"), 3);
        bench::printRatio("customer list shown in the grid and sorted by name", sized("shown"), sized("floor"), 4);
        proxy.reset();
        delete server;
        server = nullptr;
    }
    bench::printGrowth("customer list", "list", "floor", sizes[0], sizes[1]);
    bench::printGrowth("customer list shown and sorted", "shown", "floor", sizes[0], sizes[1]);
    bench::printSlowest({bench::atSize("list", sizes[1]), bench::atSize("shown", sizes[1])});
    return 0;
}
