// The real program from outside: every bad start ends with one line on standard error and a
// non-zero exit; a good start creates a set and serves it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// QProcess wants an application object.
const bool applicationMade = [] {
    // QCoreApplication keeps referring to argc and argv, so they are static and outlive this
    // lambda. The object is never deleted and lasts as long as the process.
    static int argc = 1;
    static char name[] = "server_cli_tests";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    return true;
}();

// The directory comes from the environment, so WX_BINARY_DIR must be set for these tests; without
// it the path would start at the root.
QString program()
{
    return qEnvironmentVariable("WX_BINARY_DIR") + u"/server/Pelund_Wx_Server"_s;
}

// A port nobody listens on: bound once by the kernel's choice, then released.
int freePort()
{
    // The zeroed address leaves the port at 0, which asks the kernel to pick one; getsockname then
    // tells which. If either call fails the result stays -1, and the caller checks for that.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    int port = -1;
    if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &length) == 0) {
        port = ntohs(addr.sin_port);
    }
    // Releases the port so that the server under test can bind it.
    close(sock);
    return port;
}

struct ProgramRun
{
    int exitCode = -1;
    QStringList errorLines;
};

// Runs the program to its end, so it suits only starts that are expected to exit by themselves:
// one that went on serving would use up the minute's wait and fail the expectation. A crash gives
// -1, since QProcess's exit code means something only after a normal exit. Empty parts are skipped
// so that the newline ending a message does not count as a second line.
ProgramRun run(const QStringList &args)
{
    QProcess p;
    p.start(program(), args);
    EXPECT_TRUE(p.waitForFinished(60000)) << args.join(u' ').toStdString();
    ProgramRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errorLines = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

// Gives each test a temporary directory of its own with a set of password files, good and bad. The
// program's data directory lies inside it, so sets created by one test are not seen by another,
// while several runs within a test share them.
class CommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(u"admin.pw"_s, "secret1\n");
        write(u"conn.pw"_s, "conn-pass\r\n");
        write(u"empty.pw"_s, "\n");
        write(u"blank.pw"_s, "  \t\n");
        write(u"invisible.pw"_s, "\xe2\x80\x8b\xef\xbb\xbf\n"); // a zero-width space and a byte-order mark
    }
    void write(const QString &name, const QByteArray &content)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Complete arguments for a valid creation; tests append options to the returned list or pass a
    // bad set name to spoil it.
    QStringList create(const QString &set) const
    {
        return {u"--data"_s, path(u"data"_s), u"--create-account-set"_s,  set,
                u"--name"_s, u"测试账套"_s,   u"--admin-password-file"_s, path(u"admin.pw"_s)};
    }

    QTemporaryDir m_dir;
};

TEST_F(CommandLine, badStartsPrintOneLineAndFail)
{
    // Keeps its port taken until the test ends, so that the start told to listen there cannot bind
    // it.
    httplib::Server holder;
    const int busyPort = holder.bind_to_any_port("127.0.0.1");
    ASSERT_GT(busyPort, 0);
    // The set has to exist before the cases run: the later creation of demo must fail as a
    // duplicate.
    ASSERT_EQ(run(create(u"demo"_s)).exitCode, 0);
    const QString data = path(u"data"_s);
    // Apart from the first, each list spoils one thing in an otherwise working start, so a failure
    // can be put down to that thing. The cases share the name "second" because none of them may
    // create it; if one did, those after it would fail merely as duplicates.
    const QStringList cases[] = {
        {u"--data"_s, data, u"--bogus"_s},
        {u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"conn.pw"_s)},
        {u"--data"_s, data, u"--listen"_s, u"no-port"_s, u"--connection-password-file"_s, path(u"conn.pw"_s)},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"missing.pw"_s)},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"empty.pw"_s)},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:%1"_s.arg(busyPort), u"--connection-password-file"_s,
         path(u"conn.pw"_s)},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"conn.pw"_s),
         u"--postgres"_s, u"host=/nonexistent-socket-dir port=1 user=nobody dbname=postgres"_s},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"conn.pw"_s),
         u"--sql-time-limit"_s, u"0"_s},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"conn.pw"_s),
         u"--official-account-base"_s, u"ftp://127.0.0.1:21"_s},
        create(u"bad-name!"_s),
        create(u"trailing\n"_s),
        {u"--data"_s, data, u"--create-account-set"_s, u"second"_s, u"--name"_s, u"新\n账套"_s,
         u"--admin-password-file"_s, path(u"admin.pw"_s)},
        {u"--data"_s, data, u"--create-account-set"_s, u"second"_s, u"--name"_s, u"x"_s, u"--admin-password-file"_s,
         path(u"blank.pw"_s)},
        {u"--data"_s, data, u"--create-account-set"_s, u"second"_s, u"--name"_s, u"x"_s, u"--admin-password-file"_s,
         path(u"invisible.pw"_s)},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"conn.pw"_s),
         u"--session-idle-minutes"_s, u"0"_s},
        {u"--data"_s, data, u"--listen"_s, u"127.0.0.1:0"_s, u"--connection-password-file"_s, path(u"conn.pw"_s),
         u"--password-hash-iterations"_s, u"999"_s},
        create(u"second"_s) << u"--password-hash-iterations"_s << u"10000001"_s,
        create(u"demo"_s), // exists already
        {u"--data"_s, data, u"--create-account-set"_s, u"second"_s, u"--name"_s, u"x"_s, u"--admin-password-file"_s,
         path(u"empty.pw"_s)},
    };
    for (const QStringList &args : cases) {
        const ProgramRun r = run(args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        // Exactly one line: a silent failure breaks this just as a usage text over several lines
        // does.
        EXPECT_EQ(r.errorLines.size(), 1)
            << args.join(u' ').toStdString() << ": " << r.errorLines.join(u" | "_s).toStdString();
    }
    // The password file is good here and only the port is taken, so the program has a real
    // password that its error text must not repeat.
    const ProgramRun leak = run({u"--data"_s, data, u"--listen"_s, u"127.0.0.1:%1"_s.arg(busyPort),
                                 u"--connection-password-file"_s, path(u"conn.pw"_s)});
    EXPECT_FALSE(leak.errorLines.join(u' ').contains(u"conn-pass"_s));
}

