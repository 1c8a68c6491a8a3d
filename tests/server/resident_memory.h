// The resident memory of this process, which runs the servers of the tests in-process: its peak
// (VmHWM of /proc/self/status) since the last reset.
#pragma once

#include <QFile>
#include <cstddef>

inline std::size_t peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return std::size_t(line.mid(6).trimmed().split(' ').first().toLongLong()) * 1024;
        }
    }
    return 0;
}

// Sets the peak to what is resident now.
inline void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    clear.open(QIODevice::WriteOnly);
    clear.write("5");
}
