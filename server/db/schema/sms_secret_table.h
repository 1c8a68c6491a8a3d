// The SMS gateway account, kept apart from SMS_SYS in a secret table that neither SQL-text method
// can read or write: one row with the account name and the password sealed with the server's key
// (secret_box.h). The gateway needs the password as typed, so it is sealed, not hashed.
#pragma once

#include "db/database.h"

namespace db::schema {

Table smsSecretTable();

// Migration 6: creates SmsSecret, moves SMS_SYS.SMS_Name and SMS_SYS.SMS_Pass there (a protected
// value kept as it was, a clear one sealed) and blanks both columns.
void moveSmsAccount(Migrator &migrator);

// Migration 14: SmsSecret.Net_Str, the gateway address list the account was accepted at. The server
// logs in with the kept password only there, so a client cannot have it sent elsewhere. An
// account kept before is used again once the SMS centre logs in with it.
void addSmsGatewayAddresses(Migrator &migrator);

} // namespace db::schema
