// What a server method gets besides its parameters: the caller's client id and session, the
// account set that Client_Database named (resolved by the dispatcher), and the method's one
// transaction on that set.
#pragma once

#include "db/transaction.h"
#include "registry.h"

#include <atomic>
#include <memory>
#include <optional>

class MethodContext
{
public:
    MethodContext(Registry &registry, QString clientId, std::optional<ClientSession> session);
    ~MethodContext();

    Registry &registry() { return m_registry; }
    const ServerConfig &config() const { return m_registry.config(); }
    const QString &clientId() const { return m_clientId; }
    const std::optional<ClientSession> &session() const { return m_session; }
    // The session, or NotLoggedIn.
    const ClientSession &requireSession() const;

    void setAccountSet(AccountSet set) { m_set = std::move(set); }
    // The set of Client_Database. Methods without that parameter have none (a programmer error to ask).
    const AccountSet &accountSet() const;
    db::DatabaseTarget accountSetTarget() const;

    // The method's transaction on its account set: opened once, committed by the method itself
    // (tx.commit()); the dispatcher rolls back whatever is still open when the method ends.
    db::Transaction &beginWrite();
    db::Transaction &beginRead();
    db::Transaction *transaction() { return m_tx.get(); }

    // A flag that the endpoint sets when the caller's connection closes, for long statements to stop
    // early; null when the endpoint cannot tell.
    void setClientGone(const std::atomic<bool> *flag) { m_clientGone = flag; }
    const std::atomic<bool> *clientGone() const { return m_clientGone; }

private:
    db::Transaction &begin(db::Access access);

    Registry &m_registry;
    QString m_clientId;
    std::optional<ClientSession> m_session;
    std::optional<AccountSet> m_set;
    std::unique_ptr<db::Transaction> m_tx;
    const std::atomic<bool> *m_clientGone = nullptr;
};
