// A popover opened on a section's screen (an editor, a confirmation, a picker) closes when the
// user chooses another section in the sidebar: nothing of it floats over the next screen, and
// back on the first screen the same control opens it again with one press.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/PackingViewController.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"

#include <QAbstractItemView>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

using kavlo::test::press;

void clickFirstRow(QAbstractItemView *table)
{
    kavlo::test::clickRow(table, 0);
}

// How one screen opens one of its popovers: given the screen, opens it and returns it.
struct PopoverCase
{
    const char *name;
    const char *sectionButton;
    std::function<KWTPopover *(QWidget *)> open;
};

const QList<PopoverCase> &popoverCases()
{
    static const QList<PopoverCase> cases = {
        {"dashboard: event editor", "sbDashboardBtn",
         [](QWidget *screen) {
             auto *dashboard = qobject_cast<DashboardController2 *>(screen);
             clickFirstRow(dashboard->eventsTable);
             press(dashboard->editButtonE);
             return dashboard->KWTEditEventPopover.data();
         }},
        {"dashboard: delete confirmation", "sbDashboardBtn",
         [](QWidget *screen) {
             auto *dashboard = qobject_cast<DashboardController2 *>(screen);
             clickFirstRow(dashboard->eventsTable);
             press(dashboard->deleteButtonE);
             return dashboard->KWTAskDeleteEventPopover;
         }},
        {"items: item editor", "sbCategoryBtn",
         [](QWidget *screen) {
             auto *items = qobject_cast<InventoryViewController *>(screen);
             clickFirstRow(items->tableViewA);
             press(items->editButtonA);
             return items->KWTEditCategoryPopover();
         }},
        // Shown from the item editor's popover: it goes with the editor.
        {"items: tag picker over the item editor", "sbCategoryBtn",
         [](QWidget *screen) {
             auto *items = qobject_cast<InventoryViewController *>(screen);
             clickFirstRow(items->tableViewA);
             press(items->editButtonA);
             auto *editor = kavlo::test::contentOf<EditAssetCategoryViewController>(items->KWTEditCategoryPopover());
             if (!editor)
                 return static_cast<KWTPopover *>(nullptr);
             press(editor->selectTagsBtn);
             return editor->KWTSelectionPopover.data();
         }},
        {"items: delete confirmation", "sbCategoryBtn",
         [](QWidget *screen) {
             auto *items = qobject_cast<InventoryViewController *>(screen);
             clickFirstRow(items->tableViewA);
             press(items->deleteButtonA);
             return items->KWTAskDeletePopover();
         }},
        {"rooms: record editor", "sbLCategoryBtn",
         [](QWidget *screen) {
             auto *rooms = qobject_cast<ZROrganiserVC *>(screen);
             clickFirstRow(rooms->mainTableView);
             press(rooms->editButtonL);
             return rooms->editObjectPopover();
         }},
        {"rooms: item editor", "sbLCategoryBtn",
         [](QWidget *screen) {
             auto *rooms = qobject_cast<ZROrganiserVC *>(screen);
             clickFirstRow(rooms->mainTableView);
             clickFirstRow(rooms->itemsTableView);
             rooms->editItemMenu->trigger();
             return rooms->editItemPopover();
         }},
        {"packing: item picker", "sbLineBtn",
         [](QWidget *screen) {
             auto *packing = qobject_cast<PackingViewController *>(screen);
             clickFirstRow(packing->mainTableView);
             press(packing->addItemsBtn);
             return packing->selectionPopover();
         }},
    };
    return cases;
}

} // namespace

class SectionSwitchPopoversTest : public QObject, public ShellFixture
{
    Q_OBJECT

