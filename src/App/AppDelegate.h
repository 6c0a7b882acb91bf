#pragma once
// The application delegate: start-up and quit, the main window with its title-bar buttons and
// section sidebar, the section screens (made on first use, kept until quit), the application-wide
// notification observers and the hourly event timer.
//
// Pieces that other parts of the program provide are reached through the virtual methods under
// "Provided elsewhere": each holds a stand-in until the real piece is wired in there.

#include "ZRHourlyEventTimer.h"
#include "ZRPlatformServices.h"
#include "ZRSectionTable.h"
#include "ZRUserNotificationCenter.h"

#include "QVBonjourServer.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QFrame;
class QTimer;
class ZRData;
class ZRImageButton;
class ZRMainWindow;

// Names observed application-wide besides the common ones of ZRNotificationCenter.h.
namespace ZRShellNotification {
inline const QString zrPrintClose = QStringLiteral("zrPrintClose");
inline const QString DeleteAllZRPROData = QStringLiteral("DeleteAllZRPROData");
inline const QString RestoreAllZRPROData = QStringLiteral("RestoreAllZRPROData");
inline const QString LoadSampleData = QStringLiteral("LoadSampleData");
inline const QString PrintNotification = QStringLiteral("PrintNotification");
} // namespace ZRShellNotification

class AppDelegate : public QObject, public ZRUserNotificationCenterDelegate
{
    Q_OBJECT

public:
    // Settings keys.
    static inline const QString kMainWindowFrameKey = QStringLiteral("mcmain");
    static inline const QString kDontNotifyOnUpdateKey = QStringLiteral("dontNotifyOnUpdate");
    static inline const QString kHideOnboardingKey = QStringLiteral("hideOnboarding");

    explicit AppDelegate(ZRData &store, QObject *parent = nullptr);
    ~AppDelegate() override;

    ZRData &store() const { return m_store; }

    // --- Start-up and quit --------------------------------------------------------------------

    // Once per process: hides the window's content until the main window is built.
    void awakeFromNib();
    // Launch phase one: logging, data folder, tooltip delay, window frame, window shown.
    void applicationWillFinishLaunching();
    // Launch phase two: reports clean-up, updater and crash reporter, lock or main window, data
    // load, observers, hourly timer, sync server.
    void applicationDidFinishLaunching();
    // Builds the main window after the first right lock password (once per process).
    void initAfterPwdCompleted();
    void cleanupOldReportFiles();
    void setupLogging() {} // logging is set up in applicationWillFinishLaunching()
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // Stops the sync server; the answer is always "terminate now".
    bool applicationShouldTerminate();
    // Stops the hourly timer and writes the window frame to "mcmain".
    void applicationWillTerminate();
    // Both of the above, once; connected to the application's quit.
    void applicationTerminating();

    // --- Main window, title bar and sections ------------------------------------------------

    ZRMainWindow *window() const { return m_window; }
    QWidget *contentView() const;
    QWidget *mainView() const;
    QWidget *currentView() const { return m_currentView; }
    QList<QWidget *> mainViews() const;

    ZRImageButton *lockButton = nullptr;
    ZRImageButton *settingsButton = nullptr;
    ZRImageButton *infoABoutButton = nullptr;
    ZRImageButton *shareButton = nullptr;
    ZRImageButton *exportButton = nullptr;
    ZRImageButton *helpButton = nullptr;
    QList<ZRImageButton *> titleBarButtons() const;

    // The section screens by class name; the table says how each is made.
    ZRSectionTableMap &sectionTable() { return m_sectionTable; }
    QWidget *sectionScreen(const QString &className) const { return m_screens.value(className); }

    void setupMainWindow();
    void seToolbarButton(ZRImageButton *button, const QString &image, const QString &rollover,
                         const QString &pressed, const QString &inactive, const QKeySequence &hotKey,
                         std::function<void()> action, const QString &tooltip, int buttonType);
    void setupSidebar();
    void clearAllSidebarButtons();

    void dashboardBtnHandler();
    void categoryBtnHandler();
    void liabilityCategoryBtnHandler();
    void categoryTagsBtnHandler();
    void photosBtnHandler();
    void packingListBtnHandler();
    void locationBtnHandler();
    void reportBtnHandler();
    void collectionBtnHandler();
    void contactBtnHandler();
    void lieBtnHandler();
    void pieBtnHandler();

    void showDashboardView();
    void showCategoryView() { showCategoryViewWithSelection(QString()); }
    void showCategoryViewWithSelection(const QString &itemID);
    void showRoomsView();
    void showTagsView();
    void showDocsView();
    void showPackingListView();
    void showLocationsView();
    void showReportView();
    void showCollectionsView();
    void showContactsView();
    void showChartView();
    void showPieChartView();
    void showAnnualView();
    void showCompareView();

    static void replaceSubview(QWidget *container, QWidget *oldView, QWidget *newView);
    static void addEdgeConstraint(Qt::Edge edge, QWidget *superview, QWidget *subview, double value);

