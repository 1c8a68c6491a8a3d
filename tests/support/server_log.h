// The messages a test's server program writes to a file (QProcess::setStandardErrorFile), read in
// turn. The first start of such a program listens on a port of the kernel's choice and names it in
// its log, so that no other program can take the port between a probe and the bind.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

class QProcess;

class ServerLog
{
public:
    explicit ServerLog(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }
    // Waits up to timeoutMs for the program to name the port it listens on and returns it; 0 when
    // the program ends or says nothing first. What it reads goes to the test's output.
    int waitForListeningPort(const QProcess &program, int timeoutMs);
    // Copies to the test's output what the program wrote since it was last read.
    void showUnread();

private:
    QByteArray unread();
    QString m_path;
    qint64 m_read = 0;
};
