// An organiser screen left for another section takes its popovers with it: the record editor
// (which then takes its unsaved change back, as on Cancel), the item editor and the packing
// screen's item picker no longer float over a screen they do not belong to.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Organisers/PackingViewController.h"
#include "ViewControllers/Organisers/RoomsVC.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class OrganiserSectionSwitchTest : public QObject, public ShellFixture, public OrganiserFixture<ZROrganiserVC>
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    // The screen inside a window, as the shell holds it: hiding it leaves the window shown.
    template<class S>
    S &hosted(S &screen)
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(1200, 700);
            m_window->show();
        }
        screen.setParent(m_window.get());
        screen.show();
        return screen;
    }

private Q_SLOTS:
    void init() { setUpStore(); }

    void cleanup()
    {
        // The screen first: the fixture owns it, not the window.
        tearDownScreen();
        m_window.reset();
    }

    void choosingAnotherSectionClosesTheRecordEditorAndTakesItsChangeBack()
    {
        resetShell();
        AppDelegate &shell = launch();
        auto attic = std::make_shared<ZRM_Rooms>();
        attic->ID = QStringLiteral("ID-ATTIC");
        attic->name = QStringLiteral("Attic");
        m_store->appData->rooms << attic;
        ZRMainWindow *window = shell.window();
        window->resize(1280, 800);
        QTest::mouseClick(window->sbLCategoryBtn, Qt::LeftButton);
        auto *rooms = qobject_cast<ZROrganiserVC *>(shell.currentView());
        QVERIFY(rooms);
        clickRow(rooms->mainTableView, 0);
        QTest::mouseClick(rooms->editButtonL, Qt::LeftButton);
        QVERIFY(rooms->editObjectPopover() && rooms->editObjectPopover()->isShown());
        auto *editor = qobject_cast<ZRRecordEditor *>(rooms->editObjectPopover()->contentViewController());
        QVERIFY(editor);

        // A save that fails (a folder stands where the data file goes) keeps the change in memory
        // for a retry.
        editor->nameCtl->setText(QStringLiteral("Cellar"));
        QDir().mkpath(m_store->dataFilePath());
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(rooms));
        QVERIFY(!editor->errorLabel->isHidden());
        QCOMPARE(attic->name, QStringLiteral("Cellar"));
        QDir(m_store->dataFilePath()).removeRecursively();

        kavlo::test::PostRecorder posted;
        QTest::mouseClick(window->sbTagsBtn, Qt::LeftButton);
        QCOMPARE(shell.currentView()->objectName(), QStringLiteral("TagsViewController"));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!rooms->editObjectPopover());
        // As on Cancel: the change is taken back and the screens hear of it.
        QCOMPARE(attic->name, QStringLiteral("Attic"));
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, ZRNotification::RoomsSave}));

        // Back on the rooms: no editor.
        QTest::mouseClick(window->sbLCategoryBtn, Qt::LeftButton);
        QCOMPARE(shell.currentView(), rooms);
        QVERIFY(!rooms->editObjectPopover());
        dropShell();
    }

    void theItemEditorAndTheItemPickerCloseWithTheirScreen()
    {
        auto room = std::make_shared<ZRM_Rooms>();
        room->ID = QStringLiteral("ID-ATTIC");
        room->name = QStringLiteral("Attic");
        model().rooms << room;
        addItem(QStringLiteral("lamp"))->roomID = room->ID;
        auto list = std::make_shared<ZRM_PackingList>();
        list->ID = QStringLiteral("PL-CAMP");
        list->name = QStringLiteral("Camp");
        list->itemList = ZRTextList::emptyList();
        model().packing << list;

        // An item editor left open over the Items screen could save into an item deleted there.
        RoomsVC &rooms = hosted(show<RoomsVC>());
        clickRow(rooms.mainTableView, 0);
        clickRow(rooms.itemsTableView, 0);
        rooms.editItemMenu->trigger();
        QVERIFY(rooms.editItemPopover() && rooms.editItemPopover()->isShown());
        rooms.hide();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!rooms.editItemPopover());

        PackingViewController &packing = hosted(show<PackingViewController>());
        clickRow(packing.mainTableView, 0);
        QTest::mouseClick(packing.addItemsBtn, Qt::LeftButton);
        QVERIFY(packing.selectionPopover() && packing.selectionPopover()->isShown());
        packing.hide();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!packing.selectionPopover());
        // Shown again, the picker opens afresh with one press.
        packing.show();
        QTest::mouseClick(packing.addItemsBtn, Qt::LeftButton);
        QVERIFY(packing.selectionPopover() && packing.selectionPopover()->isShown());
    }
};

KAVLO_TEST_MAIN(OrganiserSectionSwitchTest)
#include "tst_OrganiserSectionSwitch.moc"
