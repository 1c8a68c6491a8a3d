// The real application server for client tests: a temporary data folder with one account set, a
// connection password file, and the server listening on a free loopback port. It can be stopped and
// started again on the same port.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestServer
{
public:
    static constexpr auto adminPassword = "admin-secret-1";
    static constexpr auto accountSet = "wx_client_test";
    static constexpr auto accountSetName = "测试账套";

    // Creates the account set and starts listening; check ok() and error().
    TestServer();
    ~TestServer();

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    int port() const { return m_port; }
    QString dir() const { return m_dir.path(); }
    QString passwordFile() const { return m_dir.filePath(QStringLiteral("connection.pwd")); }

    // Creates one more account set (not the default unless asked).
    bool createAccountSet(const QString &sName, const QString &dbName, bool makeDefault);
    bool start();
    void stop();
    // Runs one statement on an account set's file, past the server: for fixture rows that SQL text
    // may not write (operators, card passwords) and whose named methods do not exist yet.
    bool execDirect(const QString &sName, const QString &sql, const QVariantList &binds = {});

private:
    bool waitUntilListening();
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};

// Points the client's settings at a temporary folder whose SysSetup.ini names the server's
// connection password file.
void useTestSettings(const QString &dir, const QString &passwordFile);
// A free loopback port (bound and released).
int freePort();
