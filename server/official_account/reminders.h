// The reminders the official account pushes to members bound to a follower, per the switches and
// days of the WeChat row: service due (the next-service date of the vehicle's last settled repair),
// insurance expiry (its month and day, every year) and the annual inspection. Each kind, plate and
// due date is pushed once (table WeChatReminder), and every push is logged in WeChatPushLog.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class SqlRunner;
struct DatabaseTarget;
} // namespace db

namespace official_account {

struct DueReminder
{
    QString kind; // "保养提醒", "保险提醒", "年审提醒"
    QString plate;
    QDate due;
    QString openId;
    QString text;
};

// The reminders due from `today` (within each switched-on kind's days ahead, today included),
// whether pushed already or not.
QList<DueReminder> dueReminders(db::SqlRunner &tx, const QDate &today);

// Pushes every due reminder not pushed before through the platform and returns how many went.
// Nothing when the account's functions are off. A platform refusal is logged and the reminder is not
// tried again.
int pushDueReminders(const db::DatabaseTarget &target, const QDateTime &now);

} // namespace official_account
