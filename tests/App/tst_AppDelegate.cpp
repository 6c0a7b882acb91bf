// The shell as a user meets it: start-up with and without a lock, the main window's title strip
// and sidebar, the section screens (made once, kept, pinned 72 points from the left), "JumpToItem",
// the window frame kept across runs, the report clean-up and an unreadable data file (its
// events' reminders kept).

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "App/ZRSectionHost.h"
#include "App/ZRShellGeometry.h"
#include "App/ZRTitleBarView.h"
#include "Desktop/ZREventReminders.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "OwnScreens.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Charts/AnnualViewController.h"
#include "ViewControllers/Charts/BigPieChartViewController.h"
#include "ViewControllers/Charts/CompareViewController.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "ViewControllers/Charts/ZRBarChartView.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"
#include "ViewControllers/Reports/ZRReportFiles.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRProgressOverlay.h"

#include <spdlog/spdlog.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The shell with its panels, menus and data-set commands replaced by call counters, so a test
// sees what a click or a notification asks for without opening it.
class SpyDelegate : public AppDelegate
{
public:
    using AppDelegate::AppDelegate;

    QString password;
    QStringList calls;

    ZRLockPasswords::LockState lockState() const override
    {
        ZRLockPasswords::LockState state;
        if (!password.isEmpty())
            state = {ZRLockPasswords::LockState::Kind::Password, password, QString(), QString()};
        return state;
    }
    using AppDelegate::showPwdWindow;
    void showPwdWindow(const ZRLockPasswords::LockState &) override { calls << "showPwdWindow"; }
    void showOnboardingView() override { calls << "showOnboardingView"; }
    void showPreferences() override { calls << "showPreferences"; }
    void infoABoutButtonHandler() override { calls << "infoABoutButtonHandler"; }
    void shareButtonHandler() override { calls << "shareButtonHandler"; }
    void exportButtonHandler() override { calls << "exportButtonHandler"; }
    void helpButtonHandler() override { calls << "helpButtonHandler"; }
    void zrPrintPopupClosed() override { calls << "zrPrintPopupClosed"; }
    void zrDeleteAllData() override { calls << "zrDeleteAllData"; }
    void zrRestoreAllData() override { calls << "zrRestoreAllData"; }
    void laodSampleData() override { calls << "laodSampleData"; }
    void bulkImporterClose() override { calls << "bulkImporterClose"; }
    void printNotificationHandler(const QVariant &object) override
    {
        calls << "printNotificationHandler:" + object.toString();
    }
};

struct Section
{
    const char *button;
    QString className;
    QString tooltip;
};

const QList<Section> kSections = {
    {"sbDashboardBtn", "DashboardController2", "Dashboard"},
    {"sbCategoryBtn", "InventoryViewController", "Items"},
    {"sbLCategoryBtn", "RoomsVC", "Categories"},
    {"sbTagsBtn", "TagsViewController", "Tags"},
    {"sbPhotoBtn", "AlbumViewController", "Photo & Document Album"},
    {"sbLineBtn", "PackingViewController", "Packing List"},
    {"sbLocationBtn", "LocationsViewController", "Asset Locations"},
    {"sbReportBtn", "ReportsViewController", "Reports"},
    {"sbCollectionsBtn", "CollectionsVC", "Collections"},
    {"sbContactsBtn", "ContactsVC", "Contacts Manager"},
};

using kavlo::test::saveShot;

} // namespace

// The Items section's screen for the shell's part alone: it keeps the item it was told to select.
class ItemsStandIn : public QWidget
{
    Q_OBJECT

public:
    void setPreselectedItemID(const QString &itemID) { m_itemID = itemID; }
    QString preselectedItemID() const { return m_itemID; }

private:
    QString m_itemID;
};

class AppDelegateTest : public QObject, protected BasicShellFixture<SpyDelegate>
{
    Q_OBJECT

    SpyDelegate &launch(const QString &password = QString())
    {
        return BasicShellFixture::launch([&](SpyDelegate &delegate) { delegate.password = password; });
    }

    ZRMainWindow *window() const { return m_delegate->window(); }

    QStringList checkedSectionButtons() const
    {
        QStringList names;
        for (ZRImageButton *button : window()->sectionButtons())
            if (button->isChecked())
                names << button->objectName();
        return names;
    }

    QString shownSection() const
    {
        return m_delegate->currentView() ? m_delegate->currentView()->objectName() : QString();
    }

private Q_SLOTS:
    void init()
    {
        resetShell();
    }

    void cleanup() { dropShell(); }

