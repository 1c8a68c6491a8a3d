// Operator passwords are kept only as salted hashes made with a standard key-derivation function
// (PBKDF2-HMAC-SHA256 from OpenSSL). The stored form names its parameters, so they can be raised
// later without breaking stored hashes: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// Verification always takes the count from the stored form, so hashes of every strength verify.
#pragma once

#include <QString>
#include <QStringView>

namespace auth {

// The iteration count of new hashes in production. OWASP's current advice for PBKDF2-HMAC-SHA256
// is 600 000; that costs about a quarter of a second per login on a small shop server, which an
// operator does not notice once per shift, while it makes an offline guess of a stolen hash that
// much slower.
constexpr int fullStrengthIterations = 600000;
// The fewest a server may be configured to make: test rigs, whose every fixture and login would
// otherwise pay full strength. Never for a shop's passwords.
constexpr int minimumIterations = 1000;
// The most: also the largest count taken from a stored hash, so that a damaged or hostile row
// cannot make one verification run for minutes.
constexpr int maximumIterations = 10000000;

// A new hash of `password` with `iterations` (from minimumIterations to maximumIterations).
QString hashPassword(QStringView password, int iterations);
// True when `password` matches the stored form; false for a stored form it cannot read.
bool verifyPassword(QStringView password, QStringView stored);
// Spends the time of verifying against a hash of `iterations`, for a name that has no hash, so
// that the answer's time does not tell which names exist.
void spendVerificationTime(QStringView password, int iterations);
// A new password must not be empty or made only of characters that show nothing (blanks, the
// zero-width space and other format or ignorable characters), and holds no control characters (they
// cannot be typed in the login dialog, and a line end in a password file would be cut off).
bool isAcceptableNewPassword(QStringView password);

} // namespace auth
