/*
 * Runs pcscd as a child process in a mount namespace of its own and reports when it can serve
 * PC/SC calls. start() ends an earlier daemon, writes a fresh reader configuration, launches a
 * shell script through unshare and then polls until a client context can be established. The
 * socket folder lies outside the namespace and is bind-mounted into it, so daemon and client meet
 * at the same socket file under two paths. What the child prints gathers in m_log, which start()
 * empties and its failure texts quote.
 */
#include "private_pcscd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <winscard.h>

using namespace Qt::Literals::StringLiterals;

namespace card_test {
namespace {

const QString pcscdPath = u"/usr/sbin/pcscd"_s;
const QString unsharePath = u"/usr/bin/unshare"_s;
const QString virtualReaderDriver = u"/usr/lib/pcsc/drivers/serial/libifdvpcd.so"_s;
constexpr int startTimeoutMs = 15000;
constexpr int stopTimeoutMs = 5000;

// The folder that stands in for /run/pcscd inside the daemon's namespace; one per test process.
QString socketFolder()
{
    // Computed once, so the client's environment variable, the bind mount and the cleanup all use
    // the same path. The process id keeps test processes that run side by side apart: process 4711
    // gets wx-pcscd-4711 in the temporary folder.
    static const QString folder = [] {
        const QString path = QDir::tempPath() + u"/wx-pcscd-%1"_s.arg(getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

bool portIsFree(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(quint16(port));
    // Binding to INADDR_ANY without SO_REUSEADDR fails when another socket listens on the port, on
    // whichever local address.
    const bool free = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return free;
}

// Two neighbouring free ports, for the two slots of the virtual reader.
int freePortPair()
{
    // Port 0 lets the kernel pick a free port, but says nothing about its neighbour, so that one
    // is tested separately. If the kernel gives 40001 and 40002 is taken, the next attempt starts
    // with a new port. After 50 attempts the result is 0, which start() treats as a failure.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t length = sizeof address;
        int port = 0;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        if (fd >= 0) {
            close(fd);
        }
        if (port > 0 && port < 65535 && portIsFree(port) && portIsFree(port + 1)) {
            return port;
        }
    }
    return 0;
}

// Runs inside the new mount namespace; $1 is the socket folder, $2 the reader configuration folder.
const QString namespaceScript = uR"(set -e
mount -t tmpfs none /run
mkdir /run/pcscd
mount --bind "$1" /run/pcscd
if [ -d /usr/lib/pcsc/drivers ]; then mount -t tmpfs none /usr/lib/pcsc/drivers; fi
exec /usr/sbin/pcscd --foreground --config "$2"
)"_s;

// Makes a real round trip to the daemon, because the socket file can exist before the daemon
// answers on it.
bool acceptsClients()
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) {
        return false;
    }
    SCardReleaseContext(context);
    return true;
}

} // namespace

void PrivatePcscd::routeClientHere()
{
    qputenv("PCSCLITE_CSOCK_NAME", QFile::encodeName(socketFolder() + u"/pcscd.comm"_s));
}

void PrivatePcscd::removeSocketFolder()
{
    QDir(socketFolder()).removeRecursively();
}

PrivatePcscd::PrivatePcscd()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

PrivatePcscd::~PrivatePcscd()
{
    // Has to happen in the destructor's body: m_configDir is declared after m_process and so is
    // destroyed first, which would delete the configuration under a running daemon.
    stop();
}

QString PrivatePcscd::unavailableReason()
{
    if (geteuid() != 0) {
        return u"a private pcscd needs root (for its own mount namespace)"_s;
    }
    for (const QString &file : {pcscdPath, unsharePath, virtualReaderDriver}) {
        if (!QFile::exists(file)) {
            return u"%1 is missing (packages pcscd, vsmartcard-vpcd, util-linux)"_s.arg(file);
        }
    }
    return {};
}

bool PrivatePcscd::start(bool withVirtualReader, QString *why)
{
    // Stops before clearing the log, since stop() appends the old daemon's last output to m_log.
    stop();
    m_log.clear();
    if (!m_configDir.isValid()) {
        *why = u"no temporary folder"_s;
        return false;
    }
    const QString confDir = m_configDir.filePath(u"reader.conf.d"_s);
    // Starts from an empty folder, so a reader configured by an earlier start() does not show up
    // in a daemon started without one.
    QDir(confDir).removeRecursively();
    QDir().mkpath(confDir);
    if (withVirtualReader) {
        m_port = freePortPair();
        // The driver is copied because the daemon's namespace hides the drivers folder.
        const QString driver = m_configDir.filePath(u"libifdvpcd.so"_s);
        // QFile::copy() refuses to overwrite, so a copy left by an earlier start() has to go
        // first.
        QFile::remove(driver);
        // Lives only in this block: its destructor flushes and closes the file before the daemon
        // is launched and reads it.
        QFile conf(confDir + u"/virtual"_s);
        if (m_port == 0 || !QFile::copy(virtualReaderDriver, driver) || !conf.open(QIODevice::WriteOnly)) {
            *why = u"cannot prepare the reader configuration"_s;
            return false;
        }
        // A device name of /dev/null makes the driver listen for cards on the port.
        conf.write(u"FRIENDLYNAME \"Test Reader\"\nDEVICENAME /dev/null:%1\nLIBPATH %2\nCHANNELID %1\n"_s.arg(m_port)
                       .arg(driver)
                       .toUtf8());
    }
    const QString socket = socketFolder() + u"/pcscd.comm"_s;
    // A socket file left by an earlier daemon would satisfy the exists() check below too early.
    QFile::remove(socket);
    // After -c and the script, the next argument becomes $0 and the two folders $1 and $2. Both
    // unshare and the script's last line replace themselves by exec, so the process held by
    // m_process ends up being pcscd itself and terminate() reaches it directly.
    m_process.start(unsharePath, {u"--mount"_s, u"--propagation"_s, u"private"_s, u"/bin/sh"_s, u"-c"_s,
                                  namespaceScript, u"sh"_s, socketFolder(), confDir});
    if (!m_process.waitForStarted()) {
        *why = u"cannot start %1: %2"_s.arg(unsharePath, m_process.errorString());
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < startTimeoutMs) {
        // Serves as the pause between two looks and also lets QProcess notice output and an exit
        // without an event loop.
        m_process.waitForReadyRead(100);
        m_log += m_process.readAll();
        // A failed mount ends up here too, since the script runs with set -e and exits at the
        // first error.
        if (m_process.state() != QProcess::Running) {
            *why = u"pcscd stopped at start: %1"_s.arg(QString::fromLocal8Bit(m_log));
            return false;
        }
        if (QFile::exists(socket) && acceptsClients()) {
            return true;
        }
    }
    *why = u"pcscd did not get ready: %1"_s.arg(QString::fromLocal8Bit(m_log));
    stop();
    return false;
}

void PrivatePcscd::stop()
{
    // Makes repeated calls harmless, as start(), its timeout path and the destructor each call
    // this.
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
    }
    // Collected after the exit, so log() still shows what the daemon printed while shutting down.
    m_log += m_process.readAll();
}

QString PrivatePcscd::log()
{
    m_log += m_process.readAll();
    return QString::fromLocal8Bit(m_log);
}

} // namespace card_test
