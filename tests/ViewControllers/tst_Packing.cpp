// The Packing List screen and its editor: the lists sorted as a copy and searched by "contains",
// items added through the picker and removed with the data file following, the picker closed
// when another list is selected, failed saves shown, and the editor's item table and save.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/PackingEditControl.h"
#include "ViewControllers/Organisers/PackingViewController.h"
#include "ViewControllers/Organisers/TagsViewController.h"
#include "Views/DXAvatarImageView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImageView.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRThumbnailCache.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

using kavlo::test::contentOf;
using kavlo::test::PostRecorder;
using kavlo::test::rowTexts;
using kavlo::test::saveShot;

QStringList offered(GenericSelectionVC *picker)
{
    return kavlo::test::textsOf(picker->selectionRecords, &GenericSelectionRecord::name);
}

// Ticks the named rows and presses Select.
void choose(GenericSelectionVC *picker, const QStringList &names)
{
    for (const auto &record : picker->selectionRecords)
        record->isSelected = names.contains(record->name);
    picker->selectAndClose();
}

} // namespace

class PackingTest : public QObject, public ShellFixture, public OrganiserFixture<PackingViewController>
{
    Q_OBJECT

    QHash<QString, QString> m_ids; // item name to ID

    void addItem(const QString &name) { m_ids.insert(name, OrganiserFixture::addItem(name)->ID); }

    ZRM_PackingListPtr addList(const QString &name, const QStringList &itemIDs, const QString &note = QString())
    {
        auto list = std::make_shared<ZRM_PackingList>();
        list->ID = QStringLiteral("PL-") + name.toUpper();
        list->name = name;
        list->note = note;
        list->itemList = ZRTextList::emptyList();
        for (const QString &id : itemIDs)
            list->itemList.append(id);
        model().packing.append(list);
        return list;
    }

    QStringList ids(const QStringList &names) const
    {
        QStringList out;
        for (const QString &name : names)
            out << m_ids.value(name, name);
        return out;
    }

    static QStringList listNames(const ZRM_Model &model) { return kavlo::test::textsOf(model.packing, &ZRM_PackingList::name); }

    QStringList storedItemList(const QString &listName)
    {
        const ZRM_ModelPtr saved = reread();
        if (!saved)
            return {QStringLiteral("<unreadable>")};
        for (const auto &list : saved->packing)
            if (list->name == listName)
                return QStringList(list->itemList);
        return {QStringLiteral("<missing>")};
    }

    PackingEditControl *editor() const { return recordEditorOf<PackingEditControl>(); }

