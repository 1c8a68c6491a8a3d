#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <client_settings.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int startTimeoutMs = 15000;

bool writeSecret(const QString &path, const QByteArray &value)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(value) == value.size();
}

} // namespace

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void useTestSettings(const QString &dir, const QString &passwordFile)
{
    core::setSettingsDir(dir);
    core::IniFile(u"SysSetup.ini"_s).writeString(u"install"_s, u"password_file"_s, passwordFile);
}

TestServer::TestServer()
{
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return;
    }
    if (!writeSecret(passwordFile(), "conn-pass-42") ||
        !writeSecret(m_dir.filePath(u"admin.pwd"_s), QByteArray(adminPassword))) {
        m_error = u"cannot write the password files"_s;
        return;
    }
    if (!createAccountSet(QString::fromLatin1(accountSet), QString::fromUtf8(accountSetName), true)) {
        return;
    }
    m_port = freePort();
    start();
}

TestServer::~TestServer()
{
    stop();
}

bool TestServer::createAccountSet(const QString &sName, const QString &dbName, bool makeDefault)
{
    QStringList args = {u"--data"_s, m_dir.filePath(u"data"_s),  u"--create-account-set"_s,     sName, u"--name"_s,
                        dbName,      u"--admin-password-file"_s, m_dir.filePath(u"admin.pwd"_s)};
    if (makeDefault) {
        args << u"--default"_s;
    }
    QProcess create;
    create.start(QStringLiteral(WX_SERVER_BINARY), args);
    if (!create.waitForFinished(60000) || create.exitStatus() != QProcess::NormalExit || create.exitCode() != 0) {
        m_error = u"creating the account set failed: "_s + QString::fromLocal8Bit(create.readAllStandardError());
        return false;
    }
    return true;
}

bool TestServer::start()
{
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(WX_SERVER_BINARY),
                     {u"--data"_s, m_dir.filePath(u"data"_s), u"--listen"_s, u"127.0.0.1:%1"_s.arg(m_port),
                      u"--connection-password-file"_s, passwordFile()});
    if (!m_process->waitForStarted(startTimeoutMs) || !waitUntilListening()) {
        m_error = u"the server did not start listening on port %1"_s.arg(m_port);
        return false;
    }
    return true;
}

bool TestServer::waitUntilListening()
{
    for (int waited = 0; waited < startTimeoutMs; waited += 50) {
        if (m_process->state() != QProcess::Running) {
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void TestServer::stop()
{
    if (!m_process) {
        return;
    }
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

bool TestServer::execDirect(const QString &sName, const QString &sql, const QVariantList &binds)
{
    const QString connection = u"test-server-direct"_s;
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(m_dir.filePath(u"data/sets/"_s + sName.toLower() + u".sqlite"_s));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant &value : binds) {
                q.addBindValue(value);
            }
            done = q.exec();
            if (!done) {
                m_error = q.lastError().text();
            }
        } else {
            m_error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}
