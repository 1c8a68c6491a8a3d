#include "login_throttle.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 minuteMs = 60 * 1000;
// Buckets are dropped when full again, so the map holds only clients seen within about a minute.
constexpr int pruneAbove = 1000;

// The bucket of an address: the address itself, or for IPv6 its /64 prefix.
QString bucketKey(const QString &address)
{
    in6_addr in6{};
    if (!address.contains(u':') || ::inet_pton(AF_INET6, address.toLatin1().constData(), &in6) != 1) {
        return address;
    }
    std::memset(&in6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET6, &in6, text, sizeof(text));
    return QString::fromLatin1(text) + u"/64"_s;
}

} // namespace

LoginThrottle::LoginThrottle(const ServerConfig &config)
    : m_perMinute(std::max(1, config.loginAttemptsPerMinute)),
      m_concurrent(std::max(1, config.concurrentPasswordChecks)), m_line(std::max(0, config.passwordCheckLine)),
      m_waitMs(std::max(0, config.passwordCheckWaitMs))
{
}

LoginThrottle::Slot::~Slot()
{
    if (m_owner) {
        m_owner->release(m_key, m_passed);
    }
}

void LoginThrottle::refill(Bucket &b, qint64 nowMs) const
{
    b.tokens = std::min<double>(m_perMinute,
                                b.tokens + double(std::max<qint64>(0, nowMs - b.updatedMs)) * m_perMinute / minuteMs);
    b.updatedMs = std::max(b.updatedMs, nowMs);
}

LoginThrottle::Slot LoginThrottle::take(const QString &peerAddress, qint64 nowMs, Refusal *why)
{
    std::unique_lock lock(m_mutex);
    if (m_buckets.size() > pruneAbove) {
        for (auto it = m_buckets.begin(); it != m_buckets.end();) {
            refill(*it, nowMs);
            it = it->tokens >= m_perMinute && it->running == 0 ? m_buckets.erase(it) : std::next(it);
        }
    }
    const QString key = bucketKey(peerAddress);
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        found = m_buckets.insert(key, Bucket{double(m_perMinute), nowMs, 0});
    }
    refill(*found, nowMs);
    // Every running check may still fail, so each holds one failure of the rate until it ends.
    if (found->tokens - found->running < 1) {
        *why = Refusal::TooOften;
        return {};
    }
    ++found->running; // before waiting, so that a guesser's line counts against its rate
    if (m_running >= m_concurrent) {
        const bool mayWait = m_waiting < m_line;
        bool freed = false;
        if (mayWait) {
            ++m_waiting;
            freed = m_freed.wait_for(lock, std::chrono::milliseconds(m_waitMs),
                                     [this] { return m_running < m_concurrent; });
            --m_waiting;
        }
        if (!freed) {
            --m_buckets[key].running;
            *why = Refusal::Busy;
            return {};
        }
    }
    ++m_running;
    *why = Refusal::None;
    return Slot(this, key);
}

void LoginThrottle::release(const QString &key, bool passed)
{
    {
        const std::lock_guard lock(m_mutex);
        --m_running;
        Bucket &b = m_buckets[key];
        --b.running;
        if (!passed) {
            b.tokens = std::max(0.0, b.tokens - 1);
        }
    }
    m_freed.notify_one();
}
