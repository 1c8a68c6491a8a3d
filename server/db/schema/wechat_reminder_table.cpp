#include "wechat_reminder_table.h"

#include "table_helpers.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

Table weChatReminderTable()
{
    Table t = named(u"WeChatReminder"_s);
    t.columns = {
        text(u"Kind"_s, 20),      // "保养提醒", "保险提醒", "年审提醒"
        text(u"cphm"_s, 50),      // plate
        text(u"Due_Date"_s, 10),  // "yyyy-mm-dd"
        text(u"OpenID"_s, 50),    // the follower it went to
        dateTime(u"Sent_Time"_s), // when the sweep took it
    };
    t.primaryKey = {u"Kind"_s, u"cphm"_s, u"Due_Date"_s};
    return t;
}

void createWeChatReminders(Migrator &migrator)
{
    migrator.createTable(weChatReminderTable());
}

} // namespace db::schema
