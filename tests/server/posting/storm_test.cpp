// Thirty-two counters at once, each with its own client id and login, half of them through a second
// server instance on the same databases: sales, returns against them, transfers, purchases,
// receipts and quick repair orders of the same two parts and the same customer, and member
// consumptions paid from the card, package uses and card top-ups of the same few members, for two
// rounds each and then a bounded time (WX_STORM_SECONDS, 2 by default). No call may fail in a way
// a client cannot retry, no number may be handed out twice, the stock, money, card balances and
// package balances must equal what the accepted calls add up to, and the books check (the
// fixture's tear-down) must agree.
#include "bill_packets.h"
#include "members/consumption_packets.h"
#include "repair/repair_packets.h"
#include "server_log.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int counters = 32;

// How long the counters go on: WX_STORM_SECONDS, 2 by default.
int stormSeconds()
{
    const int given = qEnvironmentVariableIntValue("WX_STORM_SECONDS");
    return given > 0 ? given : 2;
}

// The members the counters share: each with stored value on the card and a package of uses of the
// service R1 and of units of P1, the part the sales and repairs take too.
constexpr std::size_t memberCount = 3;
const std::array<QString, memberCount> members{u"H1"_s, u"H2"_s, u"H3"_s};
constexpr double openingStoredValue = 300;
// Package sizes grow with the run, so that a long run does not use them up in its first second;
// every run uses up some of them, so uses also meet an empty balance.
constexpr int packageUsesPerSecond = 10;
constexpr int packageUnitsPerSecond = 5;
// A consumption: the service R1 at 40 and one P1 at 10, 30 of it off the card and 20 in cash.
constexpr int consumptionDue = 40 + 10;
constexpr int consumptionFromCard = 30;
constexpr int topUpAmount = 20;
const QString cardTooLow = u"卡内金额不足，请选择其它付款方式！"_s;

struct MemberTally
{
    int consumptions = 0, topUps = 0;
};

struct CounterTally
{
    int sales = 0, returns = 0, transfers = 0, purchases = 0, receipts = 0, repairs = 0;
    std::array<MemberTally, memberCount> byMember{};
    QMap<qint64, int> uses;      // accepted uses per package balance
    QMap<QString, int> refusals; // refusals for a real reason, by message
    QStringList numbers;
    QStringList failures;
};

class Storm : public PostingFixture
{
protected:
    // The counters all log in as one operator within a second.
    void adjustConfig(ServerConfig &config) override { config.loginAttemptsPerMinute = 10 * counters; }

