// The registry: the server-wide database beside the account sets (DIR/registry.sqlite, or the
// PostgreSQL database <prefix>_registry). It holds
//   account_set     the account sets that Get_Account lists
//   client_session  the login of each client id (czydl), so that every server instance sees it
//   password_proof  a client id's recent successful password check (Yz_use), which czydl requires
//   login_failure   password checks that were not passed, for the lock after repeated failures
//   callback_nonce  the nonces of the official-account platform's recent signed calls, so that a
//                   replayed call is refused by whichever instance it reaches
// Every function runs its own short transaction and throws db::DbError when the database fails.
// Sessions unused for the config's sessionIdleSeconds have ended: they are not found and are
// deleted at the next login.
#pragma once

#include "login_throttle.h"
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
    // The registry's own database, for the installation-wide tables kept beside the registry's
    // (vehicle pictures).
    const db::DatabaseTarget &target() const { return m_target; }

    QList<AccountSet> accountSets();
    // Finds a set by S_Name, without regard to case (names are unique that way).
    std::optional<AccountSet> findSet(const QString &sName);
    // Registers a set; `makeDefault` or being the first makes it the default (db_zt 1) and clears
    // the mark of the others. Throws db::DbError when the name is taken.
    void addSet(AccountSet set, bool makeDefault);

    // The live session of the client id (one that ended is deleted and not returned).
    std::optional<ClientSession> session(const QString &clientId);
    // Registers the session, and drops the sessions and proofs of every client that have ended.
    void saveSession(const ClientSession &session);
    // Notes that the session was used; writes at most once a minute (less for short idle times).
    void touch(const ClientSession &session, qint64 now);
    // Ends the session of that client id, if it has one.
    void endSession(const QString &clientId);
    // Ends every session of that operator, e.g. when it was stopped or deleted.
    void endSessions(const QString &sName, const QString &uName);
    // Another client's session of the same operator, seen at or after `since`.
    std::optional<ClientSession> otherSession(const QString &sName, const QString &uName, const QString &clientId,
                                              qint64 since);

    void recordProof(const QString &clientId, const QString &sName, const QString &uName, qint64 now);
    // True (and the proof is used up) when the client proved that operator's password at or after `since`.
    bool takeProof(const QString &clientId, const QString &sName, const QString &uName, qint64 since);

    // Counts a password check as failed before it runs, unless `limit` checks failed at or after
    // `since`; false then (the name is locked). One at a time per name, so that parallel attempts
    // cannot all pass the count before any of them is recorded.
    bool reserveAttempt(const QString &sName, const QString &uName, qint64 now, qint64 since, int limit);
    // After a passed check: the name's failures, the reserved one included, are forgotten.
    void clearFailures(const QString &sName, const QString &uName);

    // Notes the nonce of a signed platform call to the set, stamped `timestamp`; false when that
    // nonce was already taken (a replay). Nonces of calls stamped before `forgetBefore` are dropped:
    // such calls are refused as stale anyway.
    bool takeCallbackNonce(const QString &sName, const QString &nonce, qint64 timestamp, qint64 forgetBefore);

    LoginThrottle &loginThrottle() { return m_throttle; }

private:
    ServerConfig m_config;
    db::DatabaseTarget m_target;
    LoginThrottle m_throttle;
};

// Database files hold passwords' hashes and the shop's books: SQLite files (and the folder that
// holds them, where the journal files appear) are readable by the server's own user only. Creates
// the file empty (a valid empty database) when missing and narrows the modes of existing ones.
void restrictDatabaseFile(const QString &sqlitePath);
