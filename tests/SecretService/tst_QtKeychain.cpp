// The lock password through qtkeychain against a real Secret Service. Runs inside
// with-secret-service (a private D-Bus session with an unlocked GNOME Keyring); a child process
// with no reachable session bus shows that a keychain that cannot answer is an error, not
// "no password".

#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <cstdio>
#include <optional>

namespace {
const char *kProbeVariable = "KAVLO_KEYCHAIN_PROBE";

// In the child: one read, its status printed for the parent.
int probeRead(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ZRQtKeychain keychain(QStringLiteral("KavloTest"), 20000);
    const ZRKeychainRead read = keychain.readPassword(QStringLiteral("UserAccount"));
    const char *status = read.status == ZRKeychainRead::Status::Found     ? "found"
                         : read.status == ZRKeychainRead::Status::NoEntry ? "none"
                                                                          : "error";
    std::printf("%s\n%s\n", status, qPrintable(read.error));
    return 0;
}
} // namespace

class QtKeychainTest : public QObject
{
    Q_OBJECT

    QString service;

    // The keyring daemon tells its starter it is ready before it has unlocked the login keyring
    // and taken its name on the bus. A call to the Secret Service in that moment makes the bus
    // start a second daemon, one without the password, whose login keyring stays locked for the
    // whole run. The tests first wait for the daemon's name, which asking for does not start one.
    void waitForTheSecretServiceOnTheBus()
    {
        QDBusConnectionInterface *busNames = QDBusConnection::sessionBus().interface();
        QVERIFY(busNames);
        QDeadlineTimer deadline(30000);
        while (!busNames->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value()
               && !deadline.hasExpired())
            QTest::qWait(50);
    }

