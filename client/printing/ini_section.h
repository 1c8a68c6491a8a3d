// One section of an INI settings file, read once, with section and key names compared without
// regard to letter case (the settings files have always been read that way).
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace receipt {

class IniSection
{
public:
    // Reads [section] of the file at path; a missing file or section reads as empty.
    IniSection(const QString &path, const QString &section);

    QString text(const QString &key, const QString &defaultValue = {}) const;
    // A value that is not a whole number gives the default.
    int integer(const QString &key, int defaultValue) const;
    // "1", "true" and other non-zero values are true; "0", "false" and "" are false.
    bool boolean(const QString &key, bool defaultValue) const;

private:
    QHash<QString, QVariant> m_values; // by lower-case key
};

} // namespace receipt
