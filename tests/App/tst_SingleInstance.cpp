// A second start reaches the running program, which brings its window back.

#include "App/ZRSingleInstance.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartAsksTheRunningOneToReopen()
    {
        const QString key = ZRSingleInstance::defaultKey() + "-test";
        ZRSingleInstance second(key);
        QVERIFY(!second.askRunningInstanceToReopen(200)); // nobody runs yet

        ZRSingleInstance running(key);
        QVERIFY(running.listen());
        QSignalSpy reopen(&running, &ZRSingleInstance::reopenRequested);
        QVERIFY(second.askRunningInstanceToReopen());
        QVERIFY(reopen.wait(2000));
        QCOMPARE(reopen.count(), 1);
    }

    // Two starts at once: the one that asked before the other listened must not take the name
    // from it, or two programs would write one data file and the first could no longer be reached.
    void aLateListenerLeavesTheNameToTheRunningOne()
    {
        const QString key = ZRSingleInstance::defaultKey() + "-late";
        ZRSingleInstance running(key);
        QVERIFY(running.listen());
        ZRSingleInstance late(key);
        QVERIFY(!late.listen());

        ZRSingleInstance third(key);
        QSignalSpy reopen(&running, &ZRSingleInstance::reopenRequested);
        QVERIFY(third.askRunningInstanceToReopen());
        QVERIFY(reopen.wait(2000));
    }

    void aNameLeftByACrashedRunIsTakenOver()
    {
        const QString key = ZRSingleInstance::defaultKey() + "-crashed";
        const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + key);
        QFile::remove(QString::fromLocal8Bit(path));
        // A socket bound and never listened on again, as a crash leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);

        ZRSingleInstance next(key);
        QVERIFY(next.listen());
        ZRSingleInstance second(key);
        QSignalSpy reopen(&next, &ZRSingleInstance::reopenRequested);
        QVERIFY(second.askRunningInstanceToReopen());
        QVERIFY(reopen.wait(2000));
    }

    void keyDependsOnTheHomeFolder()
    {
        const QString here = ZRSingleInstance::defaultKey();
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", home + "/elsewhere");
        QVERIFY(ZRSingleInstance::defaultKey() != here);
        qputenv("HOME", home);
        QCOMPARE(ZRSingleInstance::defaultKey(), here);
    }
};

KAVLO_TEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_SingleInstance.moc"
