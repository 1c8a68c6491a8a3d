// A quick repair order (Save_Wxd) of 10 part lines and 5 service lines with 2 commissions each,
// saved through the real proxy, beside its floor from the same run: the same rows (the bill
// counter, the header, ten stock updates and ledger rows, five service ledger rows, ten commission
// rows, the customer's balance, the account and the vehicle) written by bare prepared statements
// in one transaction on the account set's database (SQLite, or PostgreSQL with
// WX_TEST_BACKEND=postgres). Beside it the cost settlement (Save_Wxjsd) of a job of 3 dispatches
// (15 service lines, 30 commissions) and 2 requisitions (20 part lines), each made afresh before
// its run, beside the floor of the same rows: the dispatches removed, the requisitions settled with
// their stock put back, and the bill as above. Goal: each within 2x its floor. --bills=N saves N
// bills of each kind (the CTest form saves a few).
#include "bench_session.h"
#include "repair_packets.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <wire_codec.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// It is also how many part masters fillMasters creates, BP0 to BP9, so part codes built from a
// running index are taken modulo this number.
constexpr int partLines = 10;
constexpr int serviceLines = 5;
constexpr double ratioGoal = 2;
// Each bill is one benchmark iteration. The settlement benchmarks run a quarter as many, at least
// one.
int bills = 200;

TestServer *server = nullptr;
std::unique_ptr<TServerMethods1Client> proxy;
// Both floors count on from this one number and nothing resets it, so no floor bill id repeats
// within a run. With 200 bills the quick order's floor writes WF1 to WF200 and the settlement's
// floor starts at WS201.
int floorBills = 0;

// Creates the customer, vehicle, parts, stock and services that the orders below refer to by code.
// It returns an empty string on success, or the message of the first statement that failed, after
// which the rest are not run.
QString fillMasters()
{
    // The sequence starts at 0 and stops at the bound itself, so callers pass the count less one:
    // a bound of 9 gives i = 0 to 9, the codes BP0 to BP9.
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s;
    const QStringList statements{
        u"INSERT INTO CustomerBasic (C_ID, C_Name, C_NameShort, C_Stop) VALUES ('BK1', '车主', 'cz', 0)"_s,
        u"INSERT INTO C_CarBasic (C_CarNO, C_ID, M_ID, c_lcs) VALUES ('粤B12345', 'BK1', '', 0)"_s,
        numbers.arg(partLines - 1) +
            u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP, P_StopUse) SELECT 'BP' || i, '配件' || i, '个', 0, 0 "
            "FROM n"_s,
        numbers.arg(partLines - 1) +
            u"INSERT INTO Stock (P_ID, W_Name, Part_SL, Part_CB, Begin_SL, Xssl) SELECT 'BP' || i, '总仓库', "
            "10000000, 5, 0, 0 FROM n"_s,
        numbers.arg(serviceLines - 1) +
            u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) SELECT 'BR' || i, '项目' || i, 100 FROM n"_s,
    };
    for (const QString &sql : statements) {
        if (const QString error = server->execInAccountSet(sql); !error.isEmpty()) {
            return error;
        }
    }
    return {};
}

// Builds the quick repair order in memory: five services at 100 and ten parts at 12, which is the
// 500 + 120 = 620 written as literals in the floor's header row.
RepairFields order()
{
    RepairFields r;
    r.party = u"BK1"_s;
    for (int i = 0; i < serviceLines; ++i) {
        r.services << ServiceFields{i + 1, u"BR%1"_s.arg(i), 100, 1, 1, u"王工;李工;"_s, {}};
        // The line key i + 1 ties both commissions to their service line. Their 10 + 5 is the 15
        // that the floor's service row holds as tcje.
        r.commissions << CommissionFields{i + 1, u"Y1"_s, u"王工"_s, 10}
                      << CommissionFields{i + 1, u"Y2"_s, u"李工"_s, 5};
    }
    for (int i = 0; i < partLines; ++i) {
        r.parts << PartFields{u"BP%1"_s.arg(i), 12, 1};
    }
    // The total is taken only once all the lines are in, so the order counts as paid in full. A
    // line added after this would not be in the paid amount.
    r.paid = r.dueTotal();
    return r;
}