    // "JumpToItem": opens the Items section with the item of that ID selected.
    void jumpHandler(const QVariant &object);
    void lockButtonHandler();
    void endLoginSheet();

    // --- Hourly event timer --------------------------------------------------------------------

    ZRHourlyEventTimer &eventTimer() { return *m_eventTimer; }
    void startApplicationTimer() { m_eventTimer->startApplicationTimer(); }
    void stopApplicationTimer() { m_eventTimer->stopApplicationTimer(); }
    void timerHandler(QTimer *timer) { m_eventTimer->timerHandler(timer); }
    QTimer *repeatingTimer() const { return m_eventTimer->repeatingTimer(); }

    // --- Platform stand-ins ---------------------------------------------------------------------

    ZRCrashReporter &crashReporter() { return m_crashReporter; }
    ZRSoftwareUpdater &softwareUpdater() { return m_softwareUpdater; }
    void startUsage() { m_crashReporter.startUsage(); }
    void stopUsage() { m_crashReporter.stopUsage(); }

    // User-notification centre: reminders show also while the program is in front and leave
    // the delivered list once delivered or clicked.
    bool shouldPresentNotification(const ZRUserNotification &) override { return true; }
    void didDeliverNotification(const ZRUserNotification &notification) override;
    void didActivateNotification(const ZRUserNotification &notification) override;

    // --- Application-wide observers ------------------------------------------------------------

    void exchangeRateFetchAGainHandler() {} // nothing to do: rates are fetched elsewhere
    void bulkImporterImport();

    // --- State -----------------------------------------------------------------------------------

    bool doneHidingTheWindow = false;
    bool titleImageSet = false;
    bool usePasswords = false;
    bool pwdWinDisplayed = false;
    bool initializedAfterPwd = false;
    bool constraintsSet = false;
    bool dbInitialized = false;
    bool syncServerRunning = false;

    // Adds the title image to the title bar, the first time only (the lock screen uses it too).
    void ensureTitleImage();

    // --- Provided elsewhere ------------------------------------------------------------------------

    // The stored lock password, empty for none; will return AppDelegate::getThePassword() (keychain).
    virtual QString lockPassword() const { return QString(); }
    // Will show the password overlay over the main window.
    virtual void showPwdWindow() {}
    // Will open the onboarding sheet.
    virtual void showOnboardingView() {}
    // Will open or close the settings popover at the Settings button.
    virtual void showPreferences() {}
    // Will show the about sheet.
    virtual void infoABoutButtonHandler() {}
    // Will show the sharing menu.
    virtual void shareButtonHandler() {}
    // Will pop up the menu of file commands at the Backup/Export button.
    virtual void exportButtonHandler() {}
    // Will open or close the help popover.
    virtual void helpButtonHandler() {}
    // Will close the chart print popover.
    virtual void zrPrintPopupClosed() {}
    // Will delete every record and report it (file commands).
    virtual void zrDeleteAllData() {}
    // Will run the restore-from-file command.
    virtual void zrRestoreAllData() {}
    // Will close the onboarding sheet and load the sample data.
    virtual void laodSampleData() {}
    // Will close the bulk photo import popover.
    virtual void bulkImporterClose() {}
    // Will act on the print command number it carries.
    virtual void printNotificationHandler(const QVariant &) {}
    // Creates the sync server on first use and starts publishing.
    virtual void startSyncServer();
    virtual void stopSyncServer();
    QVBonjourServer *syncServer() const { return m_syncServer; }
    // Will be a KWTPopover around a SimpleAlertViewController at the anchor; toggles.
    virtual void toggleSimpleAlert(QWidget *anchor, const QString &text);
    QWidget *simpleAlert() const;

    // Tells the user that the data file could not be read (a window-modal message).
    virtual void showDataFileFailure(const QString &reason, const QString &path);

private:
    void buildMainWindow();
    void registerObservers();
    void loadApplicationData();
    void reportDataFileFailure(const QString &reason);
    void restoreWindowFrame();
    // Makes a section's screen (first use), or finds it; shows it unless it is already shown.
    void showSection(const QString &className, bool evenWhenShown = false);
    QWidget *makeSectionScreen(const QString &className);
    void swapIntoContent(QWidget *screen);
    void sectionAction(void (AppDelegate::*show)(), ZRImageButton *button);

    ZRData &m_store;
    QPointer<QVBonjourServer> m_syncServer;
    ZRMainWindow *m_window = nullptr;
    QPointer<QWidget> m_currentView;
    QList<QPointer<QWidget>> m_mainViews;
    ZRSectionTableMap m_sectionTable;
    QHash<QString, QWidget *> m_screens;
    QSet<QWidget *> m_emptyScreens; // sections whose screen could not be made
    ZRHourlyEventTimer *m_eventTimer = nullptr;
    ZRCrashReporter m_crashReporter;
    ZRSoftwareUpdater m_softwareUpdater;
    QPointer<QFrame> m_simpleAlert;
    std::optional<QString> m_pendingDataFailure;
    bool m_mainWindowSetUp = false;
    bool m_terminated = false;
};
