// The commands that act on the data set as a whole: backup, restore, delete all, the CSV and
// JSON exports, the bulk photo import hand-off, the value-record command, the sample data, and
// the message popover at the Backup/Export button that reports every outcome.

#include "App/AppDelegate.h"

#include "App/ZRMainWindow.h"
#include "App/ZRStoreFiles.h"
#include "App/ZRTitleBarView.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Dashboard/ZRValueLogTable.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/KWTPopoverContent.h"
#include "Views/ZRFileDialog.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRMenuAction.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRWorkspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// A message names the cause and often a file's path: that is read whole. Only a text longer
// than any message of ours (a runaway path or system text) is cut.
constexpr int kMessageLength = 400;

// How long a window coming back must stay shown before a message kept for it shows.
constexpr int kPendingMessageSettleMs = 200;

QString fill(const char *format, const QString &value)
{
    return QString::fromLatin1(format).replace(QStringLiteral("%@"), value);
}

bool aValueRecordTableIsShown(const QWidget *window)
{
    if (!window)
        return false;
    const QList<ZRValueLogTable *> tables = window->findChildren<ZRValueLogTable *>();
    return std::any_of(tables.cbegin(), tables.cend(), [](const ZRValueLogTable *table) { return table->isVisible(); });
}

QString exceptionReason(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// --- Messages ---------------------------------------------------------------------------------

QString AppDelegate::messageForPopover(const QString &text)
{
    if (text.size() <= kMessageLength)
        return text;
    int length = kMessageLength - 1;
    // Never leave half of a character made of two UTF-16 units.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

QWidget *AppDelegate::simpleAlert() const
{
    return m_simpleAlertPopover ? m_simpleAlertPopover->contentViewController() : nullptr;
}

namespace {

KWTPopover *makeSimpleAlert(QObject *owner)
{
    auto *popover = new KWTPopover(new SimpleAlertViewController, owner);
    popover->setCanBecomeKey(true);
    popover->setFillColor(QColor()); // none: the popover's own white
    return popover;
}

void setAlertText(KWTPopover *popover, const QString &text)
{
    auto *content = static_cast<SimpleAlertViewController *>(popover->contentViewController());
    // A path wraps at its separators rather than running out of the popover.
    content->alertCtl->setText(kwtcontent::breakableText(text));
    content->adjustSize();
}

} // namespace

void AppDelegate::toggleSimpleAlert(QWidget *anchor, const QString &text)
{
    if (!m_simpleAlertPopover)
        m_simpleAlertPopover = makeSimpleAlert(this);
    if (m_simpleAlertPopover->closeIfShown())
        return;
    m_simpleAlertPopover->setBehavior(KWTPopoverBehaviorTransient);
    setAlertText(m_simpleAlertPopover, text);
    m_simpleAlertPopover->showRelativeToRect(QRectF(), anchor, KWTPopoverEdgeBelow);
}

QString AppDelegate::incompleteBackupMessage(const QStringList &unreadable)
{
    // The popover names a few; the log has them all.
    constexpr int kNamed = 5;
    QStringList names;
    for (const QString &file : unreadable.mid(0, kNamed))
        names << QStringLiteral("\"%1\"").arg(file);
    QString text = zrText("The backup is incomplete: these files could not be read and are not in it: %1")
                       .arg(names.join(QStringLiteral(", ")));
    if (unreadable.size() > kNamed)
        text += zrText(" and %1 more (see the log)").arg(unreadable.size() - kNamed);
    return text + QLatin1Char('.');
}

void AppDelegate::exportImportErrorMessage(const QString &text, bool cut)
{
    const QString message = cut ? messageForPopover(text) : text;
    if (message != text)
        qInfo("File command message in full: %s", qPrintable(text));
    // Work that ends after the window was closed or minimised (a backup, a restore, an export)
    // tells its outcome when the window is back: shown now, the popover would stand alone on the
    // screen, pointing at a window that is not there.
    if (!m_window || !m_window->isVisible() || m_window->isMinimized()) {
        qInfo("File command message kept until the window shows: %s", qPrintable(message));
        m_pendingMessage = message;
        return;
    }
    m_pendingMessage.reset();
    if (!m_simpleAlertPopover)
        m_simpleAlertPopover = makeSimpleAlert(this);
    // A message that arrives while an earlier one is still shown takes its place.
    m_simpleAlertPopover->setBehavior(KWTPopoverBehaviorTransient);
    setAlertText(m_simpleAlertPopover, message);
    if (exportButton && exportButton->isVisible())
        m_simpleAlertPopover->showRelativeToRect(QRectF(), exportButton, KWTPopoverEdgeBelow);
    else
        m_simpleAlertPopover->showRelativeToRect(QRectF(), m_window->titleBar(), KWTPopoverEdgeBelow);
}

void AppDelegate::showPendingMessage()
{
    if (!m_pendingMessage || !m_window || !m_window->isVisible() || m_window->isMinimized())
        return;
    exportImportErrorMessage(*std::exchange(m_pendingMessage, std::nullopt), false);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The window back from closed or minimised: the outcome kept meanwhile shows once the window
    // has settled. Coming back, the window may hide and show again at once (the window system
    // confirming its state), which would close a popover shown at the first showing.
    if (watched == m_window && m_pendingMessage
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide
            || event->type() == QEvent::WindowStateChange)) {
        if (!m_pendingMessageTimer) {
            m_pendingMessageTimer = new QTimer(this);
            m_pendingMessageTimer->setSingleShot(true);
            m_pendingMessageTimer->setInterval(kPendingMessageSettleMs);
            connect(m_pendingMessageTimer, &QTimer::timeout, this, [this] { showPendingMessage(); });
        }
        m_pendingMessageTimer->start();
    }
    return QObject::eventFilter(watched, event);
}

// --- The menu ---------------------------------------------------------------------------------

QMenu *AppDelegate::backupMenu()
{
    if (m_backupMenu)
        return m_backupMenu;
    m_backupMenu = new QMenu(m_window);
    m_backupMenu->setObjectName(QStringLiteral("backupMenu"));
    auto add = [this](const char *objectName, const char *title, void (AppDelegate::*command)()) {
        QAction *action = zrAddMenuAction(m_backupMenu, zrText(title), QString::fromLatin1(objectName), this,
                                          [this, command] { (this->*command)(); });
        return action;
    };
    add("backupAction", "Backup All Records to a File…", &AppDelegate::backupClick);
    add("restoreAction", "Restore All Records from a File…", &AppDelegate::restoreClick);
    m_backupMenu->addSeparator();
    add("exportCSVAction", "Export Items to a CSV File…", &AppDelegate::exportToCSV);
    add("exportJSONAction", "Export Items to a JSON File…", &AppDelegate::exportToJSON);
    m_backupMenu->addSeparator();
    m_bulkImportAction = add("bulkImportAction", "Import Photos as New Items…", &AppDelegate::bulkImageImport);
    QAction *recordValues = add("addNewRecordAction", "Record Item Values…", &AppDelegate::addNewZRRecord);
    m_backupMenu->addSeparator();
    add("deleteAllAction", "Delete All Records…", &AppDelegate::deleteAllDataClick);
    connect(m_backupMenu, &QMenu::aboutToShow, this,
            [this, recordValues] {
                m_bulkImportAction->setEnabled(bool(bulkImportPanelFactory));
                // Only a value-record table on show answers the command (the Dashboard's): one
                // hidden with its section would open the editor at an Add button nobody sees.
                recordValues->setEnabled(aValueRecordTableIsShown(m_window));
            });
    return m_backupMenu;
}

void AppDelegate::exportButtonHandler()
{
    if (!exportButton || pwdWinDisplayed)
        return;
    backupMenu()->popup(exportButton->mapToGlobal(QPoint(0, exportButton->height())));
}

// --- Command popovers ---------------------------------------------------------------------------

void AppDelegate::togglePopover(QPointer<KWTPopover> &popover, const std::function<QWidget *()> &makeContent,
                                KWTPopoverBehavior behavior, QWidget *anchor,
                                const std::function<void(QWidget *)> &willShow)
{
    if (KWTPopover::toggleOff(popover) || !anchor)
        return;
    popover = KWTPopover::makeWhite(makeContent(), this, behavior);
    if (willShow) {
        QPointer<AppDelegate> self(this);
        popover->willShowBlock = [self, willShow](KWTPopover *shown) {
            if (self)
                willShow(shown->contentViewController());
        };
    }
    popover->showRelativeToRect(QRectF(), anchor, KWTPopoverEdgeBelow);
}

void AppDelegate::restoreClick()
{
    togglePopover(m_deleteAllPopover, [] { return new AskDeleteAllData; }, KWTPopoverBehaviorTransient, exportButton,
                  [](QWidget *content) { static_cast<AskDeleteAllData *>(content)->changeWarningType(true); });
}

void AppDelegate::deleteAllDataClick()
{
    togglePopover(m_deleteAllPopover, [] { return new AskDeleteAllData; }, KWTPopoverBehaviorTransient, exportButton,
                  [](QWidget *content) { static_cast<AskDeleteAllData *>(content)->changeWarningType(false); });
}

void AppDelegate::bulkImageImport()
{
    if (!bulkImportPanelFactory)
        return;
    togglePopover(m_bulkImportPopover, [this] { return bulkImportPanelFactory(m_store); },
                  KWTPopoverBehaviorApplicationDefined, exportButton, nullptr);
}

void AppDelegate::bulkImporterClose()
{
    KWTPopover::release(m_bulkImportPopover);
}

void AppDelegate::addNewZRRecord()
{
    ZRNotificationCenter::postNotification(ZRNotification::AddNewRecord);
}

void AppDelegate::useSampleDataClickHandler()
{
    togglePopover(m_sampleDataPopover, [] { return new AskSampleData; }, KWTPopoverBehaviorTransient, useSampleDataBtn,
                  nullptr);
}

// --- Panels and background work -----------------------------------------------------------------

QString AppDelegate::defaultBackupFileName(const QDate &date)
{
    return QStringLiteral("kavloBackup_%1_%2_%3.zip").arg(date.day()).arg(date.month()).arg(date.year());
}

QFileDialog *AppDelegate::makeFileDialog(const QString &objectName, const QString &title, bool save,
                                         const QString &fileName)
{
    auto *dialog = new ZRFileDialog(m_window, title);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Panels start beside the file last chosen for a backup, else in the Documents folder
    // (the home folder where there is none).
    const QString last = QSettings().value(kExportPathKey).toString();
    const QFileInfo lastFolder(QFileInfo(last).absolutePath());
    dialog->setDirectory(!last.isEmpty() && lastFolder.isDir()
                             ? lastFolder.absoluteFilePath()
                             : ZRWorkspace::chooserFolder(QStandardPaths::DocumentsLocation));
    if (!fileName.isEmpty())
        dialog->selectFile(fileName);
    return dialog;
}

void AppDelegate::runBehindOverlay(const QString &label, std::function<std::optional<QString>()> work,
                                   std::function<void(const std::optional<QString> &)> done)
{
    QPointer<AppDelegate> self(this);
    ZRProgressOverlay::run(m_window, label, std::move(work),
                           [self, done = std::move(done)](const std::optional<QString> &failure) {
                               if (!self)
                                   return;
                               self->m_overlayWindow = nullptr;
                               done(failure);
                           });
    m_overlayWindow = ZRProgressOverlay::overlayFor(m_window);
}

// --- Backup and restore -------------------------------------------------------------------------

void AppDelegate::backupClick()
{
    QFileDialog *panel = makeFileDialog(QStringLiteral("backupSavePanel"), QStringLiteral("Backup all records to a file"),
                                        true, defaultBackupFileName(ZRClock::today()));
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString &path) {
        QSettings settings;
        settings.setValue(kExportPathKey, path);
        settings.sync();
        ZRData *store = &m_store;
        auto unreadable = std::make_shared<QStringList>();
        runBehindOverlay(
            QStringLiteral("Saving ..."),
            [store, path, unreadable]() -> std::optional<QString> {
                try {
                    return ZRStoreFiles::backup(*store, path, unreadable.get());
                } catch (...) {
                    return exceptionReason(std::current_exception());
                }
            },
            [this, unreadable](const std::optional<QString> &failure) {
                if (failure)
                    exportImportErrorMessage(fill("Backup failed: %@", *failure));
                else if (!unreadable->isEmpty())
                    exportImportErrorMessage(incompleteBackupMessage(*unreadable), false);
                else
                    exportImportErrorMessage(QStringLiteral("Application data successfully saved to a file."));
            });
    });
    panel->open();
}

