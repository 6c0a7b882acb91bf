/*
 * Settles HOME in the environment first, because the Documents lookup and its fallback both start
 * from the home folder Qt reads there.
 */
#include "Model/ZRUserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace zrfolders {

void settleHomeFolder()
{
    if (QDir::isAbsolutePath(QFile::decodeName(qgetenv("HOME"))))
        return;
    const passwd *account = ::getpwuid(::getuid());
    // Without an absolute folder in the account entry, HOME stays as it was.
    if (!account || !account->pw_dir || account->pw_dir[0] != '/')
        return;
    qputenv("HOME", QByteArray(account->pw_dir));
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QDir::isAbsolutePath(folder))
        return folder;
    return QDir::homePath() + QStringLiteral("/Documents");
}

} // namespace zrfolders
