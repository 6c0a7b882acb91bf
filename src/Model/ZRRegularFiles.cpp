/*
 * Sorts paths by what they name on disk, so that readers open regular files and can give a reason
 * for refusing others.
 */
#include "Model/ZRRegularFiles.h"

#include "Model/ZRText.h"

#include <QFile>
#include <QFileInfo>

namespace zrfile {

bool isRegularFile(const QString &path)
{
    // QFileInfo calls a pipe, a device or a socket neither a file nor a folder.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    // Existence is judged after following links, so a link whose target is gone counts as missing,
    // not as special.
    return !path.isEmpty() && info.exists() && !info.isFile() && !info.isDir();
}

QString notRegularFileReason()
{
    return zrText("It is not a regular file.");
}

QString readablePath(const QString &path)
{
    return isRegularFile(path) ? path : QString();
}

bool openForReading(QFile &file, QString *reason)
{
    if (!isRegularFile(file.fileName())) {
        if (reason)
            *reason = notRegularFileReason();
        return false;
    }
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace zrfile
