// The Items screen's filter box: its start from the unprefixed settings, opening and closing with
// the item table's top, choices that go through "ItemFilterChangeEvent" to the settings and a
// reload, Clear, the tag picker, the filter popover whose choices reach the box, and pictures of
// the open box.

#include "FilterFixture.h"
#include "Model/ZRNotificationNames.h"
#include "TestSupport.h"
#include "ViewControllers/Inventory/ItemFilterVC.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "Views/DXHoverButton.h"
#include "Views/ZRColorUtilities.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One key for each kind of filter the box holds. The Clear test stores a value under each of them
// and then walks this list, so a key left out here would go unchecked.
const QStringList FilterKeys{"filterLocationID", "filterRoomID", "filterCollectionID", "filterTagID",
                             "filterPackingID"};

// The box over a stand-in for the item table, as the screen holds it.
struct ItemsScreen
{
    // The layout makes this window the parent of the header, the box and the table, so its
    // destructor deletes them. The raw pointers below own nothing and must not outlive it.
    QWidget window;
    ZRInventoryFilterBox *box;
    QFrame *table = new QFrame;
    int reloads = 0;

    // The constructor ends by showing the window, so a test that wants a stored filter must write
    // the settings before it builds the screen. The store must outlive the screen, which is why
    // the tests declare their FilterData first.
    explicit ItemsScreen(ZRData &store)
    {
        box = new ZRInventoryFilterBox(store);
        auto *header = new QWidget;
        // The header is as high as the table's closed top, so with the box 0 high the table starts
        // exactly there.
        header->setFixedHeight(ZRInventoryFilterBox::kTableTopClosed);
        auto *bar = new QHBoxLayout(header);
        box->addBarControlsTo(bar);
        auto *layout = new QVBoxLayout(&window);
        // Any margin or spacing would be added to the table's y, which isOpenAsStored compares
        // with an exact number.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(header);
        layout->addWidget(box);
        // The table takes all the height left over, so its top moves as the box grows or shrinks.
        layout->addWidget(table, 1);
        table->setFrameShape(QFrame::StyledPanel);
        // isOpenAsStored is given only the box and finds the table in the box's window by this
        // name.
        table->setObjectName(QStringLiteral("itemTable"));
        // Connected before the first showing, so a reload requested while the screen appears is
        // counted too. That makes a count of 0 after the start meaningful.
        QObject::connect(box, &ZRInventoryFilterBox::reloadRequested, box, [this] { ++reloads; });
        window.resize(760, 300);
        show();
    }
    void show()
    {
        window.show();
        // An unexposed window only logs a warning and the test runs on, so read a later size or
        // visibility failure together with this message.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the screen was not shown");
    }
    // The screen shown again after another section.
    void showAgain()
    {
        // show() does nothing on a window that is already visible. Hiding it first gives the box a
        // new showing, at which it takes up what changed in the store and the settings.
        window.hide();
        show();
    }
};

// Checks the open state at its final values, without finishing animations: after a start with a
// stored filter the box must already be fully open. The table's y is 142, of which the box takes
// 76, leaving 66 for the header. The box has to sit in an ItemsScreen, since the table is looked
// up by name in its window.
bool isOpenAsStored(const ZRInventoryFilterBox *box)
{
    QCoreApplication::processEvents(); // the table follows the box
    return box->isFilterBoxOn && box->window()->findChild<QFrame *>("itemTable")->y() == 142 && box->filterBox->isVisible() && box->filterHeight() == 76
        && box->itemsTableTop() == 142 && box->filterBoxOpacity()->opacity() == 1.0
        && box->filterOnOffbtn->property("imageName").toString() == "FilterN";
}

} // namespace

// Tests of the box drive its real widgets and then compare three things: the box's own fields, the
// stored settings, and the number of posts and reloads. They build the FilterData, then the
// settings, then the screen, and locals are destroyed in reverse, so the screen goes before the
// store it refers to.
class TestInventoryFilterBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. A filter left in the
    // settings by one test would otherwise open the box in the next.
    void init() { clearSettings(); }

    void startsClosedWithoutFilters();
    void storedCategoryOpensTheBoxUntilItIsDeleted();
    void closingKeepsTheFilters();
    void choicesStoreAllFiveKeysAndReload();
    void staleTagStopsFiltering();
    void clearRemovesTheKeysAndKeepsSearch();
    void foreignPickerLeavesTheFilters();
    void filterPopoverChoicesReachTheBox();
    void springs_data();
    void springs();
    void screenshotOpenFilterBoxes();
};

