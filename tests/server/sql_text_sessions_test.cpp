// PostgreSQL: the restricted login's pooled connections. What one client's SQL text leaves in its
// session does not reach the next client, it cannot end other clients' backends, and the
// connections per set stay within the setting and close when unused.
#include "sql_text_fixture.h"

#include <QElapsedTimer>
#include <future>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int maxConnections = 3;

class SqlTextSessions : public SqlTextFixture
{
protected:
    void adjustConfig(ServerConfig &config) override
    {
        config.sqlText.pgConnections = maxConnections;
        config.sqlText.pgIdleTime = 1s;
    }
    void SetUp() override
    {
        ServerFixture::SetUp(); // the login waits until the backend is known
        if (IsSkipped()) {
            return;
        }
        if (!postgres()) {
            GTEST_SKIP() << "pooled sessions of the SQL-text login exist only on PostgreSQL";
        }
        logIn();
    }
    // Backends of the restricted login on the demo set, seen from the server's own login.
    int sqlLoginBackends()
    {
        return scalar(u"SELECT count(*) FROM pg_stat_activity WHERE usename = ? AND datname = ?"_s,
                      {config().pgSqlRole(), config().pgSetDatabase(u"demo"_s)})
            .toInt();
    }
    // Runs `sql` from `n` clients at once; every reply must succeed.
    void inParallel(int n, const QString &sql)
    {
        std::vector<std::future<Reply>> replies;
        for (int i = 0; i < n; ++i) {
            replies.push_back(std::async(std::launch::async, [this, &sql] { return query(sql); }));
        }
        for (auto &r : replies) {
            const Reply reply = r.get();
            EXPECT_EQ(reply.code(), 0) << reply.text(0).toStdString();
        }
    }
};

TEST_F(SqlTextSessions, settingsThatOneClientChangesDoNotReachTheNext)
{
    const QString changes[] = {
        uR"(SELECT U&"set\005fconfig"('client_encoding', 'LATIN1', false) AS x)"_s,
        uR"(SELECT "set_config"('search_path', 'nowhere', false) AS x)"_s,
        u"SELECT pg_catalog.set_config('statement_timeout', '0', false) AS x"_s,
        u"SELECT setting FROM pg_settings WHERE name = 'client_encoding'"_s,
    };
    for (const QString &sql : changes) {
        EXPECT_EQ(query(sql).code(), 1) << sql.toStdString();
    }
    const Reply viaView = command(u"UPDATE pg_settings SET setting = 'LATIN1' WHERE name = 'client_encoding'"_s);
    EXPECT_EQ(viaView.code(), 1);
    // A session-level lock is out of reach of SQL text; none is left behind.
    EXPECT_EQ(query(u"SELECT pg_advisory_lock(4242) AS x"_s).code(), 1);
    const Reply insert = command(u"INSERT INTO P_Unit (P_Unit) VALUES ('入库单')"_s);
    ASSERT_EQ(insert.code(), 0) << insert.text(0).toStdString();
    EXPECT_EQ(scalar(u"SELECT count(*) FROM P_Unit WHERE P_Unit = '入库单'"_s).toInt(), 1);
    EXPECT_TRUE(scalar(u"SELECT pg_try_advisory_lock(4242)"_s).toBool());
    // What a reset returns to: the defaults the connection was opened with.
    const Reply encoding =
        query(u"SELECT current_setting('client_encoding') AS e, current_setting('search_path') AS p, "
              "current_setting('jit') AS j"_s);
    ASSERT_EQ(encoding.code(), 0);
    const QJsonArray row = encoding.result().at(1).toObject().value(u"rows"_s).toArray().at(0).toArray();
    EXPECT_EQ(row.at(0).toString(), u"UTF8"_s);
    EXPECT_FALSE(row.at(1).toString().contains(u"nowhere"_s));
    EXPECT_EQ(row.at(2).toString(), u"off"_s);
}

TEST_F(SqlTextSessions, otherClientsBackendsCannotBeEnded)
{
    inParallel(maxConnections, u"SELECT pg_sleep(0.2) AS x"_s); // several pooled connections
    const QString attacks[] = {
        u"SELECT pg_terminate_backend(pid) AS x FROM pg_stat_activity WHERE pid <> pg_backend_pid()"_s,
        u"SELECT PG_CANCEL_BACKEND(pid) AS x FROM pg_stat_activity"_s,
        uR"(SELECT U&"pg\005fterminate\005fbackend"(pid) AS x FROM pg_stat_activity)"_s,
    };
    for (const QString &sql : attacks) {
        EXPECT_EQ(query(sql).code(), 1) << sql.toStdString();
    }
    inParallel(maxConnections * 2, u"SELECT U_Name FROM Users"_s);
}

TEST_F(SqlTextSessions, connectionsPerSetAreBoundedAndUnusedOnesClose)
{
    std::atomic<bool> done{false};
    int most = 0;
    std::thread watcher([&] {
        while (!done) {
            most = std::max(most, sqlLoginBackends());
            std::this_thread::sleep_for(20ms);
        }
    });
    inParallel(4 * maxConnections, u"SELECT pg_sleep(0.2) AS x"_s);
    done = true;
    watcher.join();
    EXPECT_GE(most, 1);
    EXPECT_LE(most, maxConnections);

    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(query(u"SELECT 1 AS x"_s).code(), 0); // closes the unused ones, keeps one
    QElapsedTimer timer;
    timer.start();
    while (sqlLoginBackends() > 1 && timer.elapsed() < 3000) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LE(sqlLoginBackends(), 1);
}

} // namespace