    // Gives the item a document whose thumbnail is a picture of `size`; with `primaryID`, makes
    // that the item's primary document.
    void addThumbnail(const QString &name, const QSize &size, const QString &primaryID = QString())
    {
        auto document = data().insertNewInventoryDocument(name, QString(), QString(), QString(), ZRClock::now());
        document->itemID = m_ids.value(name);
        document->thumbnail = data().dataFolder() + QLatin1Char('/') + document->ID + QStringLiteral("_t.png");
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(document->thumbnail));
        if (!primaryID.isNull())
            data().getInventoryFromID(m_ids.value(name))->PrimaryDocumentID = primaryID;
    }

    // Tent's thumbnail has a stored thumbnail's size, Lamp's is wide and Boots' small; Map's
    // primary document has none, and stove has no document.
    void addItemPictures()
    {
        addThumbnail("Tent", QSize(229, 280));
        addThumbnail("Lamp", QSize(256, 128));
        addThumbnail("Boots", QSize(20, 30));
        addThumbnail("Map", QSize(229, 280), QStringLiteral("DOC-WITHOUT-THUMBNAIL"));
    }

    // The pictures rows show of those items, by item name: read at a list row's size, never as
    // large as the stored thumbnail, and a small one not blown up.
    template<class ShownPicture>
    void checkItemPictures(ShownPicture shown)
    {
        KAVLO_TRY_VERIFY(!shown("Tent").isNull() && !shown("Lamp").isNull() && !shown("Boots").isNull());
        QCOMPARE(shown("Tent").height(), 128);
        QVERIFY(shown("Tent").width() < 128);
        QCOMPARE(shown("Lamp").width(), 128);
        QVERIFY(shown("Lamp").height() < 128);
        QCOMPARE(shown("Boots").size(), QSize(20, 30));
        ZRThumbnailCache::shared().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(shown("Map").isNull());
        QVERIFY(shown("stove").isNull());
    }

    // The editor of the screen's first list, opened with the bar's Edit button; null when none opens.
    PackingEditControl *editFirstList(PackingViewController &screen)
    {
        clickRow(screen.mainTableView, 0);
        QTest::mouseClick(screen.editButtonL, Qt::LeftButton);
        return editor();
    }

    // Presses the editor's Save while a folder stands where the data file goes and checks that the
    // editor tells of the failure; then the data file can be written again.
    void pressSaveWhileTheDataFileCannotBeWritten(PackingViewController &screen, PackingEditControl *edit)
    {
        QDir().mkpath(data().dataFilePath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QVERIFY(!edit->errorLabel->isHidden());
        QDir(data().dataFilePath()).removeRecursively();
    }

private Q_SLOTS:
    void init()
    {
        m_ids.clear();
        setUpStore();
        for (const char *name : {"Tent", "stove", "Lamp", "Boots", "Map"})
            addItem(QLatin1String(name));
    }

    void cleanup() { tearDownScreen(); }

    // --- The master list -------------------------------------------------------------------------

    void listsAreSortedAsACopyWhileASaveHoldsTheStore()
    {
        addList("lake", {}, "summer");
        addList("Beach trip", {});
        addList("alps", {});
        // A save on its worker holds the store: the screen sorts what it shows, not the store.
        QSemaphore held, release;
        QThread *saver = QThread::create([&] {
            QMutexLocker locker(&m_data->storeLock());
            held.release();
            release.acquire();
        });
        saver->start();
        held.acquire();
        PackingViewController &screen = show();
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"alps", "Beach trip", "lake"}));
        QCOMPARE(listNames(model()), QStringList({"lake", "Beach trip", "alps"}));
        release.release();
        saver->wait();
        delete saver;

        // Once the store is free the data set takes the shown order, and a reversed sort reaches
        // the data file.
        QTest::mouseClick(screen.sortOrderButton, Qt::LeftButton);
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"lake", "Beach trip", "alps"}));
        QCOMPARE(listNames(model()), QStringList({"lake", "Beach trip", "alps"}));
        QTest::mouseClick(screen.sortOrderButton, Qt::LeftButton);
        QCOMPARE(listNames(model()), QStringList({"alps", "Beach trip", "lake"}));
        QVERIFY(!m_data->saveData(false).has_value());
        QCOMPARE(listNames(*reread()), QStringList({"alps", "Beach trip", "lake"}));
    }

    void searchFindsTheTextInsideTheNameAndWithAllFieldsInTheNote()
    {
        addList("Beach trip", {});
        addList("lake", {}, "beach towels");
        addList("alps", {});
        PackingViewController &screen = show();
        screen.searchField->setText("ACH");
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"Beach trip"}));
        screen.searchAllCheckbox->click();
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"Beach trip", "lake"}));
        screen.searchField->setText("\"ps");
        QVERIFY(rowTexts(screen.mainTableView).isEmpty());
    }

    // --- Items of a list ---------------------------------------------------------------------------

    void addingItemsPutsTheChosenFirstAndDropsItemsThatAreGone()
    {
        addList("Camp", ids({"Tent", "GONE-ID"}));
        PackingViewController &screen = show();
        QVERIFY(!screen.addItemsBtn->isEnabled());
        clickRow(screen.mainTableView, 0);
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Tent"}));
        QVERIFY(screen.addItemsBtn->isEnabled());

        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        GenericSelectionVC *picker = contentOf<GenericSelectionVC>(screen.selectionPopover());
        QVERIFY(picker);
        // Not the item shown; the rest in the data set's order.
        QCOMPARE(offered(picker), QStringList({"stove", "Lamp", "Boots", "Map"}));
        choose(picker, {"Map", "stove"});
        QVERIFY(!screen.selectionPopover());
        QCOMPARE(QStringList(model().packing.first()->itemList), ids({"stove", "Map", "Tent"}));
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Map", "stove", "Tent"}));
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(storedItemList("Camp"), ids({"stove", "Map", "Tent"}));

        // An empty choice closes the picker and changes nothing; a second press toggles it.
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(screen.selectionPopover()), {});
        QVERIFY(!screen.selectionPopover());
        QCOMPARE(QStringList(model().packing.first()->itemList), ids({"stove", "Map", "Tent"}));
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        QVERIFY(screen.selectionPopover() && screen.selectionPopover()->isShown());
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!screen.selectionPopover() || !screen.selectionPopover()->isShown());
    }

    // The picker holds a small picture for every item it offers.
    void thePickerHoldsSmallPicturesOfTheItems()
    {
        addItemPictures();
        addList("Camp", {});
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        GenericSelectionVC *picker = contentOf<GenericSelectionVC>(screen.selectionPopover());
        QVERIFY(picker);
        // Nothing is read while the picker opens (10,000 pictured items held the screen for
        // seconds): each row's picture comes, read off the GUI thread, as the row is in sight.
        for (const auto &record : picker->selectionRecords)
            QVERIFY(record->image.isNull());
        const QStringList rows = offered(picker);
        checkItemPictures([&](const char *name) {
            GenericSelCellView *cell = picker->cellAtRow(int(rows.indexOf(QString::fromLatin1(name))));
            return cell ? cell->photoField->avImage() : QImage();
        });
    }

    void removingAnItemTakesEveryEntryOfItAndKeepsTheRest()
    {
        addList("Camp", ids({"Lamp", "Tent", "GONE-ID", "Lamp"}));
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        QVERIFY(!screen.removeItemsBtn->isEnabled());
        clickRow(screen.itemsTableView, 0); // Lamp
        QVERIFY(screen.removeItemsBtn->isEnabled());
        QTest::mouseClick(screen.removeItemsBtn, Qt::LeftButton);
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Tent"}));
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(storedItemList("Camp"), ids({"Tent", "GONE-ID"}));
    }

    // The Tags screen narrowed to a packing list follows items added to and removed from that
    // list here.
    void theTagsScreenFollowsItemsAddedAndRemovedHere()
    {
        auto fragile = kavlo::test::named<ZRM_Tags>(QStringLiteral("TAG-FRAGILE"), QStringLiteral("Fragile"));
        model().tags.append(fragile);
        for (const QV_InventoryItemPtr &item : std::as_const(model().assetscat))
            item->tags = ZRTextList({fragile->ID});
        addList("Camp", ids({"Tent"}));
        QSettings().setValue("TagsSearchfilterPackingID", "PL-CAMP");
        TagsViewController tags(data());
        QVERIFY(kavlo::test::showExposed(tags, QSize(1100, 640)));
        clickRow(tags.mainTableView, 0);
        QCOMPARE(rowTexts(tags.itemsTableView), QStringList({"Tent"}));

        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(screen.selectionPopover()), {"Map"});
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_COMPARE(rowTexts(tags.itemsTableView), QStringList({"Map", "Tent"}));

        clickRow(screen.itemsTableView, 1); // Tent
        QTest::mouseClick(screen.removeItemsBtn, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_COMPARE(rowTexts(tags.itemsTableView), QStringList({"Map"}));
    }

    void afterARemovalNoRowLooksSelectedWhileTheItemCommandsAreOff()
    {
        addList("Camp", ids({"Lamp", "Tent", "Map", "Boots"}));
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        clickRow(screen.itemsTableView, 2); // Map
        QTest::mouseClick(screen.removeItemsBtn, Qt::LeftButton);
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Boots", "Lamp", "Tent"}));
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        // The rows were rebuilt and the item commands are off: no row may look selected, or a
        // click on it would change nothing and leave Remove off.
        QCOMPARE(screen.itemsTableView->selectedRow(), -1);
        clickRow(screen.itemsTableView, 0);
        QVERIFY(screen.removeItemsBtn->isEnabled());
        QTest::mouseClick(screen.removeItemsBtn, Qt::LeftButton);
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Lamp", "Tent"}));
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
    }

    // Remove turns itself off once its item is gone; the keyboard that pressed it stays with the
    // items instead of moving on to whatever follows in the window (in the shell, the sidebar,
    // where the next blank would open another section).
    void theKeyboardStaysWithTheItemsAfterRemove()
    {
        addList("Camp", ids({"Lamp", "Tent"}));
        PackingViewController &screen = show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        clickRow(screen.mainTableView, 0);
        clickRow(screen.itemsTableView, 0); // Lamp
        screen.removeItemsBtn->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), screen.removeItemsBtn);
        QTest::keyClick(screen.removeItemsBtn, Qt::Key_Space);
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Tent"}));
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QVERIFY(!screen.removeItemsBtn->isEnabled());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus == screen.itemsTableView || screen.itemsTableView->isAncestorOf(focus),
                 focus ? focus->metaObject()->className() : "no widget");
    }

    // Tab met the item commands only after the items, though they stand above them.
    void tabReachesTheItemCommandsAsTheyStand()
    {
        addList("Camp", ids({"Lamp"}));
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        clickRow(screen.itemsTableView, 0);
        const QList<QWidget *> reached = kavlo::test::tabWalk(&screen, screen.deleteButtonL);
        QList<qsizetype> at;
        for (QWidget *control : {static_cast<QWidget *>(screen.addItemsBtn), static_cast<QWidget *>(screen.removeItemsBtn),
                                 static_cast<QWidget *>(screen.itemsSortOrderButton),
                                 static_cast<QWidget *>(screen.itemsTableView)})
            at << reached.indexOf(control);
        QCOMPARE(at, (QList<qsizetype>{1, 2, 3, 4}));
    }

    void thePickerClosesWhenAnotherListIsSelected()
    {
        addList("Alps", ids({"Tent"}));
        addList("Beach", ids({"Boots"}));
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        QPointer<GenericSelectionVC> picker = contentOf<GenericSelectionVC>(screen.selectionPopover());
        QVERIFY(picker);
        clickRow(screen.mainTableView, 1);
        QVERIFY(!screen.selectionPopover());
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        // A late choice from that picker lands nowhere.
        if (picker)
            choose(picker, {"Map"});
        QCOMPARE(QStringList(model().packing.at(0)->itemList), ids({"Tent"}));
        QCOMPARE(QStringList(model().packing.at(1)->itemList), ids({"Boots"}));
    }

    void itemRowsOfferTheValueHistoryAndTheirHoverActionsActOnTheList()
    {
        addList("Hike", ids({"Tent", "Map"}));
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Map", "Tent"}));
        QVERIFY(screen.valueHistoryMenu->isVisible());
        clickRow(screen.itemsTableView, 1);
        screen.valueHistoryMenu->trigger();
        QVERIFY(screen.categoryLogPopover() && screen.categoryLogPopover()->isShown());
        auto *logs = qobject_cast<ZRCategoryLogsController *>(screen.categoryLogPopover()->contentViewController());
        QVERIFY(logs);
        QCOMPARE(logs->categoryNameLbl->text(), QString("Tent"));
        screen.valueHistoryMenu->trigger();
        KAVLO_TRY_VERIFY(!screen.categoryLogPopover());

        // "Delete" beside an item row selects the row and asks about the list; nothing goes yet.
        screen.itemRowActions->showForRow(0);
        QTest::mouseClick(screen.itemRowActions->deleteButton(), Qt::LeftButton);
        QCOMPARE(screen.itemsTableView->selectedRow(), 0);
        QVERIFY(screen.askDeletePopover()->isShown());
        QCOMPARE(screen.pendingDeletion(), ZROrganiserRecord(model().packing.first()));
        screen.askDeletePopover()->close();
        KAVLO_TRY_VERIFY(!screen.askDeletePopover()->isShown());
        QCOMPARE(model().packing.first()->itemList, ZRTextList(ids({"Tent", "Map"})));
        // "Edit ..." opens the list's editor.
        screen.itemRowActions->showForRow(1);
        QTest::mouseClick(screen.itemRowActions->editButton(), Qt::LeftButton);
        QVERIFY(editor());
        QCOMPARE(editor()->packingRecord, model().packing.first());
        screen.editObjectPopover()->close();
    }

    void failedSavesAfterItemChangesAndDeletesAreShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("remove") << "remove";
        QTest::newRow("delete") << "delete";
    }

    void failedSavesAfterItemChangesAndDeletesAreShown()
    {
        QFETCH(QString, action);
        addList("Camp", ids({"Tent"}));
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 0);
        checkFailedSaveIsShown(screen, [&] {
            if (action == "add") {
                QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
                choose(contentOf<GenericSelectionVC>(screen.selectionPopover()), {"Map"});
            } else if (action == "remove") {
                clickRow(screen.itemsTableView, 0);
                QTest::mouseClick(screen.removeItemsBtn, Qt::LeftButton);
            } else {
                QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
                auto *question = qobject_cast<KWTConfirmPopoverVC *>(screen.askDeletePopover()->contentViewController());
                QTest::mouseClick(question->okButton, Qt::LeftButton);
            }
        }, action == "delete");
        QCOMPARE(model().packing.size(), 1);
        QCOMPARE(screen.mainTableView->numberOfRows(), 1);
    }

    void deletingAListRemovesItFromTheDataFile()
    {
        addList("Alps", {});
        addList("Beach", {});
        QVERIFY(!m_data->saveData(false).has_value());
        PackingViewController &screen = show();
        clickRow(screen.mainTableView, 1);
        QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(screen.askDeletePopover()->contentViewController());
        QVERIFY(question);
        QTest::mouseClick(question->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"Alps"}));
        QCOMPARE(listNames(*reread()), QStringList({"Alps"}));
    }

    // --- The editor --------------------------------------------------------------------------------

    void theEditorShowsItemsByNameAndSavesTheTableOrder()
    {
        addList("Camp", ids({"Tent", "GONE-ID", "stove", "Boots"}), "first week");
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        QCOMPARE(edit->titleLabel->text(), QString("Edit Packing List"));
        QCOMPARE(edit->descCtl->text(), QString("first week"));
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"Boots", "stove", "Tent"}));

        // The picker offers only what the table lacks and appends the choice unsorted.
        QTest::mouseClick(edit->addItemsBtn, Qt::LeftButton);
        GenericSelectionVC *picker = contentOf<GenericSelectionVC>(edit->selectionPopover());
        QVERIFY(picker);
        QCOMPARE(offered(picker), QStringList({"Lamp", "Map"}));
        choose(picker, {"Map", "Lamp"});
        QVERIFY(!edit->selectionPopover());
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"Boots", "stove", "Tent", "Lamp", "Map"}));

        // Several rows removed at once.
        clickRow(edit->itemsTableView, 0);
        clickRow(edit->itemsTableView, 2, Qt::ControlModifier);
        QVERIFY(edit->removeItemBtn->isEnabled());
        QTest::mouseClick(edit->removeItemBtn, Qt::LeftButton);
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"stove", "Lamp", "Map"}));
        QVERIFY(!edit->removeItemBtn->isEnabled());

        PostRecorder posted;
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, ZRNotification::PListRecordSave}));
        KAVLO_TRY_VERIFY(!screen.editObjectPopover());
        QCOMPARE(storedItemList("Camp"), ids({"stove", "Lamp", "Map"}));
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Lamp", "Map", "stove"}));
    }

    // The editor's rows take their pictures from the thumbnail cache, read off the GUI thread at
    // the size of a list row, as the screen's own rows do: not the stored thumbnails whole.
    void theEditorsRowsShowPicturesReadOffTheGuiThread()
    {
        addItemPictures();
        addList("Camp", ids({"Tent", "Lamp", "Boots", "Map", "stove"}));
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        const QStringList rows = rowTexts(edit->itemsTableView);
        checkItemPictures([&](const char *name) {
            auto *cell = qobject_cast<ZRCategoryCellView *>(
                edit->itemsTableView->viewAtColumn(0, int(rows.indexOf(QString::fromLatin1(name))), false));
            return cell && cell->thumbnailView ? cell->thumbnailView->image() : QPixmap();
        });
    }

    // The editor's Remove turns itself off once its items are gone; the keyboard that pressed it
    // stays with the items instead of moving on to Cancel, where the next blank dropped the edit.
    void theEditorKeepsTheKeyboardWithItsItemsAfterRemove()
    {
        addList("Camp", ids({"Tent", "stove"}));
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        QWidget *editor = edit->window();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        clickRow(edit->itemsTableView, 0);
        edit->removeItemBtn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit->removeItemBtn, Qt::Key_Space);
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"Tent"}));
        QVERIFY(!edit->removeItemBtn->isEnabled());
        QWidget *focus = editor->focusWidget();
        QVERIFY2(focus == edit->itemsTableView || edit->itemsTableView->isAncestorOf(focus),
                 focus ? qPrintable(focus->objectName()) : "no widget");
    }

    void theEditorKeepsItemChangesMadeOnTheScreenWhileItWasOpen()
    {
        addList("Camp", ids({"Tent", "stove", "Boots"}));
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"Boots", "stove", "Tent"}));

        // On the screen, with the editor open: Tent removed, Map added.
        clickRow(screen.itemsTableView, 2); // Tent
        QTest::mouseClick(screen.removeItemsBtn, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(screen.selectionPopover()), {"Map"});
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Boots", "Map", "stove"}));

        // In the editor: Boots removed, Lamp added, a new name. Its save keeps both changes.
        clickRow(edit->itemsTableView, 0); // Boots
        QTest::mouseClick(edit->removeItemBtn, Qt::LeftButton);
        QTest::mouseClick(edit->addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(edit->selectionPopover()), {"Lamp"});
        edit->nameCtl->setText("Camp 2");
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_VERIFY(!screen.editObjectPopover());
        QCOMPARE(storedItemList("Camp 2"), ids({"stove", "Lamp", "Map"}));
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Lamp", "Map", "stove"}));
    }

    void theEditorsSaveAfterAFailedOneWritesTheTableAsItIsThen()
    {
        addList("Camp", ids({"Tent", "Boots"}));
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        QTest::mouseClick(edit->addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(edit->selectionPopover()), {"Map"});
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"Boots", "Tent", "Map"}));

        // The save fails. Then Lamp is put on the list on the screen, Map and Boots are taken off
        // in the editor, and the editor's next save works: it keeps both changes.
        pressSaveWhileTheDataFileCannotBeWritten(screen, edit);
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(screen.selectionPopover()), {"Lamp"});
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        clickRow(edit->itemsTableView, 0); // Boots
        clickRow(edit->itemsTableView, 2, Qt::ControlModifier); // Map
        QTest::mouseClick(edit->removeItemBtn, Qt::LeftButton);
        QCOMPARE(rowTexts(edit->itemsTableView), QStringList({"Tent"}));
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_VERIFY(!screen.editObjectPopover());
        QCOMPARE(storedItemList("Camp"), ids({"Tent", "Lamp"}));
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Lamp", "Tent"}));
    }

    void givingUpAfterAFailedSaveKeepsWhatTheScreenChangedMeanwhile()
    {
        addList("Camp", ids({"Tent", "Boots"}));
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        // In the editor: Boots off, Map on, a new name; the save fails.
        clickRow(edit->itemsTableView, 0); // Boots
        QTest::mouseClick(edit->removeItemBtn, Qt::LeftButton);
        QTest::mouseClick(edit->addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(edit->selectionPopover()), {"Map"});
        edit->nameCtl->setText("Camp 2");
        pressSaveWhileTheDataFileCannotBeWritten(screen, edit);

        // On the screen, Lamp is put on the list and saved; then the editor is given up.
        QTest::mouseClick(screen.addItemsBtn, Qt::LeftButton);
        choose(contentOf<GenericSelectionVC>(screen.selectionPopover()), {"Lamp"});
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QTest::mouseClick(edit->cancelButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_VERIFY(!screen.editObjectPopover() || !screen.editObjectPopover()->isShown());

        // The editor's change is gone, the screen's stays: in memory and in the data file.
        const ZRM_PackingListPtr list = model().packing.first();
        QCOMPARE(list->name, QStringLiteral("Camp"));
        QCOMPARE(QStringList(list->itemList), ids({"Lamp", "Tent", "Boots"}));
        QCOMPARE(storedItemList("Camp"), ids({"Lamp", "Tent", "Boots"}));
        QCOMPARE(rowTexts(screen.itemsTableView), QStringList({"Boots", "Lamp", "Tent"}));
    }

    void theEditorIsWalkedWithTabInTheOrderItShows()
    {
        addList("Camp", ids({"Tent", "stove"}));
        PackingViewController &screen = show();
        PackingEditControl *edit = editFirstList(screen);
        QVERIFY(edit);
        // From the name down: the note, the items and their buttons, then Cancel and Save.
        QList<QWidget *> reached{edit->nameCtl};
        for (QWidget *w = edit->nameCtl->nextInFocusChain(); w != edit->nameCtl && reached.size() < 7;
             w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(edit) && edit->isAncestorOf(w))
                reached.append(w);
        QCOMPARE(reached, (QList<QWidget *>{edit->nameCtl, edit->descCtl, edit->itemsTableView, edit->addItemsBtn,
                                            edit->removeItemBtn, edit->cancelButton, edit->saveButton}));
    }

    void theEditorChecksTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("spaces only") << " \t " << "A Packing List name cannot be empty!";
        QTest::newRow("another list's name") << "Beach" << "A Packing List with the same name already exists!";
        QTest::newRow("other case") << "beach" << "";
        QTest::newRow("trailing space") << "Beach " << "";
    }

    void theEditorChecksTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        addList("Beach", {});
        PackingViewController &screen = show();
        QTest::mouseClick(screen.addButtonL, Qt::LeftButton);
        PackingEditControl *edit = editor();
        QVERIFY(edit);
        QCOMPARE(edit->titleLabel->text(), QString("Add a new Packing List"));
        edit->nameCtl->setText(name);
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        if (!error.isEmpty()) {
            QVERIFY(!edit->errorLabel->isHidden());
            QCOMPARE(edit->errorLabel->text(), error);
            QCOMPARE(model().packing.size(), 1);
            screen.editObjectPopover()->close();
            return;
        }
        KAVLO_TRY_VERIFY(!screen.editObjectPopover());
        QCOMPARE(model().packing.size(), 2);
        QVERIFY(listNames(*reread()).contains(name)); // kept as typed
    }

    // --- In the shell ----------------------------------------------------------------------------

    void thePackingListSectionInTheShellWithTheSampleData()
    {
        resetShell();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        AppDelegate &shell = launch();
        auto *screen = showSectionWithMostItems<PackingViewController>(shell, &ZRMainWindow::sbLineBtn);
        QVERIFY(screen);
        QVERIFY(screen->background()->RecordSelected());
        QVERIFY(screen->addItemsBtn->isEnabled());
        QVERIFY(saveShot(shell.window(), "packing_screen.png"));

        QTest::mouseClick(screen->editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen->editObjectPopover() && screen->editObjectPopover()->isShown());
        auto *edit = qobject_cast<PackingEditControl *>(screen->editObjectPopover()->contentViewController());
        QVERIFY(edit);
        QCOMPARE(edit->itemsTableView->numberOfRows(), int(screen->linkedItems().size()));
        ZRThumbnailCache::shared().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(saveShot(edit->window(), "packing_editor.png"));
        screen->editObjectPopover()->close();
        shell.applicationWillTerminate();
        dropShell();
    }
};

KAVLO_TEST_MAIN(PackingTest)
#include "tst_Packing.moc"
