/*
 * Copies one INI section into a hash under lower-case keys, so later lookups ignore case and never
 * reopen the file. The integer and boolean readers both parse what text returns.
 */
#include "printing/ini_section.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace receipt {

IniSection::IniSection(const QString &path, const QString &section)
{
    if (!QFileInfo::exists(path)) {
        return;
    }
    QSettings ini(path, QSettings::IniFormat);
    const QStringList groups = ini.childGroups();
    for (const QString &group : groups) {
        // Groups differing only in case are merged; for a repeated key, the group visited last
        // wins.
        if (group.compare(section, Qt::CaseInsensitive) != 0) {
            continue;
        }
        ini.beginGroup(group);
        const QStringList keys = ini.childKeys();
        for (const QString &key : keys) {
            m_values.insert(key.toLower(), ini.value(key));
        }
        ini.endGroup();
    }
}

QString IniSection::text(const QString &key, const QString &defaultValue) const
{
    const auto it = m_values.constFind(key.toLower());
    if (it == m_values.cend()) {
        return defaultValue;
    }
    // An unquoted value with commas reads as a list; it was one text when it was written.
    if (it->typeId() == QMetaType::QStringList) {
        // Joined with a comma and a space, so "a,b" comes back as "a, b".
        return it->toStringList().join(u", "_s);
    }
    return it->toString();
}

int IniSection::integer(const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails to convert and so gives the default, as "3.5"
    // does.
    const int value = text(key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniSection::boolean(const QString &key, bool defaultValue) const
{
    // The default serves only a missing key; a present but empty value is false.
    if (!m_values.contains(key.toLower())) {
        return defaultValue;
    }
    const QString value = text(key).trimmed();
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (isNumber) {
        return number != 0;
    }
    return value.compare(u"true"_s, Qt::CaseInsensitive) == 0;
}

} // namespace receipt
