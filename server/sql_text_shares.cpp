/*
 * Counts the running statements per login and per address under one mutex. take() waits until both
 * counts have room and returns a Turn, whose destructor lowers them again and wakes the waiters.
 */
#include "sql_text_shares.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

SqlTextShares::SqlTextShares(int perLogin, int perAddress, std::chrono::milliseconds wait)
    : m_perLogin(perLogin), m_perAddress(perAddress), m_wait(wait)
{
}

SqlTextShares::Turn::Turn(SqlTextShares &shares, QString login, QString address)
    : m_shares(&shares), m_login(std::move(login)), m_address(std::move(address))
{
}

SqlTextShares::Turn::Turn(Turn &&other) noexcept
    : m_shares(std::exchange(other.m_shares, nullptr)), m_login(std::move(other.m_login)),
      m_address(std::move(other.m_address))
{
}

SqlTextShares::Turn::~Turn()
{
    if (m_shares) {
        m_shares->giveBack(m_login, m_address);
    }
}

std::optional<SqlTextShares::Turn> SqlTextShares::take(const QString &login, const QString &address)
{
    std::unique_lock lock(m_mutex);
    // The mutex is released while waiting, and neither count is raised until both have room.
    const bool free = m_freed.wait_for(lock, m_wait, [&] {
        return m_byLogin.value(login) < m_perLogin && (address.isEmpty() || m_byAddress.value(address) < m_perAddress);
    });
    if (!free) {
        return std::nullopt;
    }
    ++m_byLogin[login];
    if (!address.isEmpty()) {
        ++m_byAddress[address];
    }
    return std::optional<Turn>(std::in_place, *this, login, address);
}

QString SqlTextShares::busyText() const
{
    return u"服务器繁忙，请稍后再试（同一操作员最多同时执行 %1 条、同一地址最多 %2 条SQL语句）"_s.arg(m_perLogin)
        .arg(m_perAddress);
}

void SqlTextShares::giveBack(const QString &login, const QString &address)
{
    {
        const std::lock_guard lock(m_mutex);
        // Entries at zero are removed, so the hashes hold only active logins and addresses.
        if (--m_byLogin[login] <= 0) {
            m_byLogin.remove(login);
        }
        if (!address.isEmpty() && --m_byAddress[address] <= 0) {
            m_byAddress.remove(address);
        }
    }
    // Waiters need different logins and addresses; waking just one might pick one that still has
    // no room.
    m_freed.notify_all();
}