    // The keyring daemon is started unlocked, but on a busy machine its login collection can
    // still be locked for a moment ("Cannot create an item in a locked collection"): the tests
    // begin once an entry of their own can be written.
    void waitForAnUnlockedKeyring()
    {
        ZRQtKeychain keychain(service + QStringLiteral("-ready"));
        std::optional<QString> failure;
        QDeadlineTimer deadline(30000);
        do {
            failure = keychain.writePassword(QStringLiteral("probe"), QStringLiteral("probe"));
            if (!failure)
                return;
            QTest::qWait(200);
        } while (!deadline.hasExpired());
        QFAIL(qPrintable(QStringLiteral("the keyring took no entry in 30 s: ") + *failure));
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a Secret Service: run inside with-secret-service");
        // A service of its own per run, so nothing is left over from an earlier one.
        service = QStringLiteral("KavloTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QGuiApplication::setApplicationDisplayName(service);
        waitForTheSecretServiceOnTheBus();
        waitForAnUnlockedKeyring();
    }

    void storesReadsAndReplaces()
    {
        ZRQtKeychain keychain(service);
        QCOMPARE(keychain.readPassword(QStringLiteral("UserAccount")).status, ZRKeychainRead::Status::NoEntry);

        QCOMPARE(keychain.writePassword(QStringLiteral("UserAccount"), QStringLiteral("Grüße 1")), std::nullopt);
        QCOMPARE(keychain.writePassword(QStringLiteral("PasswordHint"), QStringLiteral("greeting")), std::nullopt);
        ZRKeychainRead read = keychain.readPassword(QStringLiteral("UserAccount"));
        QCOMPARE(read.status, ZRKeychainRead::Status::Found);
        QCOMPARE(read.value, QStringLiteral("Grüße 1"));

        QCOMPARE(keychain.writePassword(QStringLiteral("UserAccount"), QStringLiteral("second")), std::nullopt);
        QCOMPARE(keychain.readPassword(QStringLiteral("UserAccount")).value, QStringLiteral("second"));
        QCOMPARE(keychain.readPassword(QStringLiteral("PasswordHint")).value, QStringLiteral("greeting"));
    }

    // The lock's own operations over the desktop's keychain (the default under the display name).
    void lockPasswordRoundTrip()
    {
        ZRLockPasswords::setKeychain(nullptr);
        QSettings().clear();
        QCOMPARE(ZRLockPasswords::setPassword(QStringLiteral("Open Sesame")), std::nullopt);
        QCOMPARE(ZRLockPasswords::setPasswordHint(QStringLiteral("a cave")), std::nullopt);
        const auto state = ZRLockPasswords::readLockState();
        QCOMPARE(int(state.kind), int(ZRLockPasswords::LockState::Kind::Password));
        QCOMPARE(state.password, QStringLiteral("Open Sesame"));
        QCOMPARE(state.hint, QStringLiteral("a cave"));

        QCOMPARE(ZRLockPasswords::setPassword(QString()), std::nullopt);
        QCOMPARE(ZRLockPasswords::getThePassword(), QString());
        QVERIFY(!ZRLockPasswords::passwordStoredSetting());
    }

    void unreachableKeychainIsAnError()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProbeVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/kavlo-bus"));
        env.remove(QStringLiteral("DISPLAY")); // no autolaunch of a new bus either
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("error"));
        QCOMPARE(lines.value(1), QStringLiteral("no keyring can be reached: the desktop session has no D-Bus session bus"));
    }

    // A session bus with nothing on it that keeps secrets, nor a service file to start one: the
    // error names the missing keyring, not the bus's words for it.
    void aBusWithoutAKeyringIsNamedAsSuch()
    {
        QTemporaryDir dir;
        QFile config(dir.filePath("bus.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" + dir.path().toUtf8() + "</listen>"
                     "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
        if (!bus.waitForStarted(10000))
            QSKIP("no dbus-daemon");
        const auto stopBus = qScopeGuard([&bus] {
            bus.kill();
            bus.waitForFinished();
        });
        QVERIFY(bus.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProbeVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.remove(QStringLiteral("GNOME_KEYRING_CONTROL")); // the running keyring's own socket
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("error"));
        QCOMPARE(lines.value(1), QStringLiteral("no keyring service (such as GNOME Keyring or KWallet) runs on this desktop"));
    }

    // A keyring that is locked (a session started without its password, or locked by the user)
    // asks to be unlocked when read. With that prompt dismissed, the lock's password read as
    // "no entry": the program started open, showing everything, and forgot that a password was
    // stored. It is an error instead, which keeps the lock closed. Last here: the keyring stays
    // locked.
    void aLockedKeyringKeepsTheLockClosed()
    {
        ZRLockPasswords::setKeychain(nullptr);
        QSettings().clear();
        QCOMPARE(ZRLockPasswords::setPassword(QStringLiteral("Tulip")), std::nullopt);
        QCOMPARE(ZRLockPasswords::setPasswordHint(QStringLiteral("a flower")), std::nullopt);

        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The unlock prompt cannot be shown on this private bus: it ends as dismissed.
        QDBusMessage noDisplay = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        noDisplay << QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("DISPLAY"), QString()},
                                                               {QStringLiteral("WAYLAND_DISPLAY"), QString()}});
        QCOMPARE(bus.call(noDisplay).type(), QDBusMessage::ReplyMessage);
        const auto secretService = [](const QString &method) {
            return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                  QStringLiteral("/org/freedesktop/secrets"),
                                                  QStringLiteral("org.freedesktop.Secret.Service"), method);
        };
        QDBusMessage alias = secretService(QStringLiteral("ReadAlias"));
        alias << QStringLiteral("default");
        const QDBusMessage collection = bus.call(alias);
        QCOMPARE(collection.type(), QDBusMessage::ReplyMessage);
        QDBusMessage lock = secretService(QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath>{collection.arguments().value(0).value<QDBusObjectPath>()});
        QCOMPARE(bus.call(lock).type(), QDBusMessage::ReplyMessage);

        const ZRKeychainRead read = ZRQtKeychain(service, 20000).readPassword(QStringLiteral("UserAccount"));
        QCOMPARE(read.status, ZRKeychainRead::Status::Error);
        const auto state = ZRLockPasswords::readLockState();
        QCOMPARE(int(state.kind), int(ZRLockPasswords::LockState::Kind::Unreadable));
        QVERIFY(state.locks());
        QVERIFY(ZRLockPasswords::passwordStoredSetting());
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kProbeVariable))
        return probeRead(argc, argv);
    KAVLO_TEST_APPLICATION(QApplication);
    KAVLO_TEST_EXEC(QtKeychainTest);
}

#include "tst_QtKeychain.moc"
