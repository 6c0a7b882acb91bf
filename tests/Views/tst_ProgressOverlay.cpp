// The progress overlay: work on a worker, completion on the main thread after the veil is gone,
// and nothing under the veil reachable while the work runs.

#include "TestSupport.h"
#include "ZRProgressOverlay.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

class ProgressOverlayTest : public QObject
{
    Q_OBJECT

private slots:
    void runsWorkOffTheMainThreadAndCompletesOnIt()
    {
        QMainWindow window;
        auto *button = new QPushButton(QStringLiteral("Edit"), &window);
        window.setCentralWidget(button);
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSemaphore release;
        auto unblock = qScopeGuard([&] { release.release(); }); // a failed check must not leave the worker waiting
        QThread *workThread = nullptr;
        QThread *completionThread = nullptr;
        int result = 0;
        bool overlayGoneAtCompletion = false;
        ZRProgressOverlay::run(
            button, QStringLiteral("Saving ..."),
            [&] {
                workThread = QThread::currentThread();
                release.acquire();
                return 42;
            },
            [&](int value) {
                completionThread = QThread::currentThread();
                result = value;
                overlayGoneAtCompletion = !ZRProgressOverlay::overlayFor(&window)
                                          || !ZRProgressOverlay::overlayFor(&window)->isVisible();
            });

        ZRProgressOverlay *overlay = ZRProgressOverlay::overlayFor(&window);
        QVERIFY(overlay);
        QCOMPARE(overlay->label(), QStringLiteral("Saving ..."));
        QCOMPARE(overlay->geometry(), window.rect());

        // The veil takes clicks and shortcuts meant for what lies under it.
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        auto *action = new QAction(&window);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        window.addAction(action);
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(triggered.count(), 0);

        unblock.dismiss();
        release.release();
        QTRY_COMPARE(result, 42);
        QVERIFY(workThread != QThread::currentThread());
        QCOMPARE(completionThread, QThread::currentThread());
        QVERIFY(overlayGoneAtCompletion);
        QTRY_VERIFY(!ZRProgressOverlay::overlayFor(&window));

        QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCOMPARE(clicks.count(), 1);
    }

    // A save called from the work hands its writing to the main thread and waits for it: the
    // main thread must go on turning while the overlay is up.
    void workMayWaitForTheMainThread()
    {
        QWidget view;
        view.show();
        QObject mainThreadObject;
        bool done = false;
        ZRProgressOverlay::run(
            &view, QStringLiteral("Saving ..."),
            [&] {
                QThread *ranOn = nullptr;
                QMetaObject::invokeMethod(&mainThreadObject, [&] { ranOn = QThread::currentThread(); },
                                          Qt::BlockingQueuedConnection);
                return ranOn;
            },
            [&](QThread *ranOn) {
                QCOMPARE(ranOn, QThread::currentThread());
                done = true;
            });
        QTRY_VERIFY(done);
    }

    void escapingExceptionStillCompletes()
    {
        QWidget view;
        view.show();
        bool completed = false;
        QString received = QStringLiteral("unset");
        QTest::ignoreMessage(QtWarningMsg, "Background work failed: disk on fire");
        ZRProgressOverlay::run(
            &view, QStringLiteral("Restoring ..."),
            []() -> QString { throw std::runtime_error("disk on fire"); },
            [&](const QString &value) {
                received = value;
                completed = true;
            });
        QTRY_VERIFY(completed);
        QCOMPARE(received, QString());
        QTRY_VERIFY(!ZRProgressOverlay::overlayFor(&view));
    }

    void screenshot()
    {
        QMainWindow window;
        window.setCentralWidget(new QPushButton(QStringLiteral("Some content under the veil")));
        window.resize(520, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSemaphore release;
        bool done = false;
        ZRProgressOverlay::run(&window, QStringLiteral("Restoring ..."), [&] { release.acquire(); }, [&] { done = true; });
        QVERIFY(ZRProgressOverlay::overlayFor(&window) && ZRProgressOverlay::overlayFor(&window)->isVisible());
        const QString folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/progress-overlay.png"));
        release.release();
        QTRY_VERIFY(done);
    }
};

KAVLO_TEST_MAIN(ProgressOverlayTest)
#include "tst_ProgressOverlay.moc"
