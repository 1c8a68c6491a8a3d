// The rows of the secret table SettingsSecret (db/schema/settings_secret_table.h), sealed with the
// server's key, for the methods that save or hand out a secret of the shop's settings.
#pragma once

#include "db/transaction.h"

#include <QStringView>

namespace methods {

// The clear text of a stored secret; empty when none is stored. Throws Refusal when the stored
// value cannot be opened.
QString storedSecret(db::Transaction &tx, QStringView name);
bool hasSecret(db::Transaction &tx, QStringView name);
// Seals and stores `value`; an empty value keeps what is stored.
void storeSecret(db::Transaction &tx, QStringView name, const QString &value);

} // namespace methods