// Turns test JSON into the form the proxy's methods take, by way of the wire decoder. JSON that
// does not decode gives a default VariantValue and the decoder's message goes no further, so a
// malformed packet can only show in the answer to the save that uses it.
VariantValue packet(const QJsonObject &json)
{
    QString error;
    std::optional<DataPacket> p = wire::decodePacket(QJsonDocument(json).toJson(QJsonDocument::Compact), &error);
    return p ? VariantValue(std::move(*p)) : VariantValue();
}

void BM_Save_Wxd(benchmark::State &state)
{
    const RepairFields r = order();
    // The packets are built once, ahead of the loop, so building and decoding them is not part of
    // the measured save. Every iteration sends the same four.
    const VariantValue header = packet(repairHeaderPacket(r)), services = packet(servicePacket(r)),
                       parts = packet(partPacket(r)), commissions = packet(commissionPacket(r));
    const QString db = QString::fromLatin1(TestServer::accountSet);
    for (auto _ : state) {
        const bench::BestOf timing("BM_Save_Wxd");
        QString message;
        // Starts empty for each save, so no iteration passes on the number of the one before.
        QString number;
        if (proxy->Save_Wxd(db, message, number, header, services, parts, commissions) != 0) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
    }
}

// The settlement's job: dispatches of 5 lines each (keys from `firstKey`), 2 commissions a line,
// and requisitions of one of each part.
constexpr int jobDispatches = 3;
constexpr int jobRequisitions = 2;
// Must not exceed serviceLines, because dispatchOf uses this index for the service code and only
// BR0 to BR4 exist.
constexpr int linesPerDispatch = 5;

// The keys run on from firstKey while the service codes start again at BR0: a first key of 6 gives
// keys 6 to 10 on BR0 to BR4. makeJob and settlementOf both call this with the same first keys, so
// the settlement repeats the very lines that were dispatched.
RepairFields dispatchOf(int firstKey)
{
    RepairFields r;
    r.party = u"BK1"_s;
    for (int i = 0; i < linesPerDispatch; ++i) {
        const int key = firstKey + i;
        r.services << ServiceFields{key, u"BR%1"_s.arg(i), 100, 1, 1, u"王工;李工;"_s, {}};
        r.commissions << CommissionFields{key, u"Y1"_s, u"王工"_s, 10} << CommissionFields{key, u"Y2"_s, u"李工"_s, 5};
    }
    return r;
}

// Ties the two halves of a settlement run together: what makeJob saved, and what settlementOf or
// the floor must then refer to. The position of an entry in requisitionLines also tells its part,
// entry i being BP(i % 10).
struct Job
{
    QStringList dispatches;
    QList<qint64> requisitionLines;
};

// Saves a fresh job through the proxy; empty on a refusal.
std::optional<Job> makeJob(QString *error)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    Job job;
    for (int d = 0; d < jobDispatches; ++d) {
        // Dispatches 0, 1 and 2 start at keys 1, 6 and 11, so the 15 keys stay distinct once the
        // settlement puts all the lines on one bill.
        const RepairFields r = dispatchOf(d * linesPerDispatch + 1);
        QString number;
        if (proxy->Save_Pgd(db, *error, number, packet(dispatchHeaderPacket(r)), packet(servicePacket(r)),
                            packet(commissionPacket(r))) != 0) {
            return std::nullopt;
        }
        job.dispatches << number;
    }
    for (int q = 0; q < jobRequisitions; ++q) {
        // A requisition carries parts only, so it takes the quick order's ten part lines and drops
        // the services and commissions.
        RepairFields r = order();
        r.services.clear();
        r.commissions.clear();
        QString number;
        if (proxy->Save_Lld(db, *error, number, packet(requisitionHeaderPacket(r)), packet(partPacket(r))) != 0) {
            return std::nullopt;
        }
        VariantValue rows;
        // Save_Lld hands back just the requisition's number, so the ids of its lines are read back
        // here. The sort matters: settlementOf and the floor work out each line's part from its
        // position in this list.
        if (proxy->GetSearchData(db, *error, u"SELECT Auto_ID FROM lld WHERE id = '%1' ORDER BY Auto_ID"_s.arg(number),
                                 rows) != 0) {
            return std::nullopt;
        }
        // A reference into rows, which therefore has to outlive the loop. std::get throws if the
        // answer holds something other than a packet.
        const DataPacket &lines = std::get<DataPacket>(rows);
        for (int i = 0; i < lines.rowCount(); ++i) {
            job.requisitionLines << lines.integer(i, 0);
        }
    }
    return job;
}