void AppDelegate::closePopoversOfTheDataSet()
{
    // Editors and pickers hold records of the data set that is going: what they saved afterwards
    // would land in records no longer part of it, and read as saved.
    KWTPopover::closePopoversOf(m_window);
    // The image editor lies over the window itself, not in a popover, and its shortcuts leave the
    // file commands within reach: its picture would go over the restored photo of the same name.
    if (m_window)
        for (DXImageEditor *editor : m_window->findChildren<DXImageEditor *>())
            editor->closeDroppingChange();
}

bool AppDelegate::refusedWhileFolderWorkRuns(const char *format)
{
    const std::optional<QString> refusal = m_store.folderWorkRefusal();
    if (refusal)
        exportImportErrorMessage(fill(format, *refusal));
    return refusal.has_value();
}

void AppDelegate::zrRestoreAllData()
{
    QFileDialog *panel =
        makeFileDialog(QStringLiteral("restoreOpenPanel"), QStringLiteral("Restore all records from a file"), false, QString());
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString &path) {
        // Said at once rather than after the archive is unpacked (the store refuses then too).
        if (refusedWhileFolderWorkRuns("Restore failed: %@"))
            return;
        // Popovers are windows of their own, usable beside the overlay: while the restore unpacks
        // they take no input, and they close only once it is sure to replace the data set.
        QList<QPointer<QWidget>> stilled;
        for (const QPointer<KWTPopover> &popover : KWTPopover::popoversOf(m_window))
            if (popover && popover->popoverWindow() && popover->popoverWindow()->isEnabled()) {
                stilled << QPointer<QWidget>(popover->popoverWindow());
                popover->popoverWindow()->setEnabled(false);
            }
        ZRData *store = &m_store;
        // The phone is kept out too: an item it sent meanwhile would be acknowledged, then replaced.
        m_store.setRestoreInProgress(true);
        runBehindOverlay(
            QStringLiteral("Restoring ..."),
            [store, path]() -> std::optional<QString> {
                try {
                    return ZRStoreFiles::restore(*store, path);
                } catch (...) {
                    return exceptionReason(std::current_exception());
                }
            },
            [this, stilled](const std::optional<QString> &failure) {
                for (const QPointer<QWidget> &window : stilled)
                    if (window)
                        window->setEnabled(true);
                m_store.setRestoreInProgress(false);
                exportImportErrorMessage(
                    failure ? fill("Restore failed: %@", *failure)
                            : QStringLiteral("Application data successfully restored from the selected file."));
                // Every screen reloads, whatever the outcome.
                ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
            });
    });
    panel->open();
}

