// The card-reader settings that the card-reading routine reads, and the scramble keys of the card
// password. INI section and key names are matched without regard to case.
#pragma once

#include <QString>

namespace core {

// Sys_Setup.ini [IC]: ICzt the reader is in use; IClx 0 contact card (4442), 1 contactless card (M1).
struct IcSettings
{
    bool ICzt = false;
    int IClx = 0;
};
// Reads [IC] of the given Sys_Setup.ini; a missing file, section or key gives the defaults.
IcSettings readIcSettings(const QString &sysSetupIniPath);

// The keys of the card-password scramble. They are installation settings rather than constants of
// the program: every workstation that reads the card password from the shared settings must use
// the same card key, and an installation can change both by editing its settings file.
struct ScrambleKeys
{
    QString cardKey = QStringLiteral("kpwdic");
    QString defaultKey = QStringLiteral("wxdesk");
};
// Reads the installation settings, SysSetup.ini [install] card_key and scramble_default_key; a
// missing or empty value keeps its installation default above.
ScrambleKeys readScrambleKeys(const QString &installationIniPath);
// Reads the keys as above and puts them to work: the default key becomes DES's key for an empty Key
// argument, and scrambleKeys() returns both. Called at start-up.
void loadScrambleKeys(const QString &installationIniPath);
// The keys last loaded; the installation defaults before the first load.
const ScrambleKeys &scrambleKeys();

// The value of section/key in an INI file, both matched without regard to case; null when absent.
QString iniValue(const QString &iniPath, const QString &section, const QString &key);

} // namespace core
