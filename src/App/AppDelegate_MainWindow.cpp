// The main window's title bar, its sidebar and the section screens of AppDelegate.

#include "App/AppDelegate.h"

#include "App/ZRMainWindow.h"
#include "App/ZRSectionHost.h"
#include "App/ZRShellGeometry.h"
#include "App/ZRTitleBarView.h"
#include "Model/ZRData.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <exception>
#include <typeinfo>

QWidget *AppDelegate::contentView() const
{
    return m_window->contentView();
}

QWidget *AppDelegate::mainView() const
{
    return m_window->mainView();
}

// One entry for each screen made, in the order they were made. The stored pointers are QPointers,
// so a screen destroyed meanwhile appears as a null entry rather than dropping out; callers must
// check each one.
QList<QWidget *> AppDelegate::mainViews() const
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_mainViews)
        views.append(view.data());
    return views;
}

// Not in the order the buttons stand. Until setupMainWindow has run, the members have not been
// filled from its table, which is why setLockedChrome checks lockButton before it walks this list.
QList<ZRImageButton *> AppDelegate::titleBarButtons() const
{
    return {lockButton, settingsButton, infoABoutButton, shareButton, exportButton, helpButton};
}

// Reached from setupMainWindow and from the first password view, whichever comes first: a locked
// start needs the title image before the rest of the bar is built. The flag keeps the second
// caller from adding another image.
void AppDelegate::ensureTitleImage()
{
    if (titleImageSet)
        return;
    m_window->titleBar()->addTitleImage();
    titleImageSet = true;
}

// --- Set-up -----------------------------------------------------------------------------------

void AppDelegate::setupMainWindow()
{
    // A second run would create a second set of buttons on the bar and point the members at those,
    // leaving the first set on show but out of reach of the lock.
    if (m_mainWindowSetUp)
        return;
    m_mainWindowSetUp = true;

    ZRTitleBarView *bar = m_window->titleBar();
    // The strip's width once the window has its size; the right-hand buttons are placed from it.
    if (QLayout *layout = m_window->centralWidget()->layout())
        layout->activate();
    // Read after the layout has been activated, since every x counted from the right depends on
    // it. With a strip 1000 wide, Settings lands at 950, About at 915 and Help at 813.
    const int W = bar->width();
    ensureTitleImage();

    // One row per button. The pointer to member tells the loop which field of the delegate
    // receives the new button, so a further button needs its row here and its place in
    // titleBarButtons, or the lock will not hide it.
    struct TitleButton
    {
        ZRImageButton *AppDelegate::*member;
        const char *objectName;
        int x;
        int y;
        const char *normal;
        const char *rollover;
        const char *pressed;
        const char *inactive;
        QKeySequence key;
        const char *tooltip;
        void (AppDelegate::*action)();
    };
    // In the order they stand, left to right, which Tab follows; x: Settings at W - 50, the others
    // about 35 apart to its left.
    const TitleButton buttons[] = {
        {&AppDelegate::lockButton, "lockButton", 90, 10, "LockN", "LockR", "LockH", "LockN",
         QKeySequence(Qt::CTRL | Qt::Key_L), QT_TRANSLATE_NOOP("zrpromac", "Lock the Application"),
         &AppDelegate::lockButtonHandler},
        {&AppDelegate::helpButton, "helpButton", W - 187, 9, "HelpN", "HelpH", "HelpH", "HelpN",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         QT_TRANSLATE_NOOP("zrpromac", "Download application user guide from our web site, ..."),
         &AppDelegate::helpButtonHandler},
        {&AppDelegate::exportButton, "exportButton", W - 152, 9, "DocumentN", "DocumentH", "DocumentH", "DocumentN",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
         QT_TRANSLATE_NOOP("zrpromac", "Backup or restore your data to/from a file, ..."),
         &AppDelegate::exportButtonHandler},
        {&AppDelegate::shareButton, "shareButton", W - 117, 9, "Share2N", "Share2R", "Share2H", "Share2N",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         QT_TRANSLATE_NOOP("zrpromac", "Facebook, Twitter share, report issues, ..."),
         &AppDelegate::shareButtonHandler},
        {&AppDelegate::infoABoutButton, "infoABoutButton", W - 85, 7, "InfoN", "InfoR", "InfoH", "InfoN",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), QT_TRANSLATE_NOOP("zrpromac", "About the Application"),
         &AppDelegate::infoABoutButtonHandler},
        {&AppDelegate::settingsButton, "settingsButton", W - 50, 8, "SettingsN", "SettingsR", "SettingsH",
         "SettingsN", QKeySequence(Qt::CTRL | Qt::Key_Comma),
         QT_TRANSLATE_NOOP("zrpromac", "Application settings"), &AppDelegate::showPreferences},
    };
    for (const TitleButton &entry : buttons) {
        auto *button = new ZRImageButton;
        button->setObjectName(QString::fromLatin1(entry.objectName));
        // Stored before addView below, which compares the button with lockButton: set later, the
        // Lock button would not be recognised and would be placed from the right like the others.
        this->*entry.member = button;
        // Copied out of the row because the lambda outlives the table, which is local to this
        // method.
        const auto action = entry.action;
        seToolbarButton(button, QString::fromLatin1(entry.normal), QString::fromLatin1(entry.rollover),
                        QString::fromLatin1(entry.pressed), QString::fromLatin1(entry.inactive), entry.key,
                        [this, action] { (this->*action)(); }, zrText(entry.tooltip),
                        ZRImageButton::MomentaryChange);
        button->setSendsActionOnMouseDown(true);
        // The Lock button keeps its place from the left; the others keep theirs from the right.
        bar->addView(button, ZRShellGeometry::titleBarFrame(entry.x, entry.y, 23, 23), button != lockButton);
    }

    setupSidebar();
    // A missing setting reads as false, so the welcome sheet shows until the setting is stored as
    // true.
    if (!QSettings().value(kHideOnboardingKey, false).toBool())
        showOnboardingView();
}

