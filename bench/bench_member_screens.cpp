// The member side's list, query and report screens over a car-care counter's year (100 000 members
// with a consumption bill each, half as many top-ups and package balances, points and member sales),
// end to end as each screen opens on the year: its SQL through GetSearchData into a ClientDataSet.
// Beside each, its floor from the same run: a plain read of every table row the screen needs, each
// table filtered by the screen's own conditions on it and read whole (no join, grouping or order),
// with every cell read, on the account set's database (sqlite3, or libpq with
// WX_TEST_BACKEND=postgres). Both are timed at a tenth of the size too, so that growth shows beside
// the growth of the rows read. Goals: each screen within 3x its floor and within 1.5 s.
// --members=N sets the larger size (the CTest form runs a small one); --hold fills it, writes each
// screen's SQL beside and waits, for EXPLAIN by hand on the account set's database.
#include "account_set_generator.h"
#include "bench_session.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <client_dataset.h>
#include <cstdio>
#include <cstring>
#include <member_money/stored_value_queries.h>
#include <members/member_lists.h>
#include <reports/member_analysis.h>
#include <reports/member_consumption.h>
#include <reports/member_statistics.h>
#include <reports/member_tracking.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Not a constant, because --members replaces it in main. The smaller size is always this divided
// by growthFactor, so 100000 members are measured beside 10000.
int largeMembers = bench::fullMemberYear.members;
// Also the least value --members accepts, so that the smaller size never falls below one member.
constexpr int growthFactor = 10;
constexpr double ratioGoal = 3;
constexpr double timeGoalMs = 1500;
// Both the generated rows and the date bounds in the screens' SQL start from this day; were the
// two to differ, the screens would select only part of the year, or nothing.
const QDate firstDay(2026, 1, 1);

// Set up through bench::startFilled. A run of the benchmarks deletes it at the end of main, after
// the proxy is gone and the report has asked it for its backend.
TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;

// The registered benchmarks keep references to these, so the vector that holds them must stay
// alive and unchanged until the run is over.
struct Screen
{
    std::string name;
    QString sql;
    QStringList floors; // the plain reads of the rows it needs, one per table
};

struct Figures
{
    // Rows in the dataset after the latest iteration; stays 0 when the benchmark was filtered out
    // or failed.
    int shown = 0;
    int read = 0; // rows of the floor's reads
};
// By "<members>/<screen>".
std::map<std::string, Figures> figures;

// A quoted SQL literal. Year, month and day in this order and zero-padded sort as text just as
// they do as dates, which the range conditions depend on.
QString day(const QDate &d)
{
    return u"'"_s + d.toString(u"yyyy-MM-dd"_s) + u"'"_s;
}

