#include "Views/ZRWorkspace.h"

#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>
#include <utility>

namespace ZRWorkspace {

namespace {

// Calls `failed` with why `path` cannot be acted on (the file is gone) and answers false; true
// when the file is there.
bool documentFileThere(const QString &path, const std::function<void(const QString &)> &failed)
{
    if (QFileInfo::exists(path))
        return true;
    if (failed)
        failed(zrText("The document's file is missing: %1").arg(path));
    return false;
}

// `failed` with `refused` naming the file, as a call with no argument.
std::function<void()> refusal(const QString &path, const QString &refused,
                              std::function<void(const QString &)> failed)
{
    return [text = refused.arg(QFileInfo(path).fileName()), failed = std::move(failed)] {
        if (failed)
            failed(text);
    };
}

} // namespace

void openDocumentFile(const QString &path, std::function<void(const QString &)> failed)
{
    if (!documentFileThere(path, failed))
        return;
    openAddress(QUrl::fromLocalFile(path), refusal(path, zrText("No application could open %1."), std::move(failed)));
}

void revealDocumentFile(const QString &path, std::function<void(const QString &)> failed)
{
    if (!documentFileThere(path, failed))
        return;
    const std::function<void()> notShown =
        refusal(path, zrText("The file manager could not show %1."), std::move(failed));
    const auto openFolder = [path, notShown] {
        openAddress(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), notShown);
    };
    static const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The file manager answers when it has taken the call; an error answer (or none in time)
    // falls back on opening the folder, as a desktop without the service does.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, openFolder] {
        watcher->deleteLater();
        if (watcher->isError() && !QCoreApplication::closingDown())
            openFolder();
    });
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
