#pragma once
// Notes every file and folder the program syncs to the disk (fsync), by device and inode, so a
// test can tell that a file, or the name a folder gives it, would outlast a power cut. Included
// by one source file of a test program: it stands in for the system's call in that program.

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <dlfcn.h>
#include <sys/stat.h>

namespace kavlo::test {

using FileIdentity = QPair<quint64, quint64>;

inline QList<FileIdentity> syncedToDisk;

inline FileIdentity identityOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

inline bool wasSyncedToDisk(const QString &path)
{
    return syncedToDisk.contains(identityOf(path));
}

} // namespace kavlo::test

extern "C" int fsync(int handle)
{
    struct stat status = {};
    if (::fstat(handle, &status) == 0)
        kavlo::test::syncedToDisk.append({quint64(status.st_dev), quint64(status.st_ino)});
    using Sync = int (*)(int);
    static const auto system = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    return system(handle);
}
