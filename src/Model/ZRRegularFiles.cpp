#include "Model/ZRRegularFiles.h"

#include "Model/ZRText.h"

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
    return !path.isEmpty() && info.exists() && !info.isFile() && !info.isDir();
}

QString notRegularFileReason()
{
    return zrText("It is not a regular file.");
}

} // namespace zrfile