    Reply saveThrough(const QString &method, const QList<LineFields> &lines, const HeaderFields &header,
                      const QString &clientId, int port)
    {
        return call(method, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket(header)}, clientId, port);
    }

    Reply receiptThrough(double amount, const QString &clientId, int port)
    {
        const QJsonArray fields{packetField(u"kh_id"_s, u"string"_s, 20),  packetField(u"kh_Name"_s, u"string"_s, 100),
                                packetField(u"fkje"_s, u"currency"_s),     packetField(u"yhje"_s, u"currency"_s),
                                packetField(u"fkfs"_s, u"string"_s, 20),   packetField(u"ygmc"_s, u"string"_s, 20),
                                packetField(u"rq"_s, u"string"_s, 20),     packetField(u"bz"_s, u"string"_s, 100),
                                packetField(u"U_Name"_s, u"string"_s, 20), packetField(u"Yfk"_s, u"boolean"_s),
                                packetField(u"KhOrHy"_s, u"integer"_s)};
        const QJsonArray row{u"K1"_s,
                             u"客户一"_s,
                             Currency::fromDouble(amount)->toWire(),
                             u"0"_s,
                             cash,
                             u"陈刚"_s,
                             u"2026-12-15"_s,
                             u""_s,
                             u"admin"_s,
                             true,
                             0};
        const QJsonArray billFields{packetField(u"fk_zt"_s, u"boolean"_s), packetField(u"id"_s, u"string"_s, 20),
                                    packetField(u"hkje"_s, u"currency"_s), packetField(u"yhje"_s, u"currency"_s)};
        return call(u"Update_Khzw"_s,
                    {u"demo"_s, u""_s, packetOf(fields, QJsonArray{QJsonValue(row)}), packetOf(billFields, {})},
                    clientId, port);
    }

    // Whether the call was accepted. A refusal whose message contains `realReason` is counted in
    // the tally; any other refusal or error is a failure.
    static bool acceptedOrCounted(CounterTally &t, const Reply &r, const char *what, const QString &realReason = {})
    {
        if (r.status == 200 && r.code() == 0) {
            return true;
        }
        if (r.status == 200 && !realReason.isEmpty() && r.text(0).contains(realReason)) {
            ++t.refusals[r.text(0)];
        } else {
            t.failures << u"%1: %2"_s.arg(QLatin1StringView(what), r.status == 200 ? r.text(0) : r.error());
        }
        return false;
    }

    // One counter's round: a sale of 2 P1 at 10 (15 paid), a return of one of them, a transfer of
    // one P1 to the second warehouse, a purchase of 2 P2 at 4 paid in cash, a prepayment of 1 and a
    // repair order using one P1.
    void round(CounterTally &t, const QString &clientId, int port)
    {
        auto accepted = [&](const Reply &r, const char *what) { return acceptedOrCounted(t, r, what); };
        const Reply sale = saveThrough(u"Save_PfXs"_s, {{u"P1"_s, 10, 2}}, {u"K1"_s, 20, 15}, clientId, port);
        if (!accepted(sale, "sale")) {
            return;
        }
        ++t.sales;
        t.numbers << sale.text(1);
        HeaderFields back{u"K1"_s, 10, 10};
        back.returnedBill = sale.text(1);
        const Reply ret = saveThrough(u"Save_XsTh"_s, {{u"P1"_s, 10, 1}}, back, clientId, port);
        if (accepted(ret, "return")) {
            ++t.returns;
            t.numbers << ret.text(1);
        }
        HeaderFields move = stockHeader();
        move.receivingWarehouse = secondWarehouse;
        const Reply transfer = saveThrough(u"Save_KcDb"_s, {{u"P1"_s, 0, 1}}, move, clientId, port);
        if (accepted(transfer, "transfer")) {
            ++t.transfers;
            t.numbers << transfer.text(1);
        }
        const Reply purchase = saveThrough(u"Save_cgjh"_s, {{u"P2"_s, 4, 2}}, {u"G1"_s, 8, 8}, clientId, port);
        if (accepted(purchase, "purchase")) {
            ++t.purchases;
            t.numbers << purchase.text(1);
        }
        if (accepted(receiptThrough(1, clientId, port), "receipt")) {
            ++t.receipts;
        }
        // A quick repair order: a service of 100 and one P1 at 10, paid in cash.
        RepairFields repair;
        repair.services = {{1, u"R1"_s, 100, 1}};
        repair.parts = {{u"P1"_s, 10, 1}};
        repair.paid = 110;
        const Reply order = call(u"Save_Wxd"_s,
                                 {u"demo"_s, u""_s, u""_s, repairHeaderPacket(repair), servicePacket(repair),
                                  partPacket(repair), commissionPacket(repair)},
                                 clientId, port);
        if (accepted(order, "repair")) {
            ++t.repairs;
            t.numbers << order.text(1);
        }
    }

    // The members' cards topped up and their packages sold, both in cash, before the storm.
    void openMembers()
    {
        using namespace consumption_packets;
        const PackageContent content{u"R1"_s, packageUsesPerSecond * stormSeconds(), u"P1"_s,
                                     packageUnitsPerSecond * stormSeconds()};
        expectOk(call(u"Update_Package"_s, {u"demo"_s, u""_s, packageDefinition(), packageLines(content)}));
        for (std::size_t m = 0; m < memberCount; ++m) {
            execDirect(u"INSERT INTO Member (M_ID, M_Name, M_Type) VALUES (?, ?, '普通会员')"_s,
                       {members[m], u"会员"_s + members[m]});
            expectOk(call(u"hyxx_hycz"_s,
                          {u"demo"_s, u""_s, u""_s, storedValue(members[m], openingStoredValue), noStaff()}));
            expectOk(call(u"Update_Member_Package_Money"_s,
                          {u"demo"_s, u""_s, packageSale(members[m]), noStaff(), packageLines(content)}));
            for (const bool product : {false, true}) {
                m_balances[m][product] =
                    scalar(u"SELECT id FROM Member_Package WHERE Member_ID = ? AND Package_LX = ?"_s,
                           {members[m], product ? 1 : 0})
                        .toLongLong();
            }
        }
    }

    // A counter's turn at the members: member `turn` (in rotation) buys the service R1 and one P1
    // paid partly from the card, uses one of R1 or a unit of P1 from the package (turn about), and
    // tops the card up in cash.
    void memberRound(CounterTally &t, const QString &clientId, int port, int turn)
    {
        using namespace consumption_packets;
        const std::size_t m = std::size_t(turn) % memberCount;
        const QString &member = members[m];
        const QList<Cell> ofMember{{u"Member_ID"_s, member}, {u"Provide_ID"_s, member}};
        QList<Cell> cardPayment = ofMember;
        cardPayment << Cell{u"ssxj"_s, consumptionDue - consumptionFromCard} << Cell{u"CZK"_s, consumptionFromCard};
        const Reply consumption =
            call(u"Update_Save_Consumption"_s,
                 {u"demo"_s, u""_s, u""_s, services({{1, u"R1"_s, 1, 40}}), products({{2, u"P1"_s, 1, 10}}),
                  packages({}), header(consumptionDue, cardPayment), shares({})},
                 clientId, port);
        if (acceptedOrCounted(t, consumption, "consumption", cardTooLow)) {
            ++t.byMember[m].consumptions;
            t.numbers << consumption.text(1);
        }
        const bool product = (turn / int(memberCount)) % 2 == 1;
        const qint64 balance = m_balances[m][product];
        const Reply use = call(u"Update_Save_Consumption"_s,
                               {u"demo"_s, u""_s, u""_s, services({}), products({}), packages({{balance, 1, product}}),
                                header(0, ofMember), shares({})},
                               clientId, port);
        // Refused once the balance is used up: "…剩余0次…" when read, "…剩余次数不足…" when another
        // counter took the last use in between.
        if (acceptedOrCounted(t, use, "package use", u"剩余"_s)) {
            ++t.uses[balance];
            t.numbers << use.text(1);
        }
        const Reply topUp = call(u"hyxx_hycz"_s, {u"demo"_s, u""_s, u""_s, storedValue(member, topUpAmount), noStaff()},
                                 clientId, port);
        if (acceptedOrCounted(t, topUp, "top-up")) {
            ++t.byMember[m].topUps;
            t.numbers << topUp.text(1);
        }
    }

    // Member_Package.id of each member's uses of R1 [0] and units of P1 [1].
    std::array<std::array<qint64, 2>, memberCount> m_balances{};
};

