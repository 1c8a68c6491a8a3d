/*
 * Keeps one settings value for the whole process behind a mutex; readers get a copy, which a later
 * set does not change.
 */
#include "platform_settings.h"

#include <mutex>

namespace official_account {

namespace {

std::mutex settingsMutex;
PlatformSettings current;

} // namespace

PlatformSettings platformSettings()
{
    const std::lock_guard lock(settingsMutex);
    return current;
}

void setPlatformSettings(const PlatformSettings &settings)
{
    const std::lock_guard lock(settingsMutex);
    current = settings;
}

} // namespace official_account