    void firstStartBuildsTheWindowWithTheDashboardShown()
    {
        // The store of the running program: the data folder under an empty home.
        const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/kavlo";
        QVERIFY(!QFileInfo::exists(dataFolder));
        QSettings().remove(AppDelegate::kHideOnboardingKey);
        replaceStore(std::make_unique<ZRData>());
        SpyDelegate &delegate = launch();

        QVERIFY(QFileInfo(dataFolder).isDir());
        spdlog::default_logger()->flush();
        const QStringList logs = QDir(dataFolder + "/LOGS").entryList({"*.log"}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        QVERIFY(kavlo::test::fileBytes(dataFolder + "/LOGS/" + logs.first()).contains("---- setupSidebar"));

        QVERIFY(window()->isVisible());
        QVERIFY(!window()->isContentHidden());
        QCOMPARE(shownSection(), QString("DashboardController2"));
        QCOMPARE(checkedSectionButtons(), QStringList{"sbDashboardBtn"});
        QCOMPARE(delegate.calls, QStringList{"showOnboardingView"}); // "hideOnboarding" absent
        QVERIFY(delegate.syncServerRunning);
        QVERIFY(delegate.repeatingTimer() && delegate.repeatingTimer()->isActive());
        QVERIFY(delegate.initializedAfterPwd);
        QCOMPARE(QSettings().value("NSInitialToolTipDelay").toInt(), 300);

        // The six title-bar buttons and the ten section buttons, each with its tooltip and images.
        const QStringList titleTips{"Lock the Application", "Application settings", "About the Application",
                                    "Facebook, Twitter share, report issues, ...",
                                    "Backup or restore your data to/from a file, ...",
                                    "Download application user guide from our web site, ..."};
        QList<ZRImageButton *> titleButtons = delegate.titleBarButtons();
        QCOMPARE(titleButtons.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QVERIFY(titleButtons.at(i) && titleButtons.at(i)->isVisible());
            QCOMPARE(titleButtons.at(i)->toolTip(), titleTips.at(i));
            QCOMPARE(titleButtons.at(i)->parentWidget(), window()->titleBar());
        }
        // Tab meets them as they stand, left to right (it met Settings first and Help last).
        QList<ZRImageButton *> byPlace = titleButtons;
        std::sort(byPlace.begin(), byPlace.end(), [](ZRImageButton *a, ZRImageButton *b) { return a->x() < b->x(); });
        QList<ZRImageButton *> reached;
        for (QWidget *w = window()->titleBar()->nextInFocusChain(); w != window()->titleBar(); w = w->nextInFocusChain())
            if (auto *button = qobject_cast<ZRImageButton *>(w); button && titleButtons.contains(button))
                reached.append(button);
        QCOMPARE(reached, byPlace);
        for (const Section &section : kSections) {
            ZRImageButton *button = sectionButton(section.button);
            QVERIFY(button->isVisible());
            QCOMPARE(button->toolTip(), section.tooltip);
            QVERIFY(button->isCheckable());
        }
        QList<ZRImageButton *> all = titleButtons;
        for (const Section &section : kSections)
            all << sectionButton(section.button);
        for (ZRImageButton *button : all) {
            for (const QString &name : {button->imageName(), button->rolloverImageName(), button->pressedImageName(),
                                        button->inactiveImageName()})
                QVERIFY2(ZRImages::exists(name), qPrintable(button->objectName() + ": " + name));
        }
        QVERIFY(window()->titleBar()->titleImage());
        QVERIFY(ZRImages::exists("TitleImage"));

        saveShot(window(), "main-window.png");
    }

    void theDataFileLoadsOnAWorkerBehindAVeilThatShowsItsProgress()
    {
        // A data file large enough to take a while: 3,000 items.
        QByteArray items;
        for (int i = 0; i < 3000; ++i)
            items += QStringLiteral("{\"ID\":\"ITEM-%1\",\"name\":\"Item %1\",\"tags\":[],\"document_list\":[]},")
                         .arg(i)
                         .toUtf8();
        items.chop(1);
        QDir().mkpath(m_store->dataFolder());
        QFile file(m_store->dataFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"version\":\"1\",\"a_cat\":[" + items + "],\"zr_logs\":[]}");
        file.close();
        const QByteArray before = kavlo::test::fileBytes(m_store->dataFilePath());

        m_delegate = std::make_unique<SpyDelegate>(*m_store);
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
        // Launch returns at once: the window is built and shows the veil with the load's progress.
        QVERIFY(m_delegate->isLoadingData());
        QVERIFY(window()->isVisible());
        ZRProgressOverlay *veil = ZRProgressOverlay::overlayFor(window());
        QVERIFY(veil);
        QVERIFY(veil->label().startsWith("Loading data"));
        // Nothing is saved over the file while it loads.
        QVERIFY(m_store->saveData(false).has_value());

        QVERIFY(waitForDataLoad(*m_delegate));
        QCOMPARE(m_store->appData->assetscat.size(), 3000);
        QCOMPARE(m_store->appData->assetscat.last()->Name, QString("Item 2999"));
        QCOMPARE(kavlo::test::fileBytes(m_store->dataFilePath()), before);
        QVERIFY(!m_store->saveData(false).has_value());
    }

    void everySectionIsMadeOnceAndKept()
    {
        SpyDelegate &delegate = launch();
        QHash<QString, QWidget *> made;
        for (int round = 0; round < 2; ++round) {
            for (const Section &section : kSections) {
                QTest::mouseClick(sectionButton(section.button), Qt::LeftButton);
                QCOMPARE(shownSection(), section.className);
                QCOMPARE(checkedSectionButtons(), QStringList{section.button});
                QWidget *screen = delegate.currentView();
                QVERIFY(screen->isVisible());
                if (round == 0)
                    made.insert(section.className, screen);
                QCOMPARE(screen, made.value(section.className)); // the same screen comes back
                if (section.className == "ContactsVC" && round == 0)
                    saveShot(window(), "contacts-section.png");
            }
        }
        // Only the shown one is on screen; every one ever shown is kept.
        for (QWidget *screen : std::as_const(made))
            QCOMPARE(screen->isVisible(), screen == delegate.currentView());
        QCOMPARE(delegate.mainViews().size(), 11);
        QCOMPARE(delegate.mainViews().first(), delegate.contentView());

        // Clicking the button of the section already shown changes nothing and keeps it on.
        QWidget *shown = delegate.currentView();
        QTest::mouseClick(sectionButton("sbContactsBtn"), Qt::LeftButton);
        QCOMPARE(delegate.currentView(), shown);
        QCOMPARE(checkedSectionButtons(), QStringList{"sbContactsBtn"});

        // The three list screens were told to sort and not to reorder; the others were left alone.
        for (const char *name : {"RoomsVC", "CollectionsVC", "ContactsVC"}) {
            auto *organiser = qobject_cast<ZROrganiserVC *>(delegate.sectionScreen(name));
            QVERIFY(organiser);
            QVERIFY(organiser->CanSort());
            QVERIFY(!organiser->CanReorder());
        }
        // The shell tells the tags screen nothing; it sorts and keeps its order by itself.
        QVERIFY(qobject_cast<ZROrganiserVC *>(delegate.sectionScreen("TagsViewController")));
        // The start section is the dashboard itself.
        QVERIFY(qobject_cast<DashboardController2 *>(delegate.sectionScreen("DashboardController2")));
    }

    void sectionsKeep72PointsFreeOnTheLeftWhenResized()
    {
        SpyDelegate &delegate = launch();
        QTest::mouseClick(sectionButton("sbReportBtn"), Qt::LeftButton);
        for (const QSize &size : {QSize(1000, 700), QSize(1500, 950)}) {
            window()->resize(size);
            QCoreApplication::processEvents();
            const QRect host = delegate.mainView()->rect();
            QCOMPARE(delegate.currentView()->geometry(), host.adjusted(72, 0, 0, 0));
            QCOMPARE(window()->sidebar()->geometry(), QRect(0, 0, 72, host.height()));
        }
    }

    // On a screen with room for it, the window at its least size shows the Items screen whole.
    void itemsScreenAtTheLeastWindowSizeShowsEverythingWhole()
    {
        KAVLO_ON_SCREENS("desktop-1600x1000");
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        QWidget *items = m_delegate->currentView();
        QCOMPARE(items->objectName(), QStringLiteral("InventoryViewController"));
        window()->resize(300, 200); // held at its least size
        // The window's least size follows the section's once its layout request has come through.
        KAVLO_TRY_VERIFY(items->width() >= items->minimumSizeHint().width());
        QVERIFY(window()->width() > 300);
        QCOMPARE(window()->size(), window()->minimumSize());
        QVERIFY(items->height() >= items->minimumSizeHint().height());

        // A document of the first item selected: its preview shows beside the list.
        auto *documents = items->findChild<QAbstractItemView *>("documentListTable");
        QVERIFY(documents && documents->model()->rowCount() > 0);
        KAVLO_TRY_VERIFY(documents->selectionModel()->hasSelection());
        QWidget *details = items->findChild<QWidget *>("detailArea");
        QCOMPARE(kavlo::test::cutTexts(details), QStringList());
        QCOMPARE(kavlo::test::overlappingWidgets(details), QStringList());
        QCOMPARE(kavlo::test::overlappingWidgets(items->findChild<QWidget *>("itemArea")), QStringList());
        saveShot(window(), "items-least-size.png");
    }

    // Editing a document from its row of the Items screen's list, on a 1440 x 900 screen. The
    // popover has room on no side of the row, whether the window fills the screen or is at its
    // least size; it stood to the left of the row at its own width, scrolling across, with Save out
    // of sight beyond the room. The pictures column gives way now: the form, Cancel and Save show
    // whole, with no scroll bar.
    void theDocumentPopoverBesideARowShowsItsButtons()
    {
        KAVLO_ON_SCREENS("laptop-1440x900");
        launch();
        // A lamp with a document, and every other item too, so the one the screen selects has a row to edit.
        m_store->insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        for (const QV_InventoryItemPtr &item : m_store->appData->assetscat)
            m_store->insertNewInventoryDocument(QStringLiteral("Receipt"), QString(), QString(), QString(),
                                                QDateTime::currentDateTime())
                ->itemID = item->ID;
        const QRect screen = window()->screen()->availableGeometry();
        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        auto *items = qobject_cast<InventoryViewController *>(m_delegate->currentView());
        QVERIFY(items);
        auto *documents = items->findChild<QAbstractItemView *>("documentListTable");
        QVERIFY(documents);
        KAVLO_TRY_VERIFY(documents->model()->rowCount() > 0);

        for (const bool least : {false, true}) {
            const QString size = least ? QStringLiteral("least") : QStringLiteral("screen");
            if (least)
                window()->resize(300, 200); // held at its least size
            else
                window()->setGeometry(screen);
            KAVLO_TRY_VERIFY(items->width() >= items->minimumSizeHint().width());
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QRect row = documents->visualRect(documents->model()->index(0, 0));
            QVERIFY(!row.isEmpty());
            items->documentDoubleClickHandler(documents, 0); // the list's double click on the row
            QPointer<KWTPopover> popover = items->KWTImportMediaPopover();
            KAVLO_TRY_VERIFY(popover && popover->isShown());
            QWidget *shown = popover->popoverWindow();
            QVERIFY2(screen.contains(shown->geometry()), qPrintable(size));
            const QRect rowOnScreen(documents->viewport()->mapToGlobal(row.topLeft()), row.size());
            QVERIFY2(!shown->geometry().intersects(rowOnScreen), qPrintable(size));

            // What shows of the content: the scroll area's viewport when it has one.
            QWidget *content = popover->contentViewController();
            auto *scroller = qobject_cast<QAbstractScrollArea *>(popover->scrollArea());
            QWidget *room = scroller ? scroller->viewport() : content;
            if (scroller) {
                QVERIFY2(!scroller->horizontalScrollBar()->isVisible(), qPrintable(size));
                QVERIFY2(!scroller->verticalScrollBar()->isVisible(), qPrintable(size));
            }
            const QRect visible(room->mapTo(shown, QPoint(0, 0)), room->size());
            for (const char *name : {"saveButton", "cancelButton", "tagNameCtl", "imageView", "mediaLibrary"}) {
                auto *control = content->findChild<QWidget *>(QString::fromLatin1(name));
                QVERIFY2(control && control->isVisible(), name);
                const QRect place(control->mapTo(shown, QPoint(0, 0)), control->size());
                QVERIFY2(visible.contains(place),
                         qPrintable(size + QLatin1Char(' ') + QLatin1String(name) + QLatin1Char(' ')
                                    + ZRShellGeometry::stringFromRect(place) + QStringLiteral(" outside ")
                                    + ZRShellGeometry::stringFromRect(visible) + QStringLiteral(", least ")
                                    + QString::number(content->minimumSizeHint().width())));
            }
            saveShot(window(), qPrintable(QStringLiteral("document-popover-%1.png").arg(size)));
            popover->close();
            KAVLO_TRY_VERIFY(!popover || !popover->isShown());
        }
    }

    // A screen narrower than the Items screen needs (a 1024-wide one; the Items screen at the least
    // window size is shown whole on a wide one): the window keeps to the screen, and the strip's
    // buttons on its right with it, rather than grow past the screen's edge.
    void aSectionNeverWidensTheWindowPastItsScreen()
    {
        KAVLO_ON_SCREENS("laptop-1024x768");
        launch();
        const QRect screen = window()->screen()->availableGeometry();
        if (window()->minimumSize().width() > screen.width())
            QSKIP("The screen is narrower than the window's least size");
        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        QWidget *items = m_delegate->currentView();
        QCOMPARE(items->objectName(), QStringLiteral("InventoryViewController"));
        if (items->minimumSizeHint().width() + 72 <= screen.width())
            QSKIP("The screen has room for the Items screen");
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(window()->minimumSize().width() <= screen.width());
        QVERIFY2(screen.contains(window()->frameGeometry()),
                 qPrintable(QStringLiteral("window %1 on screen %2").arg(ZRShellGeometry::stringFromRect(window()->frameGeometry()),
                                                                        ZRShellGeometry::stringFromRect(screen))));
        for (ZRImageButton *button : m_delegate->titleBarButtons()) {
            const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(screen.contains(place), qPrintable(button->toolTip()));
        }
        // The screen shows on, squeezed into the window.
        QCOMPARE(items->geometry(), m_delegate->mainView()->rect().adjusted(72, 0, 0, 0));
    }

    void aHugeAmountNeverWidensTheWindowPastTheScreen()
    {
        launch();
        QCOMPARE(shownSection(), QString("DashboardController2"));
        QCoreApplication::processEvents();
        const int usual = window()->minimumSizeHint().width();
        const int screenWidth = window()->screen()->availableGeometry().width();

        // A price from the phone or typed by hand: its total is hundreds of digits long.
        const QV_InventoryItemPtr item = m_store->insertNewAssetCategory("Heirloom", "");
        item->purchasePrice = 1e300;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCoreApplication::processEvents();
        QVERIFY(window()->minimumSizeHint().width() <= std::max(usual, screenWidth));
        QVERIFY(window()->minimumSize().width() <= std::max(usual, screenWidth));
    }

    void titleBarButtonsKeepTheirPlacesAndActOnMouseDown()
    {
        SpyDelegate &delegate = launch();
        const int W = window()->titleBar()->width();
        // Top-down places of the bottom-up frames in the 40-point bar.
        const QList<QPair<ZRImageButton *, QRect>> expected = {
            {delegate.lockButton, QRect(90, 7, 23, 23)},      {delegate.settingsButton, QRect(W - 50, 9, 23, 23)},
            {delegate.infoABoutButton, QRect(W - 85, 10, 23, 23)}, {delegate.shareButton, QRect(W - 117, 8, 23, 23)},
            {delegate.exportButton, QRect(W - 152, 8, 23, 23)}, {delegate.helpButton, QRect(W - 187, 8, 23, 23)},
        };
        for (const auto &[button, frame] : expected)
            QCOMPARE(button->geometry(), frame);

        window()->resize(window()->width() + 200, window()->height());
        QCoreApplication::processEvents();
        QCOMPARE(window()->titleBar()->width(), W + 200);
        QCOMPARE(delegate.lockButton->geometry(), QRect(90, 7, 23, 23));
        for (int i = 1; i < expected.size(); ++i)
            QCOMPARE(expected.at(i).first->geometry(), expected.at(i).second.translated(200, 0));

        // The action comes with the mouse going down, before any release.
        const QList<QPair<ZRImageButton *, QString>> actions = {
            {delegate.settingsButton, "showPreferences"}, {delegate.infoABoutButton, "infoABoutButtonHandler"},
            {delegate.shareButton, "shareButtonHandler"}, {delegate.exportButton, "exportButtonHandler"},
            {delegate.helpButton, "helpButtonHandler"},
        };
        for (const auto &[button, call] : actions) {
            delegate.calls.clear();
            QTest::mousePress(button, Qt::LeftButton);
            QCOMPARE(delegate.calls, QStringList{call});
            QTest::mouseRelease(button, Qt::LeftButton);
            QCOMPARE(delegate.calls, QStringList{call});
        }
    }

    // The strip's keys act for the window also while one of its popovers has the keyboard (an
    // editor, a picker opened from the editor): they did nothing there, so Ctrl+L typed in an
    // open editor left the program unlocked. Another window's keys, and the veil of a running
    // save, still stop them.
    void titleBarKeysActWhileAPopoverOfTheWindowHasTheKeyboard()
    {
        SpyDelegate &delegate = launch();
        delegate.password = QStringLiteral("secret");
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        auto *name = new QLineEdit;
        QScopedPointer<KWTPopover> editor(zrEditorPopover(name, nullptr));
        editor->setAnimates(false);
        editor->showRelativeToRect(QRectF(), delegate.currentView(), KWTPopoverEdgeBelow);
        KAVLO_TRY_VERIFY(QApplication::focusWidget() == name && QApplication::activeWindow() == name->window());
        auto *search = new QLineEdit;
        QScopedPointer<KWTPopover> picker(zrEditorPopover(search, nullptr));
        picker->setAnimates(false);

        const QList<QPair<QKeySequence, QString>> keys = {
            {QKeySequence(Qt::CTRL | Qt::Key_L), "showPwdWindow"},
            {QKeySequence(Qt::CTRL | Qt::Key_Comma), "showPreferences"},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), "infoABoutButtonHandler"},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "shareButtonHandler"},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), "exportButtonHandler"},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), "helpButtonHandler"},
        };
        const auto pressAll = [&](QWidget *where) {
            QStringList calls;
            for (const auto &[key, call] : keys) {
                delegate.calls.clear();
                QTest::keySequence(where, key);
                calls << delegate.calls.join(QLatin1Char('+'));
            }
            return calls;
        };
        QStringList everyCall;
        for (const auto &[key, call] : keys)
            everyCall << call;
        const QStringList none(keys.size(), QString());

        QCOMPARE(pressAll(name), everyCall);
        picker->showRelativeToRect(QRectF(), name, KWTPopoverEdgeBelow);
        KAVLO_TRY_VERIFY(QApplication::focusWidget() == search && QApplication::activeWindow() == search->window());
        QCOMPARE(pressAll(search), everyCall);
        picker->close();
        KAVLO_TRY_VERIFY(!picker->isShown());

        QWidget otherWindow;
        auto *otherField = new QLineEdit(&otherWindow);
        otherWindow.show();
        otherWindow.activateWindow();
        KAVLO_TRY_VERIFY(QApplication::activeWindow() == &otherWindow);
        otherField->setFocus();
        QCOMPARE(pressAll(otherField), none);
        otherWindow.hide();

        name->window()->activateWindow();
        KAVLO_TRY_VERIFY(QApplication::activeWindow() == name->window());
        name->setFocus();
        QSemaphore release;
        auto unblock = qScopeGuard([&] { release.release(); });
        bool saved = false;
        ZRProgressOverlay::run(window(), QStringLiteral("Saving ..."), [&] { release.acquire(); },
                               [&](const std::optional<QString> &) { saved = true; });
        KAVLO_TRY_VERIFY(QApplication::activeWindow() == name->window());
        QCOMPARE(pressAll(name), none);
        unblock.dismiss();
        release.release();
        KAVLO_TRY_VERIFY(saved);
        QCOMPARE(pressAll(name), everyCall);
    }

    void lockButtonWithoutAPasswordTogglesItsMessage()
    {
        SpyDelegate &delegate = launch();
        delegate.toggleSimpleAlert(delegate.lockButton, "x"); // made once, then reused
        delegate.toggleSimpleAlert(delegate.lockButton, "x");
        KAVLO_TRY_VERIFY(!delegate.simpleAlert()->isVisible());

        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.simpleAlert() && delegate.simpleAlert()->isVisible());
        QCOMPARE(delegate.simpleAlert()->findChild<QLabel *>()->text(),
                 QString("You haven't set your password yet ('Settings' form)! "));
        delegate.lockButtonHandler();
        KAVLO_TRY_VERIFY(!delegate.simpleAlert()->isVisible());
        QVERIFY(!delegate.calls.contains("showPwdWindow"));

        // Once a password is stored the same button shows the lock instead.
        delegate.password = "secret";
        delegate.lockButtonHandler();
        QVERIFY(delegate.calls.contains("showPwdWindow"));
        KAVLO_TRY_VERIFY(!delegate.simpleAlert()->isVisible());
    }

    void lockedStartBuildsNothingUntilTheRightPassword()
    {
        SpyDelegate &delegate = launch("secret");
        QCOMPARE(delegate.calls, QStringList{"showPwdWindow"});
        QVERIFY(delegate.usePasswords);
        QVERIFY(!delegate.initializedAfterPwd);
        QVERIFY(window()->isContentHidden());
        QVERIFY(!delegate.lockButton);                       // no title-bar button yet
        QVERIFY(sectionButton("sbDashboardBtn")->toolTip().isEmpty()); // sidebar not configured
        QVERIFY(!delegate.currentView());
        QVERIFY(!delegate.syncServerRunning);                // no peer before the password
        QVERIFY(delegate.repeatingTimer()->isActive());
        QVERIFY(m_store->appData);                           // the data set is loaded meanwhile
        saveShot(window(), "locked-start.png");

        // "JumpToItem" makes no screen while locked.
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, QString("ITEM-1"));
        QVERIFY(!delegate.sectionScreen("InventoryViewController"));

        kavlo::test::PostRecorder posted;
        delegate.initAfterPwdCompleted();
        QVERIFY(delegate.initializedAfterPwd);
        QCOMPARE(shownSection(), QString("DashboardController2"));
        QVERIFY(!window()->isContentHidden());
        QVERIFY(delegate.lockButton && delegate.lockButton->isVisible());
        QVERIFY(delegate.syncServerRunning);
        QCOMPARE(posted.count(), 1);
        QCOMPARE(posted.first().at(0).toString(), ZRNotification::dataReFetched);

        // Only the first right password builds the window.
        QWidget *dashboard = delegate.currentView();
        delegate.initAfterPwdCompleted();
        QCOMPARE(posted.count(), 1);
        QCOMPARE(delegate.currentView(), dashboard);
        QCOMPARE(delegate.mainViews().size(), 2);
    }

    // The screens the shell makes read and write the shell's own store, not the program's one.
    void itemsScreenAndEditorWorkOnTheShellsStore()
    {
        SpyDelegate &delegate = launch();
        QVERIFY(m_store->appData);
        const QV_InventoryItemPtr kettle = m_store->insertNewAssetCategory("Kettle only here", "");
        QTest::mouseClick(sectionButton("sbCategoryBtn"), Qt::LeftButton);
        auto *items = qobject_cast<InventoryViewController *>(delegate.sectionScreen("InventoryViewController"));
        QVERIFY(items);
        QCOMPARE(items->tableViewA->numberOfRows(), 1);
        QCOMPARE(items->getInventoryItemInRow(0), kettle);

        // The editor the screen opens is made on the same store.
        const auto hooks = InventoryViewController::itemEditorHooks();
        QVERIFY(hooks.make);
        std::unique_ptr<QWidget> editor(hooks.make(*m_store));
        auto *itemEditor = qobject_cast<EditAssetCategoryViewController *>(editor.get());
        QVERIFY(itemEditor);
        QCOMPARE(&itemEditor->store(), m_store.get());
    }

    void jumpToItemOpensItems()
    {
        SpyDelegate &delegate = launch();
        // The shell's part alone: a stand-in keeps what it is told (the real screen selects the
        // item when shown and then forgets the ID).
        delegate.sectionTable()[ZRSectionTable::Inventory] =
            ZRSectionTable::items<ItemsStandIn>([](ZRData &) { return new ItemsStandIn; });
        auto items = [&] { return qobject_cast<ItemsStandIn *>(delegate.sectionScreen("InventoryViewController")); };

        // Before the Items screen exists: made with the item to preselect, Items button on.
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, QString("ITEM-1"));
        QVERIFY(items());
        QCOMPARE(delegate.currentView(), items());
        QCOMPARE(items()->preselectedItemID(), QString("ITEM-1"));
        QCOMPARE(checkedSectionButtons(), QStringList{"sbCategoryBtn"});

        // While Items shows, nothing changes.
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, QString("ITEM-2"));
        QCOMPARE(items()->preselectedItemID(), QString("ITEM-1"));

        // From another section the same screen comes back with the new item.
        QTest::mouseClick(sectionButton("sbTagsBtn"), Qt::LeftButton);
        QWidget *first = items();
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, QString("ITEM-3"));
        QCOMPARE(delegate.currentView(), first);
        QCOMPARE(items()->preselectedItemID(), QString("ITEM-3"));
        QCOMPARE(checkedSectionButtons(), QStringList{"sbCategoryBtn"});

        // Without an item: Items shows, the sidebar is left as it was.
        QTest::mouseClick(sectionButton("sbTagsBtn"), Qt::LeftButton);
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem);
        QCOMPARE(delegate.currentView(), first);
        QCOMPARE(items()->preselectedItemID(), QString("ITEM-3"));
        QCOMPARE(checkedSectionButtons(), QStringList{"sbTagsBtn"});
    }

    void chartSectionsAreRefreshedAroundTheSwap()
    {
        SpyDelegate &delegate = launch();
        auto log = std::make_shared<ZRM_ZRLog>();
        log->zr = 1234.5;
        m_store->appData->zrLogArray.append(log);
        m_store->sortZRArray(m_store->appData->zrLogArray);

        delegate.lieBtnHandler();
        auto *line = qobject_cast<LineChartViewController *>(delegate.sectionScreen("LineChartViewController"));
        QVERIFY(line);
        QCOMPARE(delegate.currentView(), line);
        // Its first showing loads the snapshots.
        QVERIFY(line->wasRefetchCalled());
        QCOMPARE(line->dataArray().size(), 1);
        QCOMPARE(checkedSectionButtons(), QStringList{"sbLineBtn"});
        delegate.lieBtnHandler();
        QCOMPARE(delegate.currentView(), line);

        // The pie screen shows the newest snapshot (one without item values draws nothing).
        delegate.pieBtnHandler();
        auto *pie = qobject_cast<BigPieChartViewController *>(delegate.sectionScreen("BigPieChartViewController"));
        QVERIFY(pie);
        QCOMPARE(delegate.currentView(), pie);
        QCOMPARE(pie->originalLogItem(), log);
        QCOMPARE(pie->numberOfRecords(), 1);
        QCOMPARE(pie->geometry(), delegate.mainView()->rect().adjusted(72, 0, 0, 0));
        delegate.pieBtnHandler();
        QCOMPARE(delegate.currentView(), pie);

        delegate.showCompareView();
        auto *compare = qobject_cast<CompareViewController *>(delegate.sectionScreen("CompareViewController"));
        QVERIFY(compare);
        QCOMPARE(delegate.currentView(), compare);
        QCOMPARE(compare->myCurrentZR(), 1234.5);
        QCOMPARE(compare->chartView(0)->bars().first().value, std::optional<double>(1234.5));
        // These two redraw even when already shown: the user's bar follows the newest snapshot.
        log->zr = 2000.0;
        delegate.showCompareView();
        QCOMPARE(delegate.currentView(), compare);
        QCOMPARE(compare->chartView(7)->bars().first().value, std::optional<double>(2000.0));

        delegate.showAnnualView();
        auto *annual = qobject_cast<AnnualViewController *>(delegate.sectionScreen("AnnualViewController"));
        QVERIFY(annual);
        QCOMPARE(delegate.currentView(), annual);
        auto later = std::make_shared<ZRM_ZRLog>();
        later->year = 2031;
        later->month = 2;
        later->assets = 500.0;
        m_store->appData->zrLogArray.prepend(later);
        delegate.showAnnualView();
        QCOMPARE(annual->visibleDataArray().last().year, 2031);
    }

    void aScreenThatCannotBeMadeLeavesItsSectionEmpty()
    {
        BasicShellFixture::launch([](SpyDelegate &delegate) {
            delegate.sectionTable()["TagsViewController"].make = [](ZRData &) -> QWidget * {
                throw std::runtime_error("interface definition missing");
            };
        });
        QTest::mouseClick(sectionButton("sbTagsBtn"), Qt::LeftButton);
        QCOMPARE(shownSection(), QString("TagsViewController"));
        QCOMPARE(checkedSectionButtons(), QStringList{"sbTagsBtn"});
        QTest::mouseClick(sectionButton("sbDashboardBtn"), Qt::LeftButton);
        QCOMPARE(shownSection(), QString("DashboardController2"));
    }

    void windowFrameIsKeptAcrossRuns()
    {
        SpyDelegate &delegate = launch();
        window()->setGeometry(QRect(40, 50, 1100, 720));
        QCoreApplication::processEvents();
        const QRect frame = window()->geometry();
        delegate.applicationTerminating();
        QCOMPARE(QSettings().value("mcmain").toString(),
                 QString("{{%1, %2}, {%3, %4}}").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
        QVERIFY(!delegate.syncServerRunning);
        QVERIFY(!delegate.repeatingTimer()->isActive());

        // Put back as it was, fitted to the screen: the test screen is narrower than the frame
        // (and the window's least width), not as tall.
        launch();
        const QRect room = window()->screen()->availableGeometry();
        QVERIFY(frame.width() > room.width() && frame.height() < room.height());
        QVERIFY(window()->geometry().left() < frame.left()); // moved in: held at its least width
        QCOMPARE(window()->geometry().top(), frame.top());
        QCOMPARE(window()->geometry().size(), QSize(room.width(), frame.height()).expandedTo(window()->minimumSize()));

        // A damaged setting leaves the default frame, also fitted to the screen.
        QSettings().setValue("mcmain", "{{garbage}}");
        launch();
        QCOMPARE(window()->size(), ZRMainWindow::kDefaultSize.boundedTo(room.size()).expandedTo(window()->minimumSize()));
        QCOMPARE(window()->height(), ZRMainWindow::kDefaultSize.height());
    }

    // On two screens side by side (a 1600x1000 one and a 1280x800 one to its right), a frame kept
    // from another set of screens comes back whole on them; one they show whole, also across both,
    // stays exactly where it was.
    void aStoredFrameComesBackWholeOnTheScreens_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("restored");
        QTest::newRow("on the first screen: unchanged") << QRect(100, 100, 1100, 720) << QRect(100, 100, 1100, 720);
        QTest::newRow("across both: unchanged") << QRect(1000, 50, 1200, 700) << QRect(1000, 50, 1200, 700);
        QTest::newRow("far below the first screen's bottom: moved up") << QRect(200, 940, 1100, 720)
                                                                      << QRect(200, 280, 1100, 720);
        QTest::newRow("mostly beyond the second screen's right: moved in") << QRect(2600, 50, 1100, 700)
                                                                           << QRect(1780, 50, 1100, 700);
        QTest::newRow("across both, below the second's bottom: moved up, still across") << QRect(1200, 300, 1000, 700)
                                                                                        << QRect(1200, 100, 1000, 700);
        QTest::newRow("on a screen gone: centred on the first") << QRect(5000, 3000, 1100, 720)
                                                                << QRect(250, 140, 1100, 720);
    }

    void aStoredFrameComesBackWholeOnTheScreens()
    {
        KAVLO_ON_SCREENS("two-side-by-side");
        QFETCH(QRect, stored);
        QFETCH(QRect, restored);
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens.at(1)->geometry(), QRect(1600, 0, 1280, 800));
        QSettings().setValue("mcmain", ZRShellGeometry::stringFromRect(stored));
        launch();
        QCoreApplication::processEvents();
        QCOMPARE(window()->geometry(), restored);
        // The screens show it whole, its title strip and its corners.
        for (const QPoint &corner : {restored.topLeft(), restored.topRight(), restored.bottomLeft(), restored.bottomRight()})
            QVERIFY(QGuiApplication::screenAt(corner));
    }

    void closingHidesAndReopenShowsTheSameWindow()
    {
        SpyDelegate &delegate = launch();
        QSignalSpy quit(window(), &ZRMainWindow::quitRequestedByClose);
        QVERIFY(window()->close());
        QVERIFY(!window()->isVisible());
        QCOMPARE(quit.count(), 0);
        QWidget *shown = delegate.currentView();
        QVERIFY(delegate.applicationShouldHandleReopen(false));
        QVERIFY(window()->isVisible());
        QCOMPARE(delegate.currentView(), shown);

        window()->setCloseButtonQuits(true);
        window()->close();
        QCOMPARE(quit.count(), 1);
    }

    void anotherStartBringsTheWindowToTheFront()
    {
        // Hidden, minimised, or only covered by another window: starting the program again shows
        // the running one's window in front, as opening a running program does.
        SpyDelegate &delegate = launch();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QWidget other;
        other.resize(300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(window()->isVisible());

        delegate.reopenFromAnotherStart();
        KAVLO_TRY_VERIFY(window()->isActiveWindow());

        QVERIFY(window()->close());
        delegate.reopenFromAnotherStart();
        QVERIFY(window()->isVisible());
        KAVLO_TRY_VERIFY(window()->isActiveWindow());
    }

    // A sheet that blocks the window (the welcome sheet, the about sheet, a message) stays in
    // front with the keyboard when another start or a clicked reminder brings the window
    // forward: the window made active under it took no key and no click.
    void bringingTheWindowForwardKeepsItsSheetInFront_data()
    {
        QTest::addColumn<bool>("byReminder");
        QTest::newRow("another start") << false;
        QTest::newRow("a clicked reminder") << true;
    }

    void bringingTheWindowForwardKeepsItsSheetInFront()
    {
        QFETCH(bool, byReminder);
        SpyDelegate &delegate = launch();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QDialog sheet(window());
        sheet.setWindowModality(Qt::WindowModal);
        sheet.open();
        sheet.activateWindow();
        KAVLO_TRY_COMPARE(QApplication::activeWindow(), &sheet);
        QWidget other;
        other.resize(300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        if (byReminder)
            delegate.didActivateNotification(ZRUserNotification());
        else
            delegate.reopenFromAnotherStart();
        KAVLO_TRY_VERIFY(QApplication::activeWindow() != &other);
        QCOMPARE(QApplication::activeWindow(), &sheet);
    }

    void aClickedReminderBringsTheWindowBack()
    {
        // Closed to the background, or minimised: a click on a reminder shows the window again.
        SpyDelegate &delegate = launch();
        ZRUserNotification reminder;
        reminder.identifier = QStringLiteral("EV-1");
        QVERIFY(window()->close());
        QVERIFY(!window()->isVisible());
        delegate.didActivateNotification(reminder);
        QVERIFY(window()->isVisible());
        window()->showMinimized();
        delegate.didActivateNotification(reminder);
        QVERIFY(!(window()->windowState() & Qt::WindowMinimized));
    }

    void reportFilesAreCleanedFromTheReportsFolderOnly()
    {
        const QString reports = ZRReportFiles::reportsFolder();
        // The folder the README names: the application's name once, under the cache folder.
        QCOMPARE(reports, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/"
                              + QCoreApplication::applicationName() + "/reports");
        QVERIFY(QFileInfo(reports).isDir());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!reports.startsWith(documents));
        QDir().mkpath(documents);
        auto touch = [](const QString &path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF");
        };
        for (const QString &name : ZRReportFiles::reportFileNames())
            touch(reports + "/" + name);
        touch(reports + "/MyOwnNotes.pdf");
        touch(documents + "/SummaryReport.pdf"); // a user's file of a report's name

        launch();
        for (const QString &name : ZRReportFiles::reportFileNames())
            QVERIFY2(!QFileInfo::exists(reports + "/" + name), qPrintable(name));
        QVERIFY(QFileInfo::exists(reports + "/MyOwnNotes.pdf"));
        QVERIFY(QFileInfo::exists(documents + "/SummaryReport.pdf"));
        QCOMPARE(ZRReportFiles::reportFilePath("../../escape/SummaryReport.pdf"), reports + "/SummaryReport.pdf");
        QFile::remove(documents + "/SummaryReport.pdf");
    }

    void unreadableDataFileIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("no lock") << QString();
        QTest::newRow("behind the lock") << QString("secret");
    }

    void unreadableDataFileIsReportedAndLeftAlone()
    {
        QFETCH(QString, password);
        const QByteArray damaged = "{\"version\": \"1.0\", \"a_cat\": [tr";
        QDir().mkpath(m_store->dataFolder());
        QFile file(m_store->dataFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        // The reminders of the events in the file it could not read are kept for when it reads.
        ZRUserNotification waiting;
        waiting.identifier = QStringLiteral("EV-IN-THE-UNREAD-FILE");
        waiting.deliveryDate = QDateTime::currentDateTime().addDays(30);
        ZREventReminders::center().scheduleNotification(waiting);
        const auto withdrawLater = qScopeGuard([&] { ZREventReminders::withdraw(waiting.identifier); });

        SpyDelegate &delegate = launch(password);
        auto message = [&] { return window()->findChild<QMessageBox *>("dataFileFailureMessage"); };
        if (!password.isEmpty()) {
            QVERIFY(!message()); // nothing about the data before the right password
            delegate.initAfterPwdCompleted();
        }
        QVERIFY(message());
        QVERIFY(message()->isVisible());
        QVERIFY2(message()->informativeText().contains(m_store->dataFilePath()), qPrintable(message()->informativeText()));
        saveShot(window(), "data-file-failure.png");
        saveShot(message(), "data-file-failure-message.png");

        spdlog::default_logger()->flush();
        const QString logs = m_store->dataFolder() + "/LOGS";
        QByteArray logText;
        for (const QString &name : QDir(logs).entryList({"*.log"}, QDir::Files))
            logText += kavlo::test::fileBytes(logs + "/" + name);
        QVERIFY(logText.contains(m_store->dataFilePath().toUtf8() + " could not be read"));

        QVERIFY(m_store->saveData(true).has_value()); // the store refuses to write over it
        QCOMPARE(kavlo::test::fileBytes(m_store->dataFilePath()), damaged);
        QVERIFY(ZREventReminders::scheduled(waiting.identifier));
    }

    void quitIsReachableFromTheStripAlsoWhileLocked()
    {
        launch("secret");
        ZRImageButton *menuButton = window()->mainMenuButton();
        QVERIFY(menuButton->isVisible());
        QTest::mousePress(menuButton, Qt::LeftButton);
        QVERIFY(window()->mainMenu()->isVisible());
        window()->mainMenu()->close();
        QTest::mouseRelease(menuButton, Qt::LeftButton);
        auto *quit = window()->findChild<QAction *>("quitAction");
        QVERIFY(quit);
        QVERIFY(window()->mainMenu()->actions().contains(quit));
        QVERIFY(window()->actions().contains(quit)); // its key works with the menu closed
        QCOMPARE(quit->shortcut(), QKeySequence(QKeySequence::Quit));
    }

    void applicationWideObserversReachTheirHandlers()
    {
        SpyDelegate &delegate = launch();
        const QList<QPair<QString, QString>> table = {
            {"zrPrintClose", "zrPrintPopupClosed"},
            {"DeleteAllZRPROData", "zrDeleteAllData"},
            {"RestoreAllZRPROData", "zrRestoreAllData"},
            {"LoadSampleData", "laodSampleData"},
            {"BULKImporterClose", "bulkImporterClose"},
        };
        for (const auto &[name, handler] : table) {
            delegate.calls.clear();
            ZRNotificationCenter::postNotification(name);
            QCOMPARE(delegate.calls, QStringList{handler});
        }
        delegate.calls.clear();
        ZRNotificationCenter::postNotification(ZRNotification::PrintNotification, 3);
        QCOMPARE(delegate.calls, QStringList{"printNotificationHandler:3"});

        // The import closes its popover, then the screens reload.
        delegate.calls.clear();
        kavlo::test::PostRecorder posted;
        ZRNotificationCenter::postNotification(ZRNotification::BULKImporterImport);
        QCOMPARE(delegate.calls, QStringList{"bulkImporterClose"});
        QCOMPARE(posted.count(), 2);
        QCOMPARE(posted.at(0).at(0).toString(), ZRNotification::dataReFetched);
    }
};

KAVLO_TEST_MAIN(AppDelegateTest)
#include "tst_AppDelegate.moc"
