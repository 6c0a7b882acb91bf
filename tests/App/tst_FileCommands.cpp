// The file commands as the user meets them: the Backup/Export menu, the confirmations, the file
// panels answered like a user would, the work behind the progress overlay, and every outcome in
// the message popover at the Backup/Export button.

#include "App/AppDelegate.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Dashboard/ZRValueLogTable.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "ViewControllers/Documents/ZREditorImageView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRImageButton.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

class FileCommandsTest : public QObject, protected ShellFixture
{
    Q_OBJECT


    QString shownMessage() const
    {
        KWTPopover *popover = m_delegate->simpleAlertPopover();
        if (!popover || !popover->isShown())
            return QString();
        // The label may break a path after its separators (zero-width spaces).
        return static_cast<SimpleAlertViewController *>(popover->contentViewController())
            ->alertCtl->text()
            .remove(QChar(0x200B));
    }

    // Chooses a command of the Backup/Export menu the way a user does.
    void choose(const char *actionName)
    {
        QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
        QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
        QMenu *menu = m_delegate->backupMenu();
        KAVLO_TRY_VERIFY(menu->isVisible());
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(actionName));
        QVERIFY(action);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        KAVLO_TRY_VERIFY(!menu->isVisible());
    }

    // Answers the file panel that the command opened.
    void answerPanel(const QString &objectName, const QString &path)
    {
        QFileDialog *panel = nullptr;
        KAVLO_TRY_VERIFY((panel = m_delegate->window()->findChild<QFileDialog *>(objectName)) && panel->isVisible());
        if (path.isEmpty()) {
            panel->reject();
            return;
        }
        // Typed into the name field, as a user would: the panel's folder listing loads late.
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    }

    // Types the name into the file panel and clicks its Open or Save button, which must be usable.
    void clickPanelButton(const QString &objectName, const QString &path)
    {
        QFileDialog *panel = nullptr;
        KAVLO_TRY_VERIFY((panel = m_delegate->window()->findChild<QFileDialog *>(objectName)) && panel->isVisible());
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(name && buttons);
        QPushButton *button = buttons->button(QDialogButtonBox::Open);
        if (!button)
            button = buttons->button(QDialogButtonBox::Save);
        QVERIFY(button);
        name->clear();
        QTest::keyClicks(name, path);
        QVERIFY2(button->isEnabled(), qPrintable(path));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void confirm()
    {
        KWTPopover *popover = m_delegate->DeleteAllPopover();
        KAVLO_TRY_VERIFY(popover && popover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(popover->contentViewController());
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!popover || !popover->isShown());
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ZRLockPasswords::setKeychain(std::make_unique<ZRMemoryKeychain>());
    }

    void init()
    {
        resetShell();
        launch();
        QVERIFY(QTest::qWaitForWindowExposed(m_delegate->window()));
    }

    void cleanup()
    {
        dropShell();
    }

    void messagesShowWholeUnlessRunaway_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString restore = QStringLiteral("Restore failed: The file \"kavloBackup_1_1_2026.zip\" is not a zip "
                                               "archive, or it is damaged.");
        QTest::newRow("a failed restore, whole") << restore << restore;
        QTest::newRow("short") << QStringLiteral("Done.") << QStringLiteral("Done.");
        const QString most(400, QLatin1Char('x'));
        QTest::newRow("400 shown whole") << most << most;
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("401 cut with an ellipsis") << most + QLatin1Char('y') << QString(399, QLatin1Char('x')) + ellipsis;
        // A character of two UTF-16 units across the cut is dropped whole, not halved.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA6");
        QTest::newRow("no half character") << QString(398, QLatin1Char('x')) + emoji + QLatin1Char('z')
                                           << QString(398, QLatin1Char('x')) + ellipsis;
    }

    void messagesShowWholeUnlessRunaway()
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
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("First"));
        m_delegate->exportImportErrorMessage(QStringLiteral("Second, a longer message than the first one"));
        QCOMPARE(shownMessage(), QStringLiteral("Second, a longer message than the first one"));
        QVERIFY(m_delegate->simpleAlertPopover()->isShown());
    }

    void deleteAllConfirmedEmptiesTheDataSet()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        QVERIFY(!m_store->saveData(false));
        kavlo::test::PostRecorder posted;

        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
        QVERIFY(m_store->appData->assetscat.isEmpty());
        KAVLO_TRY_VERIFY(!m_delegate->DeleteAllPopover() || !m_delegate->DeleteAllPopover()->isShown());

        // Confirming with nothing to delete still says so.
        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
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
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Delete all failed: ")));
    }

    void restoreWhileTheDeleteConfirmationShowsClosesIt()
    {
        choose("deleteAllAction");
        KAVLO_TRY_VERIFY(m_delegate->DeleteAllPopover() && m_delegate->DeleteAllPopover()->isShown());
        m_delegate->restoreClick();
        QVERIFY(!m_delegate->DeleteAllPopover() || !m_delegate->DeleteAllPopover()->isShown());
        // The next choice opens the restore question.
        choose("restoreAction");
        KAVLO_TRY_VERIFY(m_delegate->DeleteAllPopover() && m_delegate->DeleteAllPopover()->isShown());
        auto *ask = qobject_cast<AskDeleteAllData *>(m_delegate->DeleteAllPopover()->contentViewController());
        QVERIFY(ask->showRestoreWarning);
        QCOMPARE(ask->formTitleCtl->text(), QStringLiteral("Confirm restoring of all application data"));
    }

    void cancelledPanelsDoNothing()
    {
        kavlo::test::PostRecorder posted;
        choose("backupAction");
        answerPanel(QStringLiteral("backupSavePanel"), QString());
        choose("exportCSVAction");
        answerPanel(QStringLiteral("csvExportPanel"), QString());
        QVERIFY(kavlo::test::backgroundWorkDone(m_delegate->window()));
        QCOMPARE(shownMessage(), QString());
        QVERIFY(!m_delegate->overlayWindow());
        QVERIFY(posted.isEmpty());
    }

    void addNewRecordIsPostedWhenAScreenAnswersIt()
    {
        // The dashboard lists value records from the start: the command is on.
        QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
        QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
        QMenu *menu = m_delegate->backupMenu();
        KAVLO_TRY_VERIFY(menu->isVisible());
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("addNewRecordAction"))->isEnabled());
        menu->close();
        KAVLO_TRY_VERIFY(!menu->isVisible());

        QObject valueList;
        int answered = 0;
        ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::AddNewRecord, &valueList,
                                                          [&answered](const QVariant &) { ++answered; });
        kavlo::test::PostRecorder posted;
        choose("addNewRecordAction");
        QCOMPARE(posted.count(), 1);
        QCOMPARE(posted.at(0).at(0).toString(), ZRNotification::AddNewRecord);
        QCOMPARE(answered, 1);
    }

    // The command is answered by the Dashboard's value-record table. On another section it stood
    // enabled and opened the editor at the hidden table's Add button, a popover pointing at
    // whatever lay there (on the Items screen, its list's bottom bar, the sidebar covered).
    void recordItemValuesIsOnOnlyWhileTheValueTableShows()
    {
        auto *valueTable = m_delegate->currentView()->findChild<ZRValueLogTable *>();
        QVERIFY(valueTable && valueTable->isVisible());
        // Whether the menu, as it opens, offers the command (none: the menu did not open).
        const auto commandEnabled = [this]() -> std::optional<bool> {
            QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
            QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
            QMenu *menu = m_delegate->backupMenu();
            if (!kavlo::test::waitUntil([menu] { return menu->isVisible(); }))
                return std::nullopt;
            const bool enabled = menu->findChild<QAction *>(QStringLiteral("addNewRecordAction"))->isEnabled();
            menu->close();
            if (!kavlo::test::waitUntil([menu] { return !menu->isVisible(); }))
                return std::nullopt;
            return enabled;
        };

        m_delegate->categoryBtnHandler();
        QVERIFY(!valueTable->isVisible());
        QVERIFY(commandEnabled() == std::optional(false));
        kavlo::test::PostRecorder posted;
        QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
        QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
        QMenu *menu = m_delegate->backupMenu();
        KAVLO_TRY_VERIFY(menu->isVisible());
        QAction *recordValues = menu->findChild<QAction *>(QStringLiteral("addNewRecordAction"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(recordValues).center());
        menu->close();
        KAVLO_TRY_VERIFY(!menu->isVisible());
        QVERIFY(posted.isEmpty());
        QVERIFY(!valueTable->KWTCategoryWarningPopover && !valueTable->KWTEditZRRecordPopover);

        // Back on the Dashboard it opens beside the Add button there (with no items: the warning).
        m_delegate->dashboardBtnHandler();
        QVERIFY(commandEnabled() == std::optional(true));
        choose("addNewRecordAction");
        QCOMPARE(posted.count(), 1);
        KAVLO_TRY_VERIFY(valueTable->KWTCategoryWarningPopover && valueTable->KWTCategoryWarningPopover->isShown());
        QVERIFY(valueTable->addButton->isVisible());
    }

    void sampleDataPromptToggles()
    {
        QPushButton useSampleData(QStringLiteral("Use Sample Data"), m_delegate->window());
        useSampleData.move(400, 300);
        useSampleData.show();
        m_delegate->useSampleDataBtn = &useSampleData;

        m_delegate->useSampleDataClickHandler();
        KAVLO_TRY_VERIFY(m_delegate->UseSampleDataWarningPopover() && m_delegate->UseSampleDataWarningPopover()->isShown());
        KAVLO_TRY_COMPARE(m_delegate->UseSampleDataWarningPopover()->popoverWindow()->windowOpacity(), 1.0);
        kavlo::test::saveShot(m_delegate->window(), QStringLiteral("sample-data-prompt-window.png"));
        kavlo::test::saveShot(m_delegate->UseSampleDataWarningPopover()->popoverWindow(), QStringLiteral("sample-data-prompt.png"));
        // A second click closes it; Cancel in a new one changes nothing.
        m_delegate->useSampleDataClickHandler();
        QVERIFY(!m_delegate->UseSampleDataWarningPopover());
        m_delegate->useSampleDataClickHandler();
        kavlo::test::PostRecorder posted;
        auto *ask = qobject_cast<AskSampleData *>(m_delegate->UseSampleDataWarningPopover()->contentViewController());
        QTest::mouseClick(ask->cancelButton, Qt::LeftButton);
        QVERIFY(posted.isEmpty());
        KAVLO_TRY_VERIFY(!m_delegate->UseSampleDataWarningPopover()->isShown());
    }

    // Backup, restore and delete all through the real commands, panels answered like a user.
    void backupRestoreAndDeleteAllRoundTrip()
    {
        ZRClock::setNow(QDateTime(QDate(2018, 1, 1), QTime(10, 0)));
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QStringLiteral("upright"));
        m_store->insertNewAssetCategory(QStringLiteral("Bicycle"), QString());
        QVERIFY(!m_store->saveData(false));
        const QString archive = m_dir->path() + QStringLiteral("/kavloBackup_1_1_2018.zip");

        choose("backupAction");
        QFileDialog *panel = nullptr;
        KAVLO_TRY_VERIFY((panel = m_delegate->window()->findChild<QFileDialog *>(QStringLiteral("backupSavePanel"))));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Backup all records to a file"));
        answerPanel(QStringLiteral("backupSavePanel"), archive);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully saved to a file."));
        QVERIFY(!m_delegate->overlayWindow());
        QVERIFY(QFileInfo(archive).size() > 0);
        QCOMPARE(QSettings().value(AppDelegate::kExportPathKey).toString(), archive);

        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
        QVERIFY(m_store->appData->assetscat.isEmpty());

        kavlo::test::PostRecorder posted;
        choose("restoreAction");
        confirm();
        answerPanel(QStringLiteral("restoreOpenPanel"), archive);
        // The phone is kept out for as long as the restore runs.
        QVERIFY(m_store->restoreInProgress());
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully restored from the selected file."));
        QVERIFY(!m_store->restoreInProgress());
        QCOMPARE(m_store->appData->assetscat.size(), 2);
        QCOMPARE(m_store->appData->assetscat.at(0)->Name, QStringLiteral("Piano"));
        KAVLO_TRY_COMPARE(m_delegate->simpleAlertPopover()->popoverWindow()->windowOpacity(), 1.0);
        kavlo::test::saveShot(m_delegate->simpleAlertPopover()->popoverWindow(), QStringLiteral("restore-message.png"));
        bool refetched = false;
        for (const auto &call : posted)
            refetched |= call.at(0).toString() == ZRNotification::dataReFetched;
        QVERIFY(refetched);
    }

    // A file that cannot be read does not cost the backup; the message names it and does not
    // call the backup complete.
    void aBackupWithUnreadableFilesSaysWhichAreMissing()
    {
        QVERIFY(!m_store->saveData(false));
        // Reading /proc/self/mem at offset 0 fails with an I/O error, even for root.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), m_store->dataFolder() + QStringLiteral("/scan.pdf")));
        const QString archive = m_dir->path() + QStringLiteral("/partial.zip");
        choose("backupAction");
        answerPanel(QStringLiteral("backupSavePanel"), archive);
        KAVLO_TRY_VERIFY(shownMessage().contains(QStringLiteral("\"scan.pdf\"")));
        QVERIFY(!shownMessage().contains(QStringLiteral("successfully")));
        QVERIFY(shownMessage().startsWith(QStringLiteral("The backup is incomplete")));
        QVERIFY(QFileInfo(archive).size() > 0);
        QFile::remove(m_store->dataFolder() + QStringLiteral("/scan.pdf"));

        const QStringList many = {"a", "b", "c", "d", "e", "f", "g"};
        const QString text = AppDelegate::incompleteBackupMessage(many);
        QVERIFY(text.contains(QStringLiteral("\"e\"")) && !text.contains(QStringLiteral("\"f\"")));
        QVERIFY(text.contains(QStringLiteral("2 more")));
    }

    void failuresAreShownWithTheCommandsWords()
    {
        // A backup into a folder that does not exist.
        choose("backupAction");
        answerPanel(QStringLiteral("backupSavePanel"), m_dir->path() + QStringLiteral("/missing/folder/b.zip"));
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Backup failed: ")));

        // A restore of a file that is no archive still ends with every screen reloading.
        const QString notAZip = m_dir->path() + QStringLiteral("/notes.zip");
        QFile file(notAZip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, not a zip archive");
        file.close();
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        kavlo::test::PostRecorder posted;
        m_delegate->zrRestoreAllData();
        answerPanel(QStringLiteral("restoreOpenPanel"), notAZip);
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Restore failed: ")));
        QVERIFY(!m_store->restoreInProgress());
        KAVLO_TRY_VERIFY(!posted.isEmpty());
        QCOMPARE(posted.last().at(0).toString(), ZRNotification::dataReFetched);
        QCOMPARE(m_store->appData->assetscat.size(), 1); // untouched

        // An export into a folder that does not exist.
        choose("exportJSONAction");
        answerPanel(QStringLiteral("jsonExportPanel"), m_dir->path() + QStringLiteral("/missing/kavloExport.json"));
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Error while exporting to a JSON file: ")));
    }

    // A backup outlives the window closed while it ran; its outcome showed in a popover standing
    // alone on the screen, pointing at no window. It waits for the window, and shows at the
    // Backup/Export button once the window is back; a minimised window likewise.
    void anOutcomeWaitsForAClosedOrMinimisedWindow()
    {
        QVERIFY(!m_store->saveData(false));
        const QString archive = m_dir->path() + QStringLiteral("/closed.zip");
        const QString done = QStringLiteral("Application data successfully saved to a file.");
        auto shownAtTheButton = [this] {
            const QRect popover = m_delegate->simpleAlertPopover()->popoverWindow()->frameGeometry();
            const QRect button(m_delegate->exportButton->mapToGlobal(QPoint(0, 0)), m_delegate->exportButton->size());
            return popover.adjusted(-30, -30, 30, 30).intersects(button);
        };

        choose("backupAction");
        answerPanel(QStringLiteral("backupSavePanel"), archive);
        m_delegate->window()->close(); // before the backup's outcome comes back to this thread
        KAVLO_TRY_VERIFY(!m_delegate->overlayWindow()); // the outcome is in
        QVERIFY(QFileInfo(archive).size() > 0);
        QVERIFY(!m_delegate->simpleAlertPopover() || !m_delegate->simpleAlertPopover()->isShown());
        QCOMPARE(m_delegate->pendingFileCommandMessage().value_or(QString()), done);

        m_delegate->reopenFromAnotherStart();
        KAVLO_TRY_COMPARE(shownMessage(), done);
        QVERIFY(shownAtTheButton());
        QVERIFY(!m_delegate->pendingFileCommandMessage());

        m_delegate->simpleAlertPopover()->close();
        KAVLO_TRY_VERIFY(!m_delegate->simpleAlertPopover()->isShown());
        m_delegate->window()->showMinimized();
        KAVLO_TRY_VERIFY(m_delegate->window()->isMinimized());
        m_delegate->exportImportErrorMessage(QStringLiteral("Backup failed: The disk is full."));
        QVERIFY(!m_delegate->simpleAlertPopover()->isShown());
        m_delegate->window()->showNormal(); // as the taskbar brings it back
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Backup failed: The disk is full."));
        QVERIFY(shownAtTheButton());
    }

    // An editor or picker left open holds records of the data set; once restore, delete all or
    // the sample data has replaced it, what it saved would go into records no longer part of it,
    // reported as saved. Those popovers close when the data set is replaced; a cancelled panel
    // leaves them.
    void replacingTheDataSetClosesTheEditorsOfTheOldOne()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        QVERIFY(!m_store->saveData(false));
        const QString archive = m_dir->path() + QStringLiteral("/editors.zip");
        QVERIFY(!m_store->backupToFilePath(archive));
        auto openEditor = [this] {
            KWTPopover *editor = zrEditorPopover(new QLineEdit, m_delegate->currentView());
            editor->setAnimates(false);
            editor->showRelativeToRect(QRectF(), m_delegate->currentView(), KWTPopoverEdgeBelow);
            return QPointer<KWTPopover>(editor);
        };

        QPointer<KWTPopover> editor = openEditor();
        KAVLO_TRY_VERIFY(editor->isShown());
        choose("restoreAction");
        confirm();
        answerPanel(QStringLiteral("restoreOpenPanel"), QString());
        QVERIFY(editor && editor->isShown());
        choose("restoreAction");
        confirm();
        answerPanel(QStringLiteral("restoreOpenPanel"), archive);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully restored from the selected file."));
        QVERIFY(!editor || !editor->isShown());

        editor = openEditor();
        KAVLO_TRY_VERIFY(editor->isShown());
        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
        QVERIFY(!editor || !editor->isShown());

        editor = openEditor();
        KAVLO_TRY_VERIFY(editor->isShown());
        m_delegate->laodSampleData();
        QVERIFY(!m_store->appData->assetscat.isEmpty());
        QVERIFY(!editor || !editor->isShown());
    }

    // While work fills the data folder (a photo import in its own popover), a restore, the sample
    // data and delete-all are refused with the reason, before they close any popover or unpack.
    void replacingTheDataSetWaitsForWorkFillingTheDataFolder()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        QVERIFY(!m_store->saveData(false));
        const QString archive = m_dir->path() + QStringLiteral("/busy.zip");
        QVERIFY(!m_store->backupToFilePath(archive));
        KWTPopover *editor = zrEditorPopover(new QLineEdit, m_delegate->currentView());
        editor->setAnimates(false);
        editor->showRelativeToRect(QRectF(), m_delegate->currentView(), KWTPopoverEdgeBelow);
        const QPointer<KWTPopover> shown(editor);
        KAVLO_TRY_VERIFY(editor->isShown());
        ZRData::FolderWorkToken import = m_store->beginFolderWork(QStringLiteral("A photo import"));
        const QString busy = QStringLiteral("A photo import is still adding files to the data folder. Try again "
                                            "once it has finished.");

        choose("restoreAction");
        confirm();
        answerPanel(QStringLiteral("restoreOpenPanel"), archive);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Restore failed: ") + busy);
        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Delete all failed: ") + busy);
        m_delegate->laodSampleData();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Sample data could not be loaded: ") + busy);
        QVERIFY(shown && shown->isShown());
        QCOMPARE(m_store->appData->assetscat.size(), 1);

        import.reset();
        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
        QVERIFY(!shown || !shown->isShown());
    }

    // A restore or sample data set that fails replaces nothing: an editor left open keeps what was
    // typed into it, to be saved into the data set that stays. While a restore unpacks, the editor
    // takes no input (what it saved then would be replaced at once).
    void aFailedReplacementKeepsTheEditorsAndWhatTheyHold()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        QVERIFY(!m_store->saveData(false));
        const QString notABackup = m_dir->path() + QStringLiteral("/notes.zip");
        auto writeFile = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(writeFile(notABackup, "not a zip archive"));
        auto *field = new QLineEdit;
        KWTPopover *editor = zrEditorPopover(field, m_delegate->currentView());
        editor->setAnimates(false);
        editor->showRelativeToRect(QRectF(), m_delegate->currentView(), KWTPopoverEdgeBelow);
        QPointer<KWTPopover> shown(editor);
        KAVLO_TRY_VERIFY(editor->isShown());
        field->setText(QStringLiteral("typed, not yet saved"));

        choose("restoreAction");
        confirm();
        answerPanel(QStringLiteral("restoreOpenPanel"), notABackup);
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Restore failed: ")));
        QVERIFY(shown && shown->isShown());
        QVERIFY(shown->popoverWindow()->isEnabled());
        QCOMPARE(field->text(), QStringLiteral("typed, not yet saved"));

        // The sample data cannot be unpacked where a file stands in the data folder's place.
        const QString folder = m_store->dataFolder();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(writeFile(folder, ""));
        m_delegate->laodSampleData();
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Sample data could not be loaded: ")));
        QVERIFY(shown && shown->isShown());
        QCOMPARE(field->text(), QStringLiteral("typed, not yet saved"));
        QCOMPARE(m_store->appData->assetscat.size(), 1);
    }

    // With no file chosen before, the backup and restore choosers open in the Documents folder; on
    // a desktop without one the restore chooser opened in whatever folder the program was started
    // from. They open in the home folder then.
    void theChoosersOpenInAFolderThatIsThere_data()
    {
        QTest::addColumn<bool>("documentsFolder");
        QTest::newRow("no Documents folder") << false;
        QTest::newRow("a Documents folder") << true;
    }

    void theChoosersOpenInAFolderThatIsThere()
    {
        QFETCH(bool, documentsFolder);
        QVERIFY(!QSettings().contains(AppDelegate::kExportPathKey));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir(documents).removeRecursively();
        if (documentsFolder)
            QVERIFY(QDir().mkpath(documents));
        const auto removeFolder = qScopeGuard([&] { QDir(documents).removeRecursively(); });
        const QString expected = documentsFolder ? documents : QDir::homePath();

        choose("restoreAction");
        confirm();
        QFileDialog *panel = nullptr;
        KAVLO_TRY_VERIFY((panel = m_delegate->window()->findChild<QFileDialog *>(QStringLiteral("restoreOpenPanel")))
                         && panel->isVisible());
        QCOMPARE(panel->directory().absolutePath(), expected);
        answerPanel(QStringLiteral("restoreOpenPanel"), QString());

        choose("backupAction");
        KAVLO_TRY_VERIFY((panel = m_delegate->window()->findChild<QFileDialog *>(QStringLiteral("backupSavePanel")))
                         && panel->isVisible());
        QCOMPARE(panel->directory().absolutePath(), expected);
        answerPanel(QStringLiteral("backupSavePanel"), QString());
    }

    // The image editor lies over the window, not in a popover, and the Backup/Export menu's
    // shortcut reaches the commands past it. A picture edited before a restore must not be saved
    // over the restored photo of the same document, nor written after a delete all.
    void replacingTheDataSetClosesTheImageEditor()
    {
        const QV_InventoryItemPtr item = m_store->insertNewAssetCategory(QStringLiteral("Camera"), QString());
        const ZRM_InventoryDocumentPtr document =
            m_store->insertNewInventoryDocument(QStringLiteral("Front"), QString(), QString(), QString(), ZRClock::now());
        document->itemID = item->ID;
        document->path = m_store->dataFolder() + QLatin1Char('/') + document->ID + QStringLiteral(".png");
        document->thumbnail = m_store->dataFolder() + QLatin1Char('/') + document->ID + QStringLiteral("_t.jpg");
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QVERIFY(photo.save(document->path));
        QVERIFY(photo.scaled(229, 172).save(document->thumbnail));
        QVERIFY(!m_store->saveData(false));
        const QString archive = m_dir->path() + QStringLiteral("/photos.zip");
        QVERIFY(!m_store->backupToFilePath(archive));
        const QByteArray backedUp = kavlo::test::fileBytes(document->path);

        auto *editor = new DXImageEditor(*m_store, m_delegate->currentView());
        auto editAndKeepOpen = [&] {
            editor->setDocument(m_store->getDocumentfromID(document->ID));
            editor->presentFrom(m_delegate->window(), std::make_unique<ImageEditorAnimator>());
            KAVLO_TRY_VERIFY(editor->isPresented() && editor->IKV->hasImage() && !editor->animator()->isAnimating());
            editor->rotateBtnAction();
            editor->sliderCtl->setValue(90);
            QVERIFY(editor->imageChanged());
        };

        editAndKeepOpen();
        QTest::keyClick(m_delegate->window(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QMenu *menu = m_delegate->backupMenu();
        KAVLO_TRY_VERIFY(menu->isVisible());
        menu->close();
        choose("restoreAction");
        confirm();
        answerPanel(QStringLiteral("restoreOpenPanel"), archive);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully restored from the selected file."));
        // Save, could it still be reached, has no picture to write.
        editor->saveButtonHandler();
        QCOMPARE(kavlo::test::fileBytes(document->path), backedUp);
        KAVLO_TRY_VERIFY(!editor->isPresented());

        editAndKeepOpen();
        choose("deleteAllAction");
        confirm();
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("All application data successfully deleted."));
        KAVLO_TRY_VERIFY(!editor->isPresented());
        QVERIFY(!editor->askClosePopover()->isShown());
    }

    void exportsWriteTheirFiles()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        const QString csv = m_dir->path() + QStringLiteral("/kavloExport.csv");
        choose("exportCSVAction");
        answerPanel(QStringLiteral("csvExportPanel"), csv);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully exported to selected CSV file."));
        QVERIFY(QFileInfo(csv).size() > 0);
        const QString json = m_dir->path() + QStringLiteral("/kavloExport.json");
        choose("exportJSONAction");
        answerPanel(QStringLiteral("jsonExportPanel"), json);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully exported to selected JSON file."));
        QVERIFY(QFileInfo(json).size() > 0);
    }

    // A double quote is a letter of a name like any other: the file goes where the name typed
    // says, under that name, and nowhere else.
    void namesWithDoubleQuotesAreTakenAsTyped()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Piano"), QString());
        QVERIFY(!m_store->saveData(false));
        const QDir folder(m_dir->path() + QStringLiteral("/out"));
        QVERIFY(QDir().mkpath(folder.path()));
        const QString csv = folder.filePath(QStringLiteral("the \"best\" export.csv"));
        const QString json = folder.filePath(QStringLiteral("\"a\" \"b\".json"));
        const QString archive = folder.filePath(QStringLiteral("My \"old\" backup.zip"));

        choose("exportCSVAction");
        clickPanelButton(QStringLiteral("csvExportPanel"), csv);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully exported to selected CSV file."));
        choose("exportJSONAction");
        answerPanel(QStringLiteral("jsonExportPanel"), json);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully exported to selected JSON file."));
        choose("backupAction");
        answerPanel(QStringLiteral("backupSavePanel"), archive);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully saved to a file."));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({QFileInfo(json).fileName(), QFileInfo(archive).fileName(), QFileInfo(csv).fileName()}));
        QCOMPARE(QSettings().value(AppDelegate::kExportPathKey).toString(), archive);

        // Typed over an existing file, the name is asked about as it stands, and a "no" keeps it.
        const QByteArray before = kavlo::test::fileBytes(csv);
        QString asked;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *ask = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = ask->text();
                ask->button(QMessageBox::No)->click();
            }
        });
        answer.start(10);
        choose("exportCSVAction");
        answerPanel(QStringLiteral("csvExportPanel"), csv);
        KAVLO_TRY_VERIFY(!asked.isEmpty());
        answer.stop();
        QVERIFY2(asked.contains(QFileInfo(csv).fileName()), qPrintable(asked));
        auto *panel = m_delegate->window()->findChild<QFileDialog *>(QStringLiteral("csvExportPanel"));
        QVERIFY(panel && panel->isVisible());
        panel->reject();
        QCOMPARE(kavlo::test::fileBytes(csv), before);

        m_store->insertNewAssetCategory(QStringLiteral("Bicycle"), QString());
        QVERIFY(!m_store->saveData(false));
        choose("restoreAction");
        confirm();
        clickPanelButton(QStringLiteral("restoreOpenPanel"), archive);
        KAVLO_TRY_COMPARE(shownMessage(), QStringLiteral("Application data successfully restored from the selected file."));
        QCOMPARE(m_store->appData->assetscat.size(), 1);
    }

    void confirmedSampleDataReplacesTheRecords()
    {
        m_store->insertNewAssetCategory(QStringLiteral("Only mine"), QString());
        QPushButton useSampleData(QStringLiteral("Use Sample Data"), m_delegate->window());
        useSampleData.show();
        m_delegate->useSampleDataBtn = &useSampleData;
        m_delegate->useSampleDataClickHandler();
        auto *ask = qobject_cast<AskSampleData *>(m_delegate->UseSampleDataWarningPopover()->contentViewController());
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        QVERIFY(m_store->appData->assetscat.size() > 1);
        QVERIFY(!m_store->getAssetCategoryIdFromCategoryName(QStringLiteral("Only mine")).size());
        QCOMPARE(shownMessage(), QString()); // success says nothing
    }

    void sampleDataThatCannotBeLoadedSaysSo()
    {
        // A file where the data folder should be: nothing can be unpacked there.
        const QString folder = m_store->dataFolder();
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        kavlo::test::PostRecorder posted;
        m_delegate->laodSampleData();
        KAVLO_TRY_VERIFY(shownMessage().startsWith(QStringLiteral("Sample data could not be loaded: ")));
        QCOMPARE(posted.last().at(0).toString(), ZRNotification::dataReFetched);
    }

    void menuScreenshot()
    {
        QTest::mousePress(m_delegate->exportButton, Qt::LeftButton);
        QTest::mouseRelease(m_delegate->exportButton, Qt::LeftButton);
        QMenu *menu = m_delegate->backupMenu();
        KAVLO_TRY_VERIFY(menu->isVisible());
        kavlo::test::saveShot(menu, QStringLiteral("backup-menu.png"));
        menu->close();
    }
};

KAVLO_TEST_MAIN(FileCommandsTest)
#include "tst_FileCommands.moc"