// --- Delete all and sample data -----------------------------------------------------------------

void AppDelegate::zrDeleteAllData()
{
    if (refusedWhileFolderWorkRuns("Delete all failed: %@"))
        return;
    closePopoversOfTheDataSet();
    if (const std::optional<QString> failure = m_store.deleteAllRecords()) {
        qWarning("Delete all could not save: %s", qPrintable(*failure));
        exportImportErrorMessage(fill("Delete all failed: %@", *failure));
        return;
    }
    exportImportErrorMessage(QStringLiteral("All application data successfully deleted."));
}

void AppDelegate::laodSampleData()
{
    if (refusedWhileFolderWorkRuns("Sample data could not be loaded: %@"))
        return;
    closeOnboardingSheet();
    // The editors close once the sample data is unpacked and about to take the data set's place.
    if (const std::optional<QString> failure = ZRStoreFiles::loadSampleData(m_store)) {
        qWarning("The sample data could not be loaded: %s", qPrintable(*failure));
        exportImportErrorMessage(fill("Sample data could not be loaded: %@", *failure));
    }
}

// --- Exports --------------------------------------------------------------------------------------

void AppDelegate::exportToCSV()
{
    exportItems(QStringLiteral("csvExportPanel"), QStringLiteral("Export items to a CSV file"),
                QStringLiteral("kavloExport.csv"), &ZRStoreFiles::exportCSV,
                {"Error while exporting to a CSV file: %@",
                 "Application data successfully exported to selected CSV file.", "CSV Export failed: %@"});
}

