// A receipt through a real CUPS scheduler: a private cupsd on a loopback port with its own
// configuration folder, a raw queue whose device is a listener of this test, and the bytes that
// arrive there compared with the fixture. Skips itself when cupsd cannot run here.
#include "printing/U_Print_receipt.h"
#include "raw_printer/cups_spooler.h"
#include "receipt_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto cupsdPath = "/usr/sbin/cupsd";
constexpr int startTimeoutMs = 15000;
constexpr int deliveryTimeoutMs = 30000; // the scheduler starts the backend within a second or two

int listeningSocket(int *port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Finds a port by listening on it briefly. It is closed again on return, so cupsd can bind it, or
// a test can use it as an address where nobody answers. The result is 0 if no listener could be
// opened.
int freePort()
{
    int port = 0;
    const int fd = listeningSocket(&port);
    if (fd >= 0) {
        close(fd);
    }
    return port;
}

bool canConnect(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

// The "printer": accepts one connection on 127.0.0.1 and keeps everything sent until the sender
// closes it.
class LoopbackPrinter
{
public:
    // Relies on m_port being declared before m_fd: members are initialised in that order, so
    // m_port is set to 0 first and then filled in by listeningSocket(). Declared the other way
    // round, the 0 would overwrite the port.
    LoopbackPrinter() : m_fd(listeningSocket(&m_port)) {}
    ~LoopbackPrinter()
    {
        // Lets a waiting thread give up within about 100 ms, so a test that ends early does not
        // sit out the 30-second delivery timeout in join().
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_fd >= 0) {
            close(m_fd);
        }
    }

    bool isListening() const { return m_fd >= 0; }
    int port() const { return m_port; }

    // Separate from the constructor, since only a test that expects a job needs the thread. A
    // sender that connects earlier waits in the listen queue until accept().
    void start()
    {
        m_thread = std::thread([this] { receive(); });
    }
    // Waits until the sender closed its connection; returns what it sent.
    QByteArray waitForJob()
    {
        // m_bytes needs no lock, because it is read only after the join. Without a start() there
        // is nothing to join and the result is empty.
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_bytes;
    }

private:
    bool waitReadable(int fd, int timeoutMs)
    {
        // Waits in slices of 100 ms to look at m_stop in between; 30000 ms makes 300 slices. A
        // closed connection also counts as readable, and the read that follows then returns 0.
        for (int waited = 0; waited < timeoutMs && !m_stop; waited += 100) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                return true;
            }
        }
        return false;
    }

    void receive()
    {
        if (!waitReadable(m_fd, deliveryTimeoutMs)) {
            return;
        }
        const int client = accept(m_fd, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char buffer[4096];
        // The timeout starts anew for each chunk, so it limits silence between chunks rather than
        // the length of the whole job.
        while (waitReadable(client, deliveryTimeoutMs)) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            m_bytes.append(buffer, n);
        }
        close(client);
    }

    int m_port = 0;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    QByteArray m_bytes;
};

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

