// The client's settings files (SysSetup.ini, Sys_Setup.ini, Grid.ini) and the installation settings
// kept in them. The files live in the program folder when it is writable, otherwise in the user's
// configuration folder; `--config-dir DIR` puts them elsewhere. Sections and keys are found without
// regard to case, as the original INI files were read, and written back under their existing
// spelling.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace core {

// The folder that holds the settings files. Decided on first use unless set before.
QString settingsDir();
void setSettingsDir(const QString &dir);

class IniFile
{
public:
    // A file name in the settings folder ("SysSetup.ini") or an absolute path.
    explicit IniFile(const QString &fileName);

    QString path() const { return m_path; }
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    // Returns false when the file could not be written.
    bool writeString(const QString &section, const QString &key, const QString &value);

private:
    std::optional<QString> find(const QString &section, const QString &key) const;
    QString m_path;
};

// SysSetup.ini [user]: the server address saved by the server-address dialog, and the local server.
struct ServerAddress
{
    QString host;
    QString port;
};
ServerAddress savedServerAddress();
bool saveServerAddress(const ServerAddress &address);
// SoftVer: 1 or 2 when this workstation starts the application server itself.
int softVer();

// Installation settings, SysSetup.ini [install]:
//   default_server_name  the address the server-address dialog offers when none is saved
//   password_file        the file (mode 0600) holding the connection password
//   local_data           the data folder of a server this workstation starts
QString defaultServerName();
QString connectionPasswordFile();
QString localServerDataDir();
// The connection password, or nullopt with *error set when its file cannot be read. The value is
// never shown or logged.
std::optional<QByteArray> connectionPassword(QString *error);

} // namespace core
