// A server-wide allowance of memory for one kind of buffer (request bodies, replies being built),
// shared by every thread: a holder takes bytes before it fills them and gives them back when the
// buffer is gone, so that the sum of those buffers never passes the limit whatever the clients send.
#pragma once

#include <QtGlobal>
#include <atomic>

class MemoryBudget
{
public:
    explicit MemoryBudget(qint64 limitBytes) : m_limit(limitBytes) {}
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    // False, taking nothing, when `bytes` more would pass the limit.
    bool take(qint64 bytes);
    void give(qint64 bytes);

    qint64 limit() const { return m_limit; }
    qint64 inUse() const { return m_used.load(); }
    // The most ever in use at once, for tests and the log.
    qint64 peak() const { return m_peak.load(); }

private:
    const qint64 m_limit;
    std::atomic<qint64> m_used = 0;
    std::atomic<qint64> m_peak = 0;
};

// One holder's share of a budget, given back when it is destroyed. Without a budget it holds nothing
// and every growth succeeds.
class BudgetHold
{
public:
    BudgetHold() = default;
    explicit BudgetHold(MemoryBudget *budget) : m_budget(budget) {}
    ~BudgetHold() { release(); }
    BudgetHold(BudgetHold &&other) noexcept;
    BudgetHold &operator=(BudgetHold &&other) noexcept;

    // Holds `total` bytes in all (more or fewer than now); false, holding what it held, when the
    // budget has not that much left.
    bool growTo(qint64 total);
    void release();
    qint64 held() const { return m_held; }
    const MemoryBudget *budget() const { return m_budget; }

private:
    MemoryBudget *m_budget = nullptr;
    qint64 m_held = 0;
};
