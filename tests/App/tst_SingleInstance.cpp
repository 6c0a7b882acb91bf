// A second start reaches the running program, which brings its window back.

#include "App/ZRSingleInstance.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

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
