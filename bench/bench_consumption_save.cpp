// A 10-line member consumption (Update_Save_Consumption: ten products issued from stock, paid in
// cash) saved through the wire to the real server, beside its floor: the posting core's 10-line
// sale (Save_PfXs) of the same parts through the same wire, in the same run. Both go one after
// another on one connection, so the ratio is the cost the member side adds (the member's account
// row, the lines, points and the payment record) over a sale.
// Goal: the consumption within 1.5x of the sale.
#include "account_set_generator.h"
#include "best_runs.h"
#include "db/database_target.h"
#include "db/transaction.h"
#include "errors.h"
#include "member_consumption/consumption_packets.h"
#include "posting/bill_posting.h"
#include "quick_bill.h"
#include "sale_packets.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <httplib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both bills and the opening stock are built from this one count, so the two saves handle the same
// number of lines.
constexpr int linesPerBill = 10;
// prepareSet inserts the member under this number, and the consumption header carries it twice.
const QString card = u"B0001"_s;
TestServer *server = nullptr;
// The account set's database opened directly, used by prepareSet alone while the server is
// stopped.
db::DatabaseTarget target;
std::string connectionPassword;
// Sent both as the user name of the basic authentication and as a parameter of czydl, so one value
// must serve both.
std::string clientId;
// Minimum time of each registered run, not of the whole program: with four runs registered, 1
// means at least about four seconds of saving.
double minSeconds = 1;

// Same parts, price, quantity and warehouse as the consumption's product lines. A change here
// without the same change there would make the ratio compare different bills.
QList<LineFields> saleLines()
{
    QList<LineFields> lines;
    for (int i = 0; i < linesPerBill; ++i) {
        lines << LineFields{bench::partId(i), 30, 1, 1, bench::warehouseName(0)};
    }
    return lines;
}

// Builds a packet's column descriptions from the member_consumption definitions. The rows carry
// bare values without names, so their order must follow those definitions.
QJsonArray fieldsOf(const QList<FieldDef> &defs)
{
    QJsonArray fields;
    for (const FieldDef &f : defs) {
        fields.append(packetField(f.name, fieldTypeName(f.type), f.size));
    }
    return fields;
}

// The checkout's five packets: ten product lines of one each at 30, no service, no package use,
// no commission; the header paid in cash.
QJsonArray consumptionParameters()
{
    QJsonArray products;
    for (int i = 0; i < linesPerBill; ++i) {
        // The line number counts from 1 while the part index counts from 0; the part and warehouse
        // must be among those prepareSet stocked.
        products.append(QJsonArray{i + 1, bench::partId(i), u"配件"_s, 30, 1, 30, 30, u""_s, 0, 0, false, 0,
                                   bench::warehouseName(0), u"个"_s});
    }
    // 30 for each of ten lines gives 300. The header also holds this sum as the fixed texts "300",
    // so a new price or line count must change those too.
    const double due = 30 * linesPerBill;
    const QJsonArray header{card,
                            due,
                            due,
                            0,
                            u"admin"_s,
                            u"01"_s,
                            u"总店"_s,
                            due,
                            0,
                            0,
                            0,
                            u""_s,
                            0,
                            u""_s,
                            u""_s,
                            u""_s,
                            u""_s,
                            u""_s,
                            u"01"_s,
                            u"会员"_s,
                            u"现金"_s,
                            card,
                            u""_s,
                            u"2026-03-01 10:00:00"_s,
                            QJsonValue(),
                            u""_s,
                            u"300"_s,
                            u"300"_s,
                            u"0"_s,
                            QJsonValue(),
                            1,
                            u"0"_s,
                            u"0"_s};
    // The header is appended because braces around a single array may be taken as a copy of it,
    // which would lose the level of nesting that makes it one row.
    QJsonArray headerRows;
    headerRows.append(header);
    using namespace member_consumption;
    // The order is positional: account set, two empty texts, then the packets. Those without rows
    // still send their column descriptions.
    return {QString::fromLatin1(TestServer::accountSet),
            u""_s,
            u""_s,
            packetOf(fieldsOf(serviceLineFields()), {}),
            packetOf(fieldsOf(productLineFields()), products),
            packetOf(fieldsOf(packageUseFields()), {}),
            packetOf(fieldsOf(headerFields()), headerRows),
            packetOf(fieldsOf(commissionFields()), {})};
}

