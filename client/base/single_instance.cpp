#include "base/single_instance.h"

#include <QDir>
#include <QStandardPaths>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace core {

QString singleInstanceLockPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        return QDir(runtime).filePath(u"Tamrix_Wx2.lock"_s);
    }
    return QDir(QDir::tempPath()).filePath(u"Tamrix_Wx2-%1.lock"_s.arg(getuid()));
}

std::unique_ptr<QLockFile> acquireSingleInstance(const QString &lockPath)
{
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A lock left by a crashed instance is taken over: QLockFile checks that its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

} // namespace core
