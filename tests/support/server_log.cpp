/*
 * Follows a growing log file by offset. unread() opens the file anew, returns what lies past
 * m_read and moves m_read on, so text copied to stderr by one public call is not repeated by the
 * other.
 */
#include "server_log.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {

constexpr int pollMs = 20;

void show(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

} // namespace

QByteArray ServerLog::unread()
{
    QFile log(m_path);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(m_read)) {
        return {};
    }
    const QByteArray text = log.readAll();
    m_read += text.size();
    return text;
}

void ServerLog::showUnread()
{
    show(unread());
}

int ServerLog::waitForListeningPort(const QProcess &program, int timeoutMs)
{
    static const QByteArray said = "listening on 127.0.0.1:";
    QByteArray written;
    for (int waited = 0; waited < timeoutMs; waited += pollMs) {
        const QByteArray more = unread();
        show(more);
        written += more;
        const qsizetype at = written.indexOf(said);
        const qsizetype end = at < 0 ? -1 : written.indexOf('\n', at);
        if (end >= 0) {
            return written.mid(at + said.size(), end - at - said.size()).trimmed().toInt();
        }
        if (program.state() != QProcess::Running) {
            return 0;
        }
        QThread::msleep(pollMs);
    }
    return 0;
}
