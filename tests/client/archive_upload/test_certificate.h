// A self-signed certificate for 127.0.0.1, made by openssl in a temporary folder for the test run.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TestCertificate
{
public:
    TestCertificate();
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString certFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("key.pem")); }

private:
    QTemporaryDir m_dir;
    QString m_error;
};