// Nothing here depends on the number of members, so one list serves both sizes and the growth
// figures compare identical SQL.
std::vector<Screen> makeScreens()
{
    const int days = bench::fullMemberYear.days;
    // The last day is inclusive, hence the minus one: 365 days from 2026-01-01 end on 2026-12-31.
    const QDate lastDay = firstDay.addDays(days - 1);
    // The end of the generated year stands in for the clock, so that the not-seen, expiring and
    // absent screens find the same rows whenever the benchmark is run.
    const QDate today = lastDay;
    const reports::DayRange year{firstDay, lastDay};
    const QString from = firstDay.toString(u"yyyy-MM-dd"_s);
    const QString to = lastDay.toString(u"yyyy-MM-dd"_s);
    // The year as the screens bound it.
    const auto range = [&](const QString &column) {
        // Half-open, so that times on the last day count: with 2026-12-31 as the last day,
        // '2026-12-31 15:00:00' is below the bound '2027-01-01' but would fail a <= against
        // '2026-12-31'.
        return column + u" >= "_s + day(firstDay) + u" AND "_s + column + u" < "_s + day(lastDay.addDays(1));
    };
    const QString members = u"SELECT M_ID, M_Name FROM Member"_s;
    const QString memberColumns = u"SELECT M_ID, M_Name, M_NameShort, M_Tel, M_Type, M_CarNo, Chain_ID FROM Member"_s;
    const QString usable = u"SELECT * FROM Member WHERE M_State = 0"_s;
    reports::MemberBillFilter bills;
    bills.days = year;
    const reports::MemberAnalysisFilter analysis{year, QString(), QString()};
    const reports::MemberConsumptionFilter sales{year, QString(), QString()};
    // Ends in an open WHERE; each tracking screen appends its own condition, and without one the
    // statement is incomplete.
    const QString tracked = u"SELECT M_ID, M_Name, End_Rq, M_Type, M_Integral, M_Money, M_Consume, M_State, Add_RQ, "
                            "M_Sex, M_Birthday, End_Data, M_Tel, M_Credentials, M_Address, M_Bz FROM Member WHERE "_s;
    const QString consumption = u"SELECT Consumption_id, Member_ID, Date_Time, zt, T_ID, T_Name, dj, sl, cb, tcyg, "
                                "CpNO, Chain_ID, Chain_Name FROM Member_Consumption WHERE "_s;
    // Already a complete statement, so MemberBills uses it as it stands and OwingBills narrows it
    // with a further AND.
    const QString accounts = u"SELECT * FROM Member_Account WHERE Consumption_ZT = 2 AND "_s + range(u"Date_Time"_s);
    const QString salesLines = u"SELECT id, P_ID, DW_ID, DW_Name, dj, sl, dzl, cb, Date_Time, InvoiceNO, Car_NO, "
                               "Chain_ID, T_P_Unit, TempSpxx_Kc_SP, TempSpxx_Spmc, wx_zt FROM StockChange WHERE "
                               "KhHyZt = 1 AND DW_ID <> '' AND "_s +
                               range(u"Date_Time"_s);
    // Each entry is the name, the screen's SQL and its floor reads. A floor has to carry the same
    // conditions as its screen, or the ratio compares different rows. The day counts show it: with
    // today at 2026-12-31, not seen for 90 days counts today itself and so bounds at today - 89,
    // 2026-10-03, while expiring within 30 days runs up to but not including today + 31,
    // 2027-01-31.
    return {
        {"MemberList", members::membersSql({}), {u"SELECT * FROM Member WHERE M_ID <> '' AND M_State = 0"_s}},
        {"StoredValueMembers", member_money::storedValueMembersSql(QString(), QString()), {usable}},
        {"RepaymentMembers",
         member_money::repaymentMembersSql(QString(), QString(), false),
         {u"SELECT M_ID, M_Name, M_Type, Member_YS, Member_SS, Member_YH, M_Money, M_Tel, Add_RQ, M_bz, M_CarNo "
          "FROM Member WHERE M_State = 0"_s}},
        {"TrackNotSeen90",
         reports::trackedMembersSql(reports::MemberCondition::NotSeen, 90, Currency(), today),
         {tracked + u"End_Rq IS NULL OR End_Rq = '' OR End_Rq < "_s + day(today.addDays(-89))}},
        {"TrackExpiring30",
         reports::trackedMembersSql(reports::MemberCondition::Expiring, 30, Currency(), today),
         {tracked + u"End_Data >= "_s + day(today) + u" AND End_Data < "_s + day(today.addDays(31))}},
        {"TrackLowBalance",
         reports::trackedMembersSql(reports::MemberCondition::LowBalance, 0, Currency::fromInteger(100), today),
         {tracked + u"M_Money <= 100"_s}},
        {"TopUps",
         members::topUpsSql(from, to, QString(), u"01"_s),
         {u"SELECT id, M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement, U_Name, M_M_bz, djid FROM M_Money "
          "WHERE "_s +
              range(u"M_DataTime"_s),
          members}},
        {"Points",
         members::pointsSql(from, to, QString()),
         {u"SELECT M_ID, Date_Time, Integral, U_Name, Integral_bz FROM M_Integral WHERE "_s + range(u"Date_Time"_s),
          u"SELECT C_id, Date_Time, jf, xf_jf, U_Name FROM PJ_CK WHERE KhHyZt = 1 AND (jf <> 0 OR xf_jf <> 0) AND "_s +
              range(u"Date_Time"_s),
          u"SELECT Member_ID, Date_Time, Consumption_Integral, U_Name FROM Member_Account WHERE "
          "Consumption_Integral <> 0 AND "_s +
              range(u"Date_Time"_s),
          members}},
        {"MemberBills", reports::memberBillsSql(bills), {accounts, memberColumns}},
        {"ConsumptionLines",
         reports::consumptionLinesSql(bills),
         {consumption + range(u"Date_Time"_s),
          u"SELECT DJ_ID, Temp_M_Name, YS, SS, YH FROM Member_Account WHERE Consumption_ZT = 2"_s, members}},
        {"OwingBills", reports::owingBillsSql(bills), {accounts + u" AND YS - SS - YH > 0"_s, memberColumns}},
        {"AbsentMembers30",
         reports::absentMembersSql(30, today, QString()),
         {u"SELECT Member_ID, Date_Time FROM Member_Consumption"_s,
          u"SELECT M_ID, M_Name, M_NameShort, M_CarNo, M_Type, M_Money, M_Consume, M_Integral, M_Tel, M_bz "
          "FROM Member"_s}},
        {"MemberRanking",
         reports::memberRankingSql(analysis),
         {u"SELECT Member_ID, Chain_ID, Chain_Name, dj, sl FROM Member_Consumption WHERE "_s + range(u"Date_Time"_s),
          memberColumns}},
        {"ServiceRanking",
         reports::serviceRankingSql(analysis, reports::ServiceKinds::Both),
         {u"SELECT T_ID, T_Name, Chain_Name, sl, dj FROM Member_Consumption WHERE zt IN (1, 3) AND "_s +
          range(u"Date_Time"_s)}},
        {"ProductRanking",
         reports::productRankingSql(analysis),
         {u"SELECT T_ID, T_Name, Chain_Name, sl, dj FROM Member_Consumption WHERE zt = 2 AND "_s +
          range(u"Date_Time"_s)}},
        {"PackageBalances",
         reports::packageBalancesSql(QString(), QString()),
         {u"SELECT * FROM Member_Package WHERE Package_SYCS <> 0"_s, u"SELECT M_ID, M_Name, M_CarNo FROM Member"_s,
          u"SELECT R_ID, R_Name, R_Expense FROM RepairBasic"_s,
          u"SELECT P_ID, P_Name, P_RetailPrice FROM PartBasic"_s}},
        {"TopUpRanking",
         reports::topUpRankingSql(analysis),
         {u"SELECT Member_ID, SS, Member_YS, Member_SS, Member_YH FROM Member_Account_FKJL WHERE Consumption_ZT = 1 "
          "AND Fk_zt = 0 AND "_s +
              range(u"Date_Time"_s),
          memberColumns}},
        {"PaymentRecords",
         member_money::paymentRecordsSql({from, to, QString(), -1, QString()}),
         {u"SELECT * FROM Member_Account_FKJL WHERE "_s + range(u"Date_Time"_s), memberColumns}},
        {"MemberSalesLines",
         reports::memberLinesSql(sales),
         {salesLines, u"SELECT P_ID, P_Name FROM PartBasic"_s, u"SELECT R_ID, R_Name FROM RepairBasic"_s,
          u"SELECT Chain_ID, Chain_Name FROM Chain"_s}},
        {"MemberSalesTotals",
         reports::memberTotalsSql(sales),
         {u"SELECT DW_ID, DW_Name, sl, dj, dzl, cb FROM StockChange WHERE KhHyZt = 1 AND DW_ID <> '' AND "_s +
          range(u"Date_Time"_s)}},
    };
}