// Gathers the whole job onto one bill: 15 services at 100 and 20 parts at 12, in all 1740. The job
// must already be saved, since the bill names its dispatches and requisition lines by the ids the
// server gave them.
RepairFields settlementOf(const Job &job)
{
    RepairFields r;
    r.party = u"BK1"_s;
    for (int d = 0; d < jobDispatches; ++d) {
        const RepairFields lines = dispatchOf(d * linesPerDispatch + 1);
        r.services << lines.services;
        r.commissions << lines.commissions;
    }
    for (int i = 0; i < job.requisitionLines.size(); ++i) {
        // Index 13 is the fourth line of the second requisition and gives BP3, the part that line
        // was saved with.
        PartFields p{u"BP%1"_s.arg(i % partLines), 12, 1};
        p.requisitionLine = job.requisitionLines[i];
        r.parts << p;
    }
    r.dispatches = job.dispatches.join(u',');
    r.paid = r.dueTotal();
    return r;
}

void BM_Save_Wxjsd(benchmark::State &state)
{
    const QString db = QString::fromLatin1(TestServer::accountSet);
    for (auto _ : state) {
        // A settlement uses up its job, so each iteration needs a new one. The five saves and two
        // reads behind it, and the building of the packets, stay outside the measured time.
        state.PauseTiming();
        QString message;
        const std::optional<Job> job = makeJob(&message);
        if (!job) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        const RepairFields r = settlementOf(*job);
        const VariantValue header = packet(repairHeaderPacket(r)), services = packet(servicePacket(r)),
                           parts = packet(partPacket(r)), commissions = packet(commissionPacket(r));
        state.ResumeTiming();
        // Declared after the clock resumes, so that this measurement too leaves out the making of
        // the job.
        const bench::BestOf timing("BM_Save_Wxjsd");
        QString number;
        if (proxy->Save_Wxjsd(db, message, number, header, services, parts, commissions) != 0) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
    }
}

// The floor's statements with the columns the posting core writes; ?1… are bound as text.
const char *const floorSql[] = {
    "INSERT INTO BillCounter (Prefix, Bill_Date, Last_Seq) VALUES ('WF', '2026-12-15', 1) ON CONFLICT (Prefix, "
    "Bill_Date) DO UPDATE SET Last_Seq = BillCounter.Last_Seq + 1 RETURNING Last_Seq",
    "INSERT INTO PJ_CK (id, Dj_zt, sm, C_id, C_Name, KhHyZt, Date_Time, ck_jrrq, W_Name, Personnel_Name, "
    "Settlement, bz, u_name, Chain_ID, YS_je, SS_je, YH_je, yfk_je, ss, XS_CB, dqje, CarNO, CType, Linkman, Tel, "
    "wxlb, Begin_Date_Time, End_Date_Time, lcs, gzms, Glf, Sjje, Other_je, pj_je, wx_je, Quotations_ID) VALUES "
    "(?1, 4, '维修单', 'BK1', '车主', 0, '2026-12-15 09:30:00', '2026-12-15 09:30:00', '', '陈刚', '现金', '', "
    "'admin', '01', 620, 620, 0, 0, 620, 50, 0, '粤B12345', '轿车', '', '', '保养', '2026-12-15 08:00:00', "
    "'2026-12-15 11:00:00', 12345, '', 0, 0, 0, 120, 500, '')",
    "UPDATE Stock SET Part_SL = Part_SL - 1, Xssl = Xssl + 1 WHERE P_ID = ?1 AND W_Name = '总仓库' RETURNING Part_CB",
    "INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, cb, KC_sl, W_Name, "
    "DW_ID, DW_Name, KhHyZt, Personnel_Name, U_Name, Settlement, bz, Chain_ID, T_P_Unit, Car_NO, TempSpxx_Kc_SP, "
    "LldYjzt) VALUES (?1, 6, '维修销售', 0, '2026-12-15 09:30:00', '2026-12-15 09:30:00', ?2, 1, 1, 12, 1, 5, 100, "
    "'总仓库', 'BK1', '车主', 0, '陈刚', 'admin', '现金', '', '01', '个', '粤B12345', 0, 0)",
    "INSERT INTO StockChange (id, zt, ztsm, wx_zt, Date_Time, jrrq, P_ID, sl, Unit_SL, dj, dzl, cb, KC_sl, W_Name, "
    "DW_ID, DW_Name, KhHyZt, Personnel_Name, Personnel_Name_wx, U_Name, Settlement, bz, Chain_ID, Car_NO, "
    "TempSpxx_Kc_SP, LldYjzt, tc_id, tcje) VALUES (?1, 6, '维修销售', 1, '2026-12-15 09:30:00', "
    "'2026-12-15 09:30:00', ?2, 1, 1, 100, 1, 0, 0, '', 'BK1', '车主', 0, '陈刚', '王工;李工;', 'admin', '现金', "
    "'', '01', '粤B12345', 0, 0, ?3, 15)",
    "INSERT INTO Items_Ygtc (djid, tc_id, ygid, ygmc, tcje, tczt, tcbl, bz) VALUES (?1, ?2, ?3, ?4, ?5, "
    "'按固定金额', 0, '')",
    "UPDATE CustomerBasic SET C_Money = C_Money + 0 WHERE C_ID = 'BK1'",
    "UPDATE Settlement SET dqje = dqje + 620 WHERE Settlement = '现金' RETURNING dqje",
    "UPDATE C_CarBasic SET c_lcs = 12345, c_yl = '' WHERE C_CarNO = '粤B12345' AND C_ID = 'BK1'",
    "DELETE FROM pgd WHERE id = ?1",
    "DELETE FROM Pgd_Items_Ygtc WHERE djid = ?1",
    "UPDATE Stock SET Part_SL = Part_SL + 1, Part_CB = 5 WHERE P_ID = ?1 AND W_Name = '总仓库' RETURNING Part_SL",
    "UPDATE lld SET Jszt = 1 WHERE Auto_ID = ?1",
};
// The values index floorSql, so both lists must keep the same order. A statement added to one
// needs its entry at the same place in the other.
enum FloorStep {
    Counter,
    Header,
    StockOut,
    PartRow,
    ServiceRow,
    Commission,
    Customer,
    Account,
    Vehicle,
    DispatchLines,
    DispatchCommissions,
    StockBack,
    RequisitionSettled
};

