// What the server holds whatever clients send, each probe scaled down through the limits of its
// server: request bodies before and after the connection password, replies by their bytes and all
// of them together, and the workers that a client flooding the server with heavy queries leaves to
// the others. Peaks are this process's VmHWM (the servers run in-process), against the bound that
// the limits of the probe's server give.
#include "limits_fixture.h"
#include "resident_memory.h"
#include "sale_packets.h"

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t megabyte = 1024 * 1024;

class MemoryBound : public LimitsFixture
{
protected:
    // Starts a server with `adjust` applied to the fixture's settings; returns its port.
    template <typename Adjust> int startWith(Adjust adjust)
    {
        ServerConfig c = config();
        adjust(c);
        m_servers.push_back(std::make_unique<ServerInstance>(c, connectionPassword, u"127.0.0.1"_s, 0));
        m_servers.back()->start();
        return m_servers.back()->port();
    }
    void TearDown() override
    {
        m_servers.clear();
        LimitsFixture::TearDown();
    }

    // The SQL text of `rows` rows of one text cell of `bytes` bytes each.
    QString bigRows(int rows, int bytes) const
    {
        const QString n = QString::number(rows);
        const QString size = QString::number(bytes);
        return postgres() ? u"SELECT repeat('x', "_s + size + u") AS big FROM generate_series(1, "_s + n + u')'
                          : u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "_s + n +
                                u") SELECT printf('%0*d', "_s + size + u", i) AS big FROM n"_s;
    }
    // A statement that runs until the time limit stops it (on PostgreSQL without taking its cores
    // from the other client's calls).
    QString heavyQuery() const
    {
        return postgres() ? u"SELECT pg_sleep(100)"_s
                          : u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"_s;
    }
    static std::string searchBody(const QString &sql)
    {
        const QJsonArray params{u"demo"_s, u""_s, sql, QJsonValue()};
        return QJsonDocument(QJsonObject{{u"_parameters"_s, params}}).toJson(QJsonDocument::Compact).toStdString();
    }

private:
    std::vector<std::unique_ptr<ServerInstance>> m_servers;
};

// 40 connections with a wrong password, each holding a 60 MB body open, took the server from 48 MB
// to 2.76 GB: the body was read before the password was looked at. Now the 401 comes as soon as
// the header is in, and bodies with the right password take room in the body budget, beyond which
// a request is refused with 503 before its body is read.
TEST_F(MemoryBound, bodiesAreReadOnlyAfterThePasswordAndWithinTheBudget)
{
    constexpr std::size_t maxBody = 8 * megabyte;
    constexpr std::size_t budget = 16 * megabyte;
    const int port = startWith([](ServerConfig &c) {
        c.http.maxBodyBytes = maxBody;
        c.http.bodyBudgetBytes = budget;
    });
    const std::string piece(megabyte, 'x');
    const std::string wrong = basicAuthorization(defaultClient.toStdString(), "not-it");
    auto head = [](const std::string &authorization, std::size_t length) {
        return "POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nHost: x\r\n" + authorization +
               "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    };
    resetPeakResident();
    const std::size_t before = peakResidentBytes();

    // Twelve wrong passwords from as many addresses, each with a whole body announced: the 401 comes
    // without a byte of it, and what they send after it is dropped.
    std::vector<std::unique_ptr<RawConnection>> guessers;
    for (int i = 0; i < 12; ++i) {
        const std::string from = "127.0.3." + std::to_string(i + 1);
        guessers.push_back(std::make_unique<RawConnection>(port, from.c_str()));
        ASSERT_TRUE(guessers.back()->send(head(wrong, maxBody)));
    }
    for (auto &g : guessers) {
        const std::optional<RawReply> reply = g->readReply(3s);
        ASSERT_TRUE(reply) << "no 401 before the body";
        EXPECT_EQ(reply->status, 401);
        g->send(piece);
    }

    // With the password: two bodies of 7 MB fill the 16 MB budget while they arrive; a third is
    // refused at its header.
    std::vector<std::unique_ptr<RawConnection>> senders;
    for (int i = 0; i < 2; ++i) {
        senders.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(senders.back()->send(head(auth, 7 * megabyte)) && senders.back()->send(piece));
    }
    // The third header must come after the first two have been admitted; their first megabyte
    // arriving is what shows it.
    const std::optional<RawReply> early = senders.front()->readReply(300ms);
    EXPECT_FALSE(early) << "an admitted body is answered only when it is complete";
    RawConnection third(port);
    ASSERT_TRUE(third.send(head(auth, 7 * megabyte)));
    const std::optional<RawReply> refused = third.readReply(3s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_NE(refused->errorText().find("服务器繁忙"), std::string::npos) << refused->errorText();

    // Complete, each would need room for its decoded parameters too (five times its bytes), which
    // this budget has not: refused as well, and everything held is given back.
    for (auto &s : senders) {
        for (int i = 1; i < 7; ++i) {
            ASSERT_TRUE(s->send(piece));
        }
        const std::optional<RawReply> reply = s->readReply(10s);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 503);
    }
    RawConnection echo(port);
    ASSERT_TRUE(echo.send(methodRequest("EchoString", R"({"_parameters":["x"]})", auth)));
    const std::optional<RawReply> answered = echo.readReply(3s);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200) << answered->body;
    const std::size_t peak = peakResidentBytes() - before;
    std::printf("bodies: peak %.1f MB over %.1f MB before, budget %zu MB\n", double(peak) / megabyte,
                double(before) / megabyte, budget / megabyte);
    // The bodies themselves, a copy each while they are decoded, and the connections' buffers.
    EXPECT_LT(peak, 2 * budget + 8 * megabyte);
}

