// Without an Avahi daemon the sync service cannot be published: the failure is logged and the
// port serves all the same. A process of its own, because the system bus address is read once.

#include "Model/ZRData.h"
#include "Sync/QVBonjourServer.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class tst_ServicePublicationWithoutDaemon : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QSettings().clear();
        // A system bus that is not there: no daemon can answer, whatever runs on this machine.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + m_root.filePath(QStringLiteral("no-bus")).toUtf8());
    }

    void failureIsLoggedAndThePortServes()
    {
        ZRData store(m_root.path() + QStringLiteral("/kavlo"));
        QVERIFY(!store.getApplicationData().has_value());
        QVBonjourServer server(store);
        server.setListenAddress(QHostAddress::LocalHost);
        server.startBroadCasting();

        auto failures = [&server] {
            return server.commLogArray.value_or(QStringList()).filter(QStringLiteral("Failed to Publish Service"));
        };
        KAVLO_TRY_COMPARE(failures().size(), 1);
        QVERIFY(failures().first().startsWith(
            QStringLiteral("Failed to Publish Service: domain() type(_dx_collection_kavlo._tcp.) name() - ")));
        QVERIFY(server.isListening());

        // The test plays a phone on this computer.
        QSettings().setValue(QVBonjourServer::kTrustLoopbackKey, true);
        QTcpSocket phone;
        phone.connectToHost(QHostAddress::LocalHost, server.serverPort());
        KAVLO_TRY_VERIFY(phone.bytesAvailable() >= 8);

        server.stopBroadcasting();
        QVERIFY(!server.isListening());
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_ServicePublicationWithoutDaemon)
#include "tst_ServicePublicationWithoutDaemon.moc"