// The statements of floorSql run on a direct connection to the account set, each prepared once;
// `ok` turns false on the first failure.
class FloorStatements
{
public:
    explicit FloorStatements(bench::DirectConnection &db) : m_db(db) {}
    // The statement comes before `&& ok`, so it runs even after an earlier failure, and a later
    // success cannot turn ok back to true. Swapping the operands would skip every statement after
    // the first failure.
    void run(FloorStep step, const QByteArrayList &binds) { ok = m_db.run(floorSql[std::size_t(step)], binds) && ok; }
    // A repair bill of `parts` part lines and `services` service lines with two commissions each.
    void bill(const QByteArray &number, int parts, int services)
    {
        // The sequence number the counter returns is not used. The caller passes the bill's number
        // in.
        run(Counter, {});
        // The header's amounts are fixed in the SQL, so the settlement's larger bill writes the
        // same 620. Only the number of line rows follows the arguments.
        run(Header, {number});
        for (int i = 0; i < parts; ++i) {
            // The settlement passes 20 parts, which goes through BP0 to BP9 twice. Without the
            // modulo, BP10 and up would match no stock row and the update would change nothing.
            const QByteArray part = "BP" + QByteArray::number(i % partLines);
            run(StockOut, {part});
            run(PartRow, {number, part});
        }
        for (int i = 0; i < services; ++i) {
            // The key keeps counting while the service code wraps round: i = 12 writes key 13 on
            // BR2.
            const QByteArray key = QByteArray::number(i + 1);
            run(ServiceRow, {number, "BR" + QByteArray::number(i % serviceLines), key});
            run(Commission, {number, key, "Y1", "王工", "10"});
            run(Commission, {number, key, "Y2", "李工", "5"});
        }
        run(Customer, {});
        run(Account, {});
        run(Vehicle, {});
    }
    void begin() { ok = m_db.begin() && ok; }
    void commit() { ok = m_db.commit() && ok; }
    const char *error() const { return m_db.errorText(); }

    // Covers the object's whole life, not one bill: begin does not reset it, and the benchmarks
    // read it once after their loops.
    bool ok = true;

private:
    // Not owned. Both benchmarks declare the connection before this object, so it is destroyed
    // after it.
    bench::DirectConnection &m_db;
};