// For example "10000/MemberList". The same text names the benchmark, its timing and its row
// counts, and with "Floor" in front the floor's timing, so report() finds them only while all of
// them build it here.
std::string key(int members, const Screen &s)
{
    return std::to_string(members) + "/" + s.name;
}

// The timed part is the whole request and the load of its packet into the dataset. The dataset
// itself is made once, outside the loop.
void endToEnd(benchmark::State &state, const std::string &name, const Screen &s)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    ClientDataSet cds;
    for (auto _ : state) {
        // Lives for one pass of the loop, so it spans the call and the load; report() later looks
        // the time up under this name.
        const bench::BestOf timing(name);
        QString message;
        VariantValue v1;
        // A call can fail by its return code or by handing back something other than a packet; the
        // second check also keeps the std::get below from throwing.
        if (proxy->GetSearchData(db, message, s.sql, v1) != 0 || !std::holds_alternative<DataPacket>(v1)) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        cds.loadPacket(std::move(std::get<DataPacket>(v1)));
        figures[name].shown = cds.RecordCount();
    }
}

// Connecting and converting the SQL to UTF-8 happen before the loop, so only the reads themselves
// are timed. The floor's row count goes under the screen's own key, without the "Floor" prefix its
// timing carries.
void floorOf(benchmark::State &state, const std::string &name, const Screen &s)
{
    bench::DirectConnection direct(*server);
    QList<QByteArray> reads;
    for (const QString &sql : s.floors) {
        reads << sql.toUtf8();
    }
    for (auto _ : state) {
        const bench::BestOf timing("Floor" + name);
        int rows = 0;
        for (const QByteArray &sql : reads) {
            // A negative result marks a failed read; otherwise it is the number of rows, summed
            // over the screen's tables.
            const int read = direct.scan(sql);
            if (read < 0) {
                state.SkipWithError("a floor read failed");
                return;
            }
            rows += read;
        }
        figures[name].read = rows;
    }
}

