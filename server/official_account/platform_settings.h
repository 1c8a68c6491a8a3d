// Where the server finds the official-account platform for every account set, how long one call
// may take, and the token the platform signs its calls to the server with: server settings
// (--official-account-base, --official-account-token-file, or the same keys in the config file),
// the platform's public address by default. Set once at start-up (tests set their simulator's).
#pragma once

#include <QString>

namespace official_account {

struct PlatformSettings
{
    QString baseAddress = QStringLiteral("https://api.weixin.qq.com"); // "scheme://host[:port]"
    int timeoutSeconds = 10;
    // The token entered beside the server's address in the platform's back office; a secret, never
    // logged. Empty: every call from the platform is refused.
    QString callbackToken;
};

PlatformSettings platformSettings();
void setPlatformSettings(const PlatformSettings &settings);

} // namespace official_account