void BM_Floor_PreparedStatements(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    FloorStatements floor(direct);
    for (auto _ : state) {
        const bench::BestOf timing("BM_Floor_PreparedStatements");
        // The whole bill is one transaction, and the commit is inside the measured part.
        floor.begin();
        floor.bill("WF" + QByteArray::number(++floorBills), partLines, serviceLines);
        floor.commit();
    }
    if (!floor.ok) {
        state.SkipWithError(floor.error());
    }
}

void BM_Floor_Settlement(benchmark::State &state)
{
    bench::DirectConnection direct(*server);
    FloorStatements floor(direct);
    for (auto _ : state) {
        state.PauseTiming();
        QString message;
        // The job is saved through the proxy before the direct connection begins its transaction.
        // SQLite lets one connection write at a time, so an open write transaction here would
        // stand in the way of the server's saves.
        const std::optional<Job> job = makeJob(&message);
        if (!job) {
            state.SkipWithError(message.toUtf8().constData());
            return;
        }
        state.ResumeTiming();
        const bench::BestOf timing("BM_Floor_Settlement");
        floor.begin();
        for (const QString &id : job->dispatches) {
            floor.run(DispatchLines, {id.toUtf8()});
            floor.run(DispatchCommissions, {id.toUtf8()});
        }
        for (int i = 0; i < job->requisitionLines.size(); ++i) {
            // Each of the ten parts gets 1 back twice, and the bill below takes 1 out twice, so
            // the floor's own stock updates cancel out.
            floor.run(StockBack, {"BP" + QByteArray::number(i % partLines)});
            floor.run(RequisitionSettled, {QByteArray::number(job->requisitionLines[i])});
        }
        floor.bill("WS" + QByteArray::number(++floorBills), int(job->requisitionLines.size()),
                   jobDispatches * linesPerDispatch);
        floor.commit();
    }
    if (!floor.ok) {
        state.SkipWithError(floor.error());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--bills=", 8) == 0) {
            // Text that is not a number reads as 0 and is raised to 1, so there is at least one
            // iteration to report on.
            bills = std::max(1, std::atoi(argv[i] + 8));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (!bench::startFilled("bench_repair_save", server, proxy, fillMasters)) {
        return 1;
    }
    // The iteration count is fixed, so the library does not choose one by elapsed time, and a save
    // and its floor run equally often.
    benchmark::RegisterBenchmark("BM_Save_Wxd", BM_Save_Wxd)->Unit(benchmark::kMillisecond)->Iterations(bills);
    benchmark::RegisterBenchmark("BM_Floor_PreparedStatements", BM_Floor_PreparedStatements)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(bills);
    // 200 bills give 50 jobs. Below 4 bills the division gives 0, which is raised to 1.
    const int jobs = std::max(1, bills / 4);
    benchmark::RegisterBenchmark("BM_Save_Wxjsd", BM_Save_Wxjsd)->Unit(benchmark::kMillisecond)->Iterations(jobs);
    benchmark::RegisterBenchmark("BM_Floor_Settlement", BM_Floor_Settlement)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(jobs);
    // Passed as the reporter, it receives the results of the run. The ratios below look them up by
    // the names registered above, so a renamed benchmark must be renamed there too.
    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    const char *backend = server->postgres() ? "PostgreSQL" : "SQLite";
    std::printf("Save_Wxd of %d part lines, %d service lines, %d commissions, %d bills, %s\n", partLines, serviceLines,
                serviceLines * 2, bills, backend);
    bench::printRatio("quick repair order save", means, "BM_Save_Wxd", "BM_Floor_PreparedStatements", ratioGoal);
    std::printf("Save_Wxjsd of %d dispatches (%d service lines, %d commissions) and %d requisitions (%d part "
                "lines), %d jobs, %s\n",
                jobDispatches, jobDispatches * linesPerDispatch, jobDispatches * linesPerDispatch * 2, jobRequisitions,
                jobRequisitions * partLines, jobs, backend);
    bench::printRatio("cost settlement save", means, "BM_Save_Wxjsd", "BM_Floor_Settlement", ratioGoal);
    // The client goes first, while its server still exists. Left to the global's own destructor,
    // it would outlive the server deleted on the next line.
    proxy.reset();
    delete server;
    return 0;
}
