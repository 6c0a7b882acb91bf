#include "Views/ZRWorkspace.h"

#include "Model/ZRText.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ZRWorkspace {

bool openFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool revealFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    static const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           service, QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Fire and forget: the file manager answers when it has opened its window.
        if (bus.send(call))
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

std::optional<QString> openDocumentFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return zrText("The document's file is missing: %1").arg(path);
    if (!openFile(path))
        return zrText("No application could open %1.").arg(QFileInfo(path).fileName());
    return std::nullopt;
}

std::optional<QString> revealDocumentFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return zrText("The document's file is missing: %1").arg(path);
    if (!revealFile(path))
        return zrText("The file manager could not show %1.").arg(QFileInfo(path).fileName());
    return std::nullopt;
}

} // namespace ZRWorkspace
