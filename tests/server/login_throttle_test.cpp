// The rate of failed password checks is counted per client address (an IPv6 address with its whole
// /64); checks that pass do not count, checks still running count until they end.
#include "login_throttle.h"

#include <gtest/gtest.h>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(LoginThrottle, addressesShareARateExactlyWhenTheyAreOneClient)
{
    struct Case
    {
        QString first, second;
        bool shared;
    };
    // The IPv6 pairs turn on the fourth group, the last one inside the /64: 1:2 against 1:2 share
    // a rate, 1:2 against 1:3 do not. ::1 and ::2 differ only in the last group, so they share.
    const Case cases[] = {
        {u"192.168.1.20"_s, u"192.168.1.20"_s, true},
        {u"192.168.1.20"_s, u"192.168.1.21"_s, false},
        {u"2001:db8:1:2::1"_s, u"2001:db8:1:2:ffff:aaaa:bbbb:cccc"_s, true},
        {u"2001:db8:1:2::1"_s, u"2001:db8:1:3::1"_s, false},
        {u"::1"_s, u"::2"_s, true},
    };
    ServerConfig config;
    config.loginAttemptsPerMinute = 2;
    for (const Case &c : cases) {
        LoginThrottle throttle(config);
        LoginThrottle::Refusal why = LoginThrottle::Refusal::None;
        for (int i = 0; i < 2; ++i) {
            // The returned slot is a temporary that dies at the end of the statement without
            // passed(), so each round counts as a failed check and the two use up the rate.
            EXPECT_TRUE(throttle.take(c.first, 0, &why)) << c.first.toStdString();
        }
        const bool refused = !throttle.take(c.second, 0, &why);
        EXPECT_EQ(refused, c.shared) << c.first.toStdString() << " / " << c.second.toStdString();
        EXPECT_EQ(why, c.shared ? LoginThrottle::Refusal::TooOften : LoginThrottle::Refusal::None);
    }
}

TEST(LoginThrottle, theRateRefillsOverTheMinute)
{
    ServerConfig config;
    config.loginAttemptsPerMinute = 2;
    LoginThrottle throttle(config);
    LoginThrottle::Refusal why = LoginThrottle::Refusal::None;
    const QString address = u"10.0.0.5"_s;
    EXPECT_TRUE(throttle.take(address, 0, &why));
    EXPECT_TRUE(throttle.take(address, 0, &why));
    // Two a minute is one per 30000 ms: at 29000 not quite a whole check has come back, at 31000
    // just over one, which the next take uses up. The times are passed in, so nothing sleeps.
    EXPECT_FALSE(throttle.take(address, 29000, &why));
    EXPECT_TRUE(throttle.take(address, 31000, &why)); // one check back after half a minute
    EXPECT_FALSE(throttle.take(address, 31000, &why));
}

TEST(LoginThrottle, onlyFailedChecksCountAndRunningOnesHoldTheirShare)
{
    ServerConfig config;
    config.loginAttemptsPerMinute = 2;
    // Well above the two slots held below, so that the third take can only be refused for the
    // rate, not as busy.
    config.concurrentPasswordChecks = 8;
    LoginThrottle throttle(config);
    LoginThrottle::Refusal why = LoginThrottle::Refusal::None;
    const QString address = u"10.0.0.7"_s;
    for (int i = 0; i < 5; ++i) {
        LoginThrottle::Slot slot = throttle.take(address, 0, &why);
        ASSERT_TRUE(slot) << i;
        // Without this call the third round would be refused, as the rate is two.
        slot.passed();
    }
    {
        // Two checks running may both still fail: a third waits for neither.
        const LoginThrottle::Slot first = throttle.take(address, 0, &why);
        // Both slots need names: they stay running until the closing brace, where they end without
        // passed() and become failures.
        const LoginThrottle::Slot second = throttle.take(address, 0, &why);
        EXPECT_TRUE(first && second);
        EXPECT_FALSE(throttle.take(address, 0, &why));
        EXPECT_EQ(why, LoginThrottle::Refusal::TooOften);
    }
    EXPECT_FALSE(throttle.take(address, 0, &why)); // both failed
    EXPECT_EQ(why, LoginThrottle::Refusal::TooOften);
}

TEST(LoginThrottle, aCheckBeyondTheLineIsRefusedAsBusyWithoutCounting)
{
    ServerConfig config;
    config.loginAttemptsPerMinute = 2;
    config.concurrentPasswordChecks = 1;
    config.passwordCheckLine = 0;
    LoginThrottle throttle(config);
    LoginThrottle::Refusal why = LoginThrottle::Refusal::None;
    // The optional lets the test choose when the slot ends.
    std::optional<LoginThrottle::Slot> running(throttle.take(u"10.0.0.8"_s, 0, &why));
    ASSERT_TRUE(*running);
    // A different address with no failures yet, so only the single occupied place can cause the
    // refusal.
    EXPECT_FALSE(throttle.take(u"10.0.0.9"_s, 0, &why));
    EXPECT_EQ(why, LoginThrottle::Refusal::Busy);
    running->passed();
    // Destroying the slot frees the only place; the takes below would otherwise be busy too.
    running.reset();
    for (int i = 0; i < 2; ++i) { // the busy refusal cost the other address nothing
        EXPECT_TRUE(throttle.take(u"10.0.0.9"_s, 0, &why)) << i;
    }
}

} // namespace