void AppDelegate::exportToJSON()
{
    exportItems(QStringLiteral("jsonExportPanel"), QStringLiteral("Export items to a JSON file"),
                QStringLiteral("kavloExport.json"), &ZRStoreFiles::exportJSON,
                {"Error while exporting to a JSON file: %@",
                 "Application data successfully exported to selected JSON file.", "Export failed: %@"});
}

void AppDelegate::exportItems(const QString &panelName, const QString &title, const QString &fileName,
                              ExportWriter write, const ExportTexts &texts)
{
    QFileDialog *panel = makeFileDialog(panelName, title, true, fileName);
    connect(panel, &QFileDialog::fileSelected, this, [this, write, texts](const QString &path) {
        // Behind the overlay: at 100,000 items an export takes about a second.
        ZRData *store = &m_store;
        runBehindOverlay(
            QStringLiteral("Exporting ..."),
            [store, write, texts, path]() -> std::optional<QString> {
                try {
                    const std::optional<QString> error = write(*store, path);
                    return error ? std::optional<QString>(fill(texts.error, *error)) : std::nullopt;
                } catch (...) {
                    return fill(texts.failed, exceptionReason(std::current_exception()));
                }
            },
            [this, texts](const std::optional<QString> &failure) {
                exportImportErrorMessage(failure.value_or(QString::fromLatin1(texts.done)));
            });
    });
    panel->open();
}
