// The round trip of one server call: EchoString through the proxy against the real server, beside
// its floor, a bare keep-alive request of the same HTTP library to a trivial in-process server that
// answers a tiny body. Prints the ratio of the two (goal: at most 1.5).
#include "test_server.h"
#include "transport/TServerMethods1Client.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <httplib.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

TestServer *server = nullptr;

void BM_EchoString_Proxy(benchmark::State &state)
{
    QFile pwd(server->passwordFile());
    pwd.open(QIODevice::ReadOnly);
    TServerMethods1Client proxy(std::make_shared<transport::ServerTransport>(transport::Endpoint{
        u"127.0.0.1"_s, server->port(), u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper(),
        pwd.readAll().trimmed()}));
    const QString text = u"ping"_s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(proxy.EchoString(text));
    }
}
BENCHMARK(BM_EchoString_Proxy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Floor_BareHttp(benchmark::State &state)
{
    httplib::Server trivial;
    trivial.set_tcp_nodelay(true);
    trivial.Post("/echo", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"result":["ping"]})", "application/json");
    });
    const int port = trivial.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { trivial.listen_after_bind(); });
    while (!trivial.is_running()) {
        std::this_thread::yield();
    }
    {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        const std::string body = R"({"_parameters":["ping"]})";
        for (auto _ : state) {
            benchmark::DoNotOptimize(client.Post("/echo", body, "application/json"));
        }
    }
    trivial.stop();
    listener.join();
}
BENCHMARK(BM_Floor_BareHttp)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Keeps the mean time per iteration of each run for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    server = new TestServer;
    if (!server->ok()) {
        std::fprintf(stderr, "bench_echo: %s\n", server->error().toLocal8Bit().constData());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double proxy = reporter.times["BM_EchoString_Proxy"];
    const double floor = reporter.times["BM_Floor_BareHttp"];
    if (floor > 0) {
        std::printf("EchoString round trip %.1f us, floor (bare HTTP) %.1f us, ratio %.2f (goal <= 1.5)\n", proxy,
                    floor, proxy / floor);
    }
    delete server;
    return 0;
}
