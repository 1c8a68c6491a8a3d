// Bounds on one call of the client's SQL text (GetSearchData, Exe_SQL), so that a runaway statement
// cannot hold a worker, a lock or the server's memory: a time limit, a limit on the reply's size, and
// on PostgreSQL the connections of the restricted login. The values are server settings.
#pragma once

#include "memory_budget.h"

#include <QString>
#include <atomic>
#include <chrono>

namespace db {

struct SqlTextLimits
{
    // How long one statement may take, waiting for a connection or a lock included.
    std::chrono::milliseconds timeLimit{30000};
    // The largest data packet a query may build, counted as each row is added and before each cell
    // is copied; a larger result is refused before it is complete.
    qint64 maxReplyBytes = 256ll * 1024 * 1024;
    // Every reply being built or sent at once, server-wide (see TextWatch::admitRow); a query that
    // would pass it is cancelled.
    qint64 replyBudgetBytes = 512ll * 1024 * 1024;
    // Statements of SQL text that one login (an operator of a set) and one client address may run at
    // once; one more waits in line up to shareWait for a turn, then is refused as busy.
    int statementsPerLogin = 4;
    int statementsPerAddress = 4;
    std::chrono::milliseconds shareWait{2000};
    // PostgreSQL: open connections of the restricted login per account set, and how long an unused
    // one stays open.
    int pgConnections = 16;
    std::chrono::seconds pgIdleTime{60};
};

// What a running statement of client SQL text looks at between steps: its deadline, and a flag that
// the caller sets when its client has gone (null: the caller cannot tell).
class TextWatch
{
public:
    enum class Stop { None, TimeLimit, ClientGone };

    // A packet held for the reply counts about twice its size: itself and the reply text encoded
    // from it, which exist together until the reply is made.
    static constexpr int replyCopies = 2;

    // `replyHold`: the call's share of the server's reply budget (null: no budget).
    TextWatch(const SqlTextLimits &limits, const std::atomic<bool> *clientGone, BudgetHold *replyHold = nullptr);

    Stop check() const;
    std::chrono::steady_clock::time_point deadline() const { return m_deadline; }
    const SqlTextLimits &limits() const { return m_limits; }
    // The reply's text for a stop.
    QString stopText(Stop stop) const;
    QString tooLargeText() const;
    // The reply's text for a command whose value would be longer than the reply limit (SQLite makes
    // none on the connections of SQL text).
    QString valueTooLongText() const;
    // Before a row is copied into a packet that now takes `packetBytes`: empty when a row of
    // `rowBytes` more keeps within the reply limit and the server's reply budget (which it then
    // holds), else the refusal's text.
    QString admitRow(qint64 packetBytes, qint64 rowBytes) const;

private:
    double replyMegabytes() const;

    SqlTextLimits m_limits;
    const std::atomic<bool> *m_clientGone;
    BudgetHold *m_replyHold;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace db
