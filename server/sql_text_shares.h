// Fair shares of the server for SQL text: one login (an operator of an account set) and one client
// address may each run only so many statements at once. One more waits in line a short while for a
// turn, without a transaction, and is refused as busy when none comes; so a client that floods the
// server with heavy queries slows only itself.
#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

class SqlTextShares
{
public:
    SqlTextShares(int perLogin, int perAddress, std::chrono::milliseconds wait);

    // A statement's turn, given back when it is destroyed.
    class Turn
    {
    public:
        Turn(SqlTextShares &shares, QString login, QString address);
        ~Turn();
        Turn(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;

    private:
        SqlTextShares *m_shares;
        QString m_login;
        QString m_address;
    };

    // A turn for `login` from `address` (empty: not counted), or nothing when none came within the
    // wait.
    std::optional<Turn> take(const QString &login, const QString &address);
    QString busyText() const;

private:
    void giveBack(const QString &login, const QString &address);

    const int m_perLogin;
    const int m_perAddress;
    const std::chrono::milliseconds m_wait;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    QHash<QString, int> m_byLogin;
    QHash<QString, int> m_byAddress;
};
