// The client's start and login, each beside its floor from the same run:
//   the real client program, started as the run script starts it (offscreen, its settings folder
//   pointing at the real server), until its splash and then its login dialog are shown, beside a
//   bare Qt window shown by a tiny program started the same way (bare_window.cpp). The client
//   reports its windows with WX_REPORT_SHOWN (client/shell/shown_report.h). Between the splash and
//   the login dialog the start sequence pauses by design (its one-second timer, 1.5 s before it
//   connects, 1 s before the splash closes), so the login dialog's figure is also printed beside the
//   bare window with those pauses added.
//   The login of admin to the demo set, from the click on OK to the main window shown, through the
//   real server, beside the same calls the login makes (recorded on their way to the server in a
//   first login) posted bare over one keep-alive connection.
// Goals: within 4x the floor. --runs=N times each figure N times (the CTest form runs two).
#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "best_runs.h"
#include "messaging/messaging_screens.h"
#include "scripted_dialogs.h"
#include "shell/TF_Login.h"
#include "shell/TForm1.h"
#include "test_server.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

int runs = 5;
// The start sequence's prescribed pauses between the splash and the login dialog (TF_Welcome.cpp).
constexpr double startPausesMs = 1000 + 1500 + 1000;
const QString demoSet = u"wx_bench_demo"_s;

TestServer *server = nullptr;
QTemporaryDir *settingsDir = nullptr;
QTemporaryDir *runtimeDir = nullptr; // the single-instance lock of the started clients, apart from any other
ScopedScriptedDialogs *dialogs = nullptr;

// Starts `program` with `arguments` and waits for its stderr line "shown <window>": the
// milliseconds from the start, or -1 when it did not come within 30 s. The program is killed then.
double msUntilShown(const QString &program, const QStringList &arguments, const QString &window)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"WX_REPORT_SHOWN"_s, u"1"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir->path());
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    const QByteArray wanted = "shown " + window.toUtf8();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double ms = -1;
    QByteArray seen;
    while (ms < 0 && clock.elapsed() < 30000 && process.waitForReadyRead(30000)) {
        seen += process.readAllStandardError();
        for (const QByteArray &line : seen.split('\n')) {
            if (line == wanted) {
                ms = double(clock.nsecsElapsed()) / 1e6;
            }
        }
    }
    if (ms < 0) {
        std::fprintf(stderr, "%s did not show %s; its stderr: %s\n", qPrintable(program), qPrintable(window),
                     seen.constData());
    }
    process.kill();
    process.waitForFinished(5000);
    return ms;
}

void timeShown(benchmark::State &state, const char *name, const QString &program, const QStringList &arguments,
               const QString &window)
{
    for (auto _ : state) {
        const double ms = msUntilShown(program, arguments, window);
        if (ms < 0) {
            state.SkipWithError("the window was not shown");
            return;
        }
        bench::keepBest(name, ms);
        state.SetIterationTime(ms / 1000);
    }
}

const QStringList clientArguments()
{
    return {u"--config-dir"_s, settingsDir->path()};
}

void BM_ClientStart_Splash(benchmark::State &state)
{
    timeShown(state, "BM_ClientStart_Splash", QStringLiteral(WX_CLIENT_BINARY), clientArguments(), u"F_Welcome"_s);
}

void BM_ClientStart_Login(benchmark::State &state)
{
    timeShown(state, "BM_ClientStart_Login", QStringLiteral(WX_CLIENT_BINARY), clientArguments(), u"F_Login"_s);
}

void BM_Floor_BareWindow(benchmark::State &state)
{
    timeShown(state, "BM_Floor_BareWindow", QStringLiteral(WX_BARE_WINDOW_BINARY), {}, u"BareWindow"_s);
}

// Passes every call on to the real server and, while recording, keeps what was posted.
class RecordingForwarder
{
public:
    struct Call
    {
        std::string path, body, authorization;
    };

