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
// Spends the time of verifyPassword against a hash of today's parameters, for a name that has no
// hash, so that the answer's time does not tell which names exist.
void spendVerificationTime(QStringView password);
// A new password must not be empty or made only of characters that show nothing (blanks, the
// zero-width space and other format or ignorable characters), and holds no control characters (they
// cannot be typed in the login dialog, and a line end in a password file would be cut off).
bool isAcceptableNewPassword(QStringView password);

} // namespace auth