TEST_F(Storm, thirtyTwoCountersThroughTwoInstancesLoseNothing)
{
    // A round takes about five P1; enough for a long run on a fast machine.
    receive(u"P1"_s, 2500 * stormSeconds(), 6);
    receive(u"P2"_s, 100, 4);
    execDirect(u"INSERT INTO RepairBasic (R_ID, R_Name, R_Expense) VALUES ('R1', '更换机油', 100)"_s);
    openMembers();
    const double stockP1 = stockOf(u"P1"_s), stockP2 = stockOf(u"P2"_s);
    const Currency debt = money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s);
    const Currency till = money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash});
    const auto cardOf = [&](const QString &member) {
        return money(u"SELECT M_Money FROM Member WHERE M_ID = ?"_s, {member});
    };
    std::array<Currency, memberCount> cards;
    std::transform(members.begin(), members.end(), cards.begin(), cardOf);
    const auto memberBills = [&] {
        return scalar(u"SELECT COUNT(*) FROM Member_Account WHERE DJ_ID LIKE 'XF%' AND Consumption_ZT = 2"_s).toInt();
    };
    const int billsBefore = memberBills();
    const auto leftOn = [&](qint64 balance) {
        return scalar(u"SELECT Package_SYCS FROM Member_Package WHERE id = ?"_s, {balance}).toInt();
    };
    QMap<qint64, int> packagesBefore;
    for (const auto &balances : m_balances) {
        for (const qint64 balance : balances) {
            packagesBefore[balance] = leftOn(balance);
        }
    }

    const int ports[2] = {port(), startInstance()};
    std::vector<QString> ids;
    for (int c = 0; c < counters; ++c) {
        ids.push_back(u"storm-counter-%1"_s.arg(c));
        logIn(ids.back(), u"admin"_s, adminPassword, ports[c % 2]);
    }
    const int seconds = stormSeconds();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<CounterTally> tallies(counters);
    std::vector<std::thread> threads;
    for (int c = 0; c < counters; ++c) {
        threads.emplace_back([&, c] {
            // Two rounds at least, so that each counter meets the others' bills of its first round
            // however slow the machine; then on until the time is up.
            for (int turn = c; turn < c + 2 || Clock::now() < end; ++turn) {
                round(tallies[c], ids[c], ports[c % 2]);
                memberRound(tallies[c], ids[c], ports[c % 2], turn);
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }

    CounterTally all;
    QSet<QString> distinct;
    for (const CounterTally &t : tallies) {
        EXPECT_EQ(t.failures.size(), 0) << t.failures.mid(0, 3).join(u'\n').toStdString();
        all.sales += t.sales;
        all.returns += t.returns;
        all.transfers += t.transfers;
        all.purchases += t.purchases;
        all.receipts += t.receipts;
        all.repairs += t.repairs;
        for (std::size_t m = 0; m < memberCount; ++m) {
            all.byMember[m].consumptions += t.byMember[m].consumptions;
            all.byMember[m].topUps += t.byMember[m].topUps;
        }
        for (auto u = t.uses.cbegin(); u != t.uses.cend(); ++u) {
            all.uses[u.key()] += u.value();
        }
        for (auto r = t.refusals.cbegin(); r != t.refusals.cend(); ++r) {
            all.refusals[r.key()] += r.value();
        }
        for (const QString &n : t.numbers) {
            EXPECT_FALSE(distinct.contains(n)) << "number " << n.toStdString() << " handed out twice";
            distinct.insert(n);
        }
    }
    int consumptions = 0, topUps = 0, serviceUses = 0, partUses = 0;
    for (std::size_t m = 0; m < memberCount; ++m) {
        consumptions += all.byMember[m].consumptions;
        topUps += all.byMember[m].topUps;
        serviceUses += all.uses.value(m_balances[m][0]);
        partUses += all.uses.value(m_balances[m][1]);
    }
    QStringList refusals;
    for (auto r = all.refusals.cbegin(); r != all.refusals.cend(); ++r) {
        refusals << u"%1 × %2"_s.arg(r.value()).arg(r.key());
    }
    std::printf("%d s: %d sales, %d returns, %d transfers, %d purchases, %d receipts, %d repairs, %d consumptions, "
                "%d service uses, %d part uses, %d top-ups; refused for a reason: %s\n",
                seconds, all.sales, all.returns, all.transfers, all.purchases, all.receipts, all.repairs, consumptions,
                serviceUses, partUses, topUps, qPrintable(refusals.isEmpty() ? u"none"_s : refusals.join(u"; "_s)));
    ASSERT_GE(all.sales, 2 * counters); // every counter's sales of its two rounds at least
    ASSERT_GT(consumptions, 0);
    ASSERT_GT(serviceUses + partUses, 0);
    ASSERT_GT(topUps, 0);
    // Each consumption takes one P1, and so does each use of a package's P1.
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s),
                     stockP1 - 2 * all.sales + all.returns - all.transfers - all.repairs - consumptions - partUses);
    EXPECT_DOUBLE_EQ(stockOf(u"P1"_s, secondWarehouse), all.transfers);
    EXPECT_DOUBLE_EQ(stockOf(u"P2"_s), stockP2 + 2 * all.purchases);
    // Each sale leaves 5 owing and each prepayment takes 1 off the balance; a return is paid back in
    // full. The till takes 15 per sale, 1 per prepayment, the cash part of each consumption and each
    // top-up, and pays out 10 per return and 8 per purchase.
    EXPECT_EQ(money(u"SELECT C_Money FROM CustomerBasic WHERE C_ID = 'K1'"_s),
              debt + Currency::fromInteger(5 * all.sales - all.receipts));
    EXPECT_EQ(money(u"SELECT dqje FROM Settlement WHERE Settlement = ?"_s, {cash}),
              till + Currency::fromInteger(15 * all.sales + all.receipts - 10 * all.returns - 8 * all.purchases +
                                           110 * all.repairs + (consumptionDue - consumptionFromCard) * consumptions +
                                           topUpAmount * topUps));
    for (std::size_t m = 0; m < memberCount; ++m) {
        SCOPED_TRACE(members[m].toStdString());
        EXPECT_EQ(cardOf(members[m]),
                  cards[m] + Currency::fromInteger(topUpAmount * all.byMember[m].topUps -
                                                   consumptionFromCard * all.byMember[m].consumptions));
        for (const bool product : {false, true}) {
            const qint64 balance = m_balances[m][product];
            EXPECT_LE(all.uses.value(balance), packagesBefore[balance]);
            EXPECT_EQ(leftOn(balance), packagesBefore[balance] - all.uses.value(balance));
        }
    }
    // Every accepted consumption and use is one stored bill, and no refused one is.
    EXPECT_EQ(memberBills(), billsBefore + consumptions + serviceUses + partUses);
}

