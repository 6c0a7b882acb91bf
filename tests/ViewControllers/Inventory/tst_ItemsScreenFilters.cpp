// The Items screen narrowed by its filter box: tags, location, search and packing list together,
// filters that survive a restart, stored IDs whose records are gone, the filter popover, and a
// new item that clears the box.

#include "FilterFixture.h"
#include "ItemsScreenFixture.h"
#include "Model/ZRNotificationNames.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ItemFilter.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/DXHoverButton.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

QV_InventoryItemPtr addItem(const QString &name, const QStringList &tags, const QString &locationID,
                            const QString &roomID = QString())
{
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = name.toUpper();
    item->Name = name;
    item->tags = ZRTextList(tags);
    item->locationID = locationID;
    item->roomID = roomID;
    ZRData::shared().appData->assetscat.append(item);
    return item;
}

template<class R>
std::shared_ptr<R> named(ZRRecordList<R> &list, const QString &name)
{
    auto record = kavlo::test::named<R>(name.toUpper(), name);
    list.append(record);
    return record;
}

// Five items, three tags, two locations, a category and a packing list.
void makeItemsDataSet()
{
    ZRData &store = ZRData::shared();
    store.appData = std::make_shared<ZRM_Model>();
    auto &model = *store.appData;
    model.assetscat.makePresent();
    model.documents.makePresent();
    for (const char *tag : {"Antique", "Brass", "Cedar"})
        named(model.tags, QLatin1String(tag));
    named(model.locationsArray, "Attic");
    named(model.locationsArray, "Garage");
    named(model.rooms, "Kitchen");
    named(model.packing, "Move")->itemList = ZRTextList({"LAMP", "DESK"});
    addItem("Chair", {"ANTIQUE"}, "ATTIC", "KITCHEN");
    addItem("Desk", {"BRASS"}, "GARAGE");
    addItem("Lamp", {"ANTIQUE", "BRASS"}, "ATTIC", "KITCHEN");
    addItem("Mirror", {"BRASS", "ANTIQUE", "CEDAR"}, "GARAGE");
    addItem("Shelf", {}, "ATTIC");
}

} // namespace

class ItemsScreenFiltersTest : public QObject, protected ItemsScreenFixture
{
    Q_OBJECT

    ZRInventoryFilterBox &box() { return *screen().itemFilterBox; }
    QStringList shownNames()
    {
        QCoreApplication::processEvents();
        QStringList names;
        for (int row = 0; row < screen().tableViewA->numberOfRows(); ++row)
            names << screen().getInventoryItemInRow(row)->Name;
        return names;
    }

