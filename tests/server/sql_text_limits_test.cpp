// The limits on the client's SQL text: a runaway statement stops at the time limit (and frees the
// write lock), a result larger than the reply limit is refused before it is built, a statement stops
// when its client has gone (its connection closed), and parallel reads on SQLite run side by side.
#include "db/text_query.h"
#include "raw_http.h"
#include "sql_text_fixture.h"

#include <QElapsedTimer>
#include <future>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto timeLimit = 1500ms;
// A reply that ran past the limit by more than this has not been stopped by it.
constexpr qint64 slackMs = 4000;

// Counts to a billion: minutes on either backend.
const QString runaway = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) "
                        "SELECT count(*) AS c FROM n"_s;

class SqlTextLimits : public SqlTextFixture
{
protected:
    void adjustConfig(ServerConfig &config) override
    {
        config.sqlText.timeLimit = timeLimit;
        config.sqlText.maxReplyBytes = 4 * 1024 * 1024;
    }
};

TEST_F(SqlTextLimits, aRunawayQueryStopsAtTheTimeLimit)
{
    QElapsedTimer timer;
    timer.start();
    const Reply r = query(runaway);
    const qint64 took = timer.elapsed();
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 1);
    EXPECT_TRUE(r.text(0).contains(u"超过 1.5 秒"_s)) << r.text(0).toStdString();
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, timeLimit.count() + slackMs);
    // The connection serves the next call as before.
    const Reply next = query(u"SELECT U_Name FROM Users"_s);
    EXPECT_EQ(next.code(), 0) << next.text(0).toStdString();
}

// Thirty thousand rows at once and then a stall: the statement stops at the limit however far its
// rows have come, and the connection it ran on serves the next call in full.
TEST_F(SqlTextLimits, aQueryThatStallsAfterManyRowsStopsAtTheTimeLimit)
{
    QElapsedTimer timer;
    timer.start();
    const Reply r = query(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) "
                          "SELECT i FROM n WHERE i <= 30000 OR i % 200000000 = 0"_s);
    const qint64 took = timer.elapsed();
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.code(), 1);
    EXPECT_TRUE(r.text(0).contains(u"超过 1.5 秒"_s)) << r.text(0).toStdString();
    EXPECT_LT(took, timeLimit.count() + slackMs);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Reply next = query(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                 "SELECT i FROM n"_s);
        ASSERT_EQ(next.code(), 0) << next.text(0).toStdString();
        EXPECT_EQ(next.result().at(1).toObject().value(u"rows"_s).toArray().size(), 30000);
    }
}

TEST_F(SqlTextLimits, aLongWriteHoldsTheWriteLockNoLongerThanTheTimeLimit)
{
    auto longWrite = std::async(std::launch::async, [&] {
        return command(u"UPDATE Sys_Setup SET Setup_TempSpxx = (SELECT substr(CAST(c AS TEXT), 1, 1) FROM ("_s +
                       runaway + u") AS x)"_s);
    });
    std::this_thread::sleep_for(300ms);
    QElapsedTimer timer;
    timer.start();
    const Reply shortWrite = command(u"UPDATE Sys_Setup SET Tel = '李四'"_s);
    const qint64 took = timer.elapsed();
    EXPECT_EQ(shortWrite.code(), 0) << shortWrite.text(0).toStdString();
    EXPECT_LT(took, timeLimit.count() + slackMs);
    const Reply stopped = longWrite.get();
    EXPECT_EQ(stopped.code(), 1);
    EXPECT_TRUE(stopped.text(0).contains(u"超过"_s)) << stopped.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT Setup_TempSpxx FROM Sys_Setup"_s).toString(), u""_s);
    EXPECT_EQ(scalar(u"SELECT Tel FROM Sys_Setup"_s).toString(), u"李四"_s);
}

TEST_F(SqlTextLimits, aResultLargerThanTheReplyLimitIsRefusedWithoutBuildingIt)
{
    const QString tooLarge[] = {
        // Many rows of 4 MB in all long before the end.
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000000) "
        "SELECT i, 'a line of text ' || i AS t FROM n"_s,
        // One value of 6 MB.
        postgres() ? u"SELECT repeat('some text to repeat', 300000) AS v"_s
                   : u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                     "SELECT group_concat('some text to repeat') AS v FROM n"_s,
    };
    for (const QString &sql : tooLarge) {
        const Reply r = query(sql);
        ASSERT_EQ(r.status, 200) << sql.toStdString();
        EXPECT_EQ(r.code(), 1) << sql.toStdString();
        EXPECT_TRUE(r.text(0).contains(u"查询结果超过 4 MB"_s)) << r.text(0).toStdString();
    }
    const Reply small = query(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                              "SELECT i, 'a line of text ' || i AS t FROM n"_s);
    ASSERT_EQ(small.code(), 0) << small.text(0).toStdString();
    EXPECT_EQ(small.result().at(1).toObject().value(u"rows"_s).toArray().size(), 1000);
}

// On SQLite a command can make no value longer than the reply limit either (it could never be read
// back), and it was refused as "数据库错误：string or blob too big"; now it reads like the limit.
TEST_F(SqlTextLimits, aCommandWhoseValuePassesTheReplyLimitIsRefusedAndWritesNothing)
{
    if (postgres()) {
        GTEST_SKIP() << "PostgreSQL takes a value of up to 1 GB in a command";
    }
    const QString before = scalar(u"SELECT Tel FROM Sys_Setup"_s).toString();
    const Reply r = command(u"UPDATE Sys_Setup SET Tel = replace(printf('%.*c', 1000000, 'x'), 'x', 'xxxxx')"_s);
    EXPECT_EQ(r.code(), 1);
    EXPECT_EQ(r.text(0), u"SQL语句产生的值超过 4 MB，已取消"_s) << r.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT Tel FROM Sys_Setup"_s).toString(), before);
}

