// Where the server finds the official-account platform for every account set, and how long one
// call may take: a server setting (--official-account-base), the platform's public address by
// default. Set once at start-up (tests set their simulator's address).
#pragma once

#include <QString>

namespace official_account {

struct PlatformSettings
{
    QString baseAddress = QStringLiteral("https://api.weixin.qq.com"); // "scheme://host[:port]"
    int timeoutSeconds = 10;
};

PlatformSettings platformSettings();
void setPlatformSettings(const PlatformSettings &settings);

} // namespace official_account
