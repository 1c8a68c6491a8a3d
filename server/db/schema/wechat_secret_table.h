// The official account's AppSecret, kept apart from the WeChat row in a secret table that neither
// SQL-text method can read or write: one row with the secret sealed with the server's key
// (secret_box.h). The platform needs the secret as typed, so it is sealed, not hashed.
#pragma once

#include "db/database.h"

namespace db::schema {

Table weChatSecretTable();

// Migration 7: creates WeChatSecret, moves WeChat.WeChat_AppSecret there (a protected value kept as
// it was, a clear one sealed) and blanks the column.
void moveWeChatSecret(Migrator &migrator);

} // namespace db::schema
