// Limits on the password checks of logins, which cost a quarter of a second of processor time each.
//
// At most concurrentPasswordChecks run at once in this server; a check finding them all busy waits
// in a short line (passwordCheckWaitMs, at most passwordCheckLine waiting) for a free one, so that
// the counters of a shop logging in at the same moment all get in, while a flood of logins still
// holds only a few of the worker threads that logged-in clients wait for. Beyond the line or the
// wait the check is refused as busy.
//
// An address gets loginAttemptsPerMinute failed checks; only a check that fails counts, so the
// counters of a branch sharing one address log in as often as they need to. Checks still running
// count provisionally, so that parallel guesses from one address get no more than the rate. The rate
// is counted per address, not per client id, because a client names its id freely; an IPv6 address
// counts with its whole /64, which one host commonly holds.
#pragma once

#include "server_config.h"

#include <QHash>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <utility>

class LoginThrottle
{
public:
    explicit LoginThrottle(const ServerConfig &config);

    // One check's slot, held while the password is hashed; false when the check is refused. The
    // check counts as failed toward its address's rate unless passed() was called.
    class Slot
    {
    public:
        Slot() = default;
        Slot(LoginThrottle *owner, QString key) : m_owner(owner), m_key(std::move(key)) {}
        Slot(Slot &&other) noexcept
            : m_owner(std::exchange(other.m_owner, nullptr)), m_key(std::move(other.m_key)), m_passed(other.m_passed)
        {
        }
        ~Slot();
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        explicit operator bool() const { return m_owner != nullptr; }
        void passed() { m_passed = true; }

    private:
        LoginThrottle *m_owner = nullptr;
        QString m_key;
        bool m_passed = false;
    };

    enum class Refusal { None, TooOften, Busy };
    // Takes a slot for a check asked for from `peerAddress` (numeric) at `nowMs` (milliseconds on a
    // steady clock, for the rate), waiting in line for a free one; *why says what was refused.
    Slot take(const QString &peerAddress, qint64 nowMs, Refusal *why);

private:
    void release(const QString &key, bool passed);

    struct Bucket
    {
        double tokens = 0;
        qint64 updatedMs = 0;
        int running = 0; // checks of this address not finished yet
    };
    void refill(Bucket &bucket, qint64 nowMs) const;

    const int m_perMinute;
    const int m_concurrent;
    const int m_line;
    const int m_waitMs;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    QHash<QString, Bucket> m_buckets;
    int m_running = 0;
    int m_waiting = 0;
};
