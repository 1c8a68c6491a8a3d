// Limits on the password checks of logins, which cost a quarter of a second of processor time each:
// a client address gets loginAttemptsPerMinute of them, and at most concurrentPasswordChecks run at
// once in this server. A check over either limit is refused at once, without hashing, so that a
// flood of logins neither fills the processors nor holds the worker threads that logged-in clients
// wait for. The rate is counted per address, not per client id, because a client names its id
// freely; an IPv6 address counts with its whole /64, which one host commonly holds.
#pragma once

#include "server_config.h"

#include <QHash>
#include <QString>
#include <mutex>
#include <utility>

class LoginThrottle
{
public:
    explicit LoginThrottle(const ServerConfig &config);

    // One check's slot, held while the password is hashed; false when the check is refused.
    class Slot
    {
    public:
        explicit Slot(LoginThrottle *owner) : m_owner(owner) {}
        Slot(Slot &&other) noexcept : m_owner(std::exchange(other.m_owner, nullptr)) {}
        ~Slot();
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        explicit operator bool() const { return m_owner != nullptr; }

    private:
        LoginThrottle *m_owner;
    };

    enum class Refusal { None, TooOften, Busy };
    // Takes a slot for a check asked for from `peerAddress` (numeric) at `nowMs` (milliseconds on a
    // steady clock); *why says what was refused.
    Slot take(const QString &peerAddress, qint64 nowMs, Refusal *why);

private:
    void release();

    struct Bucket
    {
        double tokens = 0;
        qint64 updatedMs = 0;
    };

    const int m_perMinute;
    const int m_concurrent;
    std::mutex m_mutex;
    QHash<QString, Bucket> m_buckets;
    int m_running = 0;
};