TEST_F(CommandLine, createsASetAndServesItUntilTerminated)
{
    const ProgramRun created = run(create(u"shop"_s) << u"--default"_s);
    ASSERT_EQ(created.exitCode, 0);
    EXPECT_FALSE(created.errorLines.join(u' ').contains(u"iterations"_s)) << "full strength is not announced";
    EXPECT_TRUE(QFile::exists(path(u"data/registry.sqlite"_s)));
    // The databases hold the password hashes and the books: the server's user alone reads them.
    for (const QString &name : {u"data"_s, u"data/sets"_s, u"data/registry.sqlite"_s, u"data/sets/shop.sqlite"_s}) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &st), 0) << name.toStdString();
        // The mask drops the file type bits and leaves the permissions. Directories also need the
        // execute bit to be entered, hence 0700 against 0600 for the files.
        EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << name.toStdString();
    }

    // The port is picked beforehand because the client must know where to connect, which listening
    // on port 0 would not tell it.
    const int port = freePort();
    ASSERT_GT(port, 0);
    QProcess server;
    server.start(program(),
                 {u"--data"_s, path(u"data"_s), u"--listen"_s, u"127.0.0.1:%1"_s.arg(port),
                  u"--connection-password-file"_s, path(u"conn.pw"_s), u"--session-idle-minutes"_s, u"30"_s});
    ASSERT_TRUE(server.waitForStarted());
    httplib::Client c("127.0.0.1", port);
    c.set_basic_auth("tamrix-1", "conn-pass"); // the trailing CR LF of the file is not part of it
    auto ask = [&] {
        return c.Post("/datasnap/rest/TServerMethods1/Get_Account", R"({"_parameters":["",null]})", "application/json");
    };
    httplib::Result res = ask();
    // waitForStarted only says that the process runs, not that it listens yet. A request that gets
    // no reply is repeated after 50 ms, up to 100 times, which allows at least five seconds. Any
    // HTTP reply ends the loop, even an error, and the status is checked afterwards.
    for (int i = 0; i < 100 && !res; ++i) {
        QThread::msleep(50);
        res = ask();
    }
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The quotes are part of the search, so only a whole JSON string matches, not a longer name
    // containing shop.
    EXPECT_NE(res->body.find("\"shop\""), std::string::npos);
    // On Unix this sends SIGTERM, and the server has ten seconds to finish with exit code 0.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 0);
}

// A test rig's cheap password hashes: the new set's admin hash names their count, and every start
// that makes them says so.
TEST_F(CommandLine, fewerHashIterationsAreStoredAndAnnounced)
{
    // A count of 1000 has to be accepted, while the bad starts above expect 999 to be refused.
    const QStringList cheap{u"--password-hash-iterations"_s, u"1000"_s};
    const ProgramRun created = run(create(u"rig"_s) + cheap);
    ASSERT_EQ(created.exitCode, 0);
    EXPECT_TRUE(created.errorLines.join(u' ').contains(u"1000 iterations, below the full strength"_s))
        << created.errorLines.join(u" | "_s).toStdString();
    {
        // The inner scope destroys the query and the connection object before removeDatabase
        // below, which needs the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"rig"_s);
        db.setDatabaseName(path(u"data/sets/rig.sqlite"_s));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"SELECT Pass_Hash FROM UserSecret WHERE U_Name = 'admin'"_s) && q.next());
        // The closing dollar sign matters: without it a count of 10000 would match as well.
        EXPECT_TRUE(q.value(0).toString().startsWith(u"pbkdf2-sha256$1000$"_s)) << q.value(0).toString().toStdString();
    }
    QSqlDatabase::removeDatabase(u"rig"_s);

    QProcess server;
    // No client connects in this test, so port 0 will do and the number need not be known.
    server.start(program(), QStringList{u"--data"_s, path(u"data"_s), u"--listen"_s, u"127.0.0.1:0"_s,
                                        u"--connection-password-file"_s, path(u"conn.pw"_s)} +
                                cheap);
    ASSERT_TRUE(server.waitForStarted());
    // waitForReadyRead watches the current read channel, which is standard output unless changed,
    // and the notice comes on standard error.
    server.setReadChannel(QProcess::StandardError);
    QByteArray said;
    // Output may arrive in pieces, so it is gathered until the word "listening" appears; the
    // notice must have been printed by then. The loop also gives up when ten seconds pass without
    // output or the process ends.
    while (!said.contains("listening") && server.waitForReadyRead(10000)) {
        said += server.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("1000 iterations, below the full strength")) << said.toStdString();
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
}

} // namespace