// The server program itself, killed with SIGKILL while sixteen counters sell through it and
// started again on the same databases: only whole bills remain, every sale it confirmed is there,
// the books agree, and the counters go on with the sessions they had.
class Crash : public Storm
{
protected:
    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
        m_log.showUnread();
        Storm::TearDown();
    }

    // Starts the program on the fixture's databases and waits until it answers.
    void startProgram()
    {
        const QString passwordFile = config().dataDir + u"/../connection.pw"_s;
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(connectionPassword);
        f.close();
        QStringList args{u"--data"_s,
                         config().dataDir,
                         u"--listen"_s,
                         u"127.0.0.1:%1"_s.arg(m_port),
                         u"--connection-password-file"_s,
                         passwordFile,
                         u"--login-attempts-per-minute"_s,
                         QString::number(10 * counters),
                         u"--password-hash-iterations"_s,
                         QString::number(config().passwordHashIterations)};
        if (postgres()) {
            args << u"--postgres"_s << qEnvironmentVariable("WX_TEST_POSTGRES") << u"--postgres-prefix"_s
                 << config().pgPrefix;
        }
        // The first start listens on a port of the kernel's choice (server_log.h); the restart takes it
        // again.
        m_server.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_server.setStandardErrorFile(m_log.path(), QIODevice::Append);
        m_server.start(qEnvironmentVariable("WX_BINARY_DIR") + u"/server/Pelund_Wx_Server"_s, args);
        ASSERT_TRUE(m_server.waitForStarted());
        const int port = m_log.waitForListeningPort(m_server, 10000);
        ASSERT_NE(port, 0) << "the server program did not listen";
        ASSERT_TRUE(m_port == 0 || port == m_port) << "the server program listens on another port";
        m_port = port;
        for (int i = 0; i < 200; ++i) {
            httplib::Client c("127.0.0.1", m_port);
            c.set_basic_auth("probe", connectionPassword.toStdString());
            if (auto res = c.Post("/datasnap/rest/TServerMethods1/EchoString", R"({"_parameters":["x"]})",
                                  "application/json")) {
                return;
            }
            QThread::msleep(50);
        }
        FAIL() << "the server program did not answer";
    }

    QProcess m_server;
    int m_port = 0;
    QTemporaryDir m_logDir;
    ServerLog m_log{m_logDir.filePath(u"server.log"_s)};
};