// Shared by the title bar and the sidebar. Four images serve six states: the normal one doubles as
// the active image, the inactive one as the active image in a window that is not key. The button
// type arrives as a plain int and is cast unchecked, so pass only ZRImageButton::ButtonType
// values. An empty hot key sets no shortcut.
void AppDelegate::seToolbarButton(ZRImageButton *button, const QString &image, const QString &rollover,
                                  const QString &pressed, const QString &inactive, const QKeySequence &hotKey,
                                  std::function<void()> action, const QString &tooltip, int buttonType)
{
    button->setButtonType(static_cast<ZRImageButton::ButtonType>(buttonType));
    button->setImageName(image);
    button->setActiveImageName(image);
    button->setRolloverImageName(rollover);
    button->setPressedImageName(pressed);
    button->setInactiveImageName(inactive);
    button->setActiveNotKeyWindowImageName(inactive);
    button->setBordered(false);
    button->setAction(std::move(action));
    button->setToolTip(tooltip);
    if (!hotKey.isEmpty())
        button->setKeyEquivalent(hotKey);
    button->updateTrackingAreas();
}

// The buttons belong to the main window and exist already; they are only given their images,
// tooltips and actions here. Image names come from the stem: "Tags" gives TagsN for normal and
// inactive, TagsH for rollover and TagsS for pressed.
void AppDelegate::setupSidebar()
{
    qDebug("---- setupSidebar");
    struct SectionButton
    {
        ZRImageButton *ZRMainWindow::*button;
        const char *stem;
        const char *tooltip;
        void (AppDelegate::*action)();
    };
    // Tooltips are plain texts here, not looked up.
    const SectionButton sections[] = {
        {&ZRMainWindow::sbDashboardBtn, "Dashboard", "Dashboard", &AppDelegate::dashboardBtnHandler},
        {&ZRMainWindow::sbCategoryBtn, "Category", "Items", &AppDelegate::categoryBtnHandler},
        {&ZRMainWindow::sbLCategoryBtn, "Category2", "Categories", &AppDelegate::liabilityCategoryBtnHandler},
        {&ZRMainWindow::sbTagsBtn, "Tags", "Tags", &AppDelegate::categoryTagsBtnHandler},
        {&ZRMainWindow::sbPhotoBtn, "Photo", "Photo & Document Album", &AppDelegate::photosBtnHandler},
        {&ZRMainWindow::sbLineBtn, "Packing", "Packing List", &AppDelegate::packingListBtnHandler},
        {&ZRMainWindow::sbLocationBtn, "GPS", "Asset Locations", &AppDelegate::locationBtnHandler},
        {&ZRMainWindow::sbReportBtn, "Report", "Reports", &AppDelegate::reportBtnHandler},
        {&ZRMainWindow::sbCollectionsBtn, "Collection", "Collections", &AppDelegate::collectionBtnHandler},
        {&ZRMainWindow::sbContactsBtn, "Contact", "Contacts Manager", &AppDelegate::contactBtnHandler},
    };
    for (const SectionButton &entry : sections) {
        const QString stem = QString::fromLatin1(entry.stem);
        // A copy again, as the table is gone by the time the button is clicked.
        const auto action = entry.action;
        seToolbarButton(m_window->*entry.button, stem + QLatin1Char('N'), stem + QLatin1Char('H'),
                        stem + QLatin1Char('S'), stem + QLatin1Char('N'), QKeySequence(),
                        [this, action] { (this->*action)(); }, QString::fromLatin1(entry.tooltip),
                        ZRImageButton::Toggle);
    }
    m_window->sbDashboardBtn->setChecked(true);
}

