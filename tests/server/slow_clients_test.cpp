// Clients that are slow or idle must not hold back the others: in the probe about 70 connections
// that sent their headers slowly, or 64 clients that kept their connections open, left every other
// client unanswered for half a minute, since each open connection held one of the server's threads.
#include "limits_fixture.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class SlowClients : public LimitsFixture
{
protected:
    // One EchoString on a new connection; how long it took, or nothing when it failed.
    std::optional<Clock::duration> timedEcho(int port)
    {
        const Clock::time_point start = Clock::now();
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(3s);
        c.set_read_timeout(3s);
        c.set_basic_auth(defaultClient.toStdString(), connectionPassword.toStdString());
        const auto res =
            c.Post("/datasnap/rest/TServerMethods1/EchoString", R"({"_parameters":["快"]})", "application/json");
        if (!res || res->status != 200) {
            return std::nullopt;
        }
        return Clock::now() - start;
    }
};

TEST_F(SlowClients, slowHeadersAndIdleConnectionsDoNotDelayAnotherClient)
{
    const int port = startWithLimits();
    const int perAddress = HttpLimits{}.maxConnectionsPerAddress;
    // 200 connections from one address that send a header byte by byte, as slowly as they may.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port, "127.0.0.2"));
        slow.back()->send("POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\n");
    }
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        while (!done) {
            for (auto &c : slow) {
                c->send("X");
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    // Stops the trickle on every way out of the test, a failed assertion included.
    const std::unique_ptr<void, std::function<void(void *)>> stopTrickle(&done, [&](void *) {
        done = true;
        trickle.join();
    });
    // 64 clients on two other addresses that made a call and keep their connections open.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port, i % 2 ? "127.0.0.3" : "127.0.0.4"));
        ASSERT_TRUE(idle.back()->send(methodRequest("EchoString", R"({"_parameters":["x"]})", auth)));
    }
    for (auto &c : idle) {
        const std::optional<RawReply> reply = c->readReply(5s);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }

    for (int i = 0; i < 5; ++i) {
        const std::optional<Clock::duration> took = timedEcho(port);
        ASSERT_TRUE(took) << "call " << i << " failed";
        EXPECT_LT(*took, 1s) << "call " << i;
    }
    // Past the bound, the server closed the connections from the one address at once.
    int closed = 0;
    for (auto &c : slow) {
        closed += c->closedWithin(1ms) ? 1 : 0;
    }
    EXPECT_GE(closed, 200 - perAddress);
    EXPECT_LT(closed, 200);
}

TEST_F(SlowClients, connectionsThatStallOrIdlePastTheirTimeOutAreClosed)
{
    HttpLimits limits;
    limits.readTimeoutSeconds = 1;
    limits.idleTimeoutSeconds = 1;
    const int port = startWithLimits(limits);

    RawConnection stalled(port);
    ASSERT_TRUE(stalled.send("POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nHost: x\r\n"));
    RawConnection silent(port); // connects and sends nothing
    RawConnection idle(port);
    ASSERT_TRUE(idle.send(methodRequest("EchoString", R"({"_parameters":["x"]})", auth)));
    ASSERT_TRUE(idle.readReply(5s));
    // A header that keeps trickling in does not earn more time: it must be complete within the
    // read time-out of its first byte.
    RawConnection trickling(port);
    ASSERT_TRUE(trickling.send("POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\n"));
    const Clock::time_point start = Clock::now();
    bool trickleClosed = false;
    while (!trickleClosed && Clock::now() - start < 5s) {
        trickling.send("X");
        trickleClosed = trickling.closedWithin(100ms);
    }
    EXPECT_TRUE(trickleClosed);
    EXPECT_LT(Clock::now() - start, 3s);
    for (RawConnection *c : {&stalled, &silent, &idle}) {
        EXPECT_TRUE(c->closedWithin(3s));
    }
    // A kept-alive connection that is used within the idle time-out stays open.
    RawConnection used(port);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(used.send(methodRequest("EchoString", R"({"_parameters":["x"]})", auth)));
        const std::optional<RawReply> reply = used.readReply(5s);
        ASSERT_TRUE(reply) << i;
        EXPECT_EQ(reply->status, 200);
        std::this_thread::sleep_for(500ms);
    }
}

TEST_F(SlowClients, eachAddressHoldsAtMostItsBoundOfConnections)
{
    HttpLimits limits;
    limits.maxConnectionsPerAddress = 3;
    const int port = startWithLimits(limits);
    auto echoOn = [&](RawConnection &c) {
        c.send(methodRequest("EchoString", R"({"_parameters":["x"]})", auth));
        return c.readReply(5s);
    };
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(port, "127.0.0.5"));
        const std::optional<RawReply> reply = echoOn(*held.back());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }
    RawConnection refused(port, "127.0.0.5");
    const std::optional<RawReply> refusal = refused.readReply(5s);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->status, 503);
    EXPECT_EQ(refusal->errorText(), "来自同一地址的连接过多");
    EXPECT_TRUE(refused.closedWithin(5s));

    RawConnection elsewhere(port, "127.0.0.6");
    const std::optional<RawReply> other = echoOn(elsewhere);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    held.pop_back();
    std::this_thread::sleep_for(200ms); // the server sees the close
    RawConnection again(port, "127.0.0.5");
    const std::optional<RawReply> reply = echoOn(again);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

} // namespace