// Posts one method call and returns the reply object. A missing reply or a status other than 200
// becomes an object with only "error", which resultCode turns into -1, so callers need just one
// check.
QJsonObject call(httplib::Client &http, const QString &method, const QJsonArray &params)
{
    const QByteArray body = QJsonDocument(QJsonObject{{u"_parameters"_s, params}}).toJson(QJsonDocument::Compact);
    const auto res =
        http.Post(("/datasnap/rest/TServerMethods1/" + method.toStdString()), body.toStdString(), "application/json");
    if (!res || res->status != 200) {
        return {{u"error"_s, res ? QString::fromStdString(res->body) : u"no reply"_s}};
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
}

// The code is the last element of the result array: ["", 0] gives 0. A reply with no result array,
// or an empty one, gives -1.
int resultCode(const QJsonObject &reply)
{
    const QJsonArray result = reply.value(u"result"_s).toArray();
    return result.isEmpty() ? -1 : result.last().toInt();
}

// The client is made on the first call and keeps the port it read then, so the server must already
// be running for the benchmark. Later calls return the same client, which lets both figures share
// one connection.
httplib::Client &connection()
{
    static httplib::Client http("127.0.0.1", server->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_basic_auth(clientId, connectionPassword);
    return http;
}

// Runs after the server's start and before any timing. Yz_use must answer 0, while czydl may
// answer 0 or 5.
bool logIn()
{
    const QString set = QString::fromLatin1(TestServer::accountSet);
    const int check =
        resultCode(call(connection(), u"Yz_use"_s,
                        {set, u"admin"_s, QString::fromLatin1(TestServer::adminPassword), u""_s, QJsonValue()}));
    const int login =
        resultCode(call(connection(), u"czydl"_s, {set, u""_s, u"admin"_s, QString::fromStdString(clientId), 50}));
    return check == 0 && (login == 0 || login == 5);
}

// The generated set, stock of the ten parts for the whole run, and the member.
void prepareSet()
{
    db::Transaction tx(target, db::Access::Write);
    bench::generateAccountSet(tx, bench::smallSize, QDate(2026, 1, 5));
    QList<posting::QuickLine> lines;
    for (int part = 0; part < linesPerBill; ++part) {
        // Every save of either kind takes one of each part, so 1e7 covers ten million saves.
        lines << posting::QuickLine{bench::partId(part), bench::warehouseName(0), Currency::fromInteger(10), 1e7};
    }
    // The receipt is dated a month before the 1 March bills, so the stock is there on their date.
    const QDateTime at(QDate(2026, 2, 1), QTime(8, 0));
    posting::postBill(tx, posting::goodsReceipt, posting::quickBill(bench::supplierId(0), at, lines, 0), at);
    tx.exec(u"INSERT INTO Member_Type (M_T_Name, M_T_Jf, sx, xx, Dzl, Dzl_Wx, Mr_cpDzl, Mr_Dzl) "
            "VALUES ('会员', 10, 0, 99999999, 1, 1, 1, 1)"_s);
    // The member's type must be the Member_Type row inserted just above; the consumption header
    // names the same type.
    tx.exec(u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES (?, '会员', '会员')"_s, {card});
    tx.commit();
}

// Parameters are built by the caller outside the timed loop, but each timing includes writing the
// request's JSON and parsing the reply. The first non-zero code ends the run, with the whole reply
// as its message. `figure` must equal the name main passes to printRatio.
void save(benchmark::State &state, const QString &method, const QJsonArray &params, const char *figure)
{
    httplib::Client &http = connection();
    for (auto _ : state) {
        const bench::BestOf timing(figure);
        const QJsonObject reply = call(http, method, params);
        if (resultCode(reply) != 0) {
            state.SkipWithError(QJsonDocument(reply).toJson().constData());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SaveConsumption(benchmark::State &state)
{
    save(state, u"Update_Save_Consumption"_s, consumptionParameters(), "BM_SaveConsumption");
}

void BM_SavePfXs(benchmark::State &state)
{
    // Lines and header are made once, so every iteration posts the same sale.
    const QList<LineFields> lines = saleLines();
    HeaderFields header{bench::customerId(0), dueOf(lines), dueOf(lines)};
    header.warehouse = bench::warehouseName(0);
    header.date = u"2026-03-01 10:00"_s;
    save(state, u"Save_PfXs"_s,
         {QString::fromLatin1(TestServer::accountSet), u""_s, u""_s, linesPacket(lines), headerPacket(header)},
         "BM_SavePfXs");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            // Values below 0.01, and text that is no number, become 0.01.
            minSeconds = std::max(0.01, std::atof(argv[i] + 10));
        }
    }
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        // The set is filled directly in the database, so the server is stopped first and started
        // again only after prepareSet has committed.
        server->stop();
        if (server->postgres()) {
            db::parseConninfo(server->pgConninfo(), &target.pgKeys, &error);
            target.backend = db::Backend::PostgreSQL;
            // A prefix "t" and a set "ABC" would give the database t_set_abc.
            target.pgKeys.insert(
                u"dbname"_s,
                u"%1_set_%2"_s.arg(server->pgPrefix(), QString::fromLatin1(TestServer::accountSet).toLower()));
        } else {
            target.sqlitePath =
                server->dir() + u"/data/sets/"_s + QString::fromLatin1(TestServer::accountSet) + u".sqlite"_s;
        }
        QFile pwd(server->passwordFile());
        pwd.open(QIODevice::ReadOnly);
        // Trimming drops a line end in the file, which would otherwise become part of the
        // password.
        connectionPassword = pwd.readAll().trimmed().toStdString();
        clientId = (u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper()).toStdString();
        try {
            prepareSet();
        } catch (const db::DbError &e) {
            error = e.text();
        } catch (const Refusal &e) {
            error = e.text();
        }
        // Each step runs only while `error` is empty, so the first failure is the one reported.
        if (error.isEmpty() && !server->start()) {
            error = server->error();
        }
        if (error.isEmpty() && !logIn()) {
            error = u"login refused"_s;
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_consumption_save: %s\n", error.toLocal8Bit().constData());
        delete server;
        return 1;
    }
    // Alternating runs, so that a neighbour's load falls on both alike.
    for (int round = 0; round < 2; ++round) {
        // Registered here rather than by macro because minSeconds is known only after the options
        // are read.
        benchmark::RegisterBenchmark("BM_SaveConsumption", BM_SaveConsumption)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(minSeconds);
        benchmark::RegisterBenchmark("BM_SavePfXs", BM_SavePfXs)->Unit(benchmark::kMillisecond)->MinTime(minSeconds);
    }
    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    std::printf("%s, one client (the machine is shared: best single runs follow the code, means the load)\n",
                server->postgres() ? "PostgreSQL" : "SQLite");
    const bool ran = bench::printRatio("10-line consumption save through the wire beside the 10-line sale save", means,
                                       "BM_SaveConsumption", "BM_SavePfXs", 1.5);
    delete server;
    return ran ? 0 : 1;
}
