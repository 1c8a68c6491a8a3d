/*
 * Finds reminders that are due and pushes them as customer messages. dueReminders reads the
 * switches, the bound vehicles and their dates and builds the texts without writing anything.
 * pushDueReminders then handles each one in a fixed order: take records it in a committed
 * transaction, the message is sent, and the outcome is logged in a second transaction. Recording
 * before sending is what keeps two sweeps or two servers from pushing the same reminder twice.
 */
#include "reminders.h"

#include "account.h"
#include "callbacks.h"
#include "db/transaction.h"
#include "errors.h"

#include <QJsonObject>
#include <QMap>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace official_account {

namespace {

const QString dateFormat = u"yyyy-MM-dd"_s;

struct Switches
{
    int serviceDays = -1, insuranceDays = -1, inspectionDays = -1; // -1: off
};

// With no WeChat row the defaults stay and every kind is off.
Switches readSwitches(db::SqlRunner &tx)
{
    Switches s;
    QSqlQuery q = tx.exec(u"SELECT WeChat_Bytx, WeChat_Bytxts, WeChat_Bxtx, WeChat_Bxtxts, WeChat_Nstx, WeChat_Nstxts "
                          "FROM WeChat"_s);
    if (q.next()) {
        const auto days = [&](int on, int count) {
            // A negative count on a switched-on kind becomes 0, which means due today only,
            // because -1 would read as off.
            return q.value(on).toInt() != 0 ? std::max(q.value(count).toInt(), 0) : -1;
        };
        s.serviceDays = days(0, 1);
        s.insuranceDays = days(2, 3);
        s.inspectionDays = days(4, 5);
    }
    return s;
}

struct BoundVehicle
{
    QString plate, openId, memberName, insurance, inspection;
};

// One entry for each vehicle, so a member with two plates can get a reminder for each. Vehicles
// without a plate, a member or a bound follower are left out.
QList<BoundVehicle> boundVehicles(db::SqlRunner &tx)
{
    QSqlQuery q = tx.exec(u"SELECT v.C_CarNO, m.OpenID, m.M_Name, v.InsuranceDate, v.CensorDate FROM C_CarBasic v "
                          "JOIN Member m ON m.M_ID = v.M_ID WHERE v.M_ID <> '' AND m.OpenID <> '' AND v.C_CarNO <> '' "
                          "ORDER BY v.C_CarNO"_s);
    QList<BoundVehicle> vehicles;
    while (q.next()) {
        // The plate is trimmed here and in nextServiceDates, since dueReminders matches the two by
        // exact text.
        vehicles << BoundVehicle{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString()};
    }
    return vehicles;
}

// The next-service date of each plate's latest settled repair bill.
QMap<QString, QDate> nextServiceDates(db::SqlRunner &tx)
{
    QSqlQuery q = tx.exec(u"SELECT CarNO, next_by FROM PJ_CK WHERE Dj_zt = 4 AND next_by <> '' "
                          "ORDER BY Date_Time, id"_s);
    QMap<QString, QDate> dates;
    while (q.next()) {
        // The first ten characters hold the date, so a time after it is ignored. A bill whose date
        // cannot be read is skipped and an earlier bill's date stays.
        const QDate d = QDate::fromString(q.value(1).toString().left(10), dateFormat);
        if (d.isValid()) {
            // Rows come oldest first and insert replaces the value, so the newest bill's date
            // remains for each plate.
            dates.insert(q.value(0).toString().trimmed(), d);
        }
    }
    return dates;
}

// Insurance is renewed every year, so its stored year may be old: the due date is the next
// occurrence of its month and day.
QDate nextYearly(const QString &stored, const QDate &today)
{
    const QDate d = QDate::fromString(stored.left(10), dateFormat);
    if (!d.isValid()) {
        return {};
    }
    // Two years are enough: for a stored 2019-03-10 and today 2025-03-11, the 2025 date has passed
    // and 2026-03-10 is returned.
    for (int year = today.year(); year <= today.year() + 1; ++year) {
        QDate candidate(year, d.month(), d.day());
        if (!candidate.isValid()) { // 29 February in a common year
            candidate = QDate(year, 2, 28);
        }
        if (candidate >= today) {
            return candidate;
        }
    }
    return {};
}

// Both ends count: on 2025-01-28 a date of 2025-02-04 is 7 days off and passes with days at 7 but
// not at 6. Past and invalid dates fail, as does a kind that is off.
bool within(const QDate &due, const QDate &today, int days)
{
    return days >= 0 && due.isValid() && due >= today && today.daysTo(due) <= days;
}

QString reminderText(const QString &kind, const BoundVehicle &v, const QDate &due)
{
    const QString date = due.toString(dateFormat);
    if (kind == u"保养提醒"_s) {
        return u"尊敬的%1，您的爱车%2将于%3到保养期，请及时到店保养。"_s.arg(v.memberName, v.plate, date);
    }
    if (kind == u"保险提醒"_s) {
        return u"尊敬的%1，您的爱车%2的保险将于%3到期，请及时续保。"_s.arg(v.memberName, v.plate, date);
    }
    // Any kind other than the two above gets the inspection text, so a new kind needs its own
    // branch.
    return u"尊敬的%1，您的爱车%2将于%3年审到期，请及时年审。"_s.arg(v.memberName, v.plate, date);
}

// Takes the reminder for this sweep; false when it was taken before (here or on another server).
bool take(const db::DatabaseTarget &target, const DueReminder &r, const QDateTime &now)
{
    db::Transaction tx(target, db::Access::Write);
    QSqlQuery q =
        tx.exec(u"INSERT INTO WeChatReminder (Kind, cphm, Due_Date, OpenID, Sent_Time) VALUES (?, ?, ?, ?, ?) "
                "ON CONFLICT DO NOTHING"_s,
                {r.kind, r.plate, r.due.toString(dateFormat), r.openId, now.toString(u"yyyy-MM-dd HH:mm:ss"_s)});
    // A conflict inserts nothing and raises no error, so the row count tells whether this sweep
    // was the one that took the reminder.
    const bool taken = q.numRowsAffected() == 1;
    // Ends the statement before the commit.
    q.finish();
    tx.commit();
    return taken;
}

} // namespace