    // One item in a room, on a packing list, with an event the dashboard lists, saved, so that
    // the shell reads it at launch.
    void writeDataSet()
    {
        ZRData &store = *m_store;
        const QV_InventoryItemPtr lamp = startLampInTheAttic();
        auto camp = std::make_shared<ZRM_PackingList>();
        camp->ID = QStringLiteral("PL-CAMP");
        camp->name = QStringLiteral("Camp");
        camp->itemList = ZRTextList::emptyList();
        store.appData->packing << camp;
        store.insertNewEvent(QStringLiteral("Service"), QString(), QDateTime(QDate(2024, 3, 4), QTime(9, 0)), lamp->ID);
        QVERIFY(!store.saveData(false));
    }

private Q_SLOTS:
    void init()
    {
        resetShellAt(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        writeDataSet();
    }

    void cleanup()
    {
        dropShell();
    }

    void aScreensPopoverClosesWhenAnotherSectionIsChosen_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < popoverCases().size(); ++index)
            QTest::newRow(popoverCases().at(index).name) << index;
    }

    void aScreensPopoverClosesWhenAnotherSectionIsChosen()
    {
        QFETCH(int, index);
        const PopoverCase &popoverCase = popoverCases().at(index);
        AppDelegate &shell = launch();
        shell.window()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));

        QWidget *screen = showSection(popoverCase.sectionButton);
        QVERIFY(screen);
        QPointer<KWTPopover> popover = popoverCase.open(screen);
        QVERIFY(popover && popover->isShown());
        QPointer<QWidget> content = popover->contentViewController();
        QVERIFY(content && content->isVisible());

        QCOMPARE(showSection("sbTagsBtn")->objectName(), QStringLiteral("TagsViewController"));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!popover || !popover->isShown());
        QVERIFY(!content || !content->isVisible());

        // Back on the screen, one press opens it again (a close the screen did not make itself
        // leaves it no toggle state behind).
        QCOMPARE(showSection(popoverCase.sectionButton), screen);
        QVERIFY(kavlo::test::noPopoverShown());
        popover = popoverCase.open(screen);
        QVERIFY(popover && popover->isShown());
    }

    // Not every switch is a click outside the popover: a jump to an item from elsewhere closes
    // the dashboard's confirmation too, and its pending deletion is forgotten.
    void aJumpToAnItemClosesTheDashboardsConfirmation()
    {
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        auto *dashboard = qobject_cast<DashboardController2 *>(shell.currentView());
        QVERIFY(dashboard);
        clickFirstRow(dashboard->eventsTable);
        press(dashboard->deleteButtonE);
        QVERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        QVERIFY(dashboard->deleteEventItem());

        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, m_store->appData->assetscat.first()->ID);
        QCOMPARE(shell.currentView()->objectName(), QStringLiteral("InventoryViewController"));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!dashboard->deleteEventItem());
        QCOMPARE(m_store->appData->events.size(), 1);
    }

    // The keyboard was in a list of the screen left (a row was clicked): it does not fall to
    // the sidebar's Dashboard button, where Space would open the Dashboard, but goes to the
    // screen chosen, as after a jump to an item.
    void theKeyboardOfTheScreenLeftGoesToTheScreenChosen()
    {
        AppDelegate &shell = launch();
        QVERIFY(QTest::qWaitForWindowExposed(shell.window()));
        auto *dashboard = qobject_cast<DashboardController2 *>(shell.currentView());
        QVERIFY(dashboard);
        clickFirstRow(dashboard->eventsTable);
        QCOMPARE(shell.window()->focusWidget(), dashboard->eventsTable);

        QWidget *rooms = showSection("sbLCategoryBtn");
        QCOMPARE(rooms->objectName(), QStringLiteral("RoomsVC"));
        QCOMPARE(shell.window()->focusWidget(), rooms);
        QTest::keyClick(shell.window()->focusWidget(), Qt::Key_Space);
        QCOMPARE(shell.currentView(), rooms);

        // A jump to an item from a list of the screen: the Items screen has the keyboard.
        auto *organiser = qobject_cast<ZROrganiserVC *>(rooms);
        clickFirstRow(organiser->mainTableView);
        clickFirstRow(organiser->itemsTableView);
        QVERIFY(organiser->itemsTableView->hasFocus() || shell.window()->focusWidget() == organiser->itemsTableView);
        organiser->jumpItemMenu->trigger();
        QCOMPARE(shell.currentView()->objectName(), QStringLiteral("InventoryViewController"));
        QCOMPARE(shell.window()->focusWidget(), shell.currentView());
    }
};

KAVLO_TEST_MAIN(SectionSwitchPopoversTest)
#include "tst_SectionSwitchPopovers.moc"
