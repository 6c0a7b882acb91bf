#include "App/AppDelegate.h"

#include "Sync/QVBonjourServer.h"
#include "Views/KWTPopover.h"
#include "Views/TKNTokenField.h"
#include "Views/ZRColorUtilities.h"

#include "App/ZRAppearance.h"
#include "App/ZRLogging.h"
#include "App/ZRMainWindow.h"
#include "App/ZRShellGeometry.h"
#include "App/ZRSyncTrustPrompt.h"
#include "Desktop/ZREventReminders.h"
#include "Model/ZRData.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "ViewControllers/Reports/ZRReportFiles.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRProgressOverlay.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QAction>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <atomic>

#include <exception>

AppDelegate::AppDelegate(ZRData &store, QObject *parent)
    : QObject(parent), m_store(store), m_sectionTable(ZRSectionTable::defaultTable())
{
    m_eventTimer = new ZRHourlyEventTimer(m_store, this);
    // Tag tokens everywhere are drawn from the store's tag colour table.
    TKNTokenField::setTagColorLookup([this](const QString &colourName) {
        const auto it = m_store.tagColors.constFind(colourName);
        return it == m_store.tagColors.constEnd() ? QColor() : zrcolor::fromRgba(*it);
    });
    // A deleted event takes its reminder with it.
    m_store.setReminderWithdrawer([](const QStringList &eventIDs) { ZREventReminders::withdraw(eventIDs); });
    // Editors and pickers close only when a restore or the sample data is sure to replace the data
    // set they show: one that fails leaves them with what was typed into them.
    m_store.setBeforeDataSetReplaced([this] { closePopoversOfTheDataSet(); });
    // A data set that comes in whole (loaded, restored, synced) brings its own reminders. The
    // empty stand-in for a data file that could not be read brings none: its events' reminders
    // wait for the file.
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) {
        if (m_store.appData && !m_store.loadFailure())
            ZREventReminders::reconcile(m_store.appData->events,
                                        [this](const QString &itemID) { return m_store.getInventoryItemNameFromID(itemID); });
    });
    m_window = new ZRMainWindow;
    m_window->installEventFilter(this);
    connect(m_window, &ZRMainWindow::quitRequestedByClose, this, [] { QCoreApplication::quit(); });

    // Quit has a command of its own, since closing the window does not quit.
    auto *quit = new QAction(zrText("Quit Kavlo"), m_window);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);
    // Popovers are windows of their own: the key quits from them too.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
    m_window->addMainMenuAction(quit);
    m_window->setQuitAction(quit);
    addPanelMenuCommands();

    awakeFromNib();
}

AppDelegate::~AppDelegate()
{
    auto &center = ZRUserNotificationCenter::defaultUserNotificationCenter();
    if (center.delegate() == this)
        center.setDelegate(nullptr);
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // The sync questions are windows of their own, not the main window's children.
    qDeleteAll(syncTrustPrompts());
    delete m_simpleAlertPopover;
    m_window->removeEventFilter(this);
    delete m_window;
    // The lookup reads this delegate's store: a token drawn later (another shell's screen) must
    // not reach it.
    TKNTokenField::setTagColorLookup(nullptr);
    m_store.setBeforeDataSetReplaced(nullptr);
}

void AppDelegate::awakeFromNib()
{
    if (doneHidingTheWindow)
        return;
    doneHidingTheWindow = true;
    m_window->setContentHidden(true);
}

// --- Launch, phase one --------------------------------------------------------------------------

