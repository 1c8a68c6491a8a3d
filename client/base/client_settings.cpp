#include "base/client_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace core {

namespace {

QString &settingsDirSlot()
{
    static QString dir;
    return dir;
}

QString chooseSettingsDir()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QFileInfo info(programDir);
    if (!programDir.isEmpty() && info.isDir() && info.isWritable()) {
        return programDir;
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir;
}

// QSettings' INI form keeps case; these find an existing spelling so that "[USER] ServerName" and
// "[user] server_name" style variations written by hand still match.
std::optional<QString> matchIn(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

// The text after "=" on the key's line as it stands in the file, trimmed; nullopt when the file has
// no such line. Section and key are matched without case.
std::optional<QString> rawValue(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    bool inSection = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            inSection = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = t.indexOf(u'=');
        if (inSection && eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            return t.mid(eq + 1).trimmed();
        }
    }
    return std::nullopt;
}

// An unquoted line value that QSettings would cut at a ";" or split at a ",".
bool isHandWrittenList(const QString &raw)
{
    return !raw.startsWith(u'"') && (raw.contains(u';') || raw.contains(u','));
}

// QSettings writes back every key it read, a hand-written list as the part it understood; before
// it writes, each such list is set again as the text it stands for, which QSettings then quotes.
void keepHandWrittenLists(QSettings &ini, const QString &path)
{
    for (const QString &group : ini.childGroups()) {
        ini.beginGroup(group);
        for (const QString &key : ini.childKeys()) {
            if (const std::optional<QString> raw = rawValue(path, group, key); raw && isHandWrittenList(*raw)) {
                ini.setValue(key, *raw);
            }
        }
        ini.endGroup();
    }
}

} // namespace

QString settingsDir()
{
    QString &dir = settingsDirSlot();
    if (dir.isEmpty()) {
        dir = chooseSettingsDir();
    }
    return dir;
}

void setSettingsDir(const QString &dir)
{
    QDir().mkpath(dir);
    settingsDirSlot() = QDir(dir).absolutePath();
}

IniFile::IniFile(const QString &fileName)
    : m_path(QDir::isAbsolutePath(fileName) ? fileName : QDir(settingsDir()).filePath(fileName))
{
}

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    QSettings ini(m_path, QSettings::IniFormat);
    const std::optional<QString> group = matchIn(ini.childGroups(), section);
    if (!group) {
        return std::nullopt;
    }
    ini.beginGroup(*group);
    const std::optional<QString> name = matchIn(ini.childKeys(), key);
    if (!name) {
        return std::nullopt;
    }
    // QSettings takes an unquoted ";" for the start of a comment and an unquoted "," for a list,
    // and writes such values quoted; a line written by hand (a list of gateways "a:9902;b:9902")
    // means its whole text, as Windows reads it.
    if (const std::optional<QString> raw = rawValue(m_path, *group, *name); raw && isHandWrittenList(*raw)) {
        return *raw;
    }
    return ini.value(*name).toString();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = find(section, key);
    if (!text) {
        return defaultValue;
    }
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const std::optional<QString> text = find(section, key);
    if (!text) {
        return defaultValue;
    }
    const QString t = text->trimmed().toLower();
    if (t == u"1"_s || t == u"true"_s || t == u"-1"_s) {
        return true;
    }
    if (t == u"0"_s || t == u"false"_s) {
        return false;
    }
    return defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QSettings ini(m_path, QSettings::IniFormat);
    keepHandWrittenLists(ini, m_path);
    const QString group = matchIn(ini.childGroups(), section).value_or(section);
    ini.beginGroup(group);
    const QString name = matchIn(ini.childKeys(), key).value_or(key);
    ini.setValue(name, value);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

ServerAddress savedServerAddress()
{
    const IniFile ini(u"SysSetup.ini"_s);
    return {ini.readString(u"user"_s, u"server_name"_s).trimmed(),
            ini.readString(u"user"_s, u"server_port"_s).trimmed()};
}

bool saveServerAddress(const ServerAddress &address)
{
    IniFile ini(u"SysSetup.ini"_s);
    return ini.writeString(u"user"_s, u"server_name"_s, address.host) &&
           ini.writeString(u"user"_s, u"server_port"_s, address.port);
}

int softVer()
{
    return IniFile(u"SysSetup.ini"_s).readInteger(u"user"_s, u"SoftVer"_s, 0);
}

QString defaultServerName()
{
    return IniFile(u"SysSetup.ini"_s).readString(u"install"_s, u"default_server_name"_s).trimmed();
}

QString connectionPasswordFile()
{
    const QString file = IniFile(u"SysSetup.ini"_s).readString(u"install"_s, u"password_file"_s).trimmed();
    if (file.isEmpty()) {
        return QDir(settingsDir()).filePath(u"connection.pwd"_s);
    }
    return QDir::isAbsolutePath(file) ? file : QDir(settingsDir()).filePath(file);
}

QString localServerDataDir()
{
    const QString dir = IniFile(u"SysSetup.ini"_s).readString(u"install"_s, u"local_data"_s).trimmed();
    if (dir.isEmpty()) {
        return QDir(settingsDir()).filePath(u"data"_s);
    }
    return QDir::isAbsolutePath(dir) ? dir : QDir(settingsDir()).filePath(dir);
}

std::optional<QByteArray> connectionPassword(QString *error)
{
    const QString path = connectionPasswordFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = u"无法读取连接密码文件 %1"_s.arg(path);
        }
        return std::nullopt;
    }
    return file.readAll().trimmed();
}

} // namespace core
