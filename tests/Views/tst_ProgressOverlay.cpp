// The progress overlay: work on a worker, completion on the main thread after the veil is gone,
// and nothing under the veil reachable while the work runs.

#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRProgressOverlay.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

namespace {

// A window on screen with one button to put under the veil.
bool showWindowWithButton(QMainWindow &window, const QString &text, const QSize &size)
{
    window.setCentralWidget(new QPushButton(text));
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace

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
        QString result;
        bool overlayGoneAtCompletion = false;
        ZRProgressOverlay::run(
            button, QStringLiteral("Saving ..."),
            [&]() -> std::optional<QString> {
                workThread = QThread::currentThread();
                release.acquire();
                return QStringLiteral("42");
            },
            [&](const std::optional<QString> &value) {
                completionThread = QThread::currentThread();
                result = value.value_or(QString());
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
        KAVLO_TRY_COMPARE(result, QStringLiteral("42"));
        QVERIFY(workThread != QThread::currentThread());
        QCOMPARE(completionThread, QThread::currentThread());
        QVERIFY(overlayGoneAtCompletion);
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(&window));

        QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCOMPARE(clicks.count(), 1);
    }

    // A dialog that blocks the window (the welcome sheet opened while the data loads, a message)
    // stays the window the user works in when the veil goes: put behind the window it blocks,
    // it leaves a window that takes no click and shows no reason why.
    void aBlockingDialogStaysInFrontWhenTheVeilGoes()
    {
        QMainWindow window;
        QVERIFY(showWindowWithButton(window, QStringLiteral("Edit"), QSize(500, 400)));

        QSemaphore release;
        auto unblock = qScopeGuard([&] { release.release(); });
        bool done = false;
        ZRProgressOverlay::run(&window, QStringLiteral("Loading data ..."), [&] { release.acquire(); },
                               [&](const std::optional<QString> &) { done = true; });

        QDialog sheet(&window);
        sheet.setWindowModality(Qt::WindowModal);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.activateWindow();
        KAVLO_TRY_COMPARE(QApplication::activeWindow(), &sheet);

        unblock.dismiss();
        release.release();
        KAVLO_TRY_VERIFY(done);
        QApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &sheet);
    }

    // The keyboard goes back where it was in the covered window, also when the work was started
    // from another window that had the keyboard then (a confirmation's OK in a popover): the
    // user deleting with the keys goes on in the list, not on whatever control comes first.
    void theCoveredWindowGetsItsFocusBack()
    {
        QMainWindow window;
        auto *central = new QWidget;
        auto *first = new QPushButton(QStringLiteral("Sort"), central);
        auto *list = new QListWidget(central);
        list->addItems({QStringLiteral("Lamp"), QStringLiteral("Vase")});
        list->move(0, 40);
        window.setCentralWidget(central);
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), list);

        QWidget ask(nullptr, Qt::Tool);
        auto *ok = new QPushButton(QStringLiteral("OK"), &ask);
        ask.show();
        ask.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ask));
        ok->setFocus();
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), ok);

        QSemaphore release;
        auto unblock = qScopeGuard([&] { release.release(); });
        bool done = false;
        ZRProgressOverlay::run(list, QStringLiteral("Saving ..."), [&] { release.acquire(); },
                               [&](const std::optional<QString> &) { done = true; });
        ask.hide(); // the confirmation goes while the work runs
        unblock.dismiss();
        release.release();
        KAVLO_TRY_VERIFY(done);
        KAVLO_TRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(first);
    }

    // A save called from the work hands its writing to the main thread and waits for it: the
    // main thread must go on turning while the overlay is up.
    void workMayWaitForTheMainThread()
    {
        QWidget view;
        view.show();
        QObject mainThreadObject;
        bool done = false;
        QThread *ranOn = nullptr;
        ZRProgressOverlay::run(
            &view, QStringLiteral("Saving ..."),
            [&] {
                QMetaObject::invokeMethod(&mainThreadObject, [&] { ranOn = QThread::currentThread(); },
                                          Qt::BlockingQueuedConnection);
            },
            [&](const std::optional<QString> &failure) {
                QVERIFY(!failure);
                QCOMPARE(ranOn, QThread::currentThread());
                done = true;
            });
        KAVLO_TRY_VERIFY(done);
    }

    // An exception that escapes the work is a failure with its message, never a result that
    // reads as success (an empty failure text, a default outcome).
    void anEscapingExceptionIsAFailureWithItsMessage()
    {
        QWidget view;
        view.show();

        std::optional<std::optional<QString>> saved;
        QTest::ignoreMessage(QtWarningMsg, "Background work failed: disk on fire");
        ZRProgressOverlay::run(
            &view, QStringLiteral("Saving ..."),
            []() -> std::optional<QString> { throw std::runtime_error("disk on fire"); },
            [&](const std::optional<QString> &failure) { saved = failure; });
        KAVLO_TRY_VERIFY(saved.has_value());
        QCOMPARE(saved->value_or(QString()), QStringLiteral("disk on fire"));
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(&view));

        // Void work hands its completion the failure, or none.
        std::optional<std::optional<QString>> voidFailure;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Background work failed: .+"));
        ZRProgressOverlay::run(
            &view, QStringLiteral("Restoring ..."), [] { throw 42; },
            [&](const std::optional<QString> &failure) { voidFailure = failure; });
        KAVLO_TRY_VERIFY(voidFailure.has_value());
        QVERIFY(voidFailure->has_value() && !(*voidFailure)->isEmpty());

        // A result of its own kind says how it carries a failure.
        struct Outcome
        {
            int saved = 0;
            QString failure;
            static Outcome fromFailure(const QString &message) { return {0, message}; }
        };
        std::optional<Outcome> outcome;
        QTest::ignoreMessage(QtWarningMsg, "Background work failed: no room");
        ZRProgressOverlay::run(
            &view, QStringLiteral("Saving ..."), []() -> Outcome { throw std::length_error("no room"); },
            [&](const Outcome &value) { outcome = value; });
        KAVLO_TRY_VERIFY(outcome.has_value());
        QCOMPARE(outcome->failure, QStringLiteral("no room"));
    }

    void screenshot()
    {
        QMainWindow window;
        QVERIFY(showWindowWithButton(window, QStringLiteral("Some content under the veil"), QSize(520, 360)));
        QSemaphore release;
        bool done = false;
        ZRProgressOverlay::run(&window, QStringLiteral("Restoring ..."), [&] { release.acquire(); },
                               [&](const std::optional<QString> &) { done = true; });
        QVERIFY(ZRProgressOverlay::overlayFor(&window) && ZRProgressOverlay::overlayFor(&window)->isVisible());
        const QString folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/progress-overlay.png"));
        release.release();
        KAVLO_TRY_VERIFY(done);
    }
};

KAVLO_TEST_MAIN(ProgressOverlayTest)
#include "tst_ProgressOverlay.moc"