void AppDelegate::applicationWillFinishLaunching()
{
    titleImageSet = false;
    ZRLogging::addConsoleAndSystemLog();
    const QString dataFolder = m_store.dataFolder(); // made when missing
    ZRLogging::addRollingFileLog(dataFolder + QStringLiteral("/LOGS"));

    QSettings settings;
    settings.setValue(QString::fromLatin1(ZRAppearance::kToolTipDelayKey), ZRAppearance::kToolTipDelayMs);
    ZRAppearance::setToolTipDelay(settings.value(QString::fromLatin1(ZRAppearance::kToolTipDelayKey)).toInt());

    restoreWindowFrame();
    m_window->fitToScreenOnceFramed();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AppDelegate::restoreWindowFrame()
{
    QSettings settings;
    const QVariant stored = settings.value(kMainWindowFrameKey);
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    QRect frame;
    if (stored.isValid() && !stored.toString().isEmpty())
        frame = ZRShellGeometry::restorableFrame(ZRShellGeometry::rectFromString(stored.toString()), screens,
                                                  m_window->leastSize());
    // Without a usable stored frame the default one, fitted to a small screen so that the title
    // strip's right-hand buttons stay on it.
    if (!frame.isValid() && m_window->screen()) {
        const QRect fitted = ZRShellGeometry::fittedFrame(m_window->geometry(), m_window->screen()->availableGeometry());
        if (fitted != m_window->geometry())
            frame = fitted;
    }
    if (frame.isValid())
        m_window->setGeometry(frame);
}

// --- Launch, phase two --------------------------------------------------------------------------

void AppDelegate::applicationDidFinishLaunching()
{
    dbInitialized = false;
    pwdWinDisplayed = false;
    constraintsSet = false;
    ZRUserNotificationCenter::defaultUserNotificationCenter().setDelegate(this);

    try {
        cleanupOldReportFiles();

        QSettings settings;
        const bool dontNotifyOnUpdate = settings.value(kDontNotifyOnUpdateKey, false).toBool();
        const bool metricsOff = settings.value(ZRCrashReporter::kMetricsOffKey, false).toBool();

        m_crashReporter.appIdentifier = settings.value(ZRCrashReporter::kAppIdentifierKey).toString();
        m_crashReporter.logLevel = 4;
        m_crashReporter.askUserDetails = false;
        m_crashReporter.userNameField = ZRCrashReporter::RequiredField::Required;
        m_crashReporter.userEmailField = ZRCrashReporter::RequiredField::Required;
        m_crashReporter.alertOnFeedbackMessage = true;
        m_crashReporter.start();
        if (metricsOff)
            m_crashReporter.setMetricsDisabled(true);

        m_softwareUpdater.feedURL = zrstring::settingUrl(settings.value(ZRSoftwareUpdater::kFeedURLKey));
        m_softwareUpdater.sendsSystemProfile = true;
        m_softwareUpdater.automaticallyChecksForUpdates = !dontNotifyOnUpdate;
        qDebug(">> Bundle path: %s", qPrintable(QCoreApplication::applicationDirPath()));
        if (ZRPlatform::runsFromApplicationsFolder() && m_softwareUpdater.automaticallyChecksForUpdates)
            m_softwareUpdater.checkForUpdatesInBackground();

        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    startUsage();
                    // Back from a sleep, the events' next dates are brought up to date at once.
                    if (m_eventTimer)
                        m_eventTimer->catchUp();
                } else
                    stopUsage();
            });
            connect(app, &QCoreApplication::aboutToQuit, this, [this] { stopUsage(); });
        }

        const ZRLockPasswords::LockState lock = lockState();
        usePasswords = lock.locks();
        initializedAfterPwd = false;
        if (usePasswords)
            showPwdWindow(lock); // the main window waits for initAfterPwdCompleted()
        else
            buildMainWindow();

        loadApplicationData();
    } catch (const std::exception &e) {
        // Launch goes on: the observers, the timer and the sync server still start.
        spdlog::error("Start-up stopped early: {}", e.what());
    } catch (...) {
        spdlog::error("Start-up stopped early.");
    }

    // A reminder clicked while the program was not running cannot start it here, so there is no
    // launching reminder to remove.
    registerObservers();
    startApplicationTimer();
    if (initializedAfterPwd)
        startSyncServer();
}

void AppDelegate::buildMainWindow()
{
    setupMainWindow();
    m_mainViews.clear();
    m_currentView = contentView();
    m_mainViews.append(contentView());
    showDashboardView();
    initializedAfterPwd = true;
    m_window->setContentHidden(false);
    if (m_pendingDataFailure) {
        const QString reason = *m_pendingDataFailure;
        m_pendingDataFailure.reset();
        showDataFileFailure(reason, m_store.dataFilePath());
    }
}

void AppDelegate::initAfterPwdCompleted()
{
    if (initializedAfterPwd)
        return;
    buildMainWindow();
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    if (!syncServerRunning)
        startSyncServer();
}

void AppDelegate::loadApplicationData()
{
    // The window paints and answers at once: the data file is read on a worker behind the veil,
    // which shows how far the load has come and keeps every change out until the loaded set is in
    // place. Saves refuse meanwhile, and the sync server serves no phone.
    m_store.setLoadInProgress(true);
    auto progress = std::make_shared<std::atomic<int>>(0);
    const QString label = zrText("Loading data ...");
    ZRData *store = &m_store;
    QPointer<AppDelegate> self(this);
    ZRProgressOverlay::run(
        m_window, label, [store, progress] { return store->decodeDataFile(progress.get()); },
        [self](ZRData::DecodedData decoded) {
            if (!self)
                return;
            self->m_store.setLoadInProgress(false);
            // Every screen reloads from the loaded set on "dataReFetched".
            if (const std::optional<QString> failure = self->m_store.adoptDecodedData(std::move(decoded)))
                self->reportDataFileFailure(*failure);
        });
    if (ZRProgressOverlay *overlay = ZRProgressOverlay::overlayFor(m_window)) {
        auto *timer = new QTimer(overlay);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, overlay, [overlay, progress, label] {
            overlay->setLabel(QStringLiteral("%1 %2 %").arg(label).arg(progress->load(std::memory_order_relaxed) / 10));
        });
        timer->start();
    }
}

bool AppDelegate::isLoadingData() const
{
    return m_store.loadInProgress();
}

