#include "App/AppDelegate.h"
#include "App/ZRAppearance.h"
#include "App/ZRMainWindow.h"
#include "App/ZRQuitSignals.h"
#include "App/ZRSingleInstance.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRUserFolders.h"
#include "Model/ZRWriteFailures.h"
#include "ViewControllers/Inventory/BulkImportPanelVC.h"
#include "Views/ZRImages.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <spdlog/spdlog.h>

int main(int argc, char *argv[])
{
    // Before any thread: TZ (and HOME, when unset) are added to the environment while no thread
    // can be reading it.
    zrdate::keepLocalZoneLoaded();
    zrfolders::settleHomeFolder();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVLO_VERSION));
    // Before anything reads a setting: a settings file a full disk left cut short is mended.
    const QString settingsFile = QSettings().fileName();
    if (zrwrite::keepSettingsFile(settingsFile) == zrwrite::SettingsFileCheck::Mended)
        spdlog::warn("The settings file {} was cut short (a full disk?); its last whole copy was put back",
                     settingsFile.toStdString());
    QGuiApplication::setDesktopFileName(QStringLiteral("kavlo"));
    // Closing the main window leaves the program running; the Quit command ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start shows the running program's window instead. listen() looks for a running
    // one under a lock, so two starts at once never both become the running one.
    ZRSingleInstance instance;
    if (!instance.listen() && instance.askRunningInstanceToReopen())
        return 0;

    ZRAppearance::apply(app);
    QApplication::setWindowIcon(QIcon(ZRImages::pixmap(QStringLiteral("KavloIcon"), QSize(256, 256))));

    AppDelegate delegate(ZRData::shared());
    delegate.bulkImportPanelFactory = [](ZRData &store) { return new BulkImportPanelVC(store); };
    QObject::connect(&instance, &ZRSingleInstance::reopenRequested, &delegate, &AppDelegate::reopenFromAnotherStart);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationTerminating);
    ZRQuitSignals::install(&app);

    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
