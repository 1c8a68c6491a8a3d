// The member-card passwords, kept apart from Member in a secret table that neither SQL-text method
// can read or write: MemberSecret holds one salted hash per card that has a password, and the count
// of wrong attempts that locks the card for a while.
#pragma once

#include "db/database.h"

namespace db::schema {

Table memberSecretTable();

// Migration 3: creates MemberSecret, moves every password still stored in Member.M_Pass into a hash
// (trimmed, as a typed password is) and blanks the column. A password of blanks only is no password.
void createMemberSecrets(Migrator &migrator);

} // namespace db::schema
