// Member bookings on both backends: the slots offered from the rules of Hyyy, a full slot refused
// also when members book at once, and bookings expiring once their time has passed.
#include "db/transaction.h"
#include "errors.h"
#include "official_account/bookings.h"
#include "server_fixture.h"

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using official_account::BookingRequest;

namespace {

// The "now" handed to offeredSlots, book and expireBookings, so the results do not depend on the
// clock. The dates written out in the tests are chosen around it: the 15th is today, the 16th and
// 17th lie ahead.
const QDateTime morning(QDate(2026, 12, 15), QTime(10, 10));

class Bookings : public ServerFixture
{
protected:
    db::DatabaseTarget target() const { return config().accountSetTarget(u"demo"_s); }
    // Has no WHERE, so it relies on the rules row being there already. The contents carry a blank
    // line and a trailing space, so bookings for 保养 are matched against an untidy list. A perSlot
    // of 0 sets no limit.
    void setRules(const QString &from1, const QString &to1, const QString &from2, const QString &to2, int minutes,
                  int perSlot)
    {
        execDirect(u"UPDATE Hyyy SET Hyyy_Yynr = ?, Hyyy_swrq1 = ?, Hyyy_swrq2 = ?, Hyyy_xwrq1 = ?, Hyyy_xwrq2 = ?, "
                   "Hyyy_sjd = ?, Hyyy_xzrs = ?"_s,
                   {u"保养\n洗车\n\n维修 "_s, from1, to1, from2, to2, minutes, perSlot});
    }
    // The days count from today: 1 gives only the rest of the 15th, 2 adds the 16th.
    QList<QDateTime> slotTimes(int days = 1)
    {
        db::Transaction tx(target(), db::Access::Read);
        const auto rules = official_account::readBookingRules(tx);
        tx.commit();
        return official_account::offeredSlots(rules, morning, days);
    }
    // The refusal text, or "" when the booking was written.
    // Each plate is booked by a follower of its own unless one is named.
    QString bookAt(const QDateTime &slot, const QString &plate, const QString &content = u"保养"_s,
                   const QString &follower = {})
    {
        // A refusal leaves the block before the commit, so that attempt commits no row. Any other
        // exception passes through and fails the test.
        try {
            db::Transaction tx(target(), db::Access::Write);
            // With a follower per plate, the daily limit of a follower cannot get in the way of
            // tests that fill one slot.
            official_account::book(tx,
                                   BookingRequest{follower.isEmpty() ? u"o-"_s + plate : follower, plate,
                                                  u"13800000000"_s, content, u""_s, slot},
                                   morning);
            tx.commit();
            return {};
        } catch (const Refusal &refusal) {
            return refusal.text();
        }
    }
};

TEST_F(Bookings, theSlotsComeFromBothWindowsInStepsOfTheSlotLength)
{
    // Steps of 45 minutes from 08:00 give 08:45, 09:30, 10:15, 11:00 and 11:45. A slot need only
    // start inside its window: 11:45 and 14:45 are offered although they would run past 12:00 and
    // 15:00.
    setRules(u"08:00"_s, u"12:00"_s, u"14:00"_s, u"15:00"_s, 45, 0);
    QStringList today;
    for (const QDateTime &t : slotTimes()) {
        today << t.toString(u"HH:mm"_s);
    }
    // 10:10 now: the morning's earlier slots are gone
    EXPECT_EQ(today, (QStringList{u"10:15"_s, u"11:00"_s, u"11:45"_s, u"14:00"_s, u"14:45"_s}));

    // an unreadable time gives the default windows; a slot below 10 minutes counts as 10
    setRules(u"8点"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 5, 0);
    const QList<QDateTime> fallback = slotTimes(2);
    // The 10-minute steps also hit 10:10, but a slot starting exactly now is no longer offered, so
    // 10:20 comes first.
    EXPECT_EQ(fallback.first().time(), QTime(10, 20));
    EXPECT_EQ(fallback.count(QDateTime(QDate(2026, 12, 16), QTime(8, 0))), 1);
    // 17:50 is the last step that starts before 18:00.
    EXPECT_EQ(fallback.last(), QDateTime(QDate(2026, 12, 16), QTime(17, 50)));
}

TEST_F(Bookings, aFullSlotIsRefusedAndZeroMeansNoLimit)
{
    const QDateTime slot(QDate(2026, 12, 16), QTime(9, 0));
    setRules(u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 30, 2);
    EXPECT_EQ(bookAt(slot, u"粤A00001"_s), u""_s);
    EXPECT_EQ(bookAt(slot, u"粤A00002"_s), u""_s);
    EXPECT_EQ(bookAt(slot, u"粤A00003"_s), u"该时间段预约已满，请选择其他时间段"_s);
    // a cancelled booking frees its place
    execDirect(u"UPDATE Hyyyjl SET zt = 2 WHERE cphm = '粤A00001'"_s);
    EXPECT_EQ(bookAt(slot, u"粤A00003"_s), u""_s);

    // The grid is 30 minutes here, so 09:10 falls between 09:00 and 09:30. The last case asks for
    // 10:00, a slot that is offered and empty, which leaves the content as the only ground for
    // refusal.
    const struct
    {
        const char *what;
        QDateTime slot;
        QString content;
        QString refusal;
    } refused[] = {
        {"between slots", QDateTime(QDate(2026, 12, 16), QTime(9, 10)), u"保养"_s, u"这个时间段不能预约"_s},
        {"past", QDateTime(QDate(2026, 12, 15), QTime(9, 0)), u"保养"_s, u"这个时间段不能预约"_s},
        {"lunch", QDateTime(QDate(2026, 12, 16), QTime(12, 30)), u"保养"_s, u"这个时间段不能预约"_s},
        {"not offered", slot.addSecs(3600), u"喷漆"_s, u"没有这个预约内容：喷漆"_s},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(bookAt(c.slot, u"粤B00001"_s, c.content), c.refusal) << c.what;
    }

    setRules(u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 30, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bookAt(slot, u"粤C0000%1"_s.arg(i)), u""_s);
    }
    // Two open bookings remain from the limited part (A00002 and A00003), and three were added
    // without a limit. The cancelled A00001 has zt 2 and is not counted.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Hyyyjl WHERE yyrq1 = '2026-12-16 09:00:00' AND zt = 0"_s).toInt(), 5);
    EXPECT_EQ(scalar(u"SELECT yyrqbz FROM Hyyyjl WHERE cphm = '粤C00000'"_s).toString(), u"2026-12-16 09:00-09:30"_s);
}