void AppDelegate::clearAllSidebarButtons()
{
    for (ZRImageButton *button : m_window->sectionButtons())
        button->setChecked(false);
}

// --- Section actions --------------------------------------------------------------------------

void AppDelegate::sectionAction(void (AppDelegate::*show)(), ZRImageButton *button)
{
    (this->*show)();
    // Runs after every show, also one that returned early because its section was already up.
    // Whatever the click did to the toggle itself, the button of the chosen section ends up
    // checked.
    clearAllSidebarButtons();
    button->setChecked(true);
}

void AppDelegate::dashboardBtnHandler() { sectionAction(&AppDelegate::showDashboardView, m_window->sbDashboardBtn); }
void AppDelegate::categoryBtnHandler() { sectionAction(&AppDelegate::showCategoryView, m_window->sbCategoryBtn); }
// The button with the tooltip "Categories" opens the section registered as Rooms.
void AppDelegate::liabilityCategoryBtnHandler() { sectionAction(&AppDelegate::showRoomsView, m_window->sbLCategoryBtn); }
void AppDelegate::categoryTagsBtnHandler() { sectionAction(&AppDelegate::showTagsView, m_window->sbTagsBtn); }
void AppDelegate::photosBtnHandler() { sectionAction(&AppDelegate::showDocsView, m_window->sbPhotoBtn); }
void AppDelegate::packingListBtnHandler() { sectionAction(&AppDelegate::showPackingListView, m_window->sbLineBtn); }
void AppDelegate::locationBtnHandler() { sectionAction(&AppDelegate::showLocationsView, m_window->sbLocationBtn); }
void AppDelegate::reportBtnHandler() { sectionAction(&AppDelegate::showReportView, m_window->sbReportBtn); }
void AppDelegate::collectionBtnHandler() { sectionAction(&AppDelegate::showCollectionsView, m_window->sbCollectionsBtn); }
void AppDelegate::contactBtnHandler() { sectionAction(&AppDelegate::showContactsView, m_window->sbContactsBtn); }
void AppDelegate::lieBtnHandler() { sectionAction(&AppDelegate::showChartView, m_window->sbLineBtn); }
void AppDelegate::pieBtnHandler() { sectionAction(&AppDelegate::showPieChartView, m_window->sbPieBtn); }

// --- Showing sections -------------------------------------------------------------------------

