/*
 * Settings are read from INI files as text through iniValue and laid over the defaults of their
 * structs, so absent or unusable values leave those defaults in place. The scramble keys are also
 * kept in one shared object, which loadScrambleKeys replaces before it hands the default key to
 * DES. Card-reader settings are not kept; each call reads the file again.
 */
#include "routines/ic_settings.h"

#include "routines/DES.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace core {
namespace {

// A Boolean written as 1 or 0 (or true/false by hand); anything else keeps the default.
bool toBool(const QString &text, bool fallback)
{
    // A number is tried first and any non-zero one counts as true, so "2" is true while "yes"
    // gives the fallback.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok) {
        return number != 0;
    }
    if (text.trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.trimmed().compare(u"false"_s, Qt::CaseInsensitive) == 0) {
        return false;
    }
    return fallback;
}

ScrambleKeys &loadedKeys()
{
    static ScrambleKeys keys;
    return keys;
}

} // namespace

QString iniValue(const QString &iniPath, const QString &section, const QString &key)
{
    if (!QFileInfo::exists(iniPath)) {
        return {};
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    const QString wanted = section + u'/' + key;
    const QStringList keys = ini.allKeys();
    // The keys are compared one by one because a direct QSettings lookup would not promise to
    // ignore case in an INI file. If two keys differ only in case, the first in allKeys() order
    // wins.
    for (const QString &candidate : keys) {
        if (candidate.compare(wanted, Qt::CaseInsensitive) == 0) {
            return ini.value(candidate).toString();
        }
    }
    return {};
}

IcSettings readIcSettings(const QString &sysSetupIniPath)
{
    IcSettings settings;
    settings.ICzt = toBool(iniValue(sysSetupIniPath, u"IC"_s, u"ICzt"_s), settings.ICzt);
    bool ok = false;
    const int type = iniValue(sysSetupIniPath, u"IC"_s, u"IClx"_s).trimmed().toInt(&ok);
    // Any integer is taken over, even an unknown card type; readCardNumber is what refuses it.
    if (ok) {
        settings.IClx = type;
    }
    return settings;
}

ScrambleKeys readScrambleKeys(const QString &installationIniPath)
{
    ScrambleKeys keys;
    // An empty entry counts as absent, so the settings file cannot blank out a key.
    if (const QString card = iniValue(installationIniPath, u"install"_s, u"card_key"_s); !card.isEmpty()) {
        keys.cardKey = card;
    }
    if (const QString fallback = iniValue(installationIniPath, u"install"_s, u"scramble_default_key"_s);
        !fallback.isEmpty()) {
        keys.defaultKey = fallback;
    }
    return keys;
}

void loadScrambleKeys(const QString &installationIniPath)
{
    // The whole struct is replaced, so a key missing from this file returns to its default instead
    // of keeping the value of an earlier load.
    loadedKeys() = readScrambleKeys(installationIniPath);
    DES::setDefaultKey(loadedKeys().defaultKey);
}

// The reference is to the shared object itself, so a later loadScrambleKeys shows through it; copy
// the struct to keep a state.
const ScrambleKeys &scrambleKeys()
{
    return loadedKeys();
}

} // namespace core
