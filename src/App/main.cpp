#include "AppDelegate.h"
#include "BulkImportPanelVC.h"
#include "ZRAppearance.h"
#include "ZRData.h"
#include "ZRImages.h"
#include "ZRMainWindow.h"
#include "ZRQuitSignals.h"
#include "ZRSingleInstance.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVLO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kavlo"));
    // Closing the main window leaves the program running; the Quit command ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start shows the running program's window instead.
    ZRSingleInstance instance;
    if (instance.askRunningInstanceToReopen())
        return 0;
    instance.listen();

    ZRAppearance::apply(app);
    QApplication::setWindowIcon(QIcon(ZRImages::pixmap(QStringLiteral("KavloIcon"), QSize(256, 256))));

    AppDelegate delegate(ZRData::shared());
    delegate.bulkImportPanelFactory = [](ZRData &store) { return new BulkImportPanelVC(store); };
    QObject::connect(&instance, &ZRSingleInstance::reopenRequested, &delegate, [&delegate] {
        ZRMainWindow *window = delegate.window();
        delegate.applicationShouldHandleReopen(window->isVisible() && !window->isMinimized());
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationTerminating);
    ZRQuitSignals::install(&app);

    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