void AppDelegate::showDashboardView() { showSection(ZRSectionTable::Dashboard); }
void AppDelegate::showRoomsView() { showSection(ZRSectionTable::Rooms); }
void AppDelegate::showTagsView() { showSection(ZRSectionTable::Tags); }
void AppDelegate::showDocsView() { showSection(ZRSectionTable::Album); }
void AppDelegate::showPackingListView() { showSection(ZRSectionTable::Packing); }
void AppDelegate::showLocationsView() { showSection(ZRSectionTable::Locations); }
void AppDelegate::showReportView() { showSection(ZRSectionTable::Reports); }
void AppDelegate::showCollectionsView() { showSection(ZRSectionTable::Collections); }
void AppDelegate::showContactsView() { showSection(ZRSectionTable::Contacts); }
void AppDelegate::showChartView() { showSection(ZRSectionTable::LineChart); }
void AppDelegate::showPieChartView() { showSection(ZRSectionTable::PieChart); }
// The flag makes the section's beforeShow and afterShow run again even when its screen is already
// up, where the sections shown without it return early.
void AppDelegate::showAnnualView() { showSection(ZRSectionTable::AnnualChart, true); }
void AppDelegate::showCompareView() { showSection(ZRSectionTable::CompareChart, true); }

// Like showSection for the Inventory, but with an item handed over before the screen comes up, and
// without the beforeShow and afterShow steps. An Inventory already on show is left as it is.
void AppDelegate::showCategoryViewWithSelection(const QString &itemID)
{
    QWidget *screen = m_screens.value(ZRSectionTable::Inventory);
    if (screen && m_currentView == screen)
        return;
    if (!screen)
        screen = makeSectionScreen(ZRSectionTable::Inventory);
    const ZRSectionKind kind = m_sectionTable.value(ZRSectionTable::Inventory);
    // Null means no item was asked for; an empty string that is not null still counts as one. The
    // blank widget standing in for a screen that failed must not reach the section's functions,
    // which are meant for the screen its own make function returns.
    if (!itemID.isNull() && kind.setPreselectedItemID && !m_emptyScreens.contains(screen))
        kind.setPreselectedItemID(screen, itemID);
    swapIntoContent(screen);
}

// Takes the section's screen from m_screens or makes it on first use, then runs beforeShow, the
// swap and afterShow in that order, so beforeShow works with the store before a newly chosen
// screen is visible.
void AppDelegate::showSection(const QString &className, bool evenWhenShown)
{
    QWidget *screen = m_screens.value(className);
    if (!evenWhenShown && screen && m_currentView == screen)
        return;
    if (!screen)
        screen = makeSectionScreen(className);
    const ZRSectionKind kind = m_sectionTable.value(className);
    const bool hasScreen = !m_emptyScreens.contains(screen);
    if (kind.beforeShow && hasScreen)
        kind.beforeShow(screen, m_store);
    swapIntoContent(screen);
    if (kind.afterShow && hasScreen)
        kind.afterShow(screen);
}

QWidget *AppDelegate::makeSectionScreen(const QString &className)
{
    // An unknown name yields a default entry without a make function, which ends in the error
    // branch below and a blank section.
    const ZRSectionKind kind = m_sectionTable.value(className);
    QWidget *screen = nullptr;
    try {
        if (kind.make)
            screen = kind.make(m_store);
        else
            spdlog::error("No screen is known for the section {}.", className.toStdString());
    } catch (const std::exception &e) {
        // Caught by reference, so typeid names the actual exception class and not std::exception.
        // Anything thrown that does not derive from std::exception passes through to the caller.
        spdlog::error("An exception occurred: {}", typeid(e).name());
        spdlog::error("Here are some details: {}", e.what());
    }
    // A screen that could not be made leaves its section empty; the shell goes on.
    if (!screen) {
        screen = new QWidget;
        // Remembered so that the section functions are skipped for this widget from now on.
        m_emptyScreens.insert(screen);
    }
    if (screen->objectName().isEmpty())
        screen->setObjectName(className);
    // Hidden explicitly, so that showing the parent does not bring this screen up too;
    // replaceSubview shows it when its turn comes.
    screen->hide();
    screen->setParent(mainView());
    if (kind.configureOnFirstUse && !m_emptyScreens.contains(screen))
        kind.configureOnFirstUse(screen);
    m_screens.insert(className, screen);
    m_mainViews.append(screen);
    return screen;
}