// The reply cap was checked every 256 rows, so three rows of 150 MB came back as one 450 MB reply;
// and it held per query, so parallel replies together had no bound. Now each row and each cell is
// counted before it is copied, and replies being built or sent share one budget.
TEST_F(MemoryBound, repliesAreCutByTheirBytesAndTogetherStayWithinTheBudget)
{
    constexpr qint64 cap = 12 * megabyte;
    constexpr qint64 budget = 24 * megabyte;
    const int port = startWith([](ServerConfig &c) {
        c.sqlText.maxReplyBytes = cap;
        c.sqlText.replyBudgetBytes = budget;
        c.sqlText.statementsPerAddress = 16;
        c.sqlText.statementsPerLogin = 16;
    });
    logIn(defaultClient, u"admin"_s, adminPassword, port);
    resetPeakResident();
    const std::size_t before = peakResidentBytes();

    struct Case
    {
        const char *what;
        int rows;
        int bytes;
    };
    for (const Case &c :
         {Case{"three rows of 3 MB", 3, 3 * int(megabyte)}, Case{"two rows of 7 MB", 2, 7 * int(megabyte)}}) {
        const Reply r =
            call(u"GetSearchData"_s, {u"demo"_s, u""_s, bigRows(c.rows, c.bytes), QJsonValue()}, defaultClient, port);
        EXPECT_EQ(r.status, 200) << c.what;
        EXPECT_EQ(r.code(), 1) << c.what;
        EXPECT_TRUE(r.text(0).contains(u"查询结果超过 12 MB"_s)) << c.what << ": " << r.text(0).toStdString();
    }
    const std::size_t afterSingles = peakResidentBytes() - before;

    // Six replies of 7 MB at once, none read until all are sent: a reply holds its share (twice its
    // packet) until the client has taken it, so no more than one is built at a time and the others
    // are cancelled when they find no room.
    std::vector<std::unique_ptr<RawConnection>> readers;
    for (int i = 0; i < 6; ++i) {
        readers.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(readers.back()->send(methodRequest("GetSearchData", searchBody(bigRows(7, int(megabyte))), auth)));
    }
    // Every query has been built or refused before any reply is read: on a slow machine the last
    // ones might otherwise start only once the first reply has been taken and its share freed.
    for (const auto &r : readers) {
        ASSERT_TRUE(r->answeringWithin(30s));
    }
    int complete = 0;
    int refused = 0;
    for (auto &r : readers) {
        const std::optional<RawReply> reply = r->readReply(30s);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        if (reply->body.size() > 7 * megabyte) {
            ++complete;
        } else {
            EXPECT_NE(reply->body.find("同时生成的查询结果"), std::string::npos) << reply->body.substr(0, 300);
            ++refused;
        }
    }
    const std::size_t peak = peakResidentBytes() - before;
    std::printf("replies: single probes %.1f MB, parallel peak %.1f MB (%d built, %d refused), budget %lld MB\n",
                double(afterSingles) / megabyte, double(peak) / megabyte, complete, refused, budget / qint64(megabyte));
    EXPECT_LE(complete, 1);
    EXPECT_GE(refused, 5);
    // Everything held is given back: the same query alone is built whole.
    const Reply alone =
        call(u"GetSearchData"_s, {u"demo"_s, u""_s, bigRows(7, int(megabyte)), QJsonValue()}, defaultClient, port);
    EXPECT_EQ(alone.code(), 0) << alone.text(0).toStdString();
    // Within the budget (which counts a packet and its reply text), the database's own copy of a
    // row per query, and what this process holds besides the server: the test's copy of the reply
    // it reads, and freed blocks that its allocator keeps per thread: the six queries run on six
    // workers at once, and each worker's arena keeps what its cancelled packet took.
    EXPECT_LT(afterSingles, std::size_t(4 * cap) + 16 * megabyte);
    EXPECT_LT(peak, std::size_t(4 * budget) + 32 * megabyte);
}

