// The single-instance guard: a per-user lock file named after the mutex "Tamrix_Wx2".
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace core {

// The folder of the guard's lock file: the user's runtime folder, or the temporary folder with the
// user's id in the file name.
QString singleInstanceLockPath();
// The held lock, or null when another instance of this user holds it.
std::unique_ptr<QLockFile> acquireSingleInstance(const QString &lockPath = singleInstanceLockPath());

} // namespace core