// Returns an empty string on success, else the first error, leaving the rows of the earlier
// statements in place. Only the member count is changed in the copied size; the days stay those
// makeScreens() takes its bounds from.
QString fill(int members)
{
    bench::MemberYearSize size = bench::fullMemberYear;
    size.members = members;
    for (const QString &sql : bench::memberYearSql(size, firstDay)) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    // Comes after the last insert, so that the planner's statistics describe the filled tables and
    // not the empty or smaller ones before.
    return server->postgres() ? bench::settleAsAutovacuum(*server) : server->execInAccountSet(u"ANALYZE"_s);
}

// Same convention as fill(): empty on success, else the first error, with the remaining statements
// not run.
QString clear()
{
    for (const QString &sql : bench::memberYearClearSql()) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return {};
}

// Puts each screen directly before its floor, so the two run close together on the same data. The
// lambdas copy the name, which is local to the loop, but refer to the Screen, which the caller
// must keep alive.
void registerAt(int members, const std::vector<Screen> &screens)
{
    for (const Screen &s : screens) {
        const std::string name = key(members, s);
        benchmark::RegisterBenchmark(name.c_str(), [name, &s](benchmark::State &st) { endToEnd(st, name, s); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Floor" + name).c_str(),
                                     [name, &s](benchmark::State &st) { floorOf(st, name, s); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

// Between the two sizes: the smaller year out, the larger one in (a benchmark, so that it runs in
// its place among the others).
void refill(benchmark::State &state, int members)
{
    // Runs once, as registered. A failed clear() skips the fill, so the larger year is never added
    // on top of a smaller one.
    for (auto _ : state) {
        QString error = clear();
        if (error.isEmpty()) {
            error = fill(members);
        }
        if (!error.isEmpty()) {
            state.SkipWithError(error.toUtf8().constData());
        }
    }
}

// 0 means no run was recorded, as after a filter or a failure; callers that divide by it must
// guard against that.
double best(const std::string &name)
{
    const auto it = bench::bestRuns().find(name);
    return it == bench::bestRuns().end() ? 0 : it->second;
}

// Needs the server still alive, for the backend's name. Looking up figures with [] adds a zero
// entry for a screen that did not run, so the report prints zeros for it.
void report(const std::vector<Screen> &screens, int small, int large)
{
    const char *backend = server->postgres() ? "PostgreSQL" : "SQLite";
    std::printf("member screens, %s, %d and %d members\n", backend, small, large);
    std::string slowest;
    double slowestMs = 0;
    for (const Screen &s : screens) {
        for (const int members : {small, large}) {
            const std::string name = key(members, s);
            const std::string what = name + ": " + std::to_string(figures[name].shown) + " rows shown, " +
                                     std::to_string(figures[name].read) + " read";
            bench::printRatio(what.c_str(), name, "Floor" + name, ratioGoal);
        }
        const double smallMs = best(key(small, s));
        const double largeMs = best(key(large, s));
        // The divisor is at least 1, in case the smaller size read no rows. With 10000 rows read
        // at the small size and 100000 at the large one this gives 10.0; a screen whose time grows
        // much more than that scales worse than its data.
        const double readGrowth = double(figures[key(large, s)].read) / std::max(1, figures[key(small, s)].read);
        std::printf("%s: growth %.1fx in time, %.1fx in rows read, %.1fx in its floor\n", s.name.c_str(),
                    largeMs / std::max(smallMs, 0.001), readGrowth,
                    best("Floor" + key(large, s)) / std::max(best("Floor" + key(small, s)), 0.001));
        // Only the larger size competes for slowest, and on a tie the earlier screen stays.
        if (largeMs > slowestMs) {
            slowestMs = largeMs;
            slowest = s.name;
        }
    }
    std::printf("slowest screen at %d members: %s, %.1f ms (goal <= %.0f ms)\n", large, slowest.c_str(), slowestMs,
                timeGoalMs);
}

bool hold = false;

// --hold: fills the larger size, writes each screen's SQL to <name>.sql in the working folder, prints
// the account set's connection and waits for a line on standard input, for profiling by hand.
int holdFilled()
{
    // The larger size is filled straight away, since no growth is measured here and no refill is
    // needed.
    if (!bench::startFilled("bench_member_screens", server, proxy, [] { return fill(largeMembers); })) {
        return 1;
    }
    bench::holdForProfiling(server, proxy, bench::sqlFilesOf(makeScreens()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, because that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--members=", 10) == 0) {
            // atoi gives 0 for text that is not a number, so both that and a value such as 5 are
            // raised to 10, which leaves a smaller size of 1.
            largeMembers = std::max(growthFactor, std::atoi(argv[i] + 10));
        }
        if (std::strcmp(argv[i], "--hold") == 0) {
            hold = true;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (hold) {
        return holdFilled();
    }
    // Whole-number division: 12345 members give 1234, so the real step between the sizes can be
    // slightly above tenfold.
    const int smallMembers = largeMembers / growthFactor;
    if (!bench::startFilled("bench_member_screens", server, proxy, [smallMembers] { return fill(smallMembers); })) {
        return 1;
    }
    // Must outlive RunSpecifiedBenchmarks(), since the registered lambdas point into it, and is
    // used again by the report.
    const std::vector<Screen> screens = makeScreens();
    registerAt(smallMembers, screens);
    // Benchmarks run in the order they are registered, so this one has to stand between the two
    // registerAt() calls: before it the tables hold the smaller year, after it the larger.
    benchmark::RegisterBenchmark("Refill", [](benchmark::State &st) { refill(st, largeMembers); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    registerAt(largeMembers, screens);
    benchmark::RunSpecifiedBenchmarks();
    report(screens, smallMembers, largeMembers);
    // The client goes before the server it talks to.
    proxy.reset();
    delete server;
    return 0;
}
