// The file commands as the user meets them: the Backup/Export menu, the confirmations, the file
// panels answered like a user would, the work behind the progress overlay, and every outcome in
// the message popover at the Backup/Export button.

#include "AppDelegate.h"
#include "KWTMessagePopovers.h"
#include "TestSupport.h"
#include "ZRClock.h"
#include "ZRConfirmationPopovers.h"
#include "ZRData.h"
#include "ZRImageButton.h"
#include "ZRLockPasswords.h"
#include "ZRMainWindow.h"
#include "ZRNotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class FileCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<AppDelegate> m_delegate;

    AppDelegate &launch()
    {
        m_delegate = std::make_unique<AppDelegate>(*m_store);
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
        return *m_delegate;
    }

    QString shownMessage() const
    {
        KWTPopover *popover = m_delegate->simpleAlertPopover();
        if (!popover || !popover->isShown())
            return QString();
        return static_cast<SimpleAlertViewController *>(popover->contentViewController())->alertCtl->text();
    }

    // Chooses a command of the Backup/Export menu the way a user does.
    void choose(const char *actionName)
    {
        QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
        QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
        QMenu *menu = m_delegate->backupMenu();
        QTRY_VERIFY(menu->isVisible());
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(actionName));
        QVERIFY(action);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    // Answers the file panel that the command opened.
    void answerPanel(const QString &objectName, const QString &path)
    {
        QFileDialog *panel = nullptr;
        QTRY_VERIFY((panel = m_delegate->window()->findChild<QFileDialog *>(objectName)) && panel->isVisible());
        if (path.isEmpty()) {
            panel->reject();
            return;
        }
        panel->selectFile(path);
        QMetaObject::invokeMethod(panel, "accept");
    }

    void confirm()
    {
        KWTPopover *popover = m_delegate->DeleteAllPopover();
        QTRY_VERIFY(popover && popover->isShown());
        auto *ask = qobject_cast<ZRConfirmationVC *>(popover->contentViewController());
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
    }

    static QString screenshotFolder()
    {
        const QString folder =
            qEnvironmentVariable("KAVLO_SCREENSHOTS", kavlo::test::privateHome().path() + "/screenshots");
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ZRLockPasswords::setKeychain(std::make_unique<ZRMemoryKeychain>());
    }

    void init()
    {
        QSettings().clear();
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ZRData>(m_dir->path() + "/kavlo");
        launch();
        QVERIFY(QTest::qWaitForWindowExposed(m_delegate->window()));
    }

    void cleanup()
    {
        m_delegate.reset();
        m_store.reset();
        m_dir.reset();
        ZRClock::reset();
    }

    void messagesAreCutTo70Characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString seventy(70, QLatin1Char('x'));
        QTest::newRow("70 shown whole") << seventy << seventy;
        QTest::newRow("71 cut to 70") << seventy + QLatin1Char('y') << seventy;
        QTest::newRow("short") << QStringLiteral("Done.") << QStringLiteral("Done.");
        // A character of two UTF-16 units across the cut is dropped whole, not halved.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA6");
        QTest::newRow("no half character") << QString(69, QLatin1Char('x')) + emoji << QString(69, QLatin1Char('x'));
    }

    void messagesAreCutTo70Characters()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(AppDelegate::messageForPopover(text), shown);
    }

    void defaultBackupName()
    {
        QCOMPARE(AppDelegate::defaultBackupFileName(QDate(2018, 1, 1)), QStringLiteral("kavloBackup_1_1_2018.zip"));
        QCOMPARE(AppDelegate::defaultBackupFileName(QDate(2017, 3, 7)), QStringLiteral("kavloBackup_7_3_2017.zip"));
        QCOMPARE(AppDelegate::defaultBackupFileName(QDate(2024, 12, 31)), QStringLiteral("kavloBackup_31_12_2024.zip"));
    }

    void aNewMessageReplacesTheShownOne()
    {
        m_delegate->exportImportErrorMessage(QStringLiteral("First"));
        QTRY_COMPARE(shownMessage(), QStringLiteral("First"));
        m_delegate->exportImportErrorMessage(QStringLiteral("Second, a longer message than the first one"));
        QCOMPARE(shownMessage(), QStringLiteral("Second, a longer message than the first one"));
        QVERIFY(m_delegate->simpleAlertPopover()->isShown());
    }

    void deleteAllConfirmedEmptiesTheDataSet()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        QVERIFY(!m_store->saveData(false));
        QSignalSpy posted(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::posted);

        choose("deleteAllAction");
        confirm();
        QTRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
        QVERIFY(m_store->appData->assetscat.isEmpty());
        QTRY_VERIFY(!m_delegate->DeleteAllPopover() || !m_delegate->DeleteAllPopover()->isShown());

        // Confirming with nothing to delete still says so.
        choose("deleteAllAction");
        confirm();
        QTRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
    }

    void deleteAllThatCannotSaveSaysSo()
    {
        // A data file that cannot be read: every save refuses, so nothing is written over it.
        QFile file(m_store->dataFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();
        QVERIFY(m_store->getApplicationData());

        m_delegate->zrDeleteAllData();
        QTRY_VERIFY(shownMessage().startsWith(QStringLiteral("Delete all failed: ")));
        QCOMPARE(shownMessage().size() <= 70, true);
    }

    void restoreWhileTheDeleteConfirmationShowsClosesIt()
    {
        choose("deleteAllAction");
        QTRY_VERIFY(m_delegate->DeleteAllPopover() && m_delegate->DeleteAllPopover()->isShown());
        m_delegate->restoreClick();
        QVERIFY(!m_delegate->DeleteAllPopover() || !m_delegate->DeleteAllPopover()->isShown());
        // The next choice opens the restore question.
        choose("restoreAction");
        QTRY_VERIFY(m_delegate->DeleteAllPopover() && m_delegate->DeleteAllPopover()->isShown());
        auto *ask = qobject_cast<AskDeleteAllData *>(m_delegate->DeleteAllPopover()->contentViewController());
        QVERIFY(ask->showRestoreWarning);
        QCOMPARE(ask->titleCtl->text(), QStringLiteral("Confirm restoring of all application data"));
    }

    void cancelledPanelsDoNothing()
    {
        QSignalSpy posted(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::posted);
        choose("backupAction");
        answerPanel(QStringLiteral("backupSavePanel"), QString());
        choose("exportCSVAction");
        answerPanel(QStringLiteral("csvExportPanel"), QString());
        QTest::qWait(50);
        QCOMPARE(shownMessage(), QString());
        QVERIFY(!m_delegate->overlayWindow());
        QVERIFY(posted.isEmpty());
    }

    void addNewRecordIsPosted()
    {
        QSignalSpy posted(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::posted);
        choose("addNewRecordAction");
        QCOMPARE(posted.count(), 1);
        QCOMPARE(posted.at(0).at(0).toString(), ZRNotification::AddNewRecord);
    }

    void sampleDataPromptToggles()
    {
        QPushButton useSampleData(QStringLiteral("Use Sample Data"), m_delegate->window());
        useSampleData.move(400, 300);
        useSampleData.show();
        m_delegate->useSampleDataBtn = &useSampleData;

        m_delegate->useSampleDataClickHandler();
        QTRY_VERIFY(m_delegate->UseSampleDataWarningPopover() && m_delegate->UseSampleDataWarningPopover()->isShown());
        QTest::qWait(400);
        m_delegate->window()->grab().save(screenshotFolder() + QStringLiteral("/sample-data-prompt-window.png"));
        m_delegate->UseSampleDataWarningPopover()->popoverWindow()->grab().save(screenshotFolder()
                                                                               + QStringLiteral("/sample-data-prompt.png"));
        // A second click closes it; Cancel in a new one changes nothing.
        m_delegate->useSampleDataClickHandler();
        QVERIFY(!m_delegate->UseSampleDataWarningPopover());
        m_delegate->useSampleDataClickHandler();
        QSignalSpy posted(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::posted);
        auto *ask = qobject_cast<AskSampleData *>(m_delegate->UseSampleDataWarningPopover()->contentViewController());
        QTest::mouseClick(ask->cancelButton, Qt::LeftButton);
        QVERIFY(posted.isEmpty());
        QTRY_VERIFY(!m_delegate->UseSampleDataWarningPopover()->isShown());
    }

    void menuScreenshot()
    {
        QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
        QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
        QMenu *menu = m_delegate->backupMenu();
        QTRY_VERIFY(menu->isVisible());
        menu->grab().save(screenshotFolder() + QStringLiteral("/backup-menu.png"));
        menu->close();
    }
};

KAVLO_TEST_MAIN(FileCommandsTest)
#include "tst_FileCommands.moc"
