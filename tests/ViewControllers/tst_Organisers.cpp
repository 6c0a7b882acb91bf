// The organiser screens as a user meets them: the Categories, Collections and Asset Locations
// screens with their master list (order, numbering, search, sort), the connector, the item list
// and its actions, the record editors, confirmed deletions, reordering, and failed saves. The
// last test drives the running shell with the sample data and keeps screenshots.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/CollectionsVC.h"
#include "ViewControllers/Organisers/LocationsViewController.h"
#include "ViewControllers/Organisers/RoomsVC.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRThumbnailCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

using kavlo::test::cellText;
using kavlo::test::PostRecorder;
using kavlo::test::saveShot;

template<class Record>
std::shared_ptr<Record> named(const QString &name, const QString &desc = QString())
{
    auto record = std::make_shared<Record>();
    record->ID = QStringLiteral("ID-") + name.toUpper();
    record->name = name;
    record->desc = desc;
    return record;
}

} // namespace

class OrganisersTest : public QObject, public ShellFixture, public OrganiserFixture<ZROrganiserVC>
{
    Q_OBJECT

    QV_InventoryItemPtr addItem(const QString &name, double price = 0)
    {
        QV_InventoryItemPtr item = OrganiserFixture::addItem(name);
        item->purchasePrice = price;
        return item;
    }

    template<class Screen>
    Screen &show(bool canSort = true, bool canReorder = false)
    {
        return OrganiserFixture::show<Screen>([canSort, canReorder](Screen &screen) {
            screen.setCanSort(canSort);
            screen.setCanReorder(canReorder);
        });
    }

    ZRRecordEditor *recordEditor() const { return recordEditorOf<ZRRecordEditor>(); }

    // The editor of the first item of the screen's first record, opened from the item's menu.
    template<class Screen>
    EditAssetCategoryViewController *editFirstItemOfFirstRecord(Screen &screen)
    {
        clickRow(screen.mainTableView, 0);
        clickRow(screen.itemsTableView, 0);
        screen.editItemMenu->trigger();
        return kavlo::test::contentOf<EditAssetCategoryViewController>(screen.editItemPopover());
    }

private Q_SLOTS:
    void init() { setUpStore(); }
    void cleanup() { tearDownScreen(); }

    // --- The master list -----------------------------------------------------------------------

    void unorderedRoomsAreNumberedInStoredOrderAndShownByName()
    {
        for (const char *name : {"kitchen", "Attic", "bath"})
            model().rooms.append(named<ZRM_Rooms>(name));
        RoomsVC &rooms = show<RoomsVC>();
        QCOMPARE(shownNames(), QStringList({"Attic", "bath", "kitchen"}));
        // Numbered in the order they were stored, before the sort; the store keeps the sorted order.
        QCOMPARE(model().rooms.at(0)->sortOrder, 1);
        QCOMPARE(model().rooms.at(1)->sortOrder, 2);
        QCOMPARE(model().rooms.at(2)->sortOrder, 0);
        QCOMPARE(model().rooms.at(0)->name, QString("Attic"));

        // The toggle turns the list and is remembered; a screen made later starts that way. Its
        // arrow and tool tip always tell the order shown.
        QCOMPARE(rooms.sortOrderButton->arrowType(), Qt::UpArrow);
        QCOMPARE(rooms.sortOrderButton->toolTip(), QString("Ascending"));
        QTest::mouseClick(rooms.sortOrderButton, Qt::LeftButton);
        QCOMPARE(shownNames(), QStringList({"kitchen", "bath", "Attic"}));
        QCOMPARE(rooms.sortOrderButton->arrowType(), Qt::DownArrow);
        QCOMPARE(rooms.sortOrderButton->toolTip(), QString("Descending"));
        QCOMPARE(model().rooms.first()->name, QString("kitchen"));
        QCOMPARE(QSettings().value("RoomsVC_vcSortOrderKey").toBool(), false);
        show<RoomsVC>();
        QCOMPARE(shownNames(), QStringList({"kitchen", "bath", "Attic"}));
    }

    void searchBeginsWithTheNameOrFindsAnyFieldTakenLiterally()
    {
        model().rooms << named<ZRM_Rooms>("Garage", "tools and 50% of the bikes")
                      << named<ZRM_Rooms>("Église", "the old church") << named<ZRM_Rooms>("Attic", "boxes");
        RoomsVC &rooms = show<RoomsVC>();
        QTest::keyClicks(rooms.searchField, "eg");
        QCOMPARE(shownNames(), QStringList({"Église"}));
        rooms.searchField->clear();
        QTest::keyClicks(rooms.searchField, "50%");
        QCOMPARE(shownNames(), QStringList());
        rooms.searchAllCheckbox->click();
        QCOMPARE(shownNames(), QStringList({"Garage"}));
        QCOMPARE(QSettings().value("RoomsVC_vcSearchAllKey").toBool(), true);
        rooms.searchField->setText("O");
        // Case-insensitive, an accented letter beside its plain one: "É" with the E's.
        QCOMPARE(shownNames(), QStringList({"Attic", "Église", "Garage"}));
        rooms.searchField->clear();
        QCOMPARE(shownNames().size(), 3);
    }

    // With a large desktop font "All fields" needs more than its usual room: it was cut to "All fie".
    void allFieldsShowsWholeWithALargeDesktopFont()
    {
        const kavlo::test::DesktopFontSize large(16);
        RoomsVC &rooms = show<RoomsVC>();
        QCOMPARE(kavlo::test::cutTexts(rooms.searchAllCheckbox), QStringList());
        QVERIFY(!rooms.searchAllCheckbox->geometry().intersects(rooms.searchField->geometry()));
        QVERIFY(!rooms.searchAllCheckbox->geometry().intersects(rooms.sortOrderButton->geometry()));
    }

