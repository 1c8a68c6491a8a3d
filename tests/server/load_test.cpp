// Many clients at once: 100 of them, each on its own kept-alive connection, mix EchoString,
// GetSearchData and Exe_SQL updates of one row for a few seconds (WX_LOAD_SECONDS, default 2).
// Every call must be answered within a bound and without error, and no update may be lost.
#include "limits_fixture.h"

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int clients = 100;
constexpr int sessions = 10; // logins are slow on purpose; clients share them
// Far above what a call takes alone; on a two-core machine under full load a write may wait for
// the writers ahead of it.
constexpr auto callBound = 5s;

class Load : public LimitsFixture
{
};

TEST_F(Load, manyClientsMixingReadsAndWritesAreAllServedAndLoseNoUpdate)
{
    HttpLimits limits;
    limits.maxConnectionsPerAddress = clients + 10; // every client comes from 127.0.0.1
    const int port = startWithLimits(limits);
    std::vector<QString> ids;
    for (int i = 0; i < sessions; ++i) {
        ids.push_back(u"load-%1"_s.arg(i));
        logIn(ids.back(), u"admin"_s, adminPassword, port);
    }
    const int seconds =
        qEnvironmentVariableIntValue("WX_LOAD_SECONDS") > 0 ? qEnvironmentVariableIntValue("WX_LOAD_SECONDS") : 2;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    const int before = scalar(u"SELECT Tm_lx FROM Sys_Setup"_s).toInt();

    std::atomic<int> updates = 0;
    std::atomic<int> calls = 0;
    std::atomic<int> failures = 0;
    std::atomic<long long> slowestMs = 0;
    std::mutex firstFailureMutex;
    std::string firstFailure;
    auto fail = [&](std::string what) {
        const std::lock_guard lock(firstFailureMutex);
        if (failures++ == 0) {
            firstFailure = std::move(what);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_read_timeout(30s);
            c.set_basic_auth(ids[t % sessions].toStdString(), connectionPassword.toStdString());
            for (int i = t; Clock::now() < end; ++i) {
                static const std::string bodies[] = {
                    R"({"_parameters":["负载"]})",
                    R"({"_parameters":["demo","","SELECT Tm_lx, Tel FROM Sys_Setup",null]})",
                    R"({"_parameters":["demo","","UPDATE Sys_Setup SET Tm_lx = Tm_lx + 1"]})",
                };
                static const char *paths[] = {"/datasnap/rest/TServerMethods1/EchoString",
                                              "/datasnap/rest/TServerMethods1/GetSearchData",
                                              "/datasnap/rest/TServerMethods1/Exe_SQL"};
                const int kind = i % 3;
                const Clock::time_point start = Clock::now();
                const auto res = c.Post(paths[kind], bodies[kind], "application/json");
                const long long ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
                long long seen = slowestMs;
                while (ms > seen && !slowestMs.compare_exchange_weak(seen, ms)) {
                }
                ++calls;
                if (!res || res->status != 200) {
                    fail(std::string(paths[kind]) + ": " +
                         (res ? std::to_string(res->status) + " " + res->body : httplib::to_string(res.error())));
                    continue;
                }
                const QJsonArray result =
                    QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value(u"result"_s).toArray();
                if (kind == 0 ? result.at(0).toString() != u"负载"_s : result.last().toInt() != 0) {
                    fail(std::string(paths[kind]) + ": " + res->body);
                    continue;
                }
                if (kind == 2) {
                    ++updates;
                }
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, 0) << firstFailure;
    EXPECT_LT(slowestMs, std::chrono::duration_cast<std::chrono::milliseconds>(callBound).count());
    EXPECT_GT(updates, 0);
    EXPECT_EQ(scalar(u"SELECT Tm_lx FROM Sys_Setup"_s).toInt(), before + updates);
    std::printf("%d calls in %d s, %d updates, slowest %lld ms\n", calls.load(), seconds, updates.load(),
                slowestMs.load());
}

} // namespace