// One value past the reply cap, which the database makes before the server sees a byte of it.
// SQLite's length limit on the SQL-text connection is the cap, so it refuses to make the value and
// nothing near its size is held. PostgreSQL makes the value and sends its row as one message, which
// libpq takes in whole and copies once before the server can count it: the peak is bounded by twice
// the row, not by the cap. The row was also unescaped before it was refused, a third copy, and the
// connection went back to the pool with libpq's input buffer grown to the row, kept while the
// connection lives; now the row is refused first, and a connection that took one is closed.
TEST_F(MemoryBound, aValuePastTheReplyCapIsRefusedAndLeavesNothingHeld)
{
    constexpr qint64 cap = 12 * megabyte;
    const int port = startWith([](ServerConfig &c) {
        c.sqlText.maxReplyBytes = cap;
        c.sqlText.replyBudgetBytes = 2 * cap;
    });
    logIn(defaultClient, u"admin"_s, adminPassword, port);
    auto search = [&](const QString &sql) {
        return call(u"GetSearchData"_s, {u"demo"_s, u""_s, sql, QJsonValue()}, defaultClient, port);
    };
    // PostgreSQL sends a row of 64 MB: a text, and a blob whose text form is as long. SQLite is asked
    // for a text of 1 GB and a blob of 32 MB, each made from values within the limit. (Its printf
    // and format give NULL for a text past the limit, as they do with no limit set.)
    constexpr qint64 pgRow = 64 * megabyte;
    const QStringList tooLarge =
        postgres()
            ? QStringList{u"SELECT repeat('x', 67108864) AS big"_s,
                          u"SELECT decode(repeat('00', 33554432), 'hex') AS big"_s}
            : QStringList{u"SELECT replace(printf('%.*c', 1000000, 'x'), 'x', printf('%.*c', 1000, 'x')) AS big"_s,
                          u"SELECT CAST(replace(printf('%.*c', 8000000, 'x'), 'x', 'xxxx') AS BLOB) AS big"_s};
    // The backend process of the SQL-text connection that a query gets.
    auto backend = [&] {
        if (!postgres()) {
            return 0;
        }
        const QJsonArray rows = search(u"SELECT pg_backend_pid() AS pid"_s).result().at(1)[u"rows"_s].toArray();
        return rows.at(0).toArray().at(0).toInt();
    };
    const int first = backend();
    EXPECT_EQ(backend(), first) << "an idle connection is used again";

    resetPeakResident();
    const std::size_t before = peakResidentBytes();
    for (const QString &sql : tooLarge) {
        const Reply r = search(sql);
        EXPECT_EQ(r.status, 200) << sql.toStdString();
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
        EXPECT_TRUE(r.text(0).contains(u"查询结果超过 12 MB"_s))
            << sql.toStdString() << ": " << r.text(0).toStdString();
    }
    const std::size_t peak = peakResidentBytes() - before;
    std::printf("a value past the cap: peak %.1f MB, cap %lld MB\n", double(peak) / megabyte, cap / qint64(megabyte));
    if (postgres()) {
        // libpq's buffer and its copy of the row, and what the servers may hold besides (above).
        EXPECT_LT(peak, std::size_t(2 * pgRow + 4 * cap) + 16 * megabyte);
        EXPECT_NE(backend(), first) << "the connection that took the row is closed";
    } else {
        EXPECT_LT(peak, std::size_t(4 * cap) + 16 * megabyte);
    }
}