    // The Edit and Delete buttons a hovered row shows share its fixed height and width: with a
    // large desktop font their texts ran out of them ("Edit .." and "elete").
    void rowButtonsShowWholeWithALargeDesktopFont()
    {
        const kavlo::test::DesktopFontSize large(20);
        model().rooms << named<ZRM_Rooms>("Garage", "tools");
        RoomsVC &rooms = show<RoomsVC>();
        rooms.masterRowActions->showForRow(0);
        QVERIFY(rooms.masterRowActions->isVisible());
        QCOMPARE(kavlo::test::cutTexts(rooms.masterRowActions), QStringList());
        for (auto *button : rooms.masterRowActions->findChildren<QPushButton *>())
            QVERIFY2(button->fontMetrics().height() <= button->height(), qPrintable(button->text()));
    }

    // A location has an address beside its description: "All fields" finds it there too.
    void allFieldsFindsALocationByItsAddress()
    {
        auto cabin = named<ZRMAssetLocation>("Cabin", "by the lake");
        cabin->address = "12 Harbour Road";
        auto flat = named<ZRMAssetLocation>("Flat", "harbour view");
        flat->address = "3 Main Street";
        model().locationsArray << cabin << flat << named<ZRMAssetLocation>("Loft");
        LocationsViewController &locations = show<LocationsViewController>();
        struct Case { QString text; bool allFields; QStringList shown; };
        for (const Case &c : {Case{"harbour", false, {}}, Case{"harbour", true, {"Cabin", "Flat"}},
                              Case{"main st", true, {"Flat"}}, Case{"lake", true, {"Cabin"}}}) {
            if (locations.searchAllCheckbox->isChecked() != c.allFields)
                locations.searchAllCheckbox->click();
            locations.searchField->setText(c.text);
            QCOMPARE(shownNames(), c.shown);
        }
    }

