// The secrets of the shop's settings, kept apart from Qcdzda and Sys_Setup in a secret table that
// neither SQL-text method can read or write: the archive service's login password and the
// plate-recognition service's secret key, each sealed with the server's key (secret_box.h). Both
// services need the value as typed, so it is sealed, not hashed.
#pragma once

#include "db/database.h"

namespace db::schema {

// The names of the rows of SettingsSecret.
inline constexpr QStringView archivePasswordSecret = u"companypassword";
inline constexpr QStringView plateSecretKeySecret = u"Baidu_SecretKey";

Table settingsSecretTable();

// Migration 7: creates SettingsSecret, moves Qcdzda.companypassword and Sys_Setup.Baidu_SecretKey
// there sealed, and blanks both columns.
void moveSettingsSecrets(Migrator &migrator);

} // namespace db::schema