class PrivateCups : public ::testing::Test
{
protected:
    // Brings up the scheduler in a fixed order: folders, port, the three configuration files, the
    // process, and last the client's server setting. A machine that cannot run cupsd leads to a
    // skip, while trouble with the test's own files or listener is a failure.
    void SetUp() override
    {
        if (!QFileInfo(QString::fromLatin1(cupsdPath)).isExecutable()) {
            GTEST_SKIP() << "cupsd is not installed (Debian packages cups and cups-client)";
        }
        if (geteuid() != 0) {
            GTEST_SKIP() << "a private cupsd needs root: its backends change to the lp user";
        }
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_printer.isListening());
        // The backends run as lp and must reach the spool folder below this one.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // These are the folders cups-files.conf names below, all under the temporary folder, so
        // they vanish together with it.
        for (const char *sub : {"etc", "spool", "cache", "state", "log", "tmp", "ssl"}) {
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(sub)));
        }
        // Chosen before the configuration is written, because the Listen line needs the number.
        m_port = freePort();
        const QString root = m_dir.path();
        const QString device = u"socket://127.0.0.1:%1"_s.arg(m_printer.port());
        // Only the loopback address may connect, and the open policy without authentication lets
        // jobs in without a password.
        ASSERT_TRUE(
            writeFile(root + u"/etc/cupsd.conf"_s,
                      u"Listen 127.0.0.1:%1\nLogLevel info\nBrowsing No\nBrowseLocalProtocols none\n"
                      "DefaultAuthType None\nWebInterface No\n"
                      "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s.arg(m_port)));
        // The single arg() call replaces each %1 with the temporary folder, which keeps the spool,
        // cache, state and logs away from a cupsd installed on the machine.
        ASSERT_TRUE(writeFile(root + u"/etc/cups-files.conf"_s,
                              u"ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                              "TempDir %1/tmp\nServerKeychain %1/ssl\nCreateSelfSignedCerts no\n"
                              "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                              "Printcap %1/state/printcap\nFileDevice No\nSystemGroup root\n"_s.arg(root)));
        // Two queues share the listener as their device. wxraw takes jobs, while wxclosed exists
        // but rejects them, which lets a test tell a refused job from an unknown printer.
        ASSERT_TRUE(writeFile(
            root + u"/etc/printers.conf"_s,
            u"<Printer wxraw>\nDeviceURI %1\nState Idle\nAccepting Yes\nShared No\n</Printer>\n"
            "<Printer wxclosed>\nDeviceURI %1\nState Idle\nAccepting No\nShared No\n</Printer>\n"_s.arg(device)));

        m_cupsd.setProgram(QString::fromLatin1(cupsdPath));
        // With -f the scheduler stays in the foreground, so QProcess keeps hold of it and
        // TearDown() can end it.
        m_cupsd.setArguments(
            {u"-f"_s, u"-c"_s, root + u"/etc/cupsd.conf"_s, u"-s"_s, root + u"/etc/cups-files.conf"_s});
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(startTimeoutMs)) {
            GTEST_SKIP() << "cupsd could not start: " << m_cupsd.errorString().toStdString();
        }
        // A successful connection is the sign of readiness. An exit of cupsd ends the wait at
        // once, otherwise it stops after 150 pauses of 100 ms, and the skip message carries the
        // output and the log.
        for (int waited = 0; !canConnect(m_port); waited += 100) {
            if (m_cupsd.state() != QProcess::Running || waited >= startTimeoutMs) {
                GTEST_SKIP() << "cupsd did not come up on port " << m_port << ": " << m_cupsd.readAll().toStdString()
                             << errorLog().toStdString();
            }
            QThread::msleep(100);
        }
        // This thread's libcups now talks to the private scheduler only.
        cupsSetServer(u"127.0.0.1:%1"_s.arg(m_port).toUtf8().constData());
    }

    void TearDown() override
    {
        // Returns libcups to its default server, so later code in this thread does not talk to a
        // port that is gone. GoogleTest calls TearDown() after a skipped SetUp() as well, hence
        // the state check before stopping the process.
        cupsSetServer(nullptr);
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    // The last 2000 bytes are enough for a failure message; a log that does not exist yet gives an
    // empty text.
    QByteArray errorLog() const
    {
        QFile log(m_dir.path() + u"/log/error_log"_s);
        return log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
    }

    // Writes the settings file that names the queue to print on. The printer's name is part of the
    // file name, so a test that uses two printers gets two files.
    QString topUpSettings(const QString &printer)
    {
        const QString path = m_dir.path() + u"/SysSetup_%1.ini"_s.arg(printer);
        writeFile(
            path,
            u"[F_Print_Setup]\nPrint_Name=%1\nbt1=欢迎光临\nbt2=汽配会员店\njz1=谢谢惠顾\njz2=\nkh=2\nqx=1\nfs=1\n"_s
                .arg(printer));
        return path;
    }

    // Fixed values, because the printed result is compared with a stored fixture. Changing one
    // here means the fixture has to match again.
    static U_Record::TPrint_Hycz topUp()
    {
        U_Record::TPrint_Hycz record;
        record.hykh = u"A001"_s;
        record.hymc = u"张三"_s;
        record.rq = u"2026-12-15 10:00:00"_s;
        record.knje = Currency::fromUnits(3505000);
        record.czje = Currency::fromInteger(100);
        record.yhje = Currency::fromUnits(205000);
        record.czy = u"admin"_s;
        record.fkfs = u"现金"_s;
        return record;
    }

    // Handed to the printing call in place of the current time, so the receipt does not depend on
    // when the test runs.
    static QDateTime printTime() { return QDateTime(QDate(2026, 12, 15), QTime(10, 1, 2)); }

    // The order matters at destruction, which runs backwards: first the scheduler process goes,
    // then the listener its queues point to, and the folder with its files last.
    QTemporaryDir m_dir;
    LoopbackPrinter m_printer;
    QProcess m_cupsd;
    int m_port = 0;
};

} // namespace

TEST_F(PrivateCups, topUpReceipt_reachesThePrinterByteForByteAsJobPOS_Print)
{
    // Begins to accept before the job is sent; the 30-second wait for a connection counts from
    // here.
    m_printer.start();
    platform::raw_printer::CupsSpooler spooler;
    const receipt::ReceiptResult result = U_Print::Print_hycz(topUp(), topUpSettings(u"wxraw"_s), spooler, printTime());
    ASSERT_EQ(result.outcome, receipt::ReceiptOutcome::Printed) << result.error.toStdString() << "\nscheduler log:\n"
                                                                << errorLog().toStdString();

    // Returns once the backend closes its connection, so the comparison sees the complete job and
    // not a first part of it.
    const QByteArray received = m_printer.waitForJob();
    EXPECT_SAME_BYTES(receipt_test::readHexFixture(u"top_up_receipt.hex"_s), received);
    if (received.isEmpty()) {
        ADD_FAILURE() << "nothing arrived; scheduler log:\n" << errorLog().toStdString();
    }

    // Asks the scheduler itself, over a separate connection, how the job was filed, as title and
    // format cannot be seen in the bytes at the device.
    http_t *http = httpConnect2("127.0.0.1", m_port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ASSERT_NE(http, nullptr);
    cups_job_t *jobs = nullptr;
    // The job has probably finished by now, so completed jobs are asked for too, and the 0
    // includes those of all users. A count of one shows that the receipt was sent as a single job.
    const int count = cupsGetJobs2(http, &jobs, "wxraw", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(jobs[0].title, "POS_Print");
    EXPECT_STREQ(jobs[0].format, CUPS_FORMAT_RAW);
    // Frees the strings inside the jobs as well, so it has to follow the checks on title and
    // format.
    cupsFreeJobs(count, jobs);
    httpClose(http);
}

// Goes through four refusals: an unknown queue asked for directly, a receipt for that queue, a
// queue that rejects jobs, and a scheduler that cannot be reached. m_printer is not started, since
// no job should get as far as the device.
TEST_F(PrivateCups, refusalsOfTheSchedulerComeBackAsErrors)
{
    platform::raw_printer::CupsSpooler spooler;
    QString error;
    EXPECT_FALSE(spooler.hasPrinter(u"nosuch"_s, &error));
    EXPECT_TRUE(error.contains(u"nosuch"_s)) << error.toStdString();

    const receipt::ReceiptResult unknown =
        U_Print::Print_hycz(topUp(), topUpSettings(u"nosuch"_s), spooler, printTime());
    EXPECT_EQ(unknown.outcome, receipt::ReceiptOutcome::PrinterUnavailable);

    // The queue exists, so the outcome is Failed and not PrinterUnavailable as for the unknown
    // name above.
    const receipt::ReceiptResult closed =
        U_Print::Print_hycz(topUp(), topUpSettings(u"wxclosed"_s), spooler, printTime());
    EXPECT_EQ(closed.outcome, receipt::ReceiptOutcome::Failed);
    EXPECT_TRUE(closed.error.contains(u"wxclosed"_s)) << closed.error.toStdString();

    // Comes last because it cuts this thread off from the private scheduler; TearDown() resets the
    // server afterwards. wxraw is a valid queue there, so the refusal can only come from the
    // missing connection.
    cupsSetServer(u"127.0.0.1:%1"_s.arg(freePort()).toUtf8().constData()); // nobody listens there
    EXPECT_FALSE(spooler.hasPrinter(u"wxraw"_s, &error));
    EXPECT_FALSE(error.isEmpty());
}
