#include "login_throttle.h"

#include <algorithm>
#include <arpa/inet.h>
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
      m_concurrent(std::max(1, config.concurrentPasswordChecks))
{
}

LoginThrottle::Slot::~Slot()
{
    if (m_owner) {
        m_owner->release();
    }
}

LoginThrottle::Slot LoginThrottle::take(const QString &peerAddress, qint64 nowMs, Refusal *why)
{
    const std::lock_guard lock(m_mutex);
    auto refill = [&](Bucket &b) {
        b.tokens = std::min<double>(m_perMinute, b.tokens + double(nowMs - b.updatedMs) * m_perMinute / minuteMs);
        b.updatedMs = nowMs;
    };
    if (m_buckets.size() > pruneAbove) {
        for (auto it = m_buckets.begin(); it != m_buckets.end();) {
            refill(*it);
            it = it->tokens >= m_perMinute ? m_buckets.erase(it) : std::next(it);
        }
    }
    const QString key = bucketKey(peerAddress);
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        found = m_buckets.insert(key, Bucket{double(m_perMinute), nowMs});
    }
    refill(*found);
    if (found->tokens < 1) {
        *why = Refusal::TooOften;
        return Slot(nullptr);
    }
    if (m_running >= m_concurrent) {
        *why = Refusal::Busy;
        return Slot(nullptr);
    }
    found->tokens -= 1;
    ++m_running;
    *why = Refusal::None;
    return Slot(this);
}

void LoginThrottle::release()
{
    const std::lock_guard lock(m_mutex);
    --m_running;
}
