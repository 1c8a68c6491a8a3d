/*
 * Reads the booking rules, derives the bookable slots from them, writes bookings and expires old
 * ones. book() relies on the same offeredSlots list the page can show, so a posted time counts
 * only if the current rules still yield it. Rows of Hyyyjl in state 0 or 1 occupy room;
 * expireBookings moves overdue ones out of state 0. Nothing here commits.
 */
#include "bookings.h"

#include "db/transaction.h"
#include "errors.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

// Also keeps the loop in addWindow moving: a step of zero or less would never reach the window's
// end.
constexpr int shortestSlot = 10;
// Also the limit for the OpenID in book().
constexpr int plateWidth = 50;
constexpr int phoneWidth = 50;
constexpr int contentWidth = 200;
constexpr int remarkWidth = 200;
const QString timeFormat = u"yyyy-MM-dd HH:mm:ss"_s;

QTime readTime(const QString &text)
{
    // Text that does not fit the pattern, such as "08:00:00", gives an invalid time, and
    // readBookingRules then replaces all four times.
    return QTime::fromString(text.trimmed(), u"HH:mm"_s);
}

void addWindow(QList<QDateTime> &times, const QDate &day, QTime from, QTime to, int minutes, const QDateTime &now)
{
    // The date check ends a window that runs up to midnight: from 23:30 a 30-minute step lands on
    // 00:00 of the next day, which is again before `to`. A slot need only begin inside the window:
    // 50-minute steps from 08:00 to 12:00 end with 11:20, which runs until 12:10.
    for (QDateTime t(day, from); t.time() < to && t.date() == day; t = t.addSecs(qint64(minutes) * 60)) {
        if (t > now) {
            times << t;
        }
    }
}

} // namespace

BookingRules readBookingRules(db::SqlRunner &tx)
{
    BookingRules rules;
    QSqlQuery q = tx.exec(u"SELECT Hyyy_Yynr, Hyyy_swrq1, Hyyy_swrq2, Hyyy_xwrq1, Hyyy_xwrq2, Hyyy_sjd, Hyyy_xzrs "
                          "FROM Hyyy"_s);
    if (q.next()) {
        for (const QString &line : q.value(0).toString().split(u'\n')) {
            // Trimming also removes the carriage return of a CRLF line, which would otherwise keep
            // a posted content from matching.
            if (const QString content = line.trimmed(); !content.isEmpty()) {
                rules.contents << content;
            }
        }
        rules.morningFrom = readTime(q.value(1).toString());
        rules.morningTo = readTime(q.value(2).toString());
        rules.afternoonFrom = readTime(q.value(3).toString());
        rules.afternoonTo = readTime(q.value(4).toString());
        rules.slotMinutes = q.value(5).toInt();
        rules.perSlot = std::max(q.value(6).toInt(), 0);
    }
    q.finish();
    if (!rules.morningFrom.isValid() || !rules.morningTo.isValid() || !rules.afternoonFrom.isValid() ||
        !rules.afternoonTo.isValid()) {
        rules.morningFrom = QTime(8, 0);
        rules.morningTo = QTime(12, 0);
        rules.afternoonFrom = QTime(14, 0);
        rules.afternoonTo = QTime(18, 0);
    }
    // An empty or zero length in the row becomes 10 here, while a missing row keeps the default of
    // 30.
    rules.slotMinutes = std::max(rules.slotMinutes, shortestSlot);
    return rules;
}

QList<QDateTime> offeredSlots(const BookingRules &rules, const QDateTime &now, int days)
{
    QList<QDateTime> times;
    // Day 0 is today, with its past slots left out by addWindow. Days run forward and morning
    // comes before afternoon, the order slotsWithRoom counts on. Windows of 08:00-12:00 and
    // 14:00-18:00 at 30 minutes give 16 slots for a full day.
    for (int d = 0; d < days; ++d) {
        const QDate day = now.date().addDays(d);
        addWindow(times, day, rules.morningFrom, rules.morningTo, rules.slotMinutes, now);
        addWindow(times, day, rules.afternoonFrom, rules.afternoonTo, rules.slotMinutes, now);
    }
    return times;
}

