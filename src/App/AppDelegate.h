#pragma once
// The application delegate: start-up and quit, the main window with its title-bar buttons and
// section sidebar, the section screens (made on first use, kept until quit), the application-wide
// notification observers and the hourly event timer.
//
// The lock, the panels and the title-bar commands are virtual, so a test can watch the shell call
// them without opening them.

#include "App/ZRHourlyEventTimer.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRPlatformServices.h"
#include "App/ZRSectionTable.h"
#include "Desktop/ZRUserNotificationCenter.h"
#include "Views/KWTPopover.h"
#include "Views/ZRProgressOverlay.h"

#include "Sync/QVBonjourServer.h"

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

class AboutWindow;
class CommLogWindowController;
class OnboardingWinCtl;
class PasswordOverlayWindowController;
class QAction;
class QDate;
class QFileDialog;
class QLabel;
class QMenu;
class QTimer;
class ZRModalOverlay;
class ZRSyncTrustPrompt;
class ZRData;
class ZRImageButton;
class ZRMainWindow;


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
    // The data file is being read on a worker (the window shows the load's progress meanwhile).
    bool isLoadingData() const;
    // Builds the main window after the first right lock password (once per process).
    void initAfterPwdCompleted();
    void cleanupOldReportFiles();
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // The main window shown, out of the dock or taskbar, in front and active.
    void bringWindowForward();
    // Another start of the program asked this one to show itself.
    void reopenFromAnotherStart();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // Stops the sync server; the answer is always "terminate now".
    bool applicationShouldTerminate();
    // Stops the hourly timer and writes the window frame to "mcmain".
    void applicationWillTerminate();
    // Both of the above, once, then waits (at most half a minute) for the saves still running;
    // connected to the application's quit.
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

    // --- Crash reports and updates (switches only, no service) ----------------------------------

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

    // --- Onboarding, settings, exchange rates, about, help, sharing, logs ---------------------

    OnboardingWinCtl *onboardingSheet() const;
    void showOnboardingViewMenuCommand() { showOnboardingView(); }
    // The sheet's first check box: "hideOnboarding" is the inverse of it.
    void onboardingHideAction();
    // Linux has no crash-report service with a feedback window: a feedback e-mail instead.
    void sendFeedbackMenuCommand();

    KWTPopover *settingsPopover() const;
    // The onboarding sheet's twins of the settings popover's switches.
    void notifyOnUpdatesChanged();
    void collectDataChenged();
    void collectDataHelpClicked();
    KWTPopover *privacyPolicyPopover() const;
    // Sets automatic update checks; turning them on starts a background check at once.
    void setNotificationUpdater(bool automaticChecks);
    // The privacy note in a new popover, not yet shown.
    static KWTPopover *makePrivacyPolicyPopover();

    // Opens or closes the exchange-rate popover at the Settings button.
    void showExchangeRates();
    KWTPopover *exchangeRatesPopover() const;

    AboutWindow *aboutSheet() const;
    // Makes one of the about sheet's link fields its link.
    void setHyperlinkWithTextField(QLabel *field);
    void aboutTabSelectionChanged();
    void closeAboutSheet();

    // The sharing menu while it is up.
    QMenu *shareMenu() const;
    // The promotional text the Share menu copies.
    static QString shareText();
    // The prepared e-mails, opened by the desktop's mail program.
    void reportAnIssue() { reportingAnIssue(); }
    void reportingAnIssue();
    void featureRequest();
    KWTPopover *manualPopover() const;
    // Opens the product's web page.
    void helpClick();

    CommLogWindowController *commLogSheet() const;
    void displayCommunicationLog();
    void closeCommLogSheet();
    void clearCommLogSheet();

    // Opens or closes the developer's image-scaling test popover at the Lock button.
    void showTestView();
    KWTPopover *testingPopover() const;

    // The open questions of the sync server about phones it does not know, by request.
    QList<ZRSyncTrustPrompt *> syncTrustPrompts() const;

    // --- Lock, panels and title-bar commands --------------------------------------------------------

    // What the keychain says about the lock: a password, none, or a stored one it cannot read.
    virtual ZRLockPasswords::LockState lockState() const;
    // Shows the password overlay over the main window when the lock applies: as `state` says, read
    // once by the caller (each read of a locked keyring asks the user to unlock it), or as the
    // keychain says now.
    virtual void showPwdWindow(const ZRLockPasswords::LockState &state);
    void showPwdWindow() { showPwdWindow(lockState()); }
    // Opens the onboarding sheet (made once) over the main window.
    virtual void showOnboardingView();
    // Opens or closes the settings popover at the Settings button.
    virtual void showPreferences();
    // Shows the about sheet (made once).
    virtual void infoABoutButtonHandler();
    // Pops up the sharing menu at the Share button.
    virtual void shareButtonHandler();
    // Pops up the menu of file commands at the Backup/Export button.
    virtual void exportButtonHandler();
    // Opens or closes the help popover at the Help button.
    virtual void helpButtonHandler();
    // Observer of "zrPrintClose". No screen here opens a chart print popover for the shell to
    // close, so there is nothing to do.
    virtual void zrPrintPopupClosed() {}
    // Deletes every record and reports it (file commands).
    virtual void zrDeleteAllData();
    // Runs the restore-from-file command.
    virtual void zrRestoreAllData();
    // Closes the popovers of the main window before the data set is replaced whole.
    void closePopoversOfTheDataSet();
    // True, with the message shown (`format` fills in the reason for "%@"), while work that fills
    // the data folder runs: the data set is then not replaced or emptied, and no popover closes.
    bool refusedWhileFolderWorkRuns(const char *format);
    // Closes the onboarding sheet and loads the sample data.
    virtual void laodSampleData();
    // Closes the bulk photo import popover.
    virtual void bulkImporterClose();
    // Ends the onboarding sheet.
    virtual void closeOnboardingSheet();
    // Observer of "PrintNotification". Nothing posts it and no print command has a number, so
    // there is nothing to do.
    virtual void printNotificationHandler(const QVariant &) {}
    // Creates the sync server on first use and starts publishing.
    virtual void startSyncServer();
    virtual void stopSyncServer();
    QVBonjourServer *syncServer() const { return m_syncServer; }
    // The message popover (made once) at the anchor: closes it when shown, else shows the text.
    virtual void toggleSimpleAlert(QWidget *anchor, const QString &text);
    // The message popover's content, once made.
    QWidget *simpleAlert() const;
    KWTPopover *simpleAlertPopover() const { return m_simpleAlertPopover; }

    // --- Password lock -------------------------------------------------------------------------

    static QString getThePassword() { return ZRLockPasswords::getThePassword(); }
    static QString getThePasswordHint() { return ZRLockPasswords::getThePasswordHint(); }
    // None on success, else the keychain's reason, for the caller to show.
    static std::optional<QString> setPassword(const QString &password) { return ZRLockPasswords::setPassword(password); }
    static std::optional<QString> setPasswordHint(const QString &hint) { return ZRLockPasswords::setPasswordHint(hint); }

    // Creates or reuses the password screen and shows the overlay.
    void showPasswordViewWithPassword(const ZRLockPasswords::LockState &state);
    ZRModalOverlay *modalOverlay() const { return m_modalOverlay; }
    PasswordOverlayWindowController *passcodeOverlayWindowController() const { return m_passcodeController; }
    // The close button once the lock was shown: quits.
    void closingThisWindow();
    // Whether popovers that show or change data may open now (not while the lock is up).
    bool isLockShown() const { return pwdWinDisplayed; }

    // --- File commands -------------------------------------------------------------------------

    // Settings key: the file last chosen for a backup; backup and restore panels start beside it.
    static inline const QString kExportPathKey = QStringLiteral("exportPath");

    QMenu *backupMenu();
    void backupClick();
    void restoreClick();
    void deleteAllDataClick();
    void exportToCSV();
    void exportToJSON();
    void bulkImageImport();
    void addNewZRRecord();
    // Shows a file command's outcome at the Backup/Export button: whole, unless it is very long
    // and `cut` is true (a list of files the user must know about is never cut).
    void exportImportErrorMessage(const QString &text, bool cut = true);
    // The outcome that came while the main window was closed or minimised, shown when it is back.
    std::optional<QString> pendingFileCommandMessage() const { return m_pendingMessage; }
    // What a backup that left out unreadable files says, naming them.
    static QString incompleteBackupMessage(const QStringList &unreadable);
    // The text as the message popover shows it: whole, wrapped; a text too long for any popover
    // is cut with an ellipsis (the log has it whole).
    static QString messageForPopover(const QString &text);
    // "kavloBackup_<day>_<month>_<year>.zip", without leading zeros.
    static QString defaultBackupFileName(const QDate &date);

    KWTPopover *DeleteAllPopover() const { return m_deleteAllPopover; }
    KWTPopover *BulkImportPopover() const { return m_bulkImportPopover; }
    KWTPopover *UseSampleDataWarningPopover() const { return m_sampleDataPopover; }
    // Set while a backup or restore runs.
    ZRProgressOverlay *overlayWindow() const { return m_overlayWindow; }
    // Makes the bulk photo import panel; the command is offered once it is set.
    std::function<QWidget *(ZRData &)> bulkImportPanelFactory;

    // --- Sample data prompt --------------------------------------------------------------------

    // The onboarding sheet's "Use Sample Data" button, the prompt's anchor.
    QPointer<QWidget> useSampleDataBtn;
    void useSampleDataClickHandler();

    // Tells the user that the data file could not be read (a window-modal message).
    virtual void showDataFileFailure(const QString &reason, const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    // Password lock.
    void setLockedChrome(bool locked);
    ZRModalOverlay *m_modalOverlay = nullptr;
    PasswordOverlayWindowController *m_passcodeController = nullptr;
    QList<QPointer<QAction>> m_actionsDisabledByLock;
    QList<QPointer<KWTPopover>> m_popoversHiddenByLock;
    QList<QPointer<QWidget>> m_sheetsHiddenByLock;
    QPointer<QWidget> m_keyboardBeforeLock; // the widget the right password gives the keyboard back to
    // File commands.
    void togglePopover(QPointer<KWTPopover> &popover, const std::function<QWidget *()> &makeContent,
                       KWTPopoverBehavior behavior, QWidget *anchor,
                       const std::function<void(QWidget *)> &willShow);
    QFileDialog *makeFileDialog(const QString &objectName, const QString &title, bool save,
                                const QString &fileName);
    void runBehindOverlay(const QString &label, std::function<std::optional<QString>()> work,
                          std::function<void(const std::optional<QString> &)> done);
    // An export of the items to a file the user picks, told in a message: the writer's failure
    // (`error`, "%@" its text), success (`done`), or a throw (`failed`).
    using ExportWriter = std::optional<QString> (*)(ZRData &, const QString &);
    struct ExportTexts
    {
        const char *error;
        const char *done;
        const char *failed;
    };
    void exportItems(const QString &panelName, const QString &title, const QString &fileName, ExportWriter write,
                     const ExportTexts &texts);
    QPointer<KWTPopover> m_simpleAlertPopover;
    std::optional<QString> m_pendingMessage;
    QTimer *m_pendingMessageTimer = nullptr;
    void showPendingMessage();
    QPointer<KWTPopover> m_deleteAllPopover;
    QPointer<KWTPopover> m_bulkImportPopover;
    QPointer<KWTPopover> m_sampleDataPopover;
    QPointer<ZRProgressOverlay> m_overlayWindow;
    QMenu *m_backupMenu = nullptr;
    QAction *m_bulkImportAction = nullptr;
    // Onboarding, settings, exchange rates, about, help, sharing, logs, sync trust.
    void addPanelMenuCommands();
    void watchSyncTrustRequests();
    void showSyncTrustPrompt(quint64 requestId, const QString &address);
    void denySyncTrustPrompts();
    QPointer<OnboardingWinCtl> m_onboardingSheet;
    QPointer<KWTPopover> m_settingsPopover;
    QPointer<KWTPopover> m_privacyPolicyPopover;
    QPointer<KWTPopover> m_exchangeRatesPopover;
    QPointer<AboutWindow> m_aboutSheet;
    QPointer<QMenu> m_shareMenu;
    QPointer<KWTPopover> m_manualPopover;
    QPointer<CommLogWindowController> m_commLogSheet;
    QPointer<KWTPopover> m_testingPopover;
    QHash<quint64, QPointer<ZRSyncTrustPrompt>> m_trustPrompts;
    std::optional<QString> m_pendingDataFailure;
    bool m_mainWindowSetUp = false;
    bool m_terminated = false;
};
