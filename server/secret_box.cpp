/*
 * Seals text with AES-256-GCM and opens it again, using one process-wide key kept behind a mutex.
 * seal() writes the prefix and then base64 of nonce, cipher text and tag; open() cuts that same
 * layout apart, so the two must change together. setKey() has to come first: without a key seal()
 * throws, and open() returns nothing for a sealed value.
 */
#include "secret_box.h"

#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace secret_box {

namespace {

// These sizes are part of the stored layout, so changing one makes existing values unreadable. A
// 5-byte text becomes 12 + 5 + 16 = 33 bytes, which is 44 base64 characters after the prefix.
constexpr int nonceBytes = 12;
constexpr int tagBytes = 16;
const QString prefix = u"sealed1:"_s;

std::mutex keyMutex;
// Callers must hold keyMutex while they use the reference.
QByteArray &processKey()
{
    static QByteArray key;
    return key;
}

// Returns a copy taken under the lock, so a setKey() on another thread cannot change the key in
// the middle of a seal or open.
QByteArray currentKey()
{
    const std::lock_guard lock(keyMutex);
    return processKey();
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1) {
        throw std::runtime_error("no random bytes for a secret");
    }
    return bytes;
}

} // namespace

void setKey(const QByteArray &key)
{
    // OpenSSL is given only a pointer to the key and reads 32 bytes from it, so a shorter key
    // would be read past its end.
    if (key.size() != keyBytes) {
        throw std::logic_error("the secret key must have 32 bytes");
    }
    const std::lock_guard lock(keyMutex);
    processKey() = key;
}

bool hasKey()
{
    return !currentKey().isEmpty();
}

QString newKeyText()
{
    return QString::fromLatin1(randomBytes(keyBytes).toBase64());
}

bool isSealed(const QString &stored)
{
    return stored.startsWith(prefix);
}

QString seal(const QString &plain)
{
    const QByteArray key = currentKey();
    if (key.isEmpty()) {
        throw std::runtime_error("the server has no secret key");
    }
    // GCM loses its protection when a nonce repeats under the same key, so it is drawn anew for
    // each value.
    const QByteArray nonce = randomBytes(nonceBytes);
    const QByteArray clear = plain.toUtf8();
    QByteArray cipher(clear.size(), '\0');
    QByteArray tag(tagBytes, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int total = 0;
    // The nonce length must be set before the nonce is passed in, and the tag exists only after
    // the final step. The comma expression saves the first length before EVP_EncryptFinal_ex
    // overwrites it.
    const bool done =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()), &length,
                          reinterpret_cast<const unsigned char *>(clear.constData()), int(clear.size())) == 1 &&
        (total = length,
         EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()) + total, &length) == 1) &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagBytes, tag.data()) == 1;
    if (!done) {
        throw std::runtime_error("a secret could not be sealed");
    }
    return prefix + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

std::optional<QString> open(const QString &stored)
{
    if (!isSealed(stored)) {
        return stored;
    }
    const QByteArray key = currentKey();
    const QByteArray bytes = QByteArray::fromBase64(stored.mid(prefix.size()).toLatin1());
    // 28 bytes, nonce plus tag, is what an empty text seals to; anything shorter would give the
    // cipher part a negative length.
    if (key.isEmpty() || bytes.size() < nonceBytes + tagBytes) {
        return std::nullopt;
    }
    const QByteArray nonce = bytes.left(nonceBytes);
    const QByteArray cipher = bytes.mid(nonceBytes, bytes.size() - nonceBytes - tagBytes);
    QByteArray tag = bytes.right(tagBytes);
    QByteArray clear(cipher.size(), '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    const bool done =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(clear.data()), &length,
                          reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagBytes, tag.data()) == 1;
    int finalLength = 0;
    // The final step compares the tag, so the decrypted bytes must not be used before it succeeds.
    if (!done ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(clear.data()) + length, &finalLength) != 1) {
        return std::nullopt;
    }
    clear.truncate(length + finalLength);
    return QString::fromUtf8(clear);
}

} // namespace secret_box
