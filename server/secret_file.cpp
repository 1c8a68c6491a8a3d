/*
 * Reads a password from the first line of a file; on failure the result is empty and the reason is
 * in *error.
 */
#include "secret_file.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> readSecretFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read the password file %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray line = file.readLine(64 * 1024);
    // Only line ends are cut, so blanks remain part of the password.
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.isEmpty()) {
        *error = u"the password file %1 is empty; an empty password is not accepted"_s.arg(path);
        return std::nullopt;
    }
    return QString::fromUtf8(line);
}
