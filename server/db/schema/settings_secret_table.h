// The secrets of the shop's settings, kept apart from Qcdzda and Sys_Setup in a secret table that
// neither SQL-text method can read or write: the archive service's login password, the
// plate-recognition service's secret key and the member cards' password (in the client's scrambled
// form, which the card readers need back), each sealed with the server's key (secret_box.h). Each
// is needed as it was typed, so it is sealed, not hashed.
#pragma once

#include "db/database.h"

namespace db::schema {

// The names of the rows of SettingsSecret.
inline constexpr QStringView archivePasswordSecret = u"companypassword";
inline constexpr QStringView plateSecretKeySecret = u"Baidu_SecretKey";
inline constexpr QStringView cardPasswordSecret = u"IC_MM";

Table settingsSecretTable();

// Migration 7: creates SettingsSecret, moves Qcdzda.companypassword and Sys_Setup.Baidu_SecretKey
// there sealed, and blanks both columns.
void moveSettingsSecrets(Migrator &migrator);
// Migration 14: moves Sys_Setup.IC_MM there sealed and blanks the column.
void sealCardPassword(Migrator &migrator);

} // namespace db::schema