TEST_F(Bookings, aFollowerHoldsABoundedNumberOfBookingsADayAndNeedsAnOpenId)
{
    // No limit per slot, so only the follower's own daily limit can refuse here.
    setRules(u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 30, 0);
    const QDateTime nine(QDate(2026, 12, 17), QTime(9, 0));
    const QString follower = u"o-busy"_s;
    for (int i = 0; i < official_account::bookingsPerFollowerPerDay; ++i) {
        EXPECT_EQ(bookAt(nine.addSecs(qint64(i) * 1800), u"粤H%1"_s.arg(i), u"保养"_s, follower), u""_s);
    }
    const QString full = u"您在2026-12-17已有2个预约，请选择其他日期"_s;
    // 7200 seconds after nine is 11:00, a free slot on the same day. The expected text spells out
    // the number 2, so it must change together with bookingsPerFollowerPerDay.
    EXPECT_EQ(bookAt(nine.addSecs(7200), u"粤H8"_s, u"保养"_s, follower), full);
    // the next day counts apart, and a done booking still counts while a cancelled one does not
    EXPECT_EQ(bookAt(nine.addDays(1), u"粤H9"_s, u"保养"_s, follower), u""_s);
    execDirect(u"UPDATE Hyyyjl SET zt = 1 WHERE cphm = '粤H0'"_s);
    EXPECT_EQ(bookAt(nine.addSecs(7200), u"粤H8"_s, u"保养"_s, follower), full);
    execDirect(u"UPDATE Hyyyjl SET zt = 2 WHERE cphm = '粤H0'"_s);
    EXPECT_EQ(bookAt(nine.addSecs(7200), u"粤H8"_s, u"保养"_s, follower), u""_s);
    // bookAt replaces only an empty follower, so the single space reaches book, where it counts as
    // no OpenID.
    EXPECT_EQ(bookAt(nine.addSecs(9000), u"粤H7"_s, u"保养"_s, u" "_s), u"请从公众号菜单打开预约页面"_s);
}

TEST_F(Bookings, membersBookingAtOnceNeverOverfillASlot)
{
    const QDateTime slot(QDate(2026, 12, 16), QTime(15, 0));
    setRules(u"08:00"_s, u"12:00"_s, u"14:00"_s, u"18:00"_s, 30, 2);
    constexpr int members = 6;
    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < members; ++i) {
        // i is captured by value because the loop goes on changing it. Each call of bookAt opens a
        // transaction of its own, so the threads really compete for the slot.
        threads.emplace_back([&, i] {
            if (bookAt(slot, u"粤D0000%1"_s.arg(i)).isEmpty()) {
                ++written;
            }
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    // Checked from both sides: two callers were told they succeeded, and the table holds two rows.
    EXPECT_EQ(written.load(), 2);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM Hyyyjl WHERE yyrq1 = '2026-12-16 15:00:00'"_s).toInt(), 2);
}

TEST_F(Bookings, aBookingPastItsTimeExpiresUnlessItWasDone)
{
    // Seen from 10:10, E1 is open and past, E2 is done and past, and E3 is open with 50 minutes to
    // go.
    execDirect(u"INSERT INTO Hyyyjl (cphm, zt, yyrq1) VALUES ('粤E1', 0, '2026-12-15 09:00:00'), "
               "('粤E2', 1, '2026-12-15 09:00:00'), ('粤E3', 0, '2026-12-15 11:00:00')"_s);
    db::Transaction tx(target(), db::Access::Write);
    // The return value is the number of bookings expired, here E1 alone.
    EXPECT_EQ(official_account::expireBookings(tx, morning), 1);
    tx.commit();
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E1'"_s).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E2'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT zt FROM Hyyyjl WHERE cphm = '粤E3'"_s).toInt(), 0);
}

} // namespace
