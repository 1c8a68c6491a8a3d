// What a server method gets besides its parameters: the caller's client id, session and address,
// the account set that Client_Database named (resolved by the dispatcher), and the method's one
// transaction on that set.
#pragma once

#include "db/memory_budget.h"
#include "db/transaction.h"
#include "operator_standing.h"
#include "registry.h"
#include "sql_text_shares.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

// Where a call comes from, as its connection tells.
struct CallOrigin
{
    QString peerAddress; // the client's network address; empty when the call came some other way
    // Set when the caller's connection closes, for long statements to stop early; null when the
    // endpoint cannot tell.
    const std::atomic<bool> *clientGone = nullptr;
};

class MethodContext
{
public:
    MethodContext(Registry &registry, QString clientId, std::optional<ClientSession> session, CallOrigin origin = {});
    ~MethodContext();

    Registry &registry() { return m_registry; }
    const ServerConfig &config() const { return m_registry.config(); }
    const QString &clientId() const { return m_clientId; }
    // Unlike the client id, which the client chooses, the address the connection came from.
    const QString &peerAddress() const { return m_origin.peerAddress; }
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

    // The server's clock: entry times, and the date in a bill's number. Tests fix it through
    // fixClock; everything that writes a time reads it here.
    QDateTime now() const;
    static void fixClock(std::optional<QDateTime> fixed);

    // The one rights test of every write method: position `position` (1-based) of the operator's
    // rights string `group` (1 U_Setup, 2 U_Purchase, 3 U_Sale, 4 U_Wx, 5 U_Kc, 6 U_Money,
    // 7 U_Other, 8 U_Member, 9 U_mr) must be there and not "0"; the operator "admin" passes.
    // Throws Refusal "您没有权限操作该功能！" otherwise, NotLoggedIn without a session. Tests the
    // operator's row as the dispatcher read it at the start of the call (setOperatorStanding), so a
    // call reads it once however many rights it tests; without one it reads the row through the
    // method's transaction when one is open, else on its own before the method begins one.
    void requireRight(int group, int position);
    // The same test without the refusal, for a write that any of several rights allows.
    bool hasRight(int group, int position);
    void setOperatorStanding(OperatorStanding standing) { m_standing = std::move(standing); }

    const std::atomic<bool> *clientGone() const { return m_origin.clientGone; }

    // The call's share of the server's budget for replies: what it builds holds bytes there until
    // its reply has been sent (the dispatcher passes the share on with the reply).
    void setReplyBudget(MemoryBudget *budget) { m_replyHold = std::make_shared<BudgetHold>(budget); }
    BudgetHold *replyHold() { return m_replyHold.get(); }
    std::shared_ptr<BudgetHold> replyHoldShare() const { return m_replyHold; }

    // The server's shares of SQL text (null: none, as in calls that do not come through the
    // dispatcher).
    void setSqlTextShares(SqlTextShares *shares) { m_sqlTextShares = shares; }
    SqlTextShares *sqlTextShares() const { return m_sqlTextShares; }

    // Statements of a posting method stop at this time (the method's transaction then fails, and
    // the dispatcher answers that the bill ran out of time); set before the transaction begins.
    void setDeadline(std::chrono::steady_clock::time_point deadline) { m_deadline = deadline; }

private:
    db::Transaction &begin(db::Access access);

    Registry &m_registry;
    QString m_clientId;
    std::optional<ClientSession> m_session;
    std::optional<AccountSet> m_set;
    std::unique_ptr<db::Transaction> m_tx;
    CallOrigin m_origin;
    std::optional<OperatorStanding> m_standing;
    std::shared_ptr<BudgetHold> m_replyHold = std::make_shared<BudgetHold>();
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    SqlTextShares *m_sqlTextShares = nullptr;
};
