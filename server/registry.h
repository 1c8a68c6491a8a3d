// The registry: the server-wide database beside the account sets (DIR/registry.sqlite, or the
// PostgreSQL database <prefix>_registry). It holds
//   account_set     the account sets that Get_Account lists
//   client_session  the login of each client id (czydl), so that every server instance sees it
//   password_proof  a client id's recent successful password check (Yz_use), which czydl requires
//   login_failure   failed password checks, for the lock after repeated failures
// Every function runs its own short transaction and throws db::DbError when the database fails.
#pragma once

#include "server_config.h"

#include <QList>
#include <optional>

struct AccountSet
{
    QString sName;  // S_Name: the database name the client sends as Client_Database
    QString dbName; // DB_Name: the display name
    int dbZt = 0;   // 1 = the default set
    QString rq;     // creation date
    QString ztbz;   // text of the default mark
    QString dbBz;   // remark
};

struct ClientSession
{
    QString clientId;
    QString sName;
    QString uName;
    int clientVer = 0;
    qint64 loginAt = 0; // seconds since the epoch
    qint64 lastSeen = 0;
};

class Registry
{
public:
    explicit Registry(const ServerConfig &config);

    // Creates the registry's database and tables when missing.
    void open();
    const ServerConfig &config() const { return m_config; }

    QList<AccountSet> accountSets();
    // Finds a set by S_Name, without regard to case (names are unique that way).
    std::optional<AccountSet> findSet(const QString &sName);
    // Registers a set; `makeDefault` or being the first makes it the default (db_zt 1) and clears
    // the mark of the others. Throws db::DbError when the name is taken.
    void addSet(AccountSet set, bool makeDefault);

    std::optional<ClientSession> session(const QString &clientId);
    void saveSession(const ClientSession &session);
    // Notes that the session was used; writes at most once a minute per session.
    void touch(const ClientSession &session, qint64 now);
    // Another client's session of the same operator, seen at or after `since`.
    std::optional<ClientSession> otherSession(const QString &sName, const QString &uName, const QString &clientId,
                                              qint64 since);

    void recordProof(const QString &clientId, const QString &sName, const QString &uName, qint64 now);
    // True (and the proof is used up) when the client proved that operator's password at or after `since`.
    bool takeProof(const QString &clientId, const QString &sName, const QString &uName, qint64 since);

    int failuresSince(const QString &sName, const QString &uName, qint64 since);
    void recordFailure(const QString &sName, const QString &uName, qint64 now);
    void clearFailures(const QString &sName, const QString &uName);

private:
    ServerConfig m_config;
    db::DatabaseTarget m_target;
};
