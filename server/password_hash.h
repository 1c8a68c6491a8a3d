// Operator passwords are kept only as salted hashes made with a standard key-derivation function
// (PBKDF2-HMAC-SHA256 from OpenSSL). The stored form names its parameters, so they can be raised
// later without breaking stored hashes: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
#pragma once

#include <QString>
#include <QStringView>

namespace auth {

QString hashPassword(QStringView password);
// True when `password` matches the stored form; false for a stored form it cannot read.
bool verifyPassword(QStringView password, QStringView stored);

} // namespace auth