    // Tab from the list goes through the bar's buttons as they stand: Edit, Add, then Delete.
    void tabFromTheListReachesTheBarButtonsLeftToRight()
    {
        model().rooms << named<ZRM_Rooms>("Attic");
        RoomsVC &rooms = show<RoomsVC>();
        QList<QWidget *> reached;
        for (QWidget *w = rooms.mainTableView->nextInFocusChain(); w != rooms.mainTableView && reached.size() < 3;
             w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&rooms))
                reached.append(w);
        QCOMPARE(reached, (QList<QWidget *>{rooms.editButtonL, rooms.addButtonL, rooms.deleteButtonL}));
    }

    void selectionShowsTheItemsAndTheConnectorFollowsTheRow()
    {
        for (int i = 0; i < 30; ++i)
            model().rooms.append(named<ZRM_Rooms>(QStringLiteral("Room %1").arg(i, 2, 10, QChar('0'))));
        for (const char *name : {"lamp", "Chair", "bed"})
            addItem(name)->roomID = "ID-ROOM 02";
        addItem("elsewhere")->roomID = "ID-ROOM 03";
        RoomsVC &rooms = show<RoomsVC>();
        ZRMasterDetailBgView *background = rooms.background();
        QVERIFY(qobject_cast<RoomsBgView *>(background));
        QVERIFY(!rooms.editButtonL->isEnabled() && !rooms.deleteButtonL->isEnabled());
        QVERIFY(!background->RecordSelected());

        clickRow(rooms.mainTableView, 2);
        QVERIFY(rooms.editButtonL->isEnabled() && rooms.deleteButtonL->isEnabled());
        QCOMPARE(shownItems(), QStringList({"bed", "Chair", "lamp"}));
        QVERIFY(background->RecordSelected());
        QCOMPARE(background->RecordPosition(), 2.0f * rooms.mainTableView->rowHeight());

        QTest::mouseClick(rooms.itemsSortOrderButton, Qt::LeftButton);
        QCOMPARE(shownItems(), QStringList({"lamp", "Chair", "bed"}));

        // Scrolled out of sight above, the connector stays at the top edge; below, at the bottom.
        QScrollBar *bar = rooms.mainTableView->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCOMPARE(background->RecordPosition(), 0.0f);
        clickRow(rooms.mainTableView, 29);
        bar->setValue(0);
        const int visible = rooms.mainTableView->viewport()->height();
        QCOMPARE(background->RecordPosition(), float(visible - rooms.mainTableView->rowHeight()));

        // A search that hides the selected row drops the selection and the connector.
        rooms.searchField->setText("Room 0");
        QVERIFY(!background->RecordSelected());
        QVERIFY(!rooms.editButtonL->isEnabled());
        QCOMPARE(shownItems(), QStringList());
    }

    // --- The room editor -----------------------------------------------------------------------

    void roomEditorRefusesEmptyAndTakenNamesAndAddsAnotherCase()
    {
        model().rooms << named<ZRM_Rooms>("Attic") << named<ZRM_Rooms>("Cellar");
        model().rooms[0]->sortOrder = 3;
        model().rooms[1]->sortOrder = 5;
        RoomsVC &rooms = show<RoomsVC>();
        QTest::mouseClick(rooms.addButtonL, Qt::LeftButton);
        ZRRecordEditor *editor = recordEditor();
        QVERIFY(editor && rooms.editObjectPopover()->isShown());
        QCOMPARE(editor->titleLabel->text(), QString("Add a new room"));

        // The popover keeps its size: a message must not push the buttons out of it.
        const int height = editor->sizeHint().height();
        struct Case { QString name; QString error; };
        for (const Case &c : {Case{"   ", "A room cannot be empty!"}, Case{"Attic", "A room with the same name already exists!"}}) {
            editor->nameCtl->setText(c.name);
            QTest::mouseClick(editor->saveButton, Qt::LeftButton);
            QVERIFY(!editor->errorLabel->isHidden());
            QCOMPARE(editor->errorLabel->text(), c.error);
            QCOMPARE(editor->sizeHint().height(), height);
            QCOMPARE(model().rooms.size(), 2);
            // The keyboard goes back to the name, and the message stays until the name changes.
            QCOMPARE(editor->focusWidget(), editor->nameCtl);
            editor->descCtl->setText("roof");
            QVERIFY(!editor->errorLabel->isHidden());
        }

        PostRecorder posted;
        editor->nameCtl->setText("attic");
        QVERIFY(editor->errorLabel->isHidden());
        editor->descCtl->setText("under the roof");
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::RoomsSave));
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, ZRNotification::RoomsSave}));
        KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
        QCOMPARE(shownNames(), QStringList({"Attic", "attic", "Cellar"}));
        // Added without reordering: the others keep their numbers, the new one has 0.
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QHash<QString, int> orders;
        for (const auto &room : saved->rooms)
            orders.insert(room->name, room->sortOrder);
        QCOMPARE(orders, (QHash<QString, int>{{"Attic", 3}, {"Cellar", 5}, {"attic", 0}}));

        // Edit: a second press of Edit closes the editor again; an unchanged name passes.
        clickRow(rooms.mainTableView, 0);
        QTest::mouseClick(rooms.editButtonL, Qt::LeftButton);
        QVERIFY(recordEditor());
        QCOMPARE(recordEditor()->titleLabel->text(), QString("Edit room"));
        QCOMPARE(recordEditor()->nameCtl->text(), QString("Attic"));
        QTest::mouseClick(rooms.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
        QTest::mouseClick(rooms.editButtonL, Qt::LeftButton);
        posted.clear();
        QTest::mouseClick(recordEditor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::RoomsSave));
    }

    // Save is the default button: Return in any of the editor's fields saves, once.
    void returnInAnEditorFieldSavesOnce()
    {
        RoomsVC &rooms = show<RoomsVC>();
        for (const QString &field : {QStringLiteral("name"), QStringLiteral("description")}) {
            QTest::mouseClick(rooms.addButtonL, Qt::LeftButton);
            ZRRecordEditor *editor = recordEditor();
            QVERIFY(editor && rooms.editObjectPopover()->isShown());
            editor->nameCtl->setText(field == "name" ? "Attic" : "Cellar");
            PostRecorder posted;
            QTest::keyClick(field == "name" ? editor->nameCtl : editor->descCtl, Qt::Key_Return);
            KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
            QVERIFY(kavlo::test::backgroundWorkDone(&rooms));
            QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, ZRNotification::RoomsSave}));
        }
        QCOMPARE(shownNames(), QStringList({"Attic", "Cellar"}));
    }

    void collectionAndLocationEditorsWriteTheirRecords()
    {
        auto shelf = named<ZRMAssetLocation>("Shelf");
        shelf->desc = QString();
        shelf->address = QString();
        model().locationsArray << shelf;
        LocationsViewController &locations = show<LocationsViewController>();
        clickRow(locations.mainTableView, 0);
        QTest::mouseClick(locations.editButtonL, Qt::LeftButton);
        ZRRecordEditor *editor = recordEditor();
        QVERIFY(editor && editor->addressCtl);
        QCOMPARE(editor->titleLabel->text(), QString("Edit location/partition"));
        // A location stored without description or address holds empty ones from now on.
        QVERIFY(!shelf->desc.isNull() && shelf->desc.isEmpty() && !shelf->address.isNull());
        editor->nameCtl->setText(" Shelf 2 ");
        editor->addressCtl->setText("1 Garden Lane");
        PostRecorder posted;
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::LocRecordSave));
        QCOMPARE(shelf->name, QString(" Shelf 2 ")); // stored as typed
        QCOMPARE(shelf->address, QString("1 Garden Lane"));
        KAVLO_TRY_VERIFY(!locations.editObjectPopover());

        // A new collection, with reordering on, goes first and moves the others down.
        model().collections << named<ZRM_Collections>("Coins") << named<ZRM_Collections>("Stamps");
        model().collections[0]->sortOrder = 0;
        model().collections[1]->sortOrder = 1;
        CollectionsVC &collections = show<CollectionsVC>(true, true);
        QTest::mouseClick(collections.addButtonL, Qt::LeftButton);
        QCOMPARE(recordEditor()->titleLabel->text(), QString("Add a new collection"));
        recordEditor()->nameCtl->setText("Coins");
        QTest::mouseClick(recordEditor()->saveButton, Qt::LeftButton);
        QCOMPARE(recordEditor()->errorLabel->text(), QString("A collection with the same name already exists!"));
        recordEditor()->nameCtl->setText("Comics");
        posted.clear();
        QTest::mouseClick(recordEditor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::CollectionsSave));
        QHash<QString, int> orders;
        for (const auto &collection : model().collections)
            orders.insert(collection->name, collection->sortOrder);
        QCOMPARE(orders, (QHash<QString, int>{{"Comics", 0}, {"Coins", 1}, {"Stamps", 2}}));
    }

    // An order as large as an integer goes (a huge number in a data file) stays last when a new
    // collection comes first, instead of wrapping round to the front.
    void aCollectionAtTheLargestOrderStaysLastWhenANewOneComesFirst()
    {
        constexpr int largest = std::numeric_limits<int>::max();
        model().collections << named<ZRM_Collections>("Coins") << named<ZRM_Collections>("Stamps");
        model().collections[0]->sortOrder = 0;
        model().collections[1]->sortOrder = largest;
        CollectionsVC &collections = show<CollectionsVC>(true, true);
        QTest::mouseClick(collections.addButtonL, Qt::LeftButton);
        recordEditor()->nameCtl->setText("Comics");
        PostRecorder posted;
        QTest::mouseClick(recordEditor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::CollectionsSave));
        QHash<QString, int> orders;
        for (const auto &collection : model().collections)
            orders.insert(collection->name, collection->sortOrder);
        QCOMPARE(orders, (QHash<QString, int>{{"Comics", 0}, {"Coins", 1}, {"Stamps", largest}}));
    }

    void aFailedEditorSaveIsShownInTheEditorAndClaimsNothing()
    {
        model().rooms << named<ZRM_Rooms>("Attic");
        QDir().mkpath(data().dataFilePath()); // the write fails
        RoomsVC &rooms = show<RoomsVC>();
        QTest::mouseClick(rooms.addButtonL, Qt::LeftButton);
        ZRRecordEditor *editor = recordEditor();
        editor->nameCtl->setText("Cellar");
        PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!editor->errorLabel->isHidden());
        QVERIFY(!editor->errorLabel->text().isEmpty());
        QVERIFY(kavlo::test::backgroundWorkDone(&rooms));
        QVERIFY(posted.names().isEmpty());
        QVERIFY(rooms.editObjectPopover() && rooms.editObjectPopover()->isShown());
        // A second press of Add closes it.
        QTest::mouseClick(rooms.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
        QDir(data().dataFilePath()).removeRecursively();
    }

    void cancelLeavesTheRecordAsItWas()
    {
        model().rooms << named<ZRM_Rooms>("Attic", "roof");
        RoomsVC &rooms = show<RoomsVC>();
        clickRow(rooms.mainTableView, 0);
        QTest::mouseClick(rooms.editButtonL, Qt::LeftButton);
        recordEditor()->nameCtl->setText("Loft");
        QTest::mouseClick(recordEditor()->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(model().rooms.first()->name, QString("Attic"));
    }

    // --- Deleting ------------------------------------------------------------------------------

    void deletingARoomKeepsItsItemsAndRenumbersTheRest()
    {
        model().rooms << named<ZRM_Rooms>("Attic") << named<ZRM_Rooms>("Bath") << named<ZRM_Rooms>("Cellar");
        for (int i = 0; i < 3; ++i)
            model().rooms[i]->sortOrder = 10 + i;
        auto box = addItem("box");
        box->roomID = "ID-BATH";
        RoomsVC &rooms = show<RoomsVC>();
        clickRow(rooms.mainTableView, 1);
        QTest::mouseClick(rooms.deleteButtonL, Qt::LeftButton);
        QVERIFY(rooms.askDeletePopover()->isShown());
        QCOMPARE(question()->itemNameCtl->text(), QString("Bath"));
        QCOMPARE(question()->formTitleCtl->text(), QString("Confirm deleting selected category"));
        QCOMPARE(question()->formDescCtl->text(),
                 QString("Please confirm that you want to delete the selected category. Deleting this record will "
                         "remove it from all assigned items!"));

        PostRecorder posted;
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        // The question fades out while the save runs: either may end first.
        KAVLO_TRY_VERIFY(!rooms.askDeletePopover()->isShown());
        QCOMPARE(shownNames(), QStringList({"Attic", "Cellar"}));
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->rooms.size(), 2);
        QCOMPARE(saved->rooms[0]->sortOrder, 0);
        QCOMPARE(saved->rooms[1]->sortOrder, 1);
        QCOMPARE(saved->assetscat.first()->roomID, QString("ID-BATH"));
    }

    // A name with no blanks longer than the question's column ran out of it: the question named
    // "Lake_Cabin_by_the_northern_shore_of_La" and hid the rest of what it was about to delete.
    void theDeleteQuestionNamesALongRecordWhole()
    {
        const QString name = QStringLiteral("Lake_Cabin_by_the_northern_shore_of_Lake_Vattern");
        auto check = [&](ZROrganiserVC &screen) {
            clickRow(screen.mainTableView, 0);
            QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
            QVERIFY(screen.askDeletePopover()->isShown());
            QLabel *label = question()->itemNameCtl;
            QCOMPARE(QString(label->text()).remove(QChar(0x200B)), name);
            QCOMPARE(kavlo::test::cutTexts(label), QStringList());
            screen.askDeletePopover()->close();
            KAVLO_TRY_VERIFY(!screen.askDeletePopover()->isShown());
        };
        model().locationsArray << named<ZRMAssetLocation>(name);
        check(show<LocationsViewController>());
        if (QTest::currentTestFailed())
            return;
        model().rooms << named<ZRM_Rooms>(name);
        check(show<RoomsVC>());
    }

    // A name or description longer than its field opened scrolled to its end, its start (what
    // tells the record apart) out of sight; each field opens at its start.
    void theEditorShowsALongNameFromItsStart()
    {
        const QString name = QStringLiteral("Lake cabin by the northern shore of Lake Vattern, the boathouse");
        model().rooms << named<ZRM_Rooms>(name);
        model().rooms[0]->desc = QStringLiteral("Shelves along the north wall, ") + name;
        RoomsVC &rooms = show<RoomsVC>();
        clickRow(rooms.mainTableView, 0);
        QTest::mouseClick(rooms.editButtonL, Qt::LeftButton);
        ZRRecordEditor *editor = recordEditor();
        QVERIFY(editor);
        QCOMPARE(editor->nameCtl->text(), name);
        QCOMPARE(editor->nameCtl->cursorPosition(), 0);
        QCOMPARE(editor->descCtl->cursorPosition(), 0);
    }

    // Delete turns itself off once its record is gone; the keyboard that pressed it stays with the
    // list instead of moving on to the next control (the items' sort order, where the next blank
    // turned it), also when the confirmation had the keyboard as its OK deleted the record.
    void theKeyboardStaysWithTheListAfterADelete()
    {
        model().rooms << named<ZRM_Rooms>("Attic") << named<ZRM_Rooms>("Bath");
        RoomsVC &rooms = show<RoomsVC>();
        rooms.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rooms));
        clickRow(rooms.mainTableView, 1);
        rooms.deleteButtonL->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rooms.deleteButtonL, Qt::Key_Space);
        QVERIFY(rooms.askDeletePopover()->isShown());
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(shownNames(), QStringList({"Attic"}));
        QVERIFY(kavlo::test::backgroundWorkDone(&rooms));
        QVERIFY(!rooms.deleteButtonL->isEnabled());
        QWidget *focus = rooms.focusWidget();
        QVERIFY2(focus == rooms.mainTableView || rooms.mainTableView->isAncestorOf(focus),
                 focus ? qPrintable(focus->objectName()) : "no widget");
    }

    void aClosedConfirmationDeletesNothingLater()
    {
        model().collections << named<ZRM_Collections>("Coins");
        CollectionsVC &collections = show<CollectionsVC>();
        clickRow(collections.mainTableView, 0);
        QTest::mouseClick(collections.deleteButtonL, Qt::LeftButton);
        QVERIFY(collections.pendingDeletion());
        QCOMPARE(question()->formTitleCtl->text(), QString("Confirm deleting selected collection"));
        QCOMPARE(question()->formDescCtl->text(),
                 QString("Please confirm that you want to delete the selected collection. Deleting this record will "
                         "remove it from all assigned items!"));
        QTest::mouseClick(question()->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!collections.askDeletePopover()->isShown());
        QVERIFY(!collections.pendingDeletion());
        // Another screen's OK of the same kind.
        ZRNotificationCenter::postNotification(ZRNotification::CollectionsDelete);
        QCOMPARE(model().collections.size(), 1);
        // The Delete key in the item list deletes nothing.
        collections.deleteSelectionFromTableView(collections.itemsTableView);
        QVERIFY(!collections.askDeletePopover()->isShown());
    }

    // The record editor stays open beside the list: deleting its record closes it, so its Save
    // cannot write into a record no list holds and report it done; another record's goes alone.
    void deletingTheEditedRecordClosesItsEditor()
    {
        model().rooms << named<ZRM_Rooms>("Attic") << named<ZRM_Rooms>("Bath") << named<ZRM_Rooms>("Cellar");
        RoomsVC &rooms = show<RoomsVC>();
        auto deleteRow = [&](int row) {
            clickRow(rooms.mainTableView, row);
            QTest::mouseClick(rooms.deleteButtonL, Qt::LeftButton);
            PostRecorder posted;
            QTest::mouseClick(question()->okButton, Qt::LeftButton);
            KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
            KAVLO_TRY_VERIFY(!rooms.askDeletePopover()->isShown());
        };
        clickRow(rooms.mainTableView, 1);
        QTest::mouseClick(rooms.editButtonL, Qt::LeftButton);
        QVERIFY(recordEditor());
        recordEditor()->nameCtl->setText("Loft");

        deleteRow(2);
        QCOMPARE(shownNames(), QStringList({"Attic", "Bath"}));
        QVERIFY(rooms.editObjectPopover() && rooms.editObjectPopover()->isShown());
        QCOMPARE(recordEditor()->nameCtl->text(), QString("Loft"));

        deleteRow(1);
        KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
        QCOMPARE(shownNames(), QStringList({"Attic"}));
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->rooms.size(), 1);
        QCOMPARE(saved->rooms.first()->name, QString("Attic"));
    }

    // A new record whose save failed stays in the list, held by its editor for the next Save: once
    // it is deleted from the list, that editor closes too, and nothing reports it saved.
    void deletingTheRecordANewEditorKeptAfterAFailedSaveClosesIt()
    {
        model().collections << named<ZRM_Collections>("Coins");
        CollectionsVC &collections = show<CollectionsVC>();
        QDir().mkpath(data().dataFilePath()); // the write fails
        QTest::mouseClick(collections.addButtonL, Qt::LeftButton);
        ZRRecordEditor *editor = recordEditor();
        QVERIFY(editor);
        editor->nameCtl->setText("Stamps");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!editor->errorLabel->isHidden());
        QVERIFY(kavlo::test::backgroundWorkDone(editor));
        QDir(data().dataFilePath()).removeRecursively();

        // The list shows the new collection at its next reload, here the search.
        collections.searchField->setText("St");
        QCOMPARE(shownNames(), QStringList({"Stamps"}));
        clickRow(collections.mainTableView, 0);
        QTest::mouseClick(collections.deleteButtonL, Qt::LeftButton);
        PostRecorder posted;
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        KAVLO_TRY_VERIFY(!collections.editObjectPopover());
        QVERIFY(kavlo::test::backgroundWorkDone(&collections));
        collections.searchField->clear();
        QCOMPARE(shownNames(), QStringList({"Coins"}));
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->collections.size(), 1);
        QCOMPARE(saved->collections.first()->name, QString("Coins"));
    }

    // The item editor opened from the item list stays open beside it: a Save after the item's
    // location was deleted must not give the item the gone location back.
    void anItemEditorOpenAcrossTheDeleteDoesNotBringTheLocationBack()
    {
        model().locationsArray << named<ZRMAssetLocation>("Garage");
        auto drill = addItem("drill", 80);
        drill->locationID = "ID-GARAGE";
        LocationsViewController &locations = show<LocationsViewController>();
        auto *itemEditor = editFirstItemOfFirstRecord(locations);
        QVERIFY(itemEditor);

        QTest::mouseClick(locations.deleteButtonL, Qt::LeftButton);
        PostRecorder posted;
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        QVERIFY(drill->locationID.isEmpty());

        posted.clear();
        QTest::mouseClick(itemEditor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::AssetCategorySave));
        QVERIFY(drill->locationID.isEmpty());
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QVERIFY(saved->assetscat.first()->locationID.isEmpty());
    }

    // The item editor beside the categories showed a category renamed meanwhile by its old name
    // and did not offer one added meanwhile.
    void anItemEditorOpenWhileCategoriesChangeOffersThemAsTheyAreNow()
    {
        model().rooms << named<ZRM_Rooms>("Garage") << named<ZRM_Rooms>("Kitchen");
        auto drill = addItem("drill", 80);
        drill->roomID = "ID-GARAGE";
        RoomsVC &rooms = show<RoomsVC>();
        auto *itemEditor = editFirstItemOfFirstRecord(rooms);
        QVERIFY(itemEditor);
        QCOMPARE(itemEditor->roomNamesPopup->currentText(), QString("Garage"));

        for (const auto &[button, name] : {std::pair{rooms.editButtonL, "Workshop"}, std::pair{rooms.addButtonL, "Loft"}}) {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(recordEditor());
            recordEditor()->nameCtl->setText(name);
            QTest::mouseClick(recordEditor()->saveButton, Qt::LeftButton);
            KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
        }
        QVERIFY(kavlo::test::backgroundWorkDone(&rooms));

        QVERIFY(rooms.editItemPopover() && rooms.editItemPopover()->isShown());
        QComboBox *menu = itemEditor->roomNamesPopup;
        QCOMPARE(menu->currentText(), QString("Workshop"));
        QVERIFY(menu->findText("Loft") > 0);
        QCOMPARE(menu->findText("Garage"), -1);
        // The choice made stays, and is what the save stores.
        PostRecorder posted;
        QTest::mouseClick(itemEditor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::AssetCategorySave));
        QCOMPARE(drill->roomID, QString("ID-GARAGE"));
    }

    void deletingALocationClearsItsItemsInTheDataFile()
    {
        model().locationsArray << named<ZRMAssetLocation>("Garage") << named<ZRMAssetLocation>("Loft");
        auto drill = addItem("drill", 80);
        drill->locationID = "ID-GARAGE";
        auto saw = addItem("saw", 20);
        saw->locationID = "ID-LOFT";
        LocationsViewController &locations = show<LocationsViewController>();
        QCOMPARE(cellText(locations.mainTableView, 0, "valueField"), ZRCurrencyFormatter::currencyFormattedString(80, false));
        clickRow(locations.mainTableView, 0);
        // The Delete key in the location list asks beside the Delete button.
        locations.deleteSelectionFromTableView(locations.mainTableView);
        QVERIFY(locations.askDeletePopover()->isShown());
        QVERIFY(dynamic_cast<LocAskDeleteControl *>(question()));
        PostRecorder posted;
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        QVERIFY(drill->locationID.isEmpty());
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->locationsArray.size(), 1);
        for (const auto &item : saved->assetscat)
            QCOMPARE(item->locationID.isEmpty(), item->Name == "drill");
        QVERIFY(!locations.valueDict().contains("ID-GARAGE"));
    }

    void aFailedSaveAfterADeleteIsShownAndClaimsNothing()
    {
        model().rooms << named<ZRM_Rooms>("Attic") << named<ZRM_Rooms>("Bath");
        RoomsVC &rooms = show<RoomsVC>();
        clickRow(rooms.mainTableView, 0);
        QTest::mouseClick(rooms.deleteButtonL, Qt::LeftButton);
        checkFailedSaveIsShown(rooms, [this] { QTest::mouseClick(question()->okButton, Qt::LeftButton); }, true);
        QCOMPARE(rooms.mainTableView->numberOfRows(), 2);
        QCOMPARE(model().rooms.size(), 2);
    }

    // --- Reordering ----------------------------------------------------------------------------

    void draggingARowSavesTheNewOrderAndReportsAFailure()
    {
        model().rooms << named<ZRM_Rooms>("A") << named<ZRM_Rooms>("B") << named<ZRM_Rooms>("C");
        for (int i = 0; i < 3; ++i)
            model().rooms[i]->sortOrder = i;
        RoomsVC &rooms = show<RoomsVC>(false, true);
        QVERIFY(!rooms.sortOrderButton->isVisible());
        QVERIFY(rooms.mainTableView->rowDragEnabled());
        PostRecorder posted;
        Q_EMIT rooms.mainTableView->rowsDropped({0}, 3);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        QCOMPARE(shownNames(), QStringList({"B", "C", "A"}));
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->rooms.last()->name, QString("A"));
        QCOMPARE(saved->rooms.last()->sortOrder, 2);

        // A search narrows the list: no reordering then.
        rooms.searchField->setText("B");
        QVERIFY(!rooms.mainTableView->rowDragEnabled());
        rooms.searchField->clear();

        QFile::remove(data().dataFilePath());
        checkFailedSaveIsShown(rooms, [&rooms] { Q_EMIT rooms.mainTableView->rowsDropped({2}, 0); });
    }

    // --- Values --------------------------------------------------------------------------------

    void valueColumnsUseTheNewestSnapshotAndShowNegativesInParentheses()
    {
        model().collections << named<ZRM_Collections>("Coins") << named<ZRM_Collections>("Debts")
                            << named<ZRM_Collections>("Empty");
        auto coin = addItem("coin", 100);
        coin->collectionID = "ID-COINS";
        auto zero = addItem("zero", 70);
        zero->collectionID = "ID-COINS";
        auto debt = addItem("debt", -250);
        debt->collectionID = "ID-DEBTS";
        auto newest = std::make_shared<ZRM_ZRLog>();
        for (const auto &[id, value] : QList<QPair<QString, double>>{{coin->ID, 40}, {zero->ID, 0}}) {
            auto entry = std::make_shared<ZRM_CategoryLog>();
            entry->categoryID = id;
            entry->value = value;
            newest->assetLogs << entry;
        }
        model().zrLogArray << newest;
        CollectionsVC &collections = show<CollectionsVC>();
        QCOMPARE(cellText(collections.mainTableView, 0, "valueField"), ZRCurrencyFormatter::currencyFormattedString(40, false));
        const QString negative = cellText(collections.mainTableView, 1, "valueField");
        QVERIFY2(negative.startsWith('(') && negative.endsWith(')') && !negative.contains('-'), qPrintable(negative));
        QCOMPARE(cellText(collections.mainTableView, 2, "valueField"), ZRCurrencyFormatter::currencyFormattedString(0, false));
        // A search keeps every listed collection's full value.
        collections.searchField->setText("Co");
        QCOMPARE(shownNames(), QStringList({"Coins"}));
        QCOMPARE(cellText(collections.mainTableView, 0, "valueField"), ZRCurrencyFormatter::currencyFormattedString(40, false));
    }

    // An item made on the Items screen is announced by "NewInventoryRecordSave" alone: the value of
    // its location or collection counted it only after some later save, while the item list of
    // that record already showed it.
    void aNewItemCountsInTheValueOfItsRecordAtOnce()
    {
        model().locationsArray << named<ZRMAssetLocation>("Attic") << named<ZRMAssetLocation>("Shed");
        model().collections << named<ZRM_Collections>("Coins") << named<ZRM_Collections>("Stamps");
        addItem("old lamp", 30)->locationID = "ID-SHED";
        addItem("old coin", 30)->collectionID = "ID-STAMPS";
        const auto check = [this](ZROrganiserVC &screen, QString QV_InventoryItem::*field, const QString &recordID) {
            clickRow(screen.mainTableView, 1);
            QCOMPARE(cellText(screen.mainTableView, 1, "valueField"), ZRCurrencyFormatter::currencyFormattedString(30, false));
            auto made = addItem(QStringLiteral("new in ") + recordID, 1000);
            (*made).*field = recordID;
            ZRNotificationCenter::postNotification(ZRNotification::NewInventoryRecordSave, QVariant::fromValue(made));
            QCOMPARE(cellText(screen.mainTableView, 1, "valueField"), ZRCurrencyFormatter::currencyFormattedString(1030, false));
            QCOMPARE(cellText(screen.mainTableView, 0, "valueField"), ZRCurrencyFormatter::currencyFormattedString(0, false));
            // The record stays selected, its list with the new item.
            QCOMPARE(screen.mainTableView->selectedRow(), 1);
            QCOMPARE(shownItems().size(), 2);
        };
        check(show<LocationsViewController>(), &QV_InventoryItem::locationID, "ID-SHED");
        check(show<CollectionsVC>(), &QV_InventoryItem::collectionID, "ID-STAMPS");
    }

    // --- The item list -------------------------------------------------------------------------

    void itemRowsActOnTheSelectedRecordTheirMenuOnTheItem()
    {
        model().rooms << named<ZRM_Rooms>("Attic");
        auto lamp = addItem("lamp");
        lamp->roomID = "ID-ATTIC";
        auto gone = std::make_shared<ZRM_Loan>();
        gone->itemID = lamp->ID;
        gone->loanedToID = "NO-SUCH-CONTACT";
        model().loans << gone;
        RoomsVC &rooms = show<RoomsVC>();
        clickRow(rooms.mainTableView, 0);
        QVERIFY(!rooms.jumpItemMenu->isEnabled() && !rooms.editItemMenu->isEnabled());
        // The rooms offer no value history.
        QVERIFY(!rooms.valueHistoryMenu->isVisible());
        clickRow(rooms.itemsTableView, 0);
        QVERIFY(rooms.jumpItemMenu->isEnabled() && rooms.editItemMenu->isEnabled());
        // A loan to a contact that is gone: the corner shows, with no name.
        auto *cell = qobject_cast<ZRCategoryCellView *>(rooms.itemsTableView->viewAtColumn(0, 0, false));
        QVERIFY(cell && cell->loanTagView->isVisible() && cell->loanTagView->toolTip().isEmpty());

        // The hover actions of an item row select it and act on the selected room, as the
        // master row's do: "Edit ..." opens the room editor (a second time closes it) ...
        rooms.itemsTableView->clearSelection();
        rooms.itemRowActions->showForRow(0);
        QCOMPARE(rooms.itemRowActions->editButton()->text(), QString("Edit ..."));
        QCOMPARE(rooms.itemRowActions->deleteButton()->text(), QString("Delete"));
        QTest::mouseClick(rooms.itemRowActions->editButton(), Qt::LeftButton);
        QCOMPARE(rooms.itemsTableView->selectedRow(), 0);
        QVERIFY(rooms.editObjectPopover() && rooms.editObjectPopover()->isShown());
        QVERIFY(!rooms.editItemPopover());
        rooms.itemRowActions->showForRow(0);
        QTest::mouseClick(rooms.itemRowActions->editButton(), Qt::LeftButton);
        KAVLO_TRY_VERIFY(!rooms.editObjectPopover());
        // ... and "Delete" asks about the room, deleting nothing yet.
        PostRecorder posted;
        rooms.itemRowActions->showForRow(0);
        QTest::mouseClick(rooms.itemRowActions->deleteButton(), Qt::LeftButton);
        QVERIFY(rooms.askDeletePopover()->isShown());
        QCOMPARE(rooms.pendingDeletion(), ZROrganiserRecord(model().rooms.first()));
        rooms.askDeletePopover()->close();
        KAVLO_TRY_VERIFY(!rooms.askDeletePopover()->isShown());
        QCOMPARE(model().rooms.size(), 1);
        QCOMPARE(model().assetscat.size(), 1);
        QVERIFY(posted.names().isEmpty());

        // The item's own commands are in its menu: go to it, edit it (a second time closes).
        rooms.jumpItemMenu->trigger();
        QCOMPARE(posted.names(), QStringList{ZRNotification::JumpToItem});
        QCOMPARE(posted.object(0).toString(), lamp->ID);
        rooms.editItemMenu->trigger();
        QVERIFY(rooms.editItemPopover() && rooms.editItemPopover()->isShown());
        QVERIFY(!rooms.editObjectPopover());
        rooms.editItemMenu->trigger();
        KAVLO_TRY_VERIFY(!rooms.editItemPopover());
        rooms.editItemMenu->trigger();
        QVERIFY(rooms.editItemPopover() && rooms.editItemPopover()->isShown());
        ZRNotificationCenter::postNotification(ZRNotification::AssetCategorySave, lamp->ID);
        KAVLO_TRY_VERIFY(!rooms.editItemPopover());

        // Double-clicking an item goes to it.
        posted.clear();
        const QRect rect = rooms.itemsTableView->visualRect(rooms.itemsTableView->model()->index(0, 0));
        QTest::mouseDClick(rooms.itemsTableView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, rect.center().y()));
        QVERIFY(posted.names().contains(ZRNotification::JumpToItem));
    }

    // The item list rebuilt on its own (its sort toggle, a loan changed elsewhere) lets go of the
    // item row: the item commands must not stay on with no item to act on.
    void itemCommandsGoOffWhenTheItemListLetsGoOfItsRow()
    {
        model().rooms << named<ZRM_Rooms>("Attic");
        for (const char *name : {"box", "lamp"})
            addItem(name)->roomID = "ID-ATTIC";
        RoomsVC &rooms = show<RoomsVC>();
        clickRow(rooms.mainTableView, 0);
        const QList<std::pair<const char *, std::function<void()>>> rebuilds{
            {"sort toggle", [&] { QTest::mouseClick(rooms.itemsSortOrderButton, Qt::LeftButton); }},
            {"loan saved", [] { ZRNotificationCenter::postNotification(ZRNotification::LoansUpdated); }},
            {"loan deleted", [] { ZRNotificationCenter::postNotification(ZRNotification::LoanDeleted); }}};
        for (const auto &[what, rebuild] : rebuilds) {
            clickRow(rooms.itemsTableView, 1);
            QVERIFY2(rooms.jumpItemMenu->isEnabled() && rooms.editItemMenu->isEnabled(), what);
            rebuild();
            QVERIFY2(!rooms.selectedInventoryItem(), what);
            QVERIFY2(!rooms.jumpItemMenu->isEnabled() && !rooms.editItemMenu->isEnabled(), what);
        }
    }

    void itemPicturesComeFromThePrimaryDocumentOnly()
    {
        model().collections << named<ZRM_Collections>("Coins");
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString thumbnail = data().dataFolder() + "/D1_t.jpg";
        QVERIFY(picture.save(thumbnail));
        auto photo = std::make_shared<ZRM_InventoryDocument>();
        photo->ID = "D1";
        photo->thumbnail = thumbnail;
        // "lost" names a primary document that is gone: no picture, though it has another one.
        for (const char *name : {"kept", "lost"}) {
            auto item = addItem(name);
            item->collectionID = "ID-COINS";
            item->PrimaryDocumentID = QString(name) == "kept" ? "D1" : "GONE";
            auto other = std::make_shared<ZRM_InventoryDocument>(*photo);
            other->ID = QString("OTHER-") + name;
            other->itemID = item->ID;
            model().documents << other;
        }
        model().documents << photo;
        CollectionsVC &collections = show<CollectionsVC>();
        clickRow(collections.mainTableView, 0);
        ZRThumbnailCache::shared().waitForDone();
        QCoreApplication::processEvents();
        auto picture0 = [&](int row) {
            auto *cell = qobject_cast<ZRCategoryCellView *>(collections.itemsTableView->viewAtColumn(0, row, false));
            return cell && cell->thumbnailView->hasImage();
        };
        QCOMPARE(shownItems(), QStringList({"kept", "lost"}));
        KAVLO_TRY_VERIFY(picture0(0));
        QVERIFY(!picture0(1));

        // The master menu's commands follow the selection.
        collections.mainTableView->clearSelection();
        Q_EMIT collections.mainTableContextMenu->aboutToShow();
        QVERIFY(!collections.editObjectMenu->isEnabled() && !collections.deleteObjectMenu->isEnabled());
        clickRow(collections.mainTableView, 0);
        Q_EMIT collections.mainTableContextMenu->aboutToShow();
        QVERIFY(collections.editObjectMenu->isEnabled() && collections.deleteObjectMenu->isEnabled());
    }

    // --- In the shell, with the sample data ----------------------------------------------------

    void theThreeScreensInTheShellWithTheSampleData()
    {
        resetShell();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        AppDelegate &shell = launch();
        ZRMainWindow *window = shell.window();
        struct Screen { ZRImageButton *ZRMainWindow::*button; const char *shot; };
        for (const Screen &s : {Screen{&ZRMainWindow::sbLCategoryBtn, "organiser_categories.png"},
                                Screen{&ZRMainWindow::sbCollectionsBtn, "organiser_collections.png"},
                                Screen{&ZRMainWindow::sbLocationBtn, "organiser_locations.png"}}) {
            // The record with the most items, so the shot shows some.
            auto *screen = showSectionWithMostItems<ZROrganiserVC>(shell, s.button);
            QVERIFY(screen);
            QVERIFY(screen->background()->RecordSelected());
            QVERIFY(saveShot(window, s.shot));
        }

        // Double-clicking an item of the list opens it in the Items screen.
        auto *locations = qobject_cast<ZROrganiserVC *>(shell.currentView());
        const QV_InventoryItemPtr item = locations->linkedItems().first();
        const QRect rect = locations->itemsTableView->visualRect(locations->itemsTableView->model()->index(0, 0));
        // Through the window, as the desktop delivers them: onto the row's picture.
        const QPoint at = locations->itemsTableView->viewport()->mapTo(window, QPoint(30, rect.center().y()));
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
        auto *items = qobject_cast<InventoryViewController *>(shell.currentView());
        QVERIFY(items);
        KAVLO_TRY_COMPARE(items->selectedInventoryItem, item);
        shell.applicationWillTerminate();
        dropShell();
    }
};

KAVLO_TEST_MAIN(OrganisersTest)
#include "tst_Organisers.moc"
