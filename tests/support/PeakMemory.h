#pragma once
// The process's peak memory, for tests that show a read or a decode stays within a bound: reset
// it before the work, read it after.

#include <QByteArray>
#include <QFile>
#include <QList>

namespace kavlo::test {

// The most memory the process has held since the last resetPeakMemory(), in bytes (Linux's
// VmHWM); -1 where it cannot be told.
inline qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak over from what the process holds now; false where the system does not allow it.
inline bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace kavlo::test