// 60 heavy queries from one address made a client on another address wait 27 s for EchoString:
// they held every worker. Now one address runs only so many statements at once and holds only
// half the workers; the rest of its queries wait a moment and are refused as busy.
TEST_F(MemoryBound, aFloodOfHeavyQueriesFromOneAddressLeavesTheOthersTheirAnswers)
{
    constexpr int workers = 8;
    const int port = startWith([](ServerConfig &c) {
        c.http.workerThreads = workers; // half of them, 4, for one address
        c.sqlText.statementsPerAddress = 2;
        c.sqlText.timeLimit = 1500ms;
        c.sqlText.shareWait = 200ms;
    });
    logIn(defaultClient, u"admin"_s, adminPassword, port);
    const QString other = u"tamrix-other000000000000000000000000000"_s;
    logIn(other, u"admin"_s, adminPassword, port);
    // A service (no stock) sold to a customer.
    execDirect(u"INSERT INTO PartBasic (P_ID, P_Name, P_Unit, Kc_SP) VALUES ('S1', '洗车服务', '次', 1)"_s);
    execDirect(u"INSERT INTO CustomerBasic (C_ID, C_Name) VALUES ('K1', '客户一')"_s);

    // Every worker opens its database connections before the flood, as a server that has run a
    // while has: a fresh PostgreSQL connection alone takes a good part of the bound.
    {
        std::vector<std::thread> warm;
        for (int i = 0; i < workers; ++i) {
            warm.emplace_back([&] {
                call(u"GetSearchData"_s, {u"demo"_s, u""_s, u"SELECT 1 AS a"_s, QJsonValue()}, other, port);
            });
        }
        for (std::thread &t : warm) {
            t.join();
        }
    }
    std::vector<std::unique_ptr<RawConnection>> flood;
    for (int i = 0; i < 2 * workers; ++i) {
        flood.push_back(std::make_unique<RawConnection>(port, "127.0.0.2"));
        ASSERT_TRUE(flood.back()->send(methodRequest("GetSearchData", searchBody(heavyQuery()), auth)));
    }
    // The flood takes its workers before the other client calls (and before the first of its
    // queries that wait in line are refused, after 200 ms).
    std::this_thread::sleep_for(100ms);

    const Clock::time_point echoStart = Clock::now();
    const Reply echo = call(u"EchoString"_s, {u"在吗"_s}, other, port);
    const auto echoTime = Clock::now() - echoStart;
    EXPECT_EQ(echo.status, 200);

    const QList<LineFields> lines{{u"S1"_s, 30, 1}};
    const Clock::time_point saveStart = Clock::now();
    const Reply sale = call(
        u"Save_PfXs"_s, {u"demo"_s, u""_s, u""_s, linesPacket(lines), headerPacket({u"K1"_s, 30, 30})}, other, port);
    const auto saveTime = Clock::now() - saveStart;
    EXPECT_EQ(sale.status, 200) << sale.error().toStdString();
    EXPECT_EQ(sale.code(), 0) << sale.text(0).toStdString();

    int stopped = 0;
    int busy = 0;
    for (auto &f : flood) {
        const std::optional<RawReply> reply = f->readReply(10s);
        ASSERT_TRUE(reply);
        stopped += reply->body.find("已取消") != std::string::npos;
        busy += reply->body.find("服务器繁忙") != std::string::npos;
    }
    std::printf("flood: EchoString %lld ms, Save_PfXs %lld ms; %d heavy queries stopped, %d refused as busy\n",
                qint64(std::chrono::duration_cast<std::chrono::milliseconds>(echoTime).count()),
                qint64(std::chrono::duration_cast<std::chrono::milliseconds>(saveTime).count()), stopped, busy);
    EXPECT_LT(echoTime, 1s);
    EXPECT_LT(saveTime, 1s);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(stopped + busy, 2 * workers);
}

} // namespace