void AppDelegate::swapIntoContent(QWidget *screen)
{
    screen->setGeometry(contentView()->geometry());
    // Must come before m_currentView changes, as it needs the outgoing view. With no current view
    // it returns without showing anything, so one has to be set before the first section is shown.
    replaceSubview(mainView(), m_currentView, screen);
    m_currentView = screen;
    addEdgeConstraint(Qt::LeftEdge, mainView(), screen, ZRShellGeometry::kSectionLeftInset);
    addEdgeConstraint(Qt::RightEdge, mainView(), screen, 0);
    addEdgeConstraint(Qt::TopEdge, mainView(), screen, 0);
    addEdgeConstraint(Qt::BottomEdge, mainView(), screen, 0);
    constraintsSet = true;
}

void AppDelegate::replaceSubview(QWidget *container, QWidget *oldView, QWidget *newView)
{
    // The same view on both sides is a normal case: the annual and compare charts come through
    // here while already shown. They keep their popovers and the keyboard focus then.
    if (!container || !oldView || !newView || oldView == newView)
        return;
    // The old view stays alive (the delegate keeps every section view) but leaves the screen.
    // Its popovers go first: left open, they would float over the new view and act on records it
    // does not show. An editor closed so takes its unsaved change back, as on Cancel.
    KWTPopover::closePopoversOf(oldView);
    // The keyboard in the view that leaves would pass on to the window's next control, the
    // sidebar's Dashboard button (whose focus frame then showed on another section, and where
    // Space opened the Dashboard): the new view takes it, no control of it chosen until Tab.
    QWidget *keyboard = oldView->window()->focusWidget();
    // Settled before the hide, which moves the focus on and would lose the answer. A focus
    // elsewhere, say in the sidebar, is left alone.
    const bool keyboardLeaves = keyboard && oldView->isAncestorOf(keyboard);
    if (keyboardLeaves)
        keyboard->clearFocus();
    oldView->hide();
    // Reparenting hides a widget, so it has to happen before the show.
    if (newView->parentWidget() != container)
        newView->setParent(container);
    newView->show();
    if (keyboardLeaves)
        newView->setFocus(Qt::OtherFocusReason);
}

// Only a ZRSectionHost can pin its children; with another kind of container the call does nothing
// and the view keeps the geometry it was given.
void AppDelegate::addEdgeConstraint(Qt::Edge edge, QWidget *superview, QWidget *subview, double value)
{
    auto *host = qobject_cast<ZRSectionHost *>(superview);
    if (!host || !subview)
        return;
    host->pin(subview, edge, ZRShellGeometry::truncatedConstant(value));
}

// --- Notifications and title-bar actions --------------------------------------------------------

void AppDelegate::jumpHandler(const QVariant &object)
{
    // No screen is made before the lock has been passed.
    if (!initializedAfterPwd)
        return;
    // An invalid variant becomes a null string, and so does one holding a null string: both open
    // the Inventory without choosing an item.
    const QString itemID = object.isValid() ? object.toString() : QString();
    if (!itemID.isNull()) {
        showCategoryViewWithSelection(itemID);
        // sectionAction takes only show methods without arguments, so the sidebar marks are set by
        // hand on this path.
        clearAllSidebarButtons();
        m_window->sbCategoryBtn->setChecked(true);
    } else {
        showCategoryView();
    }
}

void AppDelegate::lockButtonHandler()
{
    // The state is read once and passed on, so the decision to lock and the password screen work
    // from the same reading.
    if (const ZRLockPasswords::LockState state = lockState(); state.locks()) {
        showPwdWindow(state);
        return;
    }
    // With no password set, pressing the button again while the message is up closes it instead of
    // showing it anew.
    toggleSimpleAlert(lockButton, zrText("You haven't set your password yet ('Settings' form)! "));
}

void AppDelegate::endLoginSheet()
{
    m_window->show();
}