    explicit RecordingForwarder(int serverPort) : m_upstream("127.0.0.1", serverPort)
    {
        m_upstream.set_keep_alive(true);
        m_server.Post(
            R"(/datasnap/rest/TServerMethods1/.*)", [this](const httplib::Request &req, httplib::Response &res) {
                const std::string authorization = req.get_header_value("Authorization");
                const std::lock_guard lock(m_mutex);
                if (m_recording) {
                    m_calls.push_back({req.path, req.body, authorization});
                }
                const auto reply =
                    m_upstream.Post(req.path, {{"Authorization", authorization}}, req.body, "application/json");
                if (!reply) {
                    res.status = 502;
                    return;
                }
                res.status = reply->status;
                res.set_content(reply->body, "application/json");
            });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: calls wait in the backlog until the thread accepts them.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~RecordingForwarder()
    {
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    void record(bool on)
    {
        const std::lock_guard lock(m_mutex);
        m_recording = on;
    }
    std::vector<Call> calls()
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    httplib::Server m_server;
    httplib::Client m_upstream;
    std::thread m_thread;
    std::mutex m_mutex;
    bool m_recording = false;
    std::vector<Call> m_calls;
    int m_port = 0;
};

std::vector<RecordingForwarder::Call> loginCalls;

// Connects to the server on `port` and selects the default set, as the splash does before the login.
bool connectTo(int port)
{
    return U_Public::Load_Server(u"127.0.0.1"_s, QString::number(port)) && U_Public::Select_Account(0);
}

// The start-up's login as admin in a main window built beforehand, as main() builds it: the
// milliseconds from the click on OK to the main window shown, or -1 when the login failed.
// `clicked` runs just before the click.
double logInOnce(const std::function<void()> &clicked = {})
{
    TForm1 window;
    QElapsedTimer clock;
    (*dialogs)->onDialog([](QDialog &splash) { splash.accept(); });
    (*dialogs)->onDialog([&](QDialog &d) {
        auto &login = static_cast<TF_Login &>(d);
        login.AdvComboBox1->setEditText(u"admin"_s);
        login.AdvEdit1->setText(QString::fromLatin1(TestServer::adminPassword));
        if (clicked) {
            clicked();
        }
        clock.start();
        login.AdvShapeButton1->click();
    });
    if (!window.FormCreate()) {
        std::fprintf(stderr, "the login failed: %s\n", (*dialogs)->texts().join(u'|').toUtf8().constData());
        return -1;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_Login_MainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        const double ms = logInOnce();
        if (ms < 0) {
            state.SkipWithError("the login failed");
            return;
        }
        bench::keepBest("BM_Login_MainWindow", ms);
        state.SetIterationTime(ms / 1000);
    }
}

void BM_Floor_LoginCalls(benchmark::State &state)
{
    httplib::Client http("127.0.0.1", server->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (const RecordingForwarder::Call &call : loginCalls) {
            const auto reply =
                http.Post(call.path, {{"Authorization", call.authorization}}, call.body, "application/json");
            if (!reply || reply->status != 200) {
                state.SkipWithError(("a bare call failed: " + call.path).c_str());
                return;
            }
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        bench::keepBest("BM_Floor_LoginCalls", ms);
        state.SetIterationTime(ms / 1000);
    }
}

// The client's settings for the started programs and the in-process login, and one recorded login.
QString prepare()
{
    if (!server->createAccountSet(demoSet, u"演示账套"_s, true, true)) {
        return server->error();
    }
    core::setSettingsDir(settingsDir->path());
    core::IniFile ini(u"SysSetup.ini"_s);
    ini.writeString(u"user"_s, u"server_name"_s, u"127.0.0.1"_s);
    ini.writeString(u"user"_s, u"server_port"_s, QString::number(server->port()));
    ini.writeString(u"install"_s, u"password_file"_s, server->passwordFile());
    U_Public::GetGUID();
    RecordingForwarder forwarder(server->port());
    if (!connectTo(forwarder.port()) || logInOnce([&] { forwarder.record(true); }) < 0) {
        return u"the recorded login failed"_s;
    }
    forwarder.record(false);
    loginCalls = forwarder.calls();
    if (U_Public::Client_Database != demoSet) {
        return u"the login went to %1, not the demo set"_s.arg(U_Public::Client_Database);
    }
    return connectTo(server->port()) ? QString() : u"connecting to the server failed"_s;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        }
    }
    benchmark::Initialize(&argc, argv);
    // The login is measured as a shop's server answers it.
    server = new TestServer(TestServer::PasswordHashes::FullStrength);
    settingsDir = new QTemporaryDir;
    runtimeDir = new QTemporaryDir;
    TDM dataModule;
    dialogs = new ScopedScriptedDialogs;
    messaging::registerScreens(); // the SMS state the main window loads after the login
    QString error = server->error() + server->skipReason();
    if (error.isEmpty()) {
        error = prepare();
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_client_startup: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const struct
    {
        const char *name;
        void (*function)(benchmark::State &);
    } figures[] = {{"BM_Floor_BareWindow", BM_Floor_BareWindow},
                   {"BM_ClientStart_Splash", BM_ClientStart_Splash},
                   {"BM_ClientStart_Login", BM_ClientStart_Login},
                   {"BM_Login_MainWindow", BM_Login_MainWindow},
                   {"BM_Floor_LoginCalls", BM_Floor_LoginCalls}};
    for (const auto &figure : figures) {
        benchmark::RegisterBenchmark(figure.name, figure.function)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runs)
            ->UseManualTime();
    }
    bench::MeanTimes means;
    benchmark::RunSpecifiedBenchmarks(&means);
    std::printf("%s, the login making %zu calls\n", server->postgres() ? "PostgreSQL" : "SQLite", loginCalls.size());
    bench::printRatio("client start to the splash shown", means, "BM_ClientStart_Splash", "BM_Floor_BareWindow", 4);
    // The splash's timers are coarse and may fire a little early, so the pauses are added to the floor
    // rather than taken from the figure.
    if (const double login = bench::bestRuns()["BM_ClientStart_Login"], bare = bench::bestRuns()["BM_Floor_BareWindow"];
        login > 0 && bare > 0) {
        std::printf("client start to the login dialog shown: best %.1f ms, floor (the bare window and the start "
                    "sequence's %.0f ms of pauses) %.1f ms, ratio %.2f (goal <= 4)\n",
                    login, startPausesMs, bare + startPausesMs, login / (bare + startPausesMs));
    }
    bench::printRatio("login to the main window", means, "BM_Login_MainWindow", "BM_Floor_LoginCalls", 4);
    delete dialogs;
    delete runtimeDir;
    delete settingsDir;
    delete server;
    return 0;
}
