// Member bookings through the official account: the rules of table Hyyy as the booking page offers
// them (the contents, and the slots of the coming days from both daily windows in steps of the
// slot length), the booking itself, written to Hyyyjl in a transaction that refuses a full slot,
// and the expiry of bookings whose time has passed.
#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTime>

namespace db {
class SqlRunner;
class Transaction;
} // namespace db

namespace official_account {

struct BookingRules
{
    QStringList contents; // Hyyy_Yynr, one per line
    QTime morningFrom, morningTo, afternoonFrom, afternoonTo;
    int slotMinutes = 30;
    int perSlot = 0; // 0: no limit
};

// Read from Hyyy; when any of the four times is unreadable all four are 08:00, 12:00, 14:00 and
// 18:00, and a slot length below 10 minutes counts as 10.
BookingRules readBookingRules(db::SqlRunner &tx);
// The slots after `now` on the `days` days from `now`'s date: each window's start, then every slot
// length while the slot begins before the window's end.
QList<QDateTime> offeredSlots(const BookingRules &rules, const QDateTime &now, int days);

struct BookingRequest
{
    QString openId;
    QString plate;
    QString phone;
    QString content;
    QString remark;
    QDateTime slot;
};

// The days ahead the booking page offers.
constexpr int bookingDays = 7;
// Bookings one follower may hold (booked or done) on one day: a family's two cars, and a bound on
// what one follower can take from the others.
constexpr int bookingsPerFollowerPerDay = 2;

// Writes the booking with state 0 through `tx` (a write transaction, committed by the caller) and
// returns its id. Refusal when the follower or a field is missing or too long, the content or the
// slot is not offered, the slot already holds the bookings allowed, or the follower already holds
// bookingsPerFollowerPerDay on the slot's day.
qint64 book(db::Transaction &tx, const BookingRequest &request, const QDateTime &now);
// Bookings still 0 whose time has passed become 3; returns how many.
int expireBookings(db::SqlRunner &tx, const QDateTime &now);

} // namespace official_account
