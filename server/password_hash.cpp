// PBKDF2-HMAC-SHA256 password hashes in a self-describing text form (see password_hash.h).
#include "password_hash.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace auth {

namespace {

constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
const QString scheme = u"pbkdf2-sha256"_s;

// A character that leaves no mark where it is typed: a blank of any kind, a format character (the
// zero-width space, the byte-order mark, direction marks) or another of Unicode's default-ignorable
// code points (fillers, variation selectors, the tag block), and the blank braille pattern. A
// password of nothing else looks empty in every field and cannot be told from a mistyped one.
bool showsNothing(uint c)
{
    if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format) {
        return true;
    }
    constexpr std::pair<uint, uint> ignorable[] = {
        {0x034f, 0x034f}, {0x115f, 0x1160}, {0x17b4, 0x17b5}, {0x180b, 0x180f},   {0x2800, 0x2800},
        {0x3164, 0x3164}, {0xfe00, 0xfe0f}, {0xffa0, 0xffa0}, {0xe0000, 0xe0fff},
    };
    return std::any_of(std::begin(ignorable), std::end(ignorable),
                       [c](const std::pair<uint, uint> &r) { return c >= r.first && c <= r.second; });
}

QByteArray derive(QStringView password, const QByteArray &salt, int rounds, int length)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(length, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     rounds, EVP_sha256(), length, reinterpret_cast<unsigned char *>(out.data()));
    if (ok != 1) {
        return {};
    }
    return out;
}

} // namespace

QString hashPassword(QStringView password, int iterations)
{
    if (iterations < minimumIterations || iterations > maximumIterations) {
        throw std::invalid_argument("password hash iterations out of range");
    }
    QByteArray salt(saltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), saltBytes) != 1) {
        // Without a random salt the hash would be weak; the caller reports the failure.
        throw std::runtime_error("no random bytes for a password salt");
    }
    const QByteArray hash = derive(password, salt, iterations, hashBytes);
    if (hash.isEmpty()) {
        throw std::runtime_error("password hashing failed");
    }
    return scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(QStringView password, QStringView stored)
{
    const QList<QStringView> parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != scheme) {
        return false;
    }
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds < 1 || rounds > maximumIterations) {
        return false;
    }
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), strict);
    const auto expected = QByteArray::fromBase64Encoding(parts[3].toLatin1(), strict);
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() < 16) {
        return false;
    }
    const QByteArray actual = derive(password, salt.decoded, rounds, int(expected.decoded.size()));
    if (actual.size() != expected.decoded.size()) {
        return false;
    }
    return CRYPTO_memcmp(actual.constData(), expected.decoded.constData(), size_t(actual.size())) == 0;
}

void spendVerificationTime(QStringView password, int iterations)
{
    static const QByteArray salt(saltBytes, 'x');
    derive(password, salt, iterations, hashBytes);
}

bool isAcceptableNewPassword(QStringView password)
{
    if (!password.isValidUtf16()) {
        return false;
    }
    const QList<uint> codePoints = password.toUcs4();
    const bool control = std::any_of(codePoints.begin(), codePoints.end(),
                                     [](uint c) { return QChar::category(c) == QChar::Other_Control; });
    return !control && !std::all_of(codePoints.begin(), codePoints.end(), showsNothing);
}

} // namespace auth
