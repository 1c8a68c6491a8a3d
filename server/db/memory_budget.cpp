/*
 * Lock-free accounting of a shared byte limit, and the move-only hold that returns its share. A
 * hold passes only the difference between its old and new totals to the budget.
 */
#include "memory_budget.h"

#include <utility>

bool MemoryBudget::take(qint64 bytes)
{
    // A failed exchange reloads `used`, so the limit is tested again against the current count.
    qint64 used = m_used.load();
    do {
        if (used + bytes > m_limit) {
            return false;
        }
    } while (!m_used.compare_exchange_weak(used, used + bytes));
    qint64 peak = m_peak.load();
    while (used + bytes > peak && !m_peak.compare_exchange_weak(peak, used + bytes)) {
    }
    return true;
}

void MemoryBudget::give(qint64 bytes)
{
    m_used.fetch_sub(bytes);
}

BudgetHold::BudgetHold(BudgetHold &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_held(std::exchange(other.m_held, 0))
{
}

BudgetHold &BudgetHold::operator=(BudgetHold &&other) noexcept
{
    if (this != &other) {
        release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_held = std::exchange(other.m_held, 0);
    }
    return *this;
}

bool BudgetHold::growTo(qint64 total)
{
    if (!m_budget) {
        return true;
    }
    // Going from 100 to 250 bytes takes 150; a refusal leaves m_held at 100.
    if (total > m_held && !m_budget->take(total - m_held)) {
        return false;
    }
    if (total < m_held) {
        m_budget->give(m_held - total);
    }
    m_held = total;
    return true;
}

void BudgetHold::release()
{
    if (m_budget && m_held > 0) {
        m_budget->give(m_held);
    }
    // The budget pointer stays, so the hold can grow again.
    m_held = 0;
}
