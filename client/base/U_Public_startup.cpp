// Starting the local application server on workstations configured for it.
#include "base/U_Public.h"
#include "base/client_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

constexpr int serverStartPauseMs = 1500; // gives the started server time to listen before the first call

bool nameMatches(const QString &executable, const QString &wanted)
{
    if (executable.isEmpty()) {
        return false;
    }
    return executable.compare(wanted, Qt::CaseInsensitive) == 0 ||
           QFileInfo(executable).fileName().compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

bool FindProcess(const QString &AFileName)
{
    const QDir proc(u"/proc"_s);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : entries) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric) {
            continue;
        }
        // The executable link is unreadable for other users' processes; argv[0] is always readable.
        const QString exe = QFileInfo(proc.filePath(pid + u"/exe"_s)).symLinkTarget();
        if (nameMatches(exe, AFileName)) {
            return true;
        }
        QFile cmdline(proc.filePath(pid + u"/cmdline"_s));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray first = cmdline.readAll().split('\0').value(0);
            if (nameMatches(QString::fromLocal8Bit(first), AFileName)) {
                return true;
            }
        }
    }
    return false;
}

void Open_Server(const QString &SoftExeName)
{
    const int version = core::softVer();
    if (version != 1 && version != 2) {
        return;
    }
    if (FindProcess(SoftExeName)) {
        return;
    }
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(SoftExeName);
    QString port = core::savedServerAddress().port;
    if (port.isEmpty()) {
        port = u"8080"_s;
    }
    const QStringList arguments = {u"--data"_s,
                                   core::localServerDataDir(),
                                   u"--listen"_s,
                                   u"127.0.0.1:"_s + port,
                                   u"--connection-password-file"_s,
                                   core::connectionPasswordFile()};
    // A failed start is not reported here: the connection step that follows reports the unreachable
    // server.
    if (QProcess::startDetached(program, arguments, QCoreApplication::applicationDirPath())) {
        QThread::msleep(serverStartPauseMs);
    }
}

} // namespace U_Public