TEST_F(Crash, aServerKilledInTheMiddleOfASalesStormLeavesOnlyWholeBills)
{
    constexpr int sellers = 16;
    receive(u"P1"_s, 5000, 6);
    receive(u"P2"_s, 5000, 3);
    startProgram();
    std::vector<QString> ids;
    for (int c = 0; c < sellers; ++c) {
        ids.push_back(u"crash-counter-%1"_s.arg(c));
        logIn(ids.back(), u"admin"_s, adminPassword, m_port);
    }
    struct Seller
    {
        QStringList confirmed, refusals;
        int interrupted = 0;
        std::atomic<bool> servedAfterRestart = false;
    };
    std::vector<Seller> sellersState(sellers);
    std::atomic<bool> stop = false, restarted = false;
    std::vector<std::thread> threads;
    const QByteArray body =
        QJsonDocument(QJsonObject{{u"_parameters"_s,
                                   QJsonArray{u"demo"_s, u""_s, u""_s, linesPacket({{u"P1"_s, 10, 2}, {u"P2"_s, 5, 1}}),
                                              headerPacket({u"K1"_s, 25, 15})}}})
            .toJson(QJsonDocument::Compact);
    for (int c = 0; c < sellers; ++c) {
        threads.emplace_back([&, c] {
            Seller &me = sellersState[c];
            while (!stop) {
                httplib::Client client("127.0.0.1", m_port);
                client.set_basic_auth(ids[c].toStdString(), connectionPassword.toStdString());
                client.set_read_timeout(30);
                const bool afterRestart = restarted;
                const auto res =
                    client.Post("/datasnap/rest/TServerMethods1/Save_PfXs", body.toStdString(), "application/json");
                if (!res) {
                    ++me.interrupted; // killed mid-call or not yet back: the client calls again
                    QThread::msleep(20);
                    continue;
                }
                const QJsonArray result =
                    QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value(u"result"_s).toArray();
                if (res->status != 200 || result.last().toInt() != 0) {
                    me.refusals << QString::fromStdString(res->body);
                    continue;
                }
                me.confirmed << result.at(1).toString();
                if (afterRestart) {
                    me.servedAfterRestart = true;
                }
            }
        });
    }
    QThread::msleep(1000);
    ::kill(m_server.processId(), SIGKILL);
    ASSERT_TRUE(m_server.waitForFinished(10000));
    startProgram();
    restarted = true;
    // Until every counter has sold again through the new process, with its old session.
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    auto allServed = [&] {
        return std::all_of(sellersState.begin(), sellersState.end(),
                           [](const Seller &s) { return s.servedAfterRestart.load(); });
    };
    while (!allServed() && Clock::now() < giveUp) {
        QThread::msleep(50);
    }
    stop = true;
    for (std::thread &t : threads) {
        t.join();
    }
    m_server.terminate();
    m_server.waitForFinished(10000);

    QSet<QString> confirmed;
    int interrupted = 0;
    for (const Seller &s : sellersState) {
        EXPECT_EQ(s.refusals, QStringList());
        EXPECT_TRUE(s.servedAfterRestart) << "a counter lost its session with the restart";
        interrupted += s.interrupted;
        for (const QString &n : s.confirmed) {
            EXPECT_FALSE(confirmed.contains(n)) << "number " << n.toStdString() << " handed out twice";
            confirmed.insert(n);
        }
    }
    EXPECT_GT(interrupted, 0) << "the kill came between calls; the test proved nothing";
    const QVariantList stored = column(u"SELECT id FROM PJ_CK WHERE id LIKE 'CK%'"_s);
    QSet<QString> storedSet;
    for (const QVariant &id : stored) {
        storedSet.insert(id.toString());
    }
    for (const QString &n : confirmed) {
        EXPECT_TRUE(storedSet.contains(n)) << "confirmed sale " << n.toStdString() << " is gone";
    }
    // A stored header has both its lines; the books check of the tear-down covers stock and money.
    EXPECT_EQ(column(u"SELECT h.id FROM PJ_CK h WHERE h.id LIKE 'CK%' AND "
                     u"(SELECT COUNT(*) FROM StockChange s WHERE s.id = h.id) <> 2"_s),
              QVariantList());
}

} // namespace
