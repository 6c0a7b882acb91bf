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
    return app.exec();
}
