// The lock in the running shell: a locked start builds nothing until the right password, the
// title-bar buttons and the delegate's menu commands are put away while it is up, the close
// button quits once it was shown, and a keychain that cannot be read keeps it closed.

#include "App/AppDelegate.h"
#include "App/OnboardingWinCtl.h"
#include "App/PasswordOverlayWindowController.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "App/ZRSettingsViewController.h"
#include "App/ZRTitleBarView.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRModalOverlay.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRUnsavedChange.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The smallest editor that keeps a change it could not save, as the record editors do.
class EditorWithUnsavedChange : public QWidget
{
public:
    explicit EditorWithUnsavedChange(ZRData &store) : unsaved(this, store) { resize(200, 80); }
    ZRUnsavedChange unsaved;

protected:
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        unsaved.editorHidden(event);
    }
};

} // namespace

class LockShellTest : public QObject, protected ShellFixture
{
    Q_OBJECT

    ZRMemoryKeychain *keychain = nullptr;

    void storePassword(const QString &password, const QString &hint)
    {
        QVERIFY(!ZRLockPasswords::setPassword(password));
        QVERIFY(!ZRLockPasswords::setPasswordHint(hint));
    }

    void type(const QString &text)
    {
        QLineEdit *field = m_delegate->passcodeOverlayWindowController()->pwdEditCtl;
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

private slots:
    void init()
    {
        keychain = &resetShell();
    }

    void cleanup()
    {
        dropShell();
    }

    void lockedStartOpensOnlyForTheRightPassword()
    {
        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        kavlo::test::PostRecorder posted;
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QVERIFY(delegate.pwdWinDisplayed);
        QVERIFY(delegate.modalOverlay() && delegate.modalOverlay()->isVisible());
        QVERIFY(!delegate.initializedAfterPwd);
        QVERIFY(!delegate.lockButton);
        QVERIFY(!delegate.syncServerRunning);
        QVERIFY(window->isContentHidden());
        // The overlay leaves the title strip uncovered.
        QCOMPARE(delegate.modalOverlay()->geometry().top(),
                 window->titleBar()->mapTo(window, QPoint(0, window->titleBar()->height())).y());

        type(QStringLiteral("tulip"));
        QVERIFY(delegate.passcodeOverlayWindowController()->hintLabel->isHidden());
        type(QStringLiteral("TULIP"));
        QCOMPARE(delegate.passcodeOverlayWindowController()->hintLabel->text(), QStringLiteral("Password hint: a flower"));
        kavlo::test::saveShot(window, QStringLiteral("lock-overlay.png"));
        QVERIFY(!delegate.initializedAfterPwd);

        posted.clear();
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(delegate.initializedAfterPwd);
        QVERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(!delegate.modalOverlay()->isVisible());
        QVERIFY(!window->isContentHidden());
        QVERIFY(delegate.syncServerRunning);
        QVERIFY(delegate.currentView());
        QCOMPARE(delegate.currentView()->objectName(), QStringLiteral("DashboardController2"));
        for (ZRImageButton *button : delegate.titleBarButtons())
            QVERIFY(button->isVisible());
        int refetches = 0;
        for (const auto &call : posted)
            refetches += call.at(0).toString() == ZRNotification::dataReFetched;
        QCOMPARE(refetches, 1);

        // Once the lock was shown, the close button quits.
        QVERIFY(window->closeButtonQuits());
        QSignalSpy quit(window, &ZRMainWindow::quitRequestedByClose);
        window->close();
        QCOMPARE(quit.count(), 1);
    }

    void lockButtonPutsTheWindowAwayAndBringsItBack()
    {
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(delegate.initializedAfterPwd);
        QVERIFY(!window->closeButtonQuits()); // never locked in this run
        QWidget *dashboard = delegate.currentView();

        auto *command = new QAction(QStringLiteral("A command of the delegate"), window);
        window->addMainMenuAction(command);
        auto *alreadyOff = new QAction(QStringLiteral("Off before the lock"), window);
        alreadyOff->setEnabled(false);
        window->addMainMenuAction(alreadyOff);

        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.pwdWinDisplayed);
        QVERIFY(delegate.isLockShown());
        // Phones are refused while the lock shows, trusted ones included.
        QVERIFY(delegate.syncServer());
        QVERIFY(delegate.syncServer()->isLocked());
        for (ZRImageButton *button : delegate.titleBarButtons())
            QVERIFY(!button->isVisible());
        QVERIFY(!command->isEnabled());
        QVERIFY(window->findChild<QAction *>(QStringLiteral("quitAction"))->isEnabled());
        QVERIFY(!window->windowContent()->isEnabled());
        QVERIFY(window->closeButtonQuits());

        // A click on the dimmed background does not close the overlay.
        QTest::mouseClick(delegate.modalOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(delegate.modalOverlay()->isVisible());

        // The password changed in the settings is the one asked next.
        storePassword(QStringLiteral("Rose"), QStringLiteral("another flower"));
        delegate.showPwdWindow();
        type(QStringLiteral("Tulip"));
        QVERIFY(delegate.pwdWinDisplayed);
        type(QStringLiteral("Rose"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(!delegate.syncServer()->isLocked());
        QCOMPARE(delegate.currentView(), dashboard); // not built again
        QVERIFY(command->isEnabled());
        QVERIFY(!alreadyOff->isEnabled());
        QVERIFY(window->windowContent()->isEnabled());
        for (ZRImageButton *button : delegate.titleBarButtons())
            QVERIFY(button->isVisible());
        QVERIFY(window->closeButtonQuits());
    }

    // The password field takes the keyboard when the lock comes up, also when a popover had it
    // (the settings, closed by the click on the Lock button or put away by the lock): typing went
    // nowhere until the field was clicked.
    void passwordFieldTakesTheKeyboard_data()
    {
        QTest::addColumn<bool>("popoverClosedFirst");
        QTest::newRow("no popover") << false;
        QTest::newRow("popover put away by the lock") << false;
        QTest::newRow("popover closed by the click") << true;
    }

    void passwordFieldTakesTheKeyboard()
    {
        QFETCH(bool, popoverClosedFirst);
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        KAVLO_TRY_VERIFY(window->isActiveWindow());
        // The window's keyboard was last on the main menu's button, in the title strip.
        auto *menuButton = window->findChild<QWidget *>(QStringLiteral("mainMenuButton"));
        QVERIFY(menuButton);
        menuButton->setFocus();
        if (QByteArray(QTest::currentDataTag()) != "no popover") {
            delegate.showPreferences();
            auto *form = [] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *found = top->findChild<ZRSettingsViewController *>(); found && found->isVisible())
                        return found;
                return static_cast<ZRSettingsViewController *>(nullptr);
            }();
            QVERIFY(form);
            form->window()->activateWindow();
            form->cAName->setFocus();
            KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->cAName));
            // A label typed: the popover saves it as it goes, behind a progress veil.
            QTest::keyClicks(form->cAName, QStringLiteral(" worth"));
            if (popoverClosedFirst) {
                KWTPopover::closePopoverShowing(form);
                KAVLO_TRY_VERIFY(!form->isVisible());
            }
        }

        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.isLockShown());
        QLineEdit *field = delegate.passcodeOverlayWindowController()->pwdEditCtl;
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(window));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
    }

    // After the right password the keyboard is where it was before the lock; it went to the
    // sidebar's first button, where the next blank typed opened the Dashboard (and closed an
    // item editor left open, with its unsaved typing).
    void unlockGivesTheKeyboardBack()
    {
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        KAVLO_TRY_VERIFY(window->isActiveWindow());
        auto *field = new QLineEdit(delegate.currentView());
        field->show();
        field->setFocus();
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));

        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(QApplication::focusWidget(),
                          static_cast<QWidget *>(delegate.passcodeOverlayWindowController()->pwdEditCtl));
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a name"));
        QCOMPARE(field->text(), QStringLiteral("a name"));
    }

    // Popovers are windows of their own, above the main window and its overlay: an editor left
    // open (or the photo import panel) would stay readable and usable behind the user's back.
    void theLockPutsOpenPopoversAwayAndGivesThemBackAsTheyWere()
    {
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPointer<QLineEdit> field = new QLineEdit;
        KWTPopover *editor = zrEditorPopover(field, window);
        editor->setAnimates(false);
        editor->showRelativeToRect(QRectF(), delegate.currentView(), KWTPopoverEdgeBelow);
        KAVLO_TRY_VERIFY(editor->isShown());
        QTest::keyClicks(field, QStringLiteral("half-typed name"));

        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.isLockShown());
        QVERIFY(!field->isVisible());
        QVERIFY(!field->window()->isVisible());

        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(editor->isShown());
        QCOMPARE(field->text(), QStringLiteral("half-typed name"));

        // One closed while the lock was up (its save behind the lock finished, it closes itself)
        // stays closed: shown again it would be a popover that no longer answers for anything.
        delegate.showPwdWindow();
        editor->close();
        KAVLO_TRY_VERIFY(!editor->isShown());
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(!field->window()->isVisible());
        editor->showRelativeToRect(QRectF(), delegate.currentView(), KWTPopoverEdgeBelow);
        KAVLO_TRY_VERIFY(editor->isShown() && field->window()->isVisible());

        // One released while the lock was up (its window is gone) is not brought back.
        delegate.showPwdWindow();
        QPointer<KWTPopover> held(editor);
        KWTPopover::release(held);
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        KAVLO_TRY_VERIFY(!field);
    }

    // After the right password at a locked start, the welcome sheet opens with the window; the
    // keyboard was given back to the window under it, so the sheet took no key (Escape, Tab,
    // Return) until it was clicked.
    void theWelcomeSheetAfterALockedStartTakesTheKeyboard()
    {
        QSettings().setValue(AppDelegate::kHideOnboardingKey, false);
        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        // The window is in front with the keyboard on its menu button when the lock comes up.
        AppDelegate &delegate = launch([](AppDelegate &starting) {
            ZRMainWindow *window = starting.window();
            window->show();
            window->activateWindow();
            if (QTest::qWaitForWindowActive(window))
                window->mainMenuButton()->setFocus();
        });
        QCOMPARE(QApplication::focusWidget(), delegate.passcodeOverlayWindowController()->pwdEditCtl);
        QVERIFY(!delegate.onboardingSheet());

        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(delegate.initializedAfterPwd);
        QWidget *sheet = delegate.onboardingSheet();
        QVERIFY(sheet && sheet->isVisible());
        KAVLO_TRY_COMPARE(QApplication::activeWindow(), sheet);
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), sheet);
    }

    // A sheet laid over the whole window, title strip included (the image editor over its dimmed
    // backdrop), stayed above the lock: its top row (the document's name, Close, Save) showed and
    // took clicks, and Tab from the password field reached its hidden controls.
    void theLockHidesASheetLaidOverTheWholeWindow()
    {
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        KAVLO_TRY_VERIFY(window->isActiveWindow());
        auto *sheet = new QWidget(window);
        sheet->setGeometry(window->rect().adjusted(12, 12, -12, -12));
        auto *close = new QPushButton(QStringLiteral("Close"), sheet);
        close->move(12, 8);
        auto *save = new QPushButton(QStringLiteral("Save"), sheet);
        save->move(sheet->width() - 100, 8);
        sheet->show();
        sheet->raise();
        save->setFocus();
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(save));
        // One the window gives back to its owner while the lock is up (the editor's closing
        // slide ending) stays where it went.
        QWidget owner;
        auto *leaving = new QWidget(window);
        leaving->setGeometry(sheet->geometry());
        leaving->show();

        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.isLockShown());
        QVERIFY(!close->isVisible());
        QVERIFY(!save->isVisible());
        QLineEdit *field = delegate.passcodeOverlayWindowController()->pwdEditCtl;
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int press = 0; press < 8; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifier);
                QWidget *focused = QApplication::focusWidget();
                QVERIFY2(!sheet->isAncestorOf(focused), qPrintable(focused->objectName()));
            }
        }
        leaving->setParent(&owner);

        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(sheet->isVisible());
        QVERIFY(save->isVisible());
        QVERIFY(!leaving->isVisible());
        KAVLO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(save));
    }

    // An editor whose save failed keeps its change in memory for Save to try again; the lock
    // putting it away is not the editor closing, so the change stays, and a real close after
    // the lock still takes it back.
    void anEditorPutAwayByTheLockKeepsItsUnsavedChange()
    {
        AppDelegate &delegate = launch();
        ZRMainWindow *window = delegate.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *form = new EditorWithUnsavedChange(delegate.store());
        bool takenBack = false;
        form->unsaved.keep([&takenBack] { takenBack = true; });
        KWTPopover *editor = zrEditorPopover(form, window);
        editor->setAnimates(false);
        editor->showRelativeToRect(QRectF(), delegate.currentView(), KWTPopoverEdgeBelow);
        KAVLO_TRY_VERIFY(editor->isShown());

        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        delegate.showPwdWindow();
        QVERIFY(!form->window()->isVisible());
        QVERIFY(!takenBack);
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(form->window()->isVisible());
        QVERIFY(!takenBack);

        editor->close();
        QVERIFY(takenBack);
    }

    void unreadableKeychainKeepsTheStartLocked()
    {
        storePassword(QStringLiteral("Tulip"), QString());
        keychain->readError = QStringLiteral("the keyring is locked");
        AppDelegate &delegate = launch();
        QVERIFY(delegate.pwdWinDisplayed);
        QVERIFY(!delegate.initializedAfterPwd);
        QLabel *line = delegate.passcodeOverlayWindowController()->hintLabel;
        QVERIFY(line->isVisible());
        QVERIFY(line->text().contains(QStringLiteral("the keyring is locked")));
        // The screen, taller for the reason, still comes to rest in the middle of the window.
        QWidget *screen = delegate.passcodeOverlayWindowController();
        const QWidget *overlay = delegate.modalOverlay();
        KAVLO_TRY_COMPARE(screen->geometry().center(), overlay->rect().center());
        type(QStringLiteral("Tulip"));
        QVERIFY(!delegate.initializedAfterPwd);

        keychain->readError.reset();
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(delegate.initializedAfterPwd);
    }

    // Each read of a locked keyring asks the user to unlock it: a locked start, and a click on the
    // lock button, read the password once, not once to decide and again to show the lock.
    void showingTheLockReadsThePasswordOnce()
    {
        storePassword(QStringLiteral("Tulip"), QStringLiteral("a flower"));
        keychain->reads = 0;
        QVERIFY(ZRLockPasswords::readLockState().locks());
        const int oneReading = keychain->reads; // the password and its hint
        keychain->reads = 0;
        AppDelegate &delegate = launch();
        QVERIFY(delegate.pwdWinDisplayed);
        QCOMPARE(keychain->reads, oneReading);
        type(QStringLiteral("Tulip"));
        KAVLO_TRY_VERIFY(delegate.initializedAfterPwd);

        keychain->reads = 0;
        QTest::mouseClick(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.pwdWinDisplayed);
        QCOMPARE(keychain->reads, oneReading);
    }

    void noPasswordEverStoredStartsOpenWhateverTheKeychainSays()
    {
        keychain->readError = QStringLiteral("no keyring service is available");
        AppDelegate &delegate = launch();
        QVERIFY(delegate.initializedAfterPwd);
        QVERIFY(!delegate.pwdWinDisplayed);
        QVERIFY(!delegate.modalOverlay());
    }
};

KAVLO_TEST_MAIN(LockShellTest)
#include "tst_LockShell.moc"