qint64 book(db::Transaction &tx, const BookingRequest &request, const QDateTime &now)
{
    const QString plate = request.plate.trimmed();
    const QString phone = request.phone.trimmed();
    const QString content = request.content.trimmed();
    if (request.openId.trimmed().isEmpty()) {
        throw Refusal(u"请从公众号菜单打开预约页面"_s);
    }
    if (plate.isEmpty() || plate.size() > plateWidth) {
        throw Refusal(u"请输入车牌号码"_s);
    }
    if (phone.size() > phoneWidth || request.remark.size() > remarkWidth || content.size() > contentWidth ||
        request.openId.size() > plateWidth) {
        throw Refusal(u"预约信息太长"_s);
    }
    // Bookings are taken one at a time: on PostgreSQL the rules row is locked, SQLite writes alone.
    if (tx.backend() == db::Backend::PostgreSQL) {
        tx.exec(u"SELECT Hyyy_sjd FROM Hyyy FOR UPDATE"_s);
    }
    // Read after the lock above, so the rules and the counts below belong to the same turn and the
    // limits hold until the caller ends the transaction.
    const BookingRules rules = readBookingRules(tx);
    if (!rules.contents.isEmpty() && !rules.contents.contains(content)) {
        throw Refusal(u"没有这个预约内容：%1"_s.arg(content));
    }
    // Seconds are dropped so that the value can equal an offered slot, which falls on a whole
    // minute. An invalid slot stays invalid and is refused just below.
    const QDateTime slot(request.slot.date(), QTime(request.slot.time().hour(), request.slot.time().minute()));
    if (!offeredSlots(rules, now, bookingDays).contains(slot)) {
        throw Refusal(u"这个时间段不能预约"_s);
    }
    const QString slotText = slot.toString(timeFormat);
    if (rules.perSlot > 0) {
        // Compares with the text form the INSERT below writes, so both must keep using timeFormat.
        const int held =
            tx.scalar(u"SELECT count(*) FROM Hyyyjl WHERE yyrq1 = ? AND zt IN (0, 1)"_s, {slotText}).toInt();
        if (held >= rules.perSlot) {
            throw Refusal(u"该时间段预约已满，请选择其他时间段"_s);
        }
    }
    const QString day = slot.date().toString(u"yyyy-MM-dd"_s);
    // The range takes in the slot's day and stops before the next one. With two bookings already
    // held that day, a third is refused.
    const int ofFollower = tx.scalar(u"SELECT count(*) FROM Hyyyjl WHERE OpenID = ? AND zt IN (0, 1) AND "
                                     "yyrq1 >= ? AND yyrq1 < ?"_s,
                                     {request.openId, day, slot.date().addDays(1).toString(u"yyyy-MM-dd"_s)})
                               .toInt();
    if (ofFollower >= bookingsPerFollowerPerDay) {
        throw Refusal(u"您在%1已有%2个预约，请选择其他日期"_s.arg(day).arg(bookingsPerFollowerPerDay));
    }
    // Readable text for yyrqbz; a slot at 09:30 of 30 minutes ends in "09:30-10:00".
    const QString shown =
        slot.toString(u"yyyy-MM-dd HH:mm"_s) + u'-' + slot.addSecs(qint64(rules.slotMinutes) * 60).toString(u"HH:mm"_s);
    QSqlQuery q = tx.exec(u"INSERT INTO Hyyyjl (cphm, lxdh, zt, yynr, yyrq1, yyrqbz, bz, OpenID) "
                          "VALUES (?, ?, 0, ?, ?, ?, ?, ?) RETURNING id"_s,
                          {plate, phone, content, slotText, shown, request.remark, request.openId});
    // Steps onto the row that RETURNING yields; the id cannot be read before that.
    q.next();
    return q.value(0).toLongLong();
}

int expireBookings(db::SqlRunner &tx, const QDateTime &now)
{
    const QString nowText = now.toString(timeFormat);
    // Counted before the update, since afterwards the rows no longer match zt = 0. Both statements
    // use the same nowText; a booking exactly at that time is not yet due, and one in state 1 is
    // left alone.
    const int due = tx.scalar(u"SELECT count(*) FROM Hyyyjl WHERE zt = 0 AND yyrq1 < ?"_s, {nowText}).toInt();
    tx.exec(u"UPDATE Hyyyjl SET zt = 3 WHERE zt = 0 AND yyrq1 < ?"_s, {nowText});
    return due;
}

} // namespace official_account