    // The screen, active for the keyboard, with the box filtering by the attic; false when the
    // window never became active.
    bool activeWithTheAtticChosen()
    {
        QSettings settings;
        settings.setValue("filterLocationID", "ATTIC");
        settings.sync();
        InventoryViewController &items = screen();
        items.activateWindow();
        return QTest::qWaitForWindowActive(&items);
    }

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        makeItemsDataSet();
    }
    void cleanup()
    {
        m_screen.reset();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void twoTagsKeepOnlyItemsCarryingBoth()
    {
        QCOMPARE(shownNames(), QStringList({"Chair", "Desk", "Lamp", "Mirror", "Shelf"}));
        clickToken(box().filterTokenField);
        tickAndSelect(kavlo::test::contentOf<GenericSelectionVC>(box().KWTSelectionPopover), {"Brass", "Antique"});
        QCOMPARE(QSettings().value("filterTagID").toString(), QStringLiteral("ANTIQUE,BRASS"));
        QCOMPARE(shownNames(), QStringList({"Lamp", "Mirror"}));

        // Kept over a restart, with the box open on the two tokens.
        restartScreen();
        QCOMPARE(shownNames(), QStringList({"Lamp", "Mirror"}));
        QVERIFY(box().isFilterBoxOn);
        QCOMPARE(box().filterTokenField->objectValue(), QStringList({"Antique", "Brass"}));
        QCOMPARE(screen().tableViewA->y(), screen().itemFilterBox->y() + 76);
    }

    // More chosen tags than one line of the box holds: each token can still be brought into
    // sight (the wheel scrolls the tokens) and clicked. The box kept its height and cut the
    // second line of tokens in half; the lines below it could not be seen at all.
    void everyChosenTagCanBeBroughtIntoSight()
    {
        QStringList IDs;
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("Tag number %1").arg(i, 2, 10, QLatin1Char('0'));
            IDs << named(ZRData::shared().appData->tags, name)->ID;
        }
        addItem("Trunk", IDs, "ATTIC");
        QSettings settings;
        settings.setValue("filterTagID", IDs.join(QLatin1Char(',')));
        settings.sync();
        QCOMPARE(shownNames(), QStringList{"Trunk"});
        TKNTokenField *field = box().filterTokenField;
        QCOMPARE(field->objectValue().size(), 40);
        const int boxHeight = box().filterBox->height();
        QCOMPARE(screen().tableViewA->y(), box().y() + boxHeight);

        const auto inSight = [field](int index) {
            return field->visibleRegion().boundingRect().contains(field->tokenRect(index).toAlignedRect());
        };
        QVERIFY(inSight(0));
        for (int index : {39, 0}) {
            const int step = index == 0 ? 120 : -120;
            for (int turn = 0; turn < 60 && !inSight(index); ++turn) {
                // A turn of the wheel over the tokens, passed on to the parents as the
                // application passes on one that a widget leaves.
                const QPoint global = field->mapToGlobal(field->visibleRegion().boundingRect().center());
                for (QWidget *under = field; under; under = under->parentWidget()) {
                    QWheelEvent wheel(under->mapFromGlobal(global), global, QPoint(), QPoint(0, step), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(under, &wheel);
                    if (wheel.isAccepted())
                        break;
                }
                QCoreApplication::processEvents();
            }
            QVERIFY2(inSight(index), qPrintable(QStringLiteral("token %1 out of sight").arg(index)));
            // The box and the list below it stay where they were.
            QCOMPARE(box().filterBox->height(), boxHeight);
            QCOMPARE(screen().tableViewA->y(), box().y() + boxHeight);
        }
        // The keyboard brings the token it picks out into sight too: Left from none picks the last.
        QVERIFY(inSight(0));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(field->selectedTokenIndex(), 39);
        QVERIFY(inSight(39));
        for (int i = 0; i < 39; ++i)
            QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(field->selectedTokenIndex(), 0);
        QVERIFY(inSight(0));

        clickToken(field, 0);
        QVERIFY(box().KWTSelectionPopover);
        // The picker points at the tokens in sight, inside the box: the field itself is as tall
        // as all its lines, most of them scrolled away below the box, over the item list.
        KAVLO_TRY_VERIFY(box().KWTSelectionPopover->isShown());
        const QRect boxOnScreen(box().filterBox->mapToGlobal(QPoint(0, 0)), box().filterBox->size());
        const QRectF pointedAt = box().KWTSelectionPopover->backgroundView()->screenOriginRect();
        QVERIFY2(boxOnScreen.contains(pointedAt.toAlignedRect()),
                 qPrintable(QStringLiteral("points at %1,%2 %3 x %4, the box is at %5,%6 %7 x %8")
                                .arg(pointedAt.x()).arg(pointedAt.y()).arg(pointedAt.width()).arg(pointedAt.height())
                                .arg(boxOnScreen.x()).arg(boxOnScreen.y()).arg(boxOnScreen.width())
                                .arg(boxOnScreen.height())));
    }

    void filtersAndSearchNarrowTogether()
    {
        chooseDown(box().locNamesPopup); // Attic
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp", "Shelf"}));
        QTest::keyClicks(box().searchField, "a");
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp"}));
        clickToken(box().filterTokenField);
        tickAndSelect(kavlo::test::contentOf<GenericSelectionVC>(box().KWTSelectionPopover), {"Antique"});
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp"}));
        chooseDown(box().packingNamesPopup); // Move: Lamp, Desk
        QCOMPARE(shownNames(), QStringList({"Lamp"}));

        // Clear keeps the search.
        QTest::mouseClick(box().filterClearBtn, Qt::LeftButton);
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp"}));
        QCOMPARE(box().searchField->text(), QStringLiteral("a"));
        box().searchField->clear();
        QCOMPARE(shownNames().size(), 5);
    }

    void aFilterChangeKeepsOrMakesASelection()
    {
        auto selected = [this] {
            QCoreApplication::processEvents();
            QStringList names;
            for (const QModelIndex &index : screen().tableViewA->selectionModel()->selectedRows())
                names << screen().getInventoryItemInRow(index.row())->Name;
            const QString detailed = screen().itemDetails->detailPanel->nameCtl->text();
            names << (detailed.isEmpty() ? QStringLiteral("no details") : detailed);
            return names;
        };
        QCOMPARE(shownNames().size(), 5);
        screen().tableViewA->selectRowAlone(2);
        QCOMPARE(selected(), QStringList({"Lamp", "Lamp"}));

        // Still listed: kept.
        chooseDown(box().locNamesPopup); // Attic: Chair, Lamp, Shelf
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp", "Shelf"}));
        QCOMPARE(selected(), QStringList({"Lamp", "Lamp"}));
        QTest::keyClicks(box().searchField, "la");
        QCOMPARE(selected(), QStringList({"Lamp", "Lamp"}));
        box().searchField->clear();

        // Filtered out: the first row is selected and shown in the details, as on a reload.
        chooseDown(box().locNamesPopup); // Garage: Desk, Mirror
        QCOMPARE(shownNames(), QStringList({"Desk", "Mirror"}));
        QCOMPARE(selected(), QStringList({"Desk", "Desk"}));

        // Nothing left to show: nothing selected, no details.
        QTest::keyClicks(box().searchField, "zzz");
        QCOMPARE(shownNames(), QStringList());
        QCOMPARE(selected(), QStringList({"no details"}));
        box().searchField->clear();
        QCOMPARE(selected(), QStringList({"Desk", "Desk"}));
    }

    void clearAppearingMovesNoControl()
    {
        ZRInventoryFilterBox &filters = box();
        QVERIFY(filters.filterClearBtn->isHidden());
        QTest::mouseClick(filters.filterButton, Qt::LeftButton);
        QVERIFY(filters.filterPopover && filters.filterPopover->isShown());
        const QRect buttonBefore = filters.filterButton->geometry();
        const QRect onOffBefore = filters.filterOnOffbtn->geometry();
        const QRect searchBefore = filters.searchField->geometry();
        const QPointF tipBefore = filters.filterPopover->backgroundView()->screenOriginRect().center();

        chooseDown(filters.locNamesPopup); // a filter is set: Clear appears
        QCoreApplication::processEvents();
        QVERIFY(filters.filterClearBtn->isVisible());
        QCOMPARE(filters.filterButton->geometry(), buttonBefore);
        QCOMPARE(filters.filterOnOffbtn->geometry(), onOffBefore);
        QCOMPARE(filters.searchField->geometry(), searchBefore);
        // The filter popover's arrow still points at its button.
        const QRectF button(QPointF(filters.filterButton->mapToGlobal(QPoint(0, 0))), QSizeF(buttonBefore.size()));
        QCOMPARE(button.center(), tipBefore);
        QVERIFY(!filters.filterClearBtn->geometry().intersects(filters.filterButton->geometry()));
        QVERIFY(!filters.filterClearBtn->geometry().intersects(filters.filterOnOffbtn->geometry()));
    }

    void filterPopUpsShowTheirEntriesWhole()
    {
        ZRInventoryFilterBox &filters = box();
        filters.showFilterBox(true, false);
        QCoreApplication::processEvents();
        QCOMPARE(filters.collectionNamesPopup->currentText(), QStringLiteral(" - All Collections -"));
        QCOMPARE(filters.packingNamesPopup->currentText(), QStringLiteral(" - All Packing Lists -"));
        QCOMPARE(kavlo::test::cutTexts(&filters), QStringList());
        QCOMPARE(kavlo::test::cutTexts(filters.searchField), QStringList()); // its placeholder too
    }

    // A record's name may be of any length. A long one chosen in the box held the screen, and so
    // the window, wider than the screen: 1518 points on a screen 1440 wide for a location named
    // in 55 letters, the item's details beyond its edge. The pop-up's least width is now its "All"
    // entry's; short of room it ends the name in an ellipsis and names it whole in its tooltip.
    void aLongChoiceNeverWidensTheScreen()
    {
        const QString longName = QStringLiteral("The summer house by the northern lake shore, "
                                                "the second barn behind the boat shed");
        ZRData::shared().appData->locationsArray.at(1)->name = longName; // was Garage
        QSettings settings;
        settings.setValue("filterLocationID", "ATTIC");
        settings.sync();
        QVERIFY(box().isFilterBoxOn);
        QCOMPARE(box().locNamesPopup->currentText(), QStringLiteral("Attic"));
        const int usual = screen().minimumSizeHint().width();

        for (const QString way : {"chosen in the box", "stored over a restart"}) {
            if (way == QLatin1String("chosen in the box"))
                chooseDown(box().locNamesPopup);
            else
                restartScreen();
            QCoreApplication::processEvents();
            QCOMPARE(box().locNamesPopup->currentText(), longName);
            QVERIFY2(screen().minimumSizeHint().width() <= usual,
                     qPrintable(QStringLiteral("%1: least width %2, not %3")
                                    .arg(way)
                                    .arg(screen().minimumSizeHint().width())
                                    .arg(usual)));
            QVERIFY(box().width() <= screen().width());
            QVERIFY(box().locNamesPopup->toolTip().contains(longName));
        }
        QCOMPARE(shownNames(), QStringList({"Desk", "Mirror"}));
    }

    void goneRecordsStopFiltering()
    {
        QSettings settings;
        settings.setValue("filterTagID", "GONE");
        settings.setValue("filterRoomID", "GONE");
        settings.sync();
        // Every item is listed: nothing unseen narrows the list.
        QCOMPARE(shownNames().size(), 5);
        QVERIFY(!QSettings().contains("filterTagID"));
        QVERIFY(box().filterClearBtn->isHidden());
        QVERIFY(!box().isFilterBoxOn);
    }

    // A restore or Delete All while the screen shows replaces the records its pop-ups offer: a
    // choice of a record that went kept narrowing the list to nothing under its old name, and the
    // pop-ups went on offering the gone records.
    void aReplacedDataSetTakesTheChoicesOfGoneRecordsAway()
    {
        chooseDown(box().locNamesPopup); // Attic
        chooseDown(box().roomNamesPopup); // Kitchen
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp"}));
        box().showFilterBox(false, false); // closed, the list stays narrowed

        auto &locations = ZRData::shared().appData->locationsArray;
        locations.removeAt(0); // Attic
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp"})); // still in the Kitchen
        QCOMPARE(entries(box().locNamesPopup), QStringList({" - All Locations -", "Garage"}));
        QCOMPARE(box().locNamesPopup->currentIndex(), 0);
        QCOMPARE(box().roomNamesPopup->currentText(), QStringLiteral("Kitchen"));
        QVERIFY(!box().isFilterBoxOn);
        QVERIFY(box().filterClearBtn->isVisible());

        ZRData::shared().appData->rooms.clear();
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(shownNames().size(), 5);
        QCOMPARE(entries(box().roomNamesPopup), QStringList({" - All Categories -"}));
        QVERIFY(box().filterClearBtn->isHidden());
    }

    // Tab goes through the header's filter controls and the sort order beside them as they
    // stand, then into the open box; the Filter button beside the search field came only after
    // the whole box, and the sort order before the search.
    void theKeyboardMeetsTheFilterControlsInTheirOrder()
    {
        QVERIFY(activeWithTheAtticChosen());
        QVERIFY(box().isFilterBoxOn);
        box().searchField->setFocus();
        const QList<QWidget *> order{box().filterButton,           box().filterOnOffbtn,
                                     box().filterClearBtn,         screen().itemsSortMenuButton,
                                     screen().itemsSortButton,     box().locNamesPopup};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), screen().itemsSortButton);
    }

    // Clear hides once the filters are cleared; the keyboard that pressed it stays in the filter bar
    // instead of moving on to the next control (the sort order, which the next blank turned).
    void theKeyboardStaysInTheFilterBarAfterClear()
    {
        QVERIFY(activeWithTheAtticChosen());
        box().filterClearBtn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box().filterClearBtn, Qt::Key_Space);
        KAVLO_TRY_COMPARE(shownNames().size(), 5);
        QVERIFY(box().filterClearBtn->isHidden());
        QCOMPARE(QApplication::focusWidget(), box().filterOnOffbtn);
    }

    // A closed box keeps its room at 0 high and transparent: the keyboard must not go into its
    // unseen pop-ups, where an arrow key changed a filter nobody could see.
    void aClosedBoxTakesNoKeyboard()
    {
        QVERIFY(activeWithTheAtticChosen());
        QVERIFY(box().isFilterBoxOn);
        QTest::mouseClick(box().filterOnOffbtn, Qt::LeftButton);
        finishAnimations(box());
        QVERIFY(!box().isFilterBoxOn);
        screen().itemsSortButton->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!box().filterBox->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp", "Shelf"}));
        QCOMPARE(box().locNamesPopup->currentText(), QStringLiteral("Attic"));

        // Opened again, it takes the keyboard as before.
        QTest::mouseClick(box().filterOnOffbtn, Qt::LeftButton);
        finishAnimations(box());
        screen().itemsSortButton->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box().locNamesPopup);
    }

    void filterPopoverNarrowsTheList()
    {
        QTest::mouseClick(box().filterButton, Qt::LeftButton);
        auto *popover = qobject_cast<ItemFilter *>(box().filterPopover->contentViewController());
        QVERIFY(popover);
        chooseDown(popover->tagNamesPopup, 2); // Antique, Brass
        QCOMPARE(shownNames(), QStringList({"Desk", "Lamp", "Mirror"}));
        chooseDown(popover->locNamesPopup, 2); // Attic, Garage
        QCOMPARE(shownNames(), QStringList({"Desk", "Mirror"}));
        QTest::mouseClick(popover->clearButton, Qt::LeftButton);
        QCOMPARE(shownNames().size(), 5);
    }

    void aNewItemClearsTheBox()
    {
        chooseDown(box().roomNamesPopup);
        clickToken(box().filterTokenField);
        tickAndSelect(kavlo::test::contentOf<GenericSelectionVC>(box().KWTSelectionPopover), {"Brass"});
        QVERIFY(shownNames().size() < 5);

        auto item = ZRData::shared().insertNewAssetCategory("Vase", "");
        ZRNotificationCenter::defaultCenter().post(ZRNotification::NewInventoryRecordSave, QVariant::fromValue(item));
        QCOMPARE(shownNames().size(), 6);
        QCOMPARE(box().roomNamesPopup->currentIndex(), 0);
        QCOMPARE(box().filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
        QVERIFY(box().filterClearBtn->isHidden());
    }

    void screenshotItemsScreenWithOpenFilterBox()
    {
        QSettings settings;
        settings.setValue("filterLocationID", "ATTIC");
        settings.setValue("filterTagID", "ANTIQUE");
        settings.sync();
        QCOMPARE(shownNames(), QStringList({"Chair", "Lamp"}));
        finishAnimations(box());
        QVERIFY(kavlo::test::saveShot(&screen(), QStringLiteral("items_screen_filter_box.png")));
    }
};

KAVLO_TEST_MAIN(ItemsScreenFiltersTest)
#include "tst_ItemsScreenFilters.moc"
