// The reminders the official account has pushed: one row per kind, plate and due date, so that a
// vehicle is reminded of one due date once, however often the reminder sweep runs and on however
// many servers.
#pragma once

#include "db/database.h"

namespace db::schema {

Table weChatReminderTable();

// Migration 11: creates WeChatReminder.
void createWeChatReminders(Migrator &migrator);

} // namespace db::schema
