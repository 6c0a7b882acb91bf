#include "Views/ZRWorkspace.h"

#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>
#include <utility>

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

namespace {

// `act` on the file, or why it could not be done: the file is gone, else `refused` (with the
// file's name in place of %1).
std::optional<QString> actOnDocumentFile(const QString &path, bool (*act)(const QString &), const QString &refused)
{
    if (!QFileInfo::exists(path))
        return zrText("The document's file is missing: %1").arg(path);
    if (!act(path))
        return refused.arg(QFileInfo(path).fileName());
    return std::nullopt;
}

} // namespace

std::optional<QString> openDocumentFile(const QString &path)
{
    return actOnDocumentFile(path, openFile, zrText("No application could open %1."));
}

std::optional<QString> revealDocumentFile(const QString &path)
{
    return actOnDocumentFile(path, revealFile, zrText("The file manager could not show %1."));
}

QString chooserFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString noWebBrowserText(const QUrl &url)
{
    return zrText("No web browser could open %1.").arg(url.toString());
}

void openAddress(const QUrl &url, std::function<void()> notOpened)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        if (!QDesktopServices::openUrl(url) && notOpened)
            notOpened();
        return;
    }
    // Owned by the application, so that closing the window that asked does not end it. In some
    // desktops xdg-open waits for the program it started: its output goes nowhere, so that a
    // full pipe never holds that program up.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto failed = std::make_shared<std::function<void()>>(std::move(notOpened));
    const auto report = [process, failed] {
        process->deleteLater();
        // A launcher still waiting at quit is ended with the application: that is no failure.
        if (*failed && !QCoreApplication::closingDown())
            std::exchange(*failed, nullptr)();
    };
    QObject::connect(process, &QProcess::finished, process, [process, report](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode == 0)
            process->deleteLater();
        else
            report();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report();
    });
    process->start(launcher, {QString::fromUtf8(url.toEncoded())});
}

} // namespace ZRWorkspace