// Collects the reminders vehicle by vehicle in plate order, with service, insurance and inspection
// in turn for each.
QList<DueReminder> dueReminders(db::SqlRunner &tx, const QDate &today)
{
    const Switches s = readSwitches(tx);
    if (s.serviceDays < 0 && s.insuranceDays < 0 && s.inspectionDays < 0) {
        return {};
    }
    // The repair bills are read only when service reminders are on; otherwise the empty map gives
    // invalid dates, which within refuses.
    const QMap<QString, QDate> service = s.serviceDays >= 0 ? nextServiceDates(tx) : QMap<QString, QDate>{};
    QList<DueReminder> due;
    const auto add = [&](const QString &kind, const BoundVehicle &v, const QDate &date, int days) {
        if (within(date, today, days)) {
            due << DueReminder{kind, v.plate, date, v.openId, reminderText(kind, v, date)};
        }
    };
    for (const BoundVehicle &v : boundVehicles(tx)) {
        add(u"保养提醒"_s, v, service.value(v.plate), s.serviceDays);
        add(u"保险提醒"_s, v, nextYearly(v.insurance, today), s.insuranceDays);
        // Unlike insurance, the inspection date is used with its stored year, so a date already
        // past gives no reminder.
        add(u"年审提醒"_s, v, QDate::fromString(v.inspection.left(10), dateFormat), s.inspectionDays);
    }
    return due;
}

int pushDueReminders(const db::DatabaseTarget &target, const QDateTime &now)
{
    const Account account = loadAccount(target);
    if (!account.on) {
        return 0;
    }
    QList<DueReminder> due;
    {
        // The read transaction ends before any message is sent, so none stays open while the
        // platform is called.
        db::Transaction tx(target, db::Access::Read);
        due = dueReminders(tx, now.date());
        tx.commit();
    }
    int pushed = 0;
    for (const DueReminder &r : due) {
        // Taking commits before the request goes out. A reminder that is then refused stays taken,
        // so each goes out at most once.
        if (!take(target, r, now)) {
            continue;
        }
        QString outcome = u"成功"_s;
        const QString text = withRemark(r.text, account);
        try {
            platformFor(account).post(u"/cgi-bin/message/custom/send"_s,
                                      QJsonObject{{u"touser"_s, r.openId},
                                                  {u"msgtype"_s, u"text"_s},
                                                  {u"text"_s, QJsonObject{{u"content"_s, text}}}});
            ++pushed;
        } catch (const Refusal &refusal) {
            // Only Refusal is turned into a logged outcome and lets the sweep go on; any other
            // exception ends the sweep.
            outcome = u"失败：%1"_s.arg(refusal.text());
        }
        db::Transaction tx(target, db::Access::Write);
        // The log gets the text as sent, remark included, and is written for refused pushes too,
        // which the returned count leaves out.
        logPush(tx, now, r.openId, r.kind, text, outcome);
        tx.commit();
    }
    return pushed;
}

} // namespace official_account
