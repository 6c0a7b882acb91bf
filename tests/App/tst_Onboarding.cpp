// The welcome sheet: when it opens, its check boxes and the settings behind them, its five
// slides, and the slide show's paging; and the quit key while it or another sheet or message of
// the window is open.

#include "App/AboutWindow.h"
#include "App/AppDelegate.h"
#include "App/CommLogWindowController.h"
#include "App/OnboardingWinCtl.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRFileDialog.h"
#include "Views/ZRSlideShowView.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using kavlo::test::saveShot;

} // namespace

class OnboardingTest : public QObject, protected ShellFixture
{
    Q_OBJECT


private Q_SLOTS:
    void init()
    {
        resetShell();
        QSettings().remove(AppDelegate::kHideOnboardingKey); // these tests are about it
    }

    void cleanup()
    {
        dropShell();
    }

    void firstLaunchShowsTheSheetUntilTurnedOff()
    {
        AppDelegate &first = launch();
        OnboardingWinCtl *sheet = first.onboardingSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), first.window());
        QVERIFY(sheet->hideWelcomeWindow->isChecked());
        // Nothing checks for updates or sends usage data: their switches say so and take no click.
        for (QCheckBox *inert : {sheet->notifyOnUpdatesCheck, sheet->collectDataCheck}) {
            QVERIFY(!inert->isChecked());
            QVERIFY(!inert->isEnabled());
            QVERIFY(inert->toolTip().startsWith("Kavlo "));
        }
        QCOMPARE(sheet->onboardingtextCtl->text().count("\n 'Use Sample Data' button. "), 1);
        QVERIFY(sheet->onboardingtextCtl->text().endsWith("To start with a sample dataset please click on the \n "
                                                          "'Use Sample Data' button. "));

        QTest::mouseClick(sheet->hideWelcomeWindow, Qt::LeftButton);
        QCOMPARE(QSettings().value(AppDelegate::kHideOnboardingKey).toBool(), true);
        QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());

        // The next start shows none; the menu command still does.
        AppDelegate &second = launch();
        QVERIFY(!second.onboardingSheet());
        second.window()->findChild<QAction *>("welcomeAction")->trigger();
        QVERIFY(second.onboardingSheet() && second.onboardingSheet()->isVisible());
        QVERIFY(!second.onboardingSheet()->hideWelcomeWindow->isChecked());
        QTest::mouseClick(second.onboardingSheet()->hideWelcomeWindow, Qt::LeftButton);
        QCOMPARE(QSettings().value(AppDelegate::kHideOnboardingKey).toBool(), false);
    }

    void aSwitchTheSettingsFileCannotTakeIsToldAtTheSwitch()
    {
        AppDelegate &delegate = launch();
        OnboardingWinCtl *sheet = delegate.onboardingSheet();
        QVERIFY(sheet && sheet->isVisible());
        // A folder where the settings file goes: no file can take its place, even for root.
        const QString file = QSettings().fileName();
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));
        const auto unblock = qScopeGuard([&file] { QDir(file).removeRecursively(); });
        QTest::mouseClick(sheet->hideWelcomeWindow, Qt::LeftButton);
        QString shown;
        KAVLO_TRY_VERIFY([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *alert = top->findChild<SimpleAlertViewController *>(); alert && top->isVisible())
                    shown = alert->alertCtl->text();
            return !shown.isEmpty();
        }());
        // The message lets long paths break at their slashes.
        QVERIFY2(shown.contains(QFileInfo(file).fileName()), qPrintable(shown));
        QVERIFY2(shown.endsWith("The setting is kept only until Kavlo quits."), qPrintable(shown));
    }

    void fiveSlidesHoweverOftenItOpens()
    {
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        AppDelegate &delegate = launch();
        for (int i = 0; i < 3; ++i) {
            delegate.showOnboardingView();
            QCOMPARE(delegate.onboardingSheet()->onboardSliderView->slideCount(), 5);
            delegate.closeOnboardingSheet();
        }
        ZRSlideShowView *slides = delegate.onboardingSheet()->onboardSliderView;
        for (int i = 0; i < 5; ++i) {
            auto *slide = qobject_cast<QLabel *>(slides->slide(i));
            QCOMPARE(slide->objectName(), QString("Slide_%1").arg(i + 1));
            QVERIFY(!slide->pixmap().isNull());
        }
        QVERIFY(!slides->normalDotImage().isNull());
        QVERIFY(!slides->highlightedDotImage().isNull());
        QCOMPARE(delegate.window()->findChildren<OnboardingWinCtl *>().size(), 1);
    }

    void checkBoxesShowTheStoredSettings()
    {
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        AppDelegate &delegate = launch();
        delegate.showOnboardingView();
        OnboardingWinCtl *sheet = delegate.onboardingSheet();
        delegate.closeOnboardingSheet();

        // Changed elsewhere (the settings popover) in between.
        QSettings().setValue(AppDelegate::kDontNotifyOnUpdateKey, true);
        QSettings().setValue(ZRCrashReporter::kMetricsOffKey, true);
        delegate.showOnboardingView();
        QVERIFY(!sheet->hideWelcomeWindow->isChecked());

        // The update and usage-data switches stay off and disabled; their settings are kept.
        QSettings().setValue(AppDelegate::kDontNotifyOnUpdateKey, false);
        delegate.closeOnboardingSheet();
        delegate.showOnboardingView();
        QVERIFY(!sheet->notifyOnUpdatesCheck->isChecked() && !sheet->notifyOnUpdatesCheck->isEnabled());
        QVERIFY(!sheet->collectDataCheck->isChecked() && !sheet->collectDataCheck->isEnabled());
        const int checks = delegate.softwareUpdater().backgroundChecksRequested();
        QTest::mouseClick(sheet->notifyOnUpdatesCheck, Qt::LeftButton);
        QTest::mouseClick(sheet->collectDataCheck, Qt::LeftButton);
        QCOMPARE(QSettings().value(AppDelegate::kDontNotifyOnUpdateKey).toBool(), false);
        QCOMPARE(QSettings().value(ZRCrashReporter::kMetricsOffKey).toBool(), true);
        QCOMPARE(delegate.softwareUpdater().backgroundChecksRequested(), checks);

        QTest::mouseClick(sheet->collectDataHelpButton, Qt::LeftButton);
        QVERIFY(delegate.privacyPolicyPopover() && delegate.privacyPolicyPopover()->isShown());
        delegate.collectDataHelpClicked();
        QVERIFY(!delegate.privacyPolicyPopover());
    }

    void sampleDataFromTheSheetClosesIt()
    {
        AppDelegate &delegate = launch();
        OnboardingWinCtl *sheet = delegate.onboardingSheet();
        QTest::mouseClick(sheet->useSampleDataBtn, Qt::LeftButton);
        KWTPopover *prompt = delegate.UseSampleDataWarningPopover();
        QVERIFY(prompt && prompt->isShown());

        // Cancel changes nothing and leaves the sheet open.
        auto *ask = qobject_cast<AskSampleData *>(prompt->contentViewController());
        QTest::mouseClick(ask->cancelButton, Qt::LeftButton);
        QVERIFY(sheet->isVisible());
        KAVLO_TRY_VERIFY(!prompt->isShown());

        QTest::mouseClick(sheet->useSampleDataBtn, Qt::LeftButton);
        ask = qobject_cast<AskSampleData *>(delegate.UseSampleDataWarningPopover()->contentViewController());
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QVERIFY(m_store->appData && !m_store->appData->assetscat.isEmpty());
    }

    // Closed by Escape, the sheet left the keyboard on the sidebar's Dashboard button, so the
    // next Space switched sections instead of acting in the one on show.
    void theKeyboardGoesToTheSectionShownWhenTheSheetCloses()
    {
        AppDelegate &delegate = launch();
        OnboardingWinCtl *sheet = delegate.onboardingSheet();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Escape);
        KAVLO_TRY_VERIFY(!sheet->isVisible());
        QWidget *view = delegate.currentView();
        QVERIFY(view);
        // The window's own focus widget: the one that takes the keys once the window is active.
        QWidget *keyboard = delegate.window()->focusWidget();
        QVERIFY(keyboard);
        QVERIFY2(keyboard == view || view->isAncestorOf(keyboard), qPrintable(keyboard->objectName()));
    }

    // A sheet is modal to the main window, and a window so blocked answers none of its keys: the
    // quit key did nothing while the welcome sheet, the about sheet, the communication log, the
    // message about an unreadable data file (which tells the user to quit) or a file chooser was
    // open, so the program could not be quit from the keyboard until the sheet was closed.
    void quitKeyWorksFromEachSheet_data()
    {
        using Open = std::function<QWidget *(AppDelegate &)>;
        QTest::addColumn<Open>("open");
        QTest::newRow("welcome sheet") << Open([](AppDelegate &delegate) -> QWidget * {
            delegate.showOnboardingViewMenuCommand();
            return delegate.onboardingSheet();
        });
        QTest::newRow("about sheet") << Open([](AppDelegate &delegate) -> QWidget * {
            delegate.infoABoutButtonHandler();
            return delegate.aboutSheet();
        });
        QTest::newRow("communication log") << Open([](AppDelegate &delegate) -> QWidget * {
            delegate.displayCommunicationLog();
            return delegate.commLogSheet();
        });
        // Its text tells the user to quit and move the file.
        QTest::newRow("unreadable data file message") << Open([](AppDelegate &delegate) -> QWidget * {
            delegate.showDataFileFailure(QStringLiteral("Unexpected end of the file."), QStringLiteral("/data.json"));
            return delegate.window()->findChild<QMessageBox *>(QStringLiteral("dataFileFailureMessage"));
        });
        QTest::newRow("file chooser") << Open([](AppDelegate &delegate) -> QWidget * {
            delegate.exportToCSV();
            return delegate.window()->findChild<QWidget *>(QStringLiteral("csvExportPanel"));
        });
        // A chooser with no parent, as the report's "Save as PDF" opens, and one opened from a
        // popover, as the contact's photo is chosen: the main window never sees them made.
        QTest::newRow("chooser with no parent") << Open([](AppDelegate &) -> QWidget * {
            auto *chooser = new ZRFileDialog(nullptr, QStringLiteral("Save the report as a PDF file"));
            chooser->setWindowModality(Qt::ApplicationModal);
            chooser->show();
            return chooser;
        });
        QTest::newRow("chooser of a popover") << Open([](AppDelegate &delegate) -> QWidget * {
            delegate.showPreferences();
            if (!delegate.settingsPopover())
                return nullptr;
            auto *chooser = new ZRFileDialog(delegate.settingsPopover()->popoverWindow(), QStringLiteral("Choose a photo"));
            chooser->setWindowModality(Qt::ApplicationModal);
            chooser->show();
            return chooser;
        });
    }

    void quitKeyWorksFromEachSheet()
    {
        QFETCH(std::function<QWidget *(AppDelegate &)>, open);
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        AppDelegate &delegate = launch();
        auto *quit = delegate.window()->findChild<QAction *>(QStringLiteral("quitAction"));
        QVERIFY(quit);
        // The desktop's quit key; the offscreen platform binds none.
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QSignalSpy triggered(quit, &QAction::triggered);
        QWidget *sheet = open(delegate);
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        if (!sheet->parentWidget())
            delete sheet; // nothing else owns it
    }

    void noSheetWithoutAWindowOnScreen()
    {
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        AppDelegate &delegate = launch();
        delegate.window()->hide();
        delegate.showOnboardingView();
        QVERIFY(!delegate.onboardingSheet());
    }

    void slideShowPaging()
    {
        ZRSlideShowView show;
        show.resize(300, 200);
        QCOMPARE(show.currentIndex(), -1);
        for (int i = 0; i < 3; ++i)
            show.addSlide(new QLabel(QString::number(i)));
        QCOMPARE(show.currentIndex(), 0); // the first slide shows at once
        show.show();
        QVERIFY(QTest::qWaitForWindowExposed(&show));

        QTest::keyClick(&show, Qt::Key_Right);
        QCOMPARE(show.currentIndex(), 1);
        QTest::keyClick(&show, Qt::Key_Right);
        QTest::keyClick(&show, Qt::Key_Right); // no slide after the last
        QCOMPARE(show.currentIndex(), 2);

        // A click on the first dot.
        const QRectF dot = ZRSlideShowView::dotRect(0, 3, 300, ZRSlideShowView::kDotStripHeight);
        QTest::mouseClick(&show, Qt::LeftButton, {},
                          dot.center().toPoint() + QPoint(0, 200 - ZRSlideShowView::kDotStripHeight));
        QCOMPARE(show.currentIndex(), 0);

        // The dots stay centred as their number grows.
        const QRectF first = ZRSlideShowView::dotRect(0, 5, 300, 22);
        const QRectF last = ZRSlideShowView::dotRect(4, 5, 300, 22);
        QCOMPARE(first.center().x() + last.center().x(), 300.0);
        QCOMPARE(last.center().x() - first.center().x(), 64.0);
    }

    // The slide show takes the keyboard (the arrow keys page it), and has it first when the sheet
    // opens, but nothing showed that: the keyboard seemed to be nowhere until Tab moved it on.
    void slideShowShowsItHasTheKeyboard()
    {
        QWidget window;
        window.resize(320, 260);
        auto *field = new QLineEdit(&window);
        field->setGeometry(0, 0, 100, 20);
        auto *show = new ZRSlideShowView(&window);
        show->setGeometry(0, 30, 300, 200);
        for (int i = 0; i < 3; ++i)
            show->addSlide(new QLabel(QString::number(i)));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QCoreApplication::processEvents();
        const QImage without = show->grab().toImage();
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), show);
        QCoreApplication::processEvents();
        QVERIFY(show->grab().toImage() != without);
    }

    void screenshot()
    {
        AppDelegate &delegate = launch();
        OnboardingWinCtl *sheet = delegate.onboardingSheet();
        QVERIFY(sheet);
        sheet->onboardSliderView->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        saveShot(sheet, "onboarding-sheet.png");
        sheet->onboardSliderView->setCurrentIndex(0);
        saveShot(sheet->onboardSliderView, "onboarding-slide-1.png");
    }
};

KAVLO_TEST_MAIN(OnboardingTest)
#include "tst_Onboarding.moc"
