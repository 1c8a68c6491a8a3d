// A pcscd of the test's own, in the foreground, that no other program on the machine sees and that
// sees nothing of the machine: it runs in a private mount namespace where its socket folder
// (/run/pcscd) is a folder of the test and its USB driver folder is empty, and it reads the test's
// reader configuration. The test's PC/SC calls reach it through PCSCLITE_CSOCK_NAME, which this
// process sets once (the client library reads it on first use).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace card_test {

class PrivatePcscd
{
public:
    // Points this process's PC/SC client at the socket of the daemons started here. Call before
    // any PC/SC call; every daemon of this process then uses the same socket path.
    static void routeClientHere();
    // Removes that socket folder once no daemon runs any more.
    static void removeSocketFolder();

    PrivatePcscd();
    ~PrivatePcscd();

    // Why no daemon can run on this machine (not root, packages missing), or empty.
    static QString unavailableReason();

    // Starts the daemon with one virtual reader of two slots listening on ports firstSlotPort()
    // and firstSlotPort() + 1, or with no reader at all. Returns false and sets *why on failure.
    bool start(bool withVirtualReader, QString *why);
    void stop();

    int firstSlotPort() const { return m_port; }
    // The daemon's log so far, for failure messages.
    QString log();

private:
    QProcess m_process;
    QTemporaryDir m_configDir;
    int m_port = 0;
    QByteArray m_log;
};

} // namespace card_test
