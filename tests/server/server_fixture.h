// A server for tests: a temporary data folder (SQLite) or uniquely named PostgreSQL databases, one
// account set "demo" whose admin password is adminPassword, and the server running in-process on
// 127.0.0.1 with a free port. Calls go through a raw HTTP client, as the real client's would.
// Password hashes are made at the fewest iterations the server takes, so that fixtures and logins
// do not spend the test's time in hashing; a suite whose point is the cost of a check raises the
// count in adjustConfig and stores its operators' hashes at that count (passwordHash).
#pragma once

#include "account_sets.h"
#include "server_instance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>

inline const QString adminPassword = QStringLiteral("secret1");
inline const QByteArray connectionPassword = "conn-pass";

struct Reply
{
    int status = 0;
    QJsonObject json;
    // The "result" array of a 200 reply; its last value is the method's result.
    QJsonArray result() const { return json.value(QStringLiteral("result")).toArray(); }
    int code() const { return result().last().toInt(); }
    QString text(int i) const { return result().at(i).toString(); }
    QString error() const { return json.value(QStringLiteral("error")).toString(); }
};

class DataPacket;

// The wire form of `packet` after `change`, for rows that a client completes before it shows them.
// Fails the test when the packet does not decode.
QJsonObject changedPacket(const QJsonObject &packet, const std::function<void(DataPacket &)> &change);

class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Settings of a suite's servers, changed before the first one starts.
    virtual void adjustConfig(ServerConfig &) {}

    bool postgres() const { return m_config.usePostgres; }
    const ServerConfig &config() const { return m_config; }
    // Starts (another) server instance on the same databases; returns its port.
    int startInstance();
    // The port of the first instance.
    int port() const;
    void stopInstances();

    Reply call(const QString &method, const QJsonArray &params, const QString &clientId = defaultClient, int port = 0,
               const QByteArray &password = connectionPassword);
    // Yz_use and czydl for `clientId`; fails the test when either refuses.
    void logIn(const QString &clientId = defaultClient, const QString &user = QStringLiteral("admin"),
               const QString &password = adminPassword, int port = 0);
    // A query run by the test itself on the demo set, bypassing the server's methods.
    QVariant scalar(const QString &sql, const QVariantList &binds = {});
    void execDirect(const QString &sql, const QVariantList &binds = {});
    // A hash of `password` as the suite's servers make it, for operators a test stores itself.
    QString passwordHash(const QString &password) const;

    static inline const QString defaultClient = QStringLiteral("tamrix-0123456789ABCDEF0123456789ABCDEF");

    httplib::Client client(int port = 0);

private:
    QTemporaryDir m_dir;
    ServerConfig m_config;
    std::vector<std::unique_ptr<ServerInstance>> m_instances;
    bool m_skipped = false;
};
