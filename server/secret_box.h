// Secrets the server must give back in the clear (the SMS gateway password, which the gateway
// needs as typed) are stored sealed with a key that only the server holds: AES-256-GCM with a fresh
// nonce per value. The key lives in the registry database, which no SQL text reaches, so neither
// the account-set database nor its file holds anything that opens the value.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace secret_box {

constexpr int keyBytes = 32;

// The key of this process; set once the registry is open. A key of the wrong size is a programmer
// error.
void setKey(const QByteArray &key);
bool hasKey();
// A new random key, base64, for the registry to keep.
QString newKeyText();

// "sealed1:" followed by base64 of nonce, cipher text and tag. Throws std::runtime_error without a key.
QString seal(const QString &plain);
// The clear text of a sealed value. A value without the sealed prefix was stored in the clear by an
// earlier installation and is returned unchanged. Nothing when the value is sealed but does not
// open with this key (another key, or damaged).
std::optional<QString> open(const QString &stored);
bool isSealed(const QString &stored);

} // namespace secret_box