void TestInventoryFilterBox::startsClosedWithoutFilters()
{
    FilterData data;
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;

    QVERIFY(box->ConfigPrefix.isEmpty());
    QVERIFY(!box->isFilterBoxOn);
    QCOMPARE(box->itemsTableTop(), ZRInventoryFilterBox::kTableTopClosed);
    QCOMPARE(box->filterHeight(), 0);
    // isHidden() asks whether the button itself was hidden; !isVisible() would also hold if merely
    // a parent were hidden.
    QVERIFY(box->filterClearBtn->isHidden());
    for (QComboBox *popup : {box->locNamesPopup, box->roomNamesPopup, box->collectionNamesPopup, box->packingNamesPopup})
        QCOMPARE(popup->currentIndex(), 0);
    QCOMPARE(box->packingNamesPopup->currentText(), QStringLiteral(" - All Packing Lists -"));
    // With no tag chosen the field holds this prompt as its one token, so "no tags" is never an
    // empty list in these tests.
    QCOMPARE(box->filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QCOMPARE(screen.reloads, 0);
}

void TestInventoryFilterBox::storedCategoryOpensTheBoxUntilItIsDeleted()
{
    FilterData data;
    setSetting("filterRoomID", data.office->ID);
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;

    QVERIFY(isOpenAsStored(box));
    QCOMPARE(box->roomNamesPopup->currentText(), QStringLiteral("Office"));
    QCOMPARE(box->filterRoomRow, data.office);
    QVERIFY(box->filterClearBtn->isVisible());

    // Deleted elsewhere: the next showing no longer filters by it; the key waits for a write.
    data.store.deleteRoom(data.office);
    screen.showAgain();
    QCOMPARE(box->roomNamesPopup->currentText(), QStringLiteral(" - All Categories -"));
    // The absent filter is a null string, not just an empty one.
    QVERIFY(box->filterRoomID.isNull());
    QVERIFY(box->filterClearBtn->isHidden());
    QCOMPARE(setting("filterRoomID").toString(), data.office->ID);
    // A choice writes all five filters, not only its own: choosing a location also writes the now
    // null category, and that removes the key the deleted room had left behind.
    chooseDown(box->locNamesPopup);
    QVERIFY(!setting("filterRoomID").isValid());
}

void TestInventoryFilterBox::closingKeepsTheFilters()
{
    FilterData data;
    setSetting("filterCollectionID", data.coins->ID);
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;
    QVERIFY(isOpenAsStored(box));

    QTest::mouseClick(box->filterOnOffbtn, Qt::LeftButton);
    // The flag changes at the click while height, table top and opacity follow in animations, so
    // the sizes can be compared only after finishAnimations.
    QVERIFY(!box->isFilterBoxOn);
    QVERIFY(box->animationForKey("filtersBoxAnimate2"));
    QVERIFY(box->animationForKey("itemsTableAnimate2"));
    QVERIFY(box->animationForKey("fade"));
    QCOMPARE(box->filterOnOffbtn->property("imageName").toString(), QStringLiteral("FilterS"));
    finishAnimations(*box);
    QCOMPARE(box->filterHeight(), 0);
    QCOMPARE(box->itemsTableTop(), ZRInventoryFilterBox::kTableTopClosed);
    QCOMPARE(box->filterBoxOpacity()->opacity(), 0.0);
    QVERIFY(!box->filterBox->isHidden()); // it stays, transparent and 0 high
    // Closing changes no filter.
    QCOMPARE(box->filterCollectionID, data.coins->ID);
    QVERIFY(box->filterClearBtn->isVisible());
    QCOMPARE(screen.reloads, 0);

    // Whether the box is open at a showing follows from the stored filters, not from the last
    // click: it was closed by hand, yet the collection still filters, so it opens again.
    screen.showAgain();
    QVERIFY(isOpenAsStored(box));

    // Opening by hand springs the table down with the box.
    QTest::mouseClick(box->filterOnOffbtn, Qt::LeftButton);
    QTest::mouseClick(box->filterOnOffbtn, Qt::LeftButton);
    QVERIFY(box->animationForKey("itemsTableAnimate1"));
    QVERIFY(!box->animationForKey("itemsTableAnimate2"));
    finishAnimations(*box);
    QVERIFY(isOpenAsStored(box));
}

void TestInventoryFilterBox::choicesStoreAllFiveKeysAndReload()
{
    FilterData data;
    setSetting("TagsSearchfilterTagID", "TAGG"); // the tags screen's filter is its own
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;
    kavlo::test::PostRecorder posts;

    // Each step down the list is a choice of its own, so two steps give two posts and two reloads,
    // and the last one decides what is stored.
    chooseDown(box->collectionNamesPopup, 2); // Stamps, then Coins
    QCOMPARE(posts.countOf(ZRNotification::ItemFilterChangeEvent), 2);
    QCOMPARE(screen.reloads, 2);
    QCOMPARE(setting("filterCollectionID").toString(), data.coins->ID);
    QVERIFY(box->filterClearBtn->isVisible());

    clickToken(box->filterTokenField);
    GenericSelectionVC *picker = kavlo::test::contentOf<GenericSelectionVC>(box->KWTSelectionPopover);
    QVERIFY(picker);
    QVERIFY(!picker->selectionRecords[2]->isSelected);
    tickAndSelect(picker, {"Blue", "Red"});
    QVERIFY(!box->KWTSelectionPopover);
    QCOMPARE(posts.countOf(ZRNotification::ItemFilterChangeEvent), 3);
    // Two ticked tags are still one choice: the count goes from 2 to 3, not to 4.
    QCOMPARE(screen.reloads, 3);
    // The IDs come in the order of the tag list, Red (TAGAB) before Blue (TAGA), although the test
    // names Blue first. TAGA is also the beginning of TAGAB, so IDs must be compared whole and not
    // as parts of the joined string.
    QCOMPARE(box->filterTagID, QStringLiteral("TAGAB,TAGA"));
    QCOMPARE(setting("filterTagID").toString(), QStringLiteral("TAGAB,TAGA"));
    QCOMPARE(box->filterTokenField->objectValue(), QStringList({"Red", "Blue"}));
    QCOMPARE(setting("filterCollectionID").toString(), data.coins->ID);
    QCOMPARE(setting("TagsSearchfilterTagID").toString(), QStringLiteral("TAGG"));

    chooseDown(box->packingNamesPopup);
    QCOMPARE(setting("filterPackingID").toString(), data.camping->ID);
    // A filter nobody chose has no key at all; it is not stored as an empty value.
    QVERIFY(!setting("filterLocationID").isValid());
}

// Tags differ from the other filters here. A deleted room's key stays until the next write, while
// a deleted tag's ID is taken out of the setting as soon as the box is shown.
void TestInventoryFilterBox::staleTagStopsFiltering()
{
    FilterData data;
    setSetting("filterTagID", "TAGA,TAGG");
    data.store.deleteTagRecord(data.blue);
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;

    // The deleted tag's ID no longer filters: no token shows it and the setting lost it.
    QCOMPARE(box->filterTagID, QStringLiteral("TAGG"));
    QCOMPARE(setting("filterTagID").toString(), QStringLiteral("TAGG"));
    QCOMPARE(box->filterTokenField->objectValue(), QStringList{"Green"});

    data.store.deleteTagRecord(data.green);
    screen.showAgain();
    // With the last tag gone the list becomes null and its key is removed, rather than leaving an
    // empty string stored.
    QVERIFY(box->filterTagID.isNull());
    QVERIFY(!setting("filterTagID").isValid());
    QCOMPARE(box->filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QVERIFY(box->filterClearBtn->isHidden());
}

void TestInventoryFilterBox::clearRemovesTheKeysAndKeepsSearch()
{
    FilterData data;
    setSetting("filterLocationID", data.garage->ID);
    setSetting("filterRoomID", data.kitchen->ID);
    setSetting("filterCollectionID", data.coins->ID);
    setSetting("filterTagID", "TAGAB");
    setSetting("filterPackingID", data.beach->ID);
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;
    QTest::keyClicks(box->searchField, "lamp");
    QCOMPARE(box->incSearchText, QStringLiteral("lamp"));
    // Typing may have requested reloads of its own; from here on only those of Clear count.
    screen.reloads = 0;

    QTest::mouseClick(box->filterClearBtn, Qt::LeftButton);
    for (const QString &key : FilterKeys)
        QVERIFY2(!setting(key).isValid(), qPrintable(key));
    // Five filters go in one step, so the table reloads once and not once per key.
    QCOMPARE(screen.reloads, 1);
    for (QComboBox *popup : {box->locNamesPopup, box->roomNamesPopup, box->collectionNamesPopup, box->packingNamesPopup})
        QCOMPARE(popup->currentIndex(), 0);
    QCOMPARE(box->filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QVERIFY(box->filterClearBtn->isHidden());
    // Clearing takes away the filters but does not close the box, even though a start without
    // filters would leave it closed.
    QVERIFY(isOpenAsStored(box));
    QCOMPARE(box->incSearchText, QStringLiteral("lamp"));
    QCOMPARE(box->searchField->text(), QStringLiteral("lamp"));
}

void TestInventoryFilterBox::foreignPickerLeavesTheFilters()
{
    FilterData data;
    setSetting("filterTagID", "TAGG");
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;
    clickToken(box->filterTokenField);
    QVERIFY(box->KWTSelectionPopover);
    kavlo::test::PostRecorder posts;

    // The loan editor's borrower picker answers while the tag picker is open.
    GenericSelectionVC borrowers;
    // The selection is not empty, so a box that accepted any picker's answer would change its tags
    // and fail the checks below. It has to recognise its own picker by the object posted with the
    // notification.
    borrowers.selectedRecords = {std::make_shared<GenericSelectionRecord>()};
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectSelected,
                                               QVariant::fromValue<QObject *>(&borrowers));
    QCOMPARE(posts.countOf(ZRNotification::ItemFilterChangeEvent), 0);
    QCOMPARE(box->filterTagID, QStringLiteral("TAGG"));
    QVERIFY(box->KWTSelectionPopover && box->KWTSelectionPopover->isShown());
    QCOMPARE(screen.reloads, 0);
}

void TestInventoryFilterBox::filterPopoverChoicesReachTheBox()
{
    FilterData data;
    setSetting("filterTagID", "TAGAB,TAGA");
    setSetting("filterPackingID", data.camping->ID);
    ItemsScreen screen(data.store);
    ZRInventoryFilterBox *box = screen.box;

    QTest::mouseClick(box->filterButton, Qt::LeftButton);
    QVERIFY(box->filterPopover && box->filterPopover->isShown());
    QCOMPARE(box->filterPopover->behavior(), 1u);
    auto *popover = qobject_cast<ItemFilter *>(box->filterPopover->contentViewController());
    QVERIFY(popover);
    // Two tags are stored and this pop-up can show only one, so it stands on its first entry.
    QCOMPARE(popover->tagNamesPopup->currentText(), QStringLiteral(" - All Tags -"));

    // A location chosen there filters like one chosen in the box; the tags and the packing list
    // it cannot show stay.
    chooseDown(popover->locNamesPopup, 2);
    QCOMPARE(box->filterLocationRow, data.garage);
    QCOMPARE(box->locNamesPopup->currentText(), QStringLiteral("Garage"));
    QCOMPARE(setting("filterLocationID").toString(), data.garage->ID);
    QCOMPARE(setting("filterTagID").toString(), QStringLiteral("TAGAB,TAGA"));
    QCOMPARE(setting("filterPackingID").toString(), data.camping->ID);
    // Garage is the second location, so reaching it passes through another one and makes two
    // choices.
    QCOMPARE(screen.reloads, 2);

    // A tag chosen there replaces the box's tags.
    chooseDown(popover->tagNamesPopup, 3); // Red, Blue, Green
    QCOMPARE(box->filterTagID, QStringLiteral("TAGG"));
    QCOMPARE(setting("filterTagID").toString(), QStringLiteral("TAGG"));
    QCOMPARE(box->filterTokenField->objectValue(), QStringList{"Green"});

    chooseDown(popover->roomNamesPopup);
    QCOMPARE(setting("filterRoomID").toString(), data.kitchen->ID);

    // Its Clear clears what it shows; the packing list stays.
    QTest::mouseClick(popover->clearButton, Qt::LeftButton);
    for (const char *key : {"filterLocationID", "filterRoomID", "filterCollectionID", "filterTagID"})
        QVERIFY2(!setting(key).isValid(), qPrintable(key));
    QCOMPARE(setting("filterPackingID").toString(), data.camping->ID);
    QCOMPARE(box->filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QCOMPARE(box->roomNamesPopup->currentIndex(), 0);
    // The packing list still filters, so the box keeps offering its own Clear.
    QVERIFY(box->filterClearBtn->isVisible());

    // The filter button toggles.
    QPointer<KWTPopover> shown = box->filterPopover;
    QTest::mouseClick(box->filterButton, Qt::LeftButton);
    QVERIFY(!box->filterPopover);
    QTest::mouseClick(box->filterButton, Qt::LeftButton);
    QVERIFY(box->filterPopover && box->filterPopover != shown);
    auto *fresh = qobject_cast<ItemFilter *>(box->filterPopover->contentViewController());
    QCOMPARE(fresh->locNamesPopup->currentIndex(), 0);
}

void TestInventoryFilterBox::springs_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("bounciness");
    QTest::addColumn<bool>("overshoots");
    QTest::newRow("items box") << 60.0 << 0.0 << false;
    QTest::newRow("items table") << 60.0 << 10.0 << true;
    QTest::newRow("embedded box") << 30.0 << 5.0 << true;
}

void TestInventoryFilterBox::springs()
{
    QFETCH(double, speed);
    QFETCH(double, bounciness);
    QFETCH(bool, overshoots);
    const ZRSpring spring = ZRSpring::withSpeed(speed, bounciness);
    double peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, spring.curve.valueForProgress(i / 100.0));
    // The margin above 1 keeps rounding in a spring without bounce from passing as overshoot.
    QCOMPARE(peak > 1.0001, overshoots);
    // Overshoot or not, the curve must end on its target, or the box and table would come to rest
    // beside their final places.
    QCOMPARE(spring.curve.valueForProgress(1.0), 1.0);
    QVERIFY(spring.durationMs >= 150 && spring.durationMs <= 700);
    // A slower spring takes longer.
    QVERIFY(ZRSpring::withSpeed(speed / 2, bounciness).durationMs > spring.durationMs);
}

void TestInventoryFilterBox::screenshotOpenFilterBoxes()
{
    FilterData data;
    // The tokens in the store's tag colours, as the running program draws them.
    TKNTokenField::setTagColorLookup([&data](const QString &name) {
        // A name without a stored colour gives an invalid QColor, which stands for no colour.
        return data.store.tagColors.contains(name) ? zrcolor::fromRgba(data.store.tagColors.value(name)) : QColor();
    });
    setSetting("filterRoomID", data.kitchen->ID);
    setSetting("filterTagID", "TAGAB,TAGA");
    ItemsScreen screen(data.store);
    screen.window.resize(760, 200);
    QVERIFY(isOpenAsStored(screen.box));
    QTest::keyClicks(screen.box->searchField, "chair");
    // The picture must show the settled state, not a frame of a running animation.
    finishAnimations(*screen.box);
    QVERIFY(kavlo::test::writeShot(screen.window.grab().toImage(), QStringLiteral("items_filter_box_open.png")));

    setSetting("TagsSearchfilterCollectionID", data.stamps->ID);
    ItemFilterVC embedded(data.store);
    // The prefix goes in front of the key names, giving the TagsSearchfilterCollectionID stored
    // above. It has to be set before the first showing, when the stored filter opens the area.
    embedded.ConfigPrefix = QStringLiteral("TagsSearch");
    embedded.resize(620, ItemFilterVC::kOpenAreaHeight);
    embedded.show();
    QVERIFY(QTest::qWaitForWindowExposed(&embedded));
    QVERIFY(embedded.isFilterBoxOn);
    finishAnimations(embedded);
    QVERIFY(kavlo::test::writeShot(embedded.grab().toImage(), QStringLiteral("embedded_item_filter_open.png")));
    TKNTokenField::setTagColorLookup({});
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included below.
KAVLO_TEST_MAIN(TestInventoryFilterBox)
#include "tst_InventoryFilterBox.moc"