void AppDelegate::reportDataFileFailure(const QString &reason)
{
    const QString path = m_store.dataFilePath();
    spdlog::error("The data file {} could not be read: {}", path.toStdString(), reason.toStdString());
    // Behind the lock nothing about the data shows until the right password.
    if (initializedAfterPwd)
        showDataFileFailure(reason, path);
    else
        m_pendingDataFailure = reason;
}

void AppDelegate::showDataFileFailure(const QString &reason, const QString &path)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kavlo"),
                                zrText("The data file could not be read."),
                                QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("dataFileFailureMessage"));
    box->setInformativeText(
        zrText("%1\n\nFile: %2\n\nThe file is left as it is, and nothing will be saved over "
               "it. Restoring a backup or the sample data keeps it beside the new data file, as "
               "\"appdatafile-unreadable-\" with the date and time. To start with empty data "
               "instead, quit, move the file elsewhere and start Kavlo again.")
            .arg(reason, QDir::toNativeSeparators(path)));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void AppDelegate::cleanupOldReportFiles()
{
    ZRReportFiles::cleanupOldReportFiles();
}

void AppDelegate::registerObservers()
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::zrPrintClose, this, [this](const QVariant &) { zrPrintPopupClosed(); });
    center.addObserver(ZRNotification::DeleteAllZRPROData, this, [this](const QVariant &) { zrDeleteAllData(); });
    center.addObserver(ZRNotification::RestoreAllZRPROData, this, [this](const QVariant &) { zrRestoreAllData(); });
    center.addObserver(ZRNotification::LoadSampleData, this, [this](const QVariant &) { laodSampleData(); });
    center.addObserver(ZRNotification::BULKImporterClose, this, [this](const QVariant &) { bulkImporterClose(); });
    center.addObserver(ZRNotification::BULKImporterImport, this, [this](const QVariant &) { bulkImporterImport(); });
    center.addObserver(ZRNotification::PrintNotification, this,
                       [this](const QVariant &object) { printNotificationHandler(object); });
    center.addObserver(ZRNotification::JumpToItem, this, [this](const QVariant &object) { jumpHandler(object); });
}

void AppDelegate::bulkImporterImport()
{
    bulkImporterClose();
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
}

// --- Reopen and quit --------------------------------------------------------------------------

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (!hasVisibleWindows)
        bringWindowForward();
    return true;
}

void AppDelegate::reopenFromAnotherStart()
{
    // Opening a running program brings it to the front; here no system does that for it, so a
    // window that is only covered by others comes forward too, as a closed or minimised one does.
    bringWindowForward();
}

void AppDelegate::bringWindowForward()
{
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    zrkeyboard::bringForward(m_window);
}

bool AppDelegate::applicationShouldTerminate()
{
    stopSyncServer();
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    stopApplicationTimer();
    const QRect frame = m_window ? m_window->geometry() : QRect(0, 0, 0, 0);
    QSettings settings;
    settings.setValue(kMainWindowFrameKey, ZRShellGeometry::stringFromRect(frame));
    settings.sync();
}

void AppDelegate::applicationTerminating()
{
    if (m_terminated)
        return;
    m_terminated = true;
    applicationShouldTerminate();
    applicationWillTerminate();
    // A popover left open writes what it holds as it closes (the settings' labels); that save is
    // one of the works waited for below.
    if (m_window)
        KWTPopover::closePopoversOf(m_window);
    // A save still writing the data file, or queued behind another, ends before the windows and
    // the application go; it needs the main thread meanwhile. A disk that hangs for half a minute
    // does not keep the program from quitting.
    if (!zrthread::finishWorkers(30000))
        spdlog::error("Quit while background work was still running; a change it was saving may be lost.");
}

// --- User notifications -----------------------------------------------------------------------

void AppDelegate::didDeliverNotification(const ZRUserNotification &notification)
{
    ZRUserNotificationCenter::defaultUserNotificationCenter().removeDeliveredNotification(notification);
}

void AppDelegate::didActivateNotification(const ZRUserNotification &notification)
{
    ZRUserNotificationCenter::defaultUserNotificationCenter().removeDeliveredNotification(notification);
    // A click on a reminder ("Show") brings the program forward, closed or minimised as it may be.
    bringWindowForward();
}

// --- Sync server --------------------------------------------------------------------------------

void AppDelegate::startSyncServer()
{
    if (!m_syncServer) {
        m_syncServer = new QVBonjourServer(m_store, this);
        // Nothing is served before the password was given at start-up, nor while the lock shows again.
        m_syncServer->isLocked = [this] { return !initializedAfterPwd || isLockShown() || m_store.loadInProgress(); };
        watchSyncTrustRequests();
    }
    m_syncServer->startBroadCasting();
    syncServerRunning = true;
}

void AppDelegate::stopSyncServer()
{
    if (m_syncServer)
        m_syncServer->stopBroadcasting();
    syncServerRunning = false;
}
