// Bounds on one call of the client's SQL text (GetSearchData, Exe_SQL), so that a runaway statement
// cannot hold a worker, a lock or the server's memory: a time limit, a limit on the reply's size, and
// on PostgreSQL the connections of the restricted login. The values are server settings.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>

namespace db {

struct SqlTextLimits
{
    // How long one statement may take, waiting for a connection or a lock included.
    std::chrono::milliseconds timeLimit{30000};
    // The largest data packet a query may build; a larger result is refused before it is complete.
    qint64 maxReplyBytes = 256ll * 1024 * 1024;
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

    TextWatch(const SqlTextLimits &limits, const std::atomic<bool> *clientGone);

    Stop check() const;
    std::chrono::steady_clock::time_point deadline() const { return m_deadline; }
    const SqlTextLimits &limits() const { return m_limits; }
    // The reply's text for a stop.
    QString stopText(Stop stop) const;
    QString tooLargeText() const;

private:
    SqlTextLimits m_limits;
    const std::atomic<bool> *m_clientGone;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace db
