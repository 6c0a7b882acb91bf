#include "QVBonjourServer.h"
#include "ZRData.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVLO_VERSION));

    if (auto failure = ZRData::shared().getApplicationData())
        qWarning("The data file could not be read: %s", qPrintable(*failure));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kavlo"));
    window.resize(1180, 760);
    window.show();

    // The sync server serves from the moment the window is built until quit.
    QVBonjourServer bonjourServer;
    bonjourServer.startBroadCasting();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &bonjourServer, &QVBonjourServer::stopBroadcasting);
    return app.exec();
}