TEST_F(SqlTextLimits, aStatementStopsWhenItsClientHasGone)
{
    std::atomic<bool> gone{false};
    QString refusal;
    std::optional<DataPacket> packet;
    QElapsedTimer timer;
    timer.start();
    std::thread caller([&] {
        try {
            db::Transaction tx(config().accountSetTarget(u"demo"_s), db::Access::Read);
            db::SqlTextLimits limits;
            limits.timeLimit = 60s;
            const db::TextWatch watch(limits, &gone);
            packet = db::runTextQuery(tx, runaway, watch, &refusal);
        } catch (const db::DbError &e) {
            refusal = e.text();
        }
    });
    std::this_thread::sleep_for(300ms);
    gone = true;
    caller.join();
    EXPECT_FALSE(packet);
    EXPECT_TRUE(refusal.contains(u"客户端已断开"_s)) << refusal.toStdString();
    EXPECT_LT(timer.elapsed(), 300 + slackMs);
}

// One worker and a time limit far off: while a statement runs, the next call waits for it, so an
// answer soon after the first client has closed its connection shows that its statement stopped.
class AbandonedSqlText : public SqlTextFixture
{
protected:
    void adjustConfig(ServerConfig &config) override
    {
        config.sqlText.timeLimit = 20s;
        config.http.workerThreads = 1;
    }
    std::string request(const char *method, const QJsonArray &params) const
    {
        const QByteArray body = QJsonDocument(QJsonObject{{u"_parameters"_s, params}}).toJson(QJsonDocument::Compact);
        return methodRequest(method, body.toStdString(),
                             basicAuthorization(defaultClient.toStdString(), connectionPassword.toStdString()));
    }
    // Statements that count to a billion still running in the demo set's database (PostgreSQL).
    int runawaysRunning()
    {
        return scalar(u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND state = 'active' "
                      "AND pid <> pg_backend_pid() AND query LIKE '%1000000000%'"_s)
            .toInt();
    }
};

TEST_F(AbandonedSqlText, aStatementStopsWhenItsClientClosesTheConnectionAndWritesNothing)
{
    const QString longWrite = u"UPDATE Sys_Setup SET Setup_TempSpxx = (SELECT substr(CAST(c AS TEXT), 1, 1) FROM ("_s +
                              runaway + u") AS x)"_s;
    const std::pair<const char *, QJsonArray> abandonedCalls[] = {
        {"GetSearchData", {u"demo"_s, u""_s, runaway, QJsonValue()}},
        {"Exe_SQL", {u"demo"_s, u""_s, longWrite}},
    };
    for (const auto &[method, params] : abandonedCalls) {
        SCOPED_TRACE(method);
        auto abandoned = std::make_unique<RawConnection>(port());
        ASSERT_TRUE(abandoned->send(request(method, params)));
        std::this_thread::sleep_for(300ms);
        RawConnection next(port());
        ASSERT_TRUE(next.send(
            request("GetSearchData", {u"demo"_s, u""_s, u"SELECT Setup_TempSpxx FROM Sys_Setup"_s, QJsonValue()})));
        // While its client waits, the statement runs on and keeps the one worker.
        EXPECT_FALSE(next.readReply(700ms));
        if (postgres()) {
            EXPECT_EQ(runawaysRunning(), 1);
        }
        QElapsedTimer timer;
        timer.start();
        abandoned.reset();
        const std::optional<RawReply> answer = next.readReply(10s);
        ASSERT_TRUE(answer);
        EXPECT_LT(timer.elapsed(), 2000);
        ASSERT_EQ(answer->status, 200);
        const QJsonArray result =
            QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object().value(u"result"_s).toArray();
        EXPECT_EQ(result.last().toInt(), 0) << answer->body;
        EXPECT_EQ(scalar(u"SELECT Setup_TempSpxx FROM Sys_Setup"_s).toString(), u""_s);
        if (postgres()) {
            EXPECT_EQ(runawaysRunning(), 0);
        }
    }
}

// Eight reads at once on two cores take four times as long as one: far past the short limit above,
// which these reads are not about.
class ParallelSqlText : public SqlTextLimits
{
protected:
    void adjustConfig(ServerConfig &config) override
    {
        SqlTextLimits::adjustConfig(config);
        config.sqlText.timeLimit = 60s;
        // One login sends them all; its share is not what these reads are about.
        config.sqlText.statementsPerLogin = 8;
        config.sqlText.statementsPerAddress = 8;
    }
};

// Eight heavy reads at once against one alone: on separate connections they share the cores; behind
// one lock they took 25 times as long.
TEST_F(ParallelSqlText, parallelReadsDoNotQueueBehindOneAnother)
{
    const QString heavy = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                          "SELECT count(*) AS c, sum(length('x' || i)) AS s FROM n"_s;
    qint64 alone = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(query(heavy).code(), 0);
        alone = std::min(alone, timer.elapsed());
    }
    constexpr int parallel = 8;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::future<Reply>> replies;
    for (int i = 0; i < parallel; ++i) {
        replies.push_back(std::async(std::launch::async, [&] { return query(heavy); }));
    }
    for (auto &r : replies) {
        EXPECT_EQ(r.get().code(), 0);
    }
    const qint64 together = timer.elapsed();
    std::printf("one heavy read %lld ms, %d at once %lld ms\n", qlonglong(alone), parallel, qlonglong(together));
    // One after another would take `parallel` times as long; allow for a small, busy machine.
    EXPECT_LT(together, alone * parallel * 3 / 2);
}

} // namespace
