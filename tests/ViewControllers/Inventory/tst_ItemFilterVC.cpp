// The embedded item filter: its start from the settings under the host's prefix, pop-up and tag
// choices with what they store and tell the host, the tag picker's toggling and pre-selection,
// Clear, the box's opening and closing, and two components with different prefixes.

#include "FilterFixture.h"
#include "Model/ZRNotificationNames.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ItemFilterVC.h"
#include "Views/DXHoverButton.h"

#include <QAbstractAnimation>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>

namespace {

// Settings keys are this prefix joined directly to the filter's name, with no separator: the tag
// filter of a component using it is stored under "TagsSearchfilterTagID".
const QString Prefix = QStringLiteral("TagsSearch");

// A host as the tags screen is: it records what the component tells it.
struct Host : QObject, ItemFilterDelegate
{
    QStringList calls;
    QList<bool> visibility;
    QStringList searchTexts;
    QStringList tagFilterAtChange;

    void itemFilterIncrementalSearchChanged(ItemFilterVC *vc) override
    {
        calls << "search";
        searchTexts << vc->incSearchText;
    }
    void itemFilterFilterChanged(ItemFilterVC *vc) override
    {
        calls << "filter";
        tagFilterAtChange << vc->filterTagID;
    }
    void itemFilterVisibilityChanged(ItemFilterVC *vc) override
    {
        calls << "visibility";
        visibility << vc->isFilterBoxOn;
    }
};

// Puts a component and its host in one object for a test. The host is declared first, so it is
// constructed before the component and destroyed after it, and the delegate pointer stays valid
// for the component's whole life.
struct Embedded
{
    Host host;
    ItemFilterVC vc;

    Embedded(ZRData &store, const QString &prefix = Prefix) : vc(store)
    {
        // Delegate and prefix must both be set before show(), which loads the view: loading reads
        // the settings under the prefix and makes the first visibility call. Set later, the host
        // would miss that call and the filter would start from the wrong keys.
        vc.setDelegate(&host);
        vc.ConfigPrefix = prefix;
        vc.resize(640, ItemFilterVC::kOpenAreaHeight);
        vc.show();
        // A window that isn't exposed gives just a warning, since a check here could not end the
        // calling test. The test goes on, and its own visibility checks show what came of it.
        if (!QTest::qWaitForWindowExposed(&vc))
            qWarning("the filter was not shown");
    }
    QString key(const char *name) const { return vc.ConfigPrefix + QLatin1String(name); }
};

} // namespace

class TestItemFilterVC : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so a key stored by one
    // of them cannot open the box or narrow the filter in the next.
    void init() { clearSettings(); }

    void startsClosedWithoutSettings();
    void storedFiltersOpenTheBox_data();
    void storedFiltersOpenTheBox();
    void popupChoiceStoresAndTellsTheHost();
    void tagChoiceStoresIDsInStoreOrder();
    void tagPickerMarksWholeIDsAndToggles();
    void foreignPickerChangesNothing();
    void clearRemovesEveryKeyAndTellsOnce();
    void onOffButtonAnimatesTheBox();
    void searchTellsTheHostOnEveryChange();
    void renamedRecordShowsAfterRebuildOnly();
    void prefixesKeepSeparateFilters();
    void tagImageNames_data();
    void tagImageNames();
};

void TestItemFilterVC::startsClosedWithoutSettings()
{
    FilterData data;
    Embedded filter(data.store);

    QVERIFY(!filter.vc.isFilterBoxOn);
    // isHidden() looks at the widget's own state, whereas isVisible() also needs its ancestors to
    // be shown. The hidden checks therefore hold for the box and the button themselves, whatever
    // their parents do.
    QVERIFY(filter.vc.filterBox->isHidden());
    QCOMPARE(filter.vc.filterHeight(), 0);
    QVERIFY(filter.vc.filterClearBtn->isHidden());
    // Null, not merely empty: a QString set to "" would fail here.
    QVERIFY(filter.vc.incSearchText.isNull());
    // The host heard of the box's state once, when the view loaded, so it can size its area.
    QCOMPARE(filter.host.calls, QStringList{"visibility"});
    QCOMPARE(filter.host.visibility, QList<bool>{false});

    // The "All" entry takes index 0, so the first record stands at index 1. The tests' steps down
    // a pop-up count on this and on the order of the records shown here.
    QCOMPARE(entries(filter.vc.locNamesPopup), QStringList({" - All Locations -", "Attic", "Garage"}));
    QCOMPARE(entries(filter.vc.roomNamesPopup), QStringList({" - All Categories -", "Kitchen", "Office"}));
    QCOMPARE(entries(filter.vc.collectionNamesPopup), QStringList({" - All Collections -", "Stamps", "Coins"}));
    QCOMPARE(entries(filter.vc.packingNamesPopup), QStringList({" - All Packing Lists -", "Camping", "Beach"}));
    for (QComboBox *popup : {filter.vc.locNamesPopup, filter.vc.roomNamesPopup, filter.vc.collectionNamesPopup,
                             filter.vc.packingNamesPopup})
        QCOMPARE(popup->currentIndex(), 0);
    // With no tag chosen the field holds one prompt token instead of being empty. The empty
    // tokenObjectArray is what sets this state apart from one real tag.
    QCOMPARE(filter.vc.filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QVERIFY(filter.vc.tokenObjectArray.isEmpty());
}

// Each row stores one key before the component is made. The column applies says whether the value
// still names a record, and storedAfter is the setting once the view has loaded; a default
// QVariant there means that the key is gone.
void TestItemFilterVC::storedFiltersOpenTheBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QVariant>("storedAfter");

    QTest::newRow("one tag") << "filterTagID" << "TAGA" << true << QStringList{"Blue"} << QVariant("TAGA");
    // The store lists Red, Blue, Green, yet "TAGG,TAGAB" gives Green, Red: loading keeps the order
    // of the stored IDs. A choice in the picker writes them in store order instead.
    QTest::newRow("tags in stored order") << "filterTagID" << "TAGG,TAGAB" << true << QStringList{"Green", "Red"}
                                          << QVariant("TAGG,TAGAB");
    // A deleted tag's ID goes from the filter and the setting, so it cannot narrow the list unseen.
    QTest::newRow("one tag gone") << "filterTagID" << "TAGA,GONE" << true << QStringList{"Blue"} << QVariant("TAGA");
    // Here the key is removed altogether, not left as an empty string. The test body still expects
    // an open box for this row, so the box has to open on the key found at loading, even though no
    // tag is left to filter by.
    QTest::newRow("every tag gone") << "filterTagID" << "GONE" << false << QStringList{"Click To Select Tags"}
                                    << QVariant();
    QTest::newRow("category") << "filterRoomID" << "office" << true << QStringList{"Click To Select Tags"}
                              << QVariant("office");
    // A deleted category shows "All"; its key stays until the next store.
    QTest::newRow("category gone") << "filterRoomID" << "GONE" << false << QStringList{"Click To Select Tags"}
                                   << QVariant("GONE");
}

void TestItemFilterVC::storedFiltersOpenTheBox()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, applies);
    QFETCH(QStringList, tokens);
    QFETCH(QVariant, storedAfter);
    FilterData data;
    // The rows are built without a data set and can't know its IDs, so the record takes the fixed
    // ID they use. This has to come before the component loads and looks the ID up.
    data.office->ID = QStringLiteral("office");
    // Stored before the component exists, as it would be after a restart; the component takes up
    // its filters while the view loads.
    setSetting(Prefix + name, value);
    Embedded filter(data.store);

    // Any stored key opens the box when the view loads; the clear button shows only for a
    // filter that still names a record.
    QVERIFY(filter.vc.isFilterBoxOn);
    QVERIFY(filter.vc.filterBox->isVisible());
    QCOMPARE(filter.vc.filterHeight(), ZRItemFilterBox::kOpenHeight);
    // The very first call must already say open. A host that was told closed and then open would
    // size its area twice.
    QCOMPARE(filter.host.visibility.first(), true);
    QCOMPARE(filter.vc.filterClearBtn->isVisible(), applies);
    QCOMPARE(filter.vc.filterTokenField->objectValue(), tokens);
    QCOMPARE(setting(Prefix + name), storedAfter);
    // For a gone category the filter's ID and record are both dropped although the setting still
    // holds "GONE". What is in the settings is therefore no proof of what filters the list.
    if (name == "filterRoomID") {
        QCOMPARE(filter.vc.roomNamesPopup->currentText(), applies ? QString("Office") : QString(" - All Categories -"));
        QCOMPARE(filter.vc.filterRoomID, applies ? QString("office") : QString());
        QCOMPARE(filter.vc.filterRoomRow, applies ? data.office : nullptr);
    }
}

void TestItemFilterVC::popupChoiceStoresAndTellsTheHost()
{
    FilterData data;
    Embedded filter(data.store);
    // Drops the visibility call made at loading, so that the exact comparison below sees just what
    // the choice causes.
    filter.host.calls.clear();

    chooseDown(filter.vc.locNamesPopup); // Attic
    QCOMPARE(filter.vc.filterLocationRow, data.attic);
    QCOMPARE(filter.vc.filterLocationID, data.attic->ID);
    QCOMPARE(setting(filter.key("filterLocationID")).toString(), data.attic->ID);
    QCOMPARE(filter.host.calls, QStringList{"filter"});
    QVERIFY(filter.vc.filterClearBtn->isVisible());
    QVERIFY(!filter.vc.isFilterBoxOn); // a choice never opens or closes the box

    // Two steps down from "All": Camping, then Beach. The key must hold the last one reached.
    chooseDown(filter.vc.packingNamesPopup, 2); // Beach
    QCOMPARE(setting(filter.key("filterPackingID")).toString(), data.beach->ID);

    // "All" of one pop-up removes its key; the other filter keeps the clear button.
    chooseAll(filter.vc.locNamesPopup);
    QVERIFY(!setting(filter.key("filterLocationID")).isValid());
    QVERIFY(filter.vc.filterLocationID.isNull());
    QVERIFY(filter.vc.filterClearBtn->isVisible());
    chooseAll(filter.vc.packingNamesPopup);
    QVERIFY(!setting(filter.key("filterPackingID")).isValid());
    QVERIFY(filter.vc.filterClearBtn->isHidden());
    // Attic gave one call, as compared above. The three moves after it give four, since a move
    // across two rows can tell the host at the row in between as well. The number thus depends on
    // how the helpers step through a pop-up.
    QCOMPARE(filter.host.calls.count("filter"), 5);
}

void TestItemFilterVC::tagChoiceStoresIDsInStoreOrder()
{
    FilterData data;
    Embedded filter(data.store);
    filter.host.calls.clear();

    // Nothing is chosen yet, so this clicks the prompt token, which opens the picker just as a
    // tag's token does.
    clickToken(filter.vc.filterTokenField);
    GenericSelectionVC *picker = kavlo::test::contentOf<GenericSelectionVC>(filter.vc.KWTSelectionPopover);
    QVERIFY(picker && filter.vc.KWTSelectionPopover->isShown());
    QVERIFY(picker->multiSelect);
    QCOMPARE(picker->ViewTitle, QStringLiteral("Select tags"));
    QCOMPARE(picker->unknownImageName, QStringLiteral("Empty"));
    QCOMPARE(picker->BorderWidth, 0.0f);
    QCOMPARE(filter.vc.KWTSelectionPopover->behavior(), 0u);

    // Ticked as Green, Red, Blue but expected in the store's order, Red, Blue, Green, which gives
    // the IDs "TAGAB,TAGA,TAGG". The stored value doesn't depend on the order of the clicks.
    tickAndSelect(picker, {"Green", "Red", "Blue"});
    QVERIFY(!filter.vc.KWTSelectionPopover);
    QCOMPARE(filter.vc.filterTagID, QStringLiteral("TAGAB,TAGA,TAGG"));
    QCOMPARE(setting(filter.key("filterTagID")).toString(), QStringLiteral("TAGAB,TAGA,TAGG"));
    QCOMPARE(filter.vc.filterTokenField->objectValue(), QStringList({"Red", "Blue", "Green"}));
    QCOMPARE(filter.vc.filterTokenField->categoryTags().size(), 3);
    QVERIFY(filter.vc.filterClearBtn->isVisible());
    QCOMPARE(filter.host.calls, QStringList{"filter"});
    // Read inside the callback: the complete new tag filter must be in place before the host is
    // told, because the host fetches it from the component.
    QCOMPARE(filter.host.tagFilterAtChange, QStringList{"TAGAB,TAGA,TAGG"});

    // Confirming with no tag marked removes the tag filter.
    clickToken(filter.vc.filterTokenField);
    // The first popover was dropped with the choice, so the picker has to be fetched anew. It
    // comes up with the three stored tags marked, which is why the same ticks now take the marks
    // away.
    picker = kavlo::test::contentOf<GenericSelectionVC>(filter.vc.KWTSelectionPopover);
    tickAndSelect(picker, {"Green", "Red", "Blue"}); // unticks all three
    QVERIFY(filter.vc.filterTagID.isNull());
    QVERIFY(!setting(filter.key("filterTagID")).isValid());
    QCOMPARE(filter.vc.filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QVERIFY(filter.vc.filterClearBtn->isHidden());
}

void TestItemFilterVC::tagPickerMarksWholeIDsAndToggles()
{
    FilterData data;
    setSetting(Prefix + "filterTagID", "TAGAB,TAGG");
    Embedded filter(data.store);

    clickToken(filter.vc.filterTokenField);
    GenericSelectionVC *picker = kavlo::test::contentOf<GenericSelectionVC>(filter.vc.KWTSelectionPopover);
    QVERIFY(picker);
    // One record for each tag in the store, marked or not; the stored IDs decide just the marks.
    QCOMPARE(picker->selectionRecords.size(), 3);
    QStringList marked, images;
    for (const auto &record : picker->selectionRecords) {
        if (record->isSelected)
            marked << record->ID;
        QVERIFY(!record->image.isNull());
    }
    // "TAGA" is a part of "TAGAB" but not one of the stored IDs.
    QCOMPARE(marked, QStringList({"TAGAB", "TAGG"}));
    QCOMPARE(picker->selectionRecords[0]->subtitle, QStringLiteral("Urgent"));

    // A click while it is shown closes it without a choice; the next opens a fresh one.
    QPointer<GenericSelectionVC> first(picker);
    clickToken(filter.vc.filterTokenField);
    QVERIFY(!filter.vc.KWTSelectionPopover);
    QCOMPARE(filter.vc.filterTagID, QStringLiteral("TAGAB,TAGG"));
    clickToken(filter.vc.filterTokenField);
    QVERIFY(filter.vc.KWTSelectionPopover && filter.vc.KWTSelectionPopover->isShown());
    // The QPointer turns null if the first picker is deleted. A plain pointer could compare equal
    // to a new picker that happened to get the same address.
    QVERIFY(kavlo::test::contentOf<GenericSelectionVC>(filter.vc.KWTSelectionPopover) != first);

    // Closed from outside (Escape), the next click opens a new one at once.
    QPointer<KWTPopover> closed = filter.vc.KWTSelectionPopover;
    closed->close();
    // Waits for the popover to be down before clicking; a click while it still shows would count
    // as the one that closes it.
    KAVLO_TRY_VERIFY(!closed->isShown());
    // One click has to be enough. If the closed popover were still taken for a shown one, this
    // click would be spent on dropping it and nothing would open.
    clickToken(filter.vc.filterTokenField);
    QVERIFY(filter.vc.KWTSelectionPopover && filter.vc.KWTSelectionPopover->isShown());

    // The picker's own close button drops it.
    QTest::mouseClick(kavlo::test::contentOf<GenericSelectionVC>(filter.vc.KWTSelectionPopover)->closeBtn, Qt::LeftButton);
    QVERIFY(!filter.vc.KWTSelectionPopover);
    QCOMPARE(filter.vc.filterTagID, QStringLiteral("TAGAB,TAGG"));
}

// The notification centre is shared, so a component also hears of pickers that belong to other
// screens. It has to compare the sender with its own picker before acting on a selection or a
// close.
void TestItemFilterVC::foreignPickerChangesNothing()
{
    FilterData data;
    Embedded filter(data.store);
    clickToken(filter.vc.filterTokenField);
    QVERIFY(filter.vc.KWTSelectionPopover);
    filter.host.calls.clear();

    GenericSelectionVC borrowerPicker;
    auto record = std::make_shared<GenericSelectionRecord>();
    // The record names a real tag, so the unchanged filter below shows that the sender was turned
    // down, not that the content was unusable.
    record->ID = "TAGA";
    record->obj = QVariant::fromValue(data.blue);
    borrowerPicker.selectedRecords = {record};
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectSelected,
                                               QVariant::fromValue<QObject *>(&borrowerPicker));
    // If this were taken for the component's own picker closing, its open popover would be
    // dropped.
    ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectClosed,
                                               QVariant::fromValue<QObject *>(&borrowerPicker));
    QVERIFY(filter.vc.KWTSelectionPopover && filter.vc.KWTSelectionPopover->isShown());
    QVERIFY(filter.vc.filterTagID.isNull());
    QVERIFY(filter.host.calls.isEmpty());
}

void TestItemFilterVC::clearRemovesEveryKeyAndTellsOnce()
{
    FilterData data;
    // All five filters are stored with IDs of existing records, so each of them applies after
    // loading and the clear button is there to be clicked.
    setSetting(Prefix + "filterLocationID", data.garage->ID);
    setSetting(Prefix + "filterRoomID", data.kitchen->ID);
    setSetting(Prefix + "filterCollectionID", data.coins->ID);
    setSetting(Prefix + "filterTagID", "TAGA");
    setSetting(Prefix + "filterPackingID", data.camping->ID);
    Embedded filter(data.store);
    QVERIFY(filter.vc.isFilterBoxOn);
    QCOMPARE(filter.vc.collectionNamesPopup->currentText(), QStringLiteral("Coins"));
    filter.host.calls.clear();

    QTest::mouseClick(filter.vc.filterClearBtn, Qt::LeftButton);
    // Five filters go but the host hears once. Setting the pop-ups back to "All" must not count as
    // a choice in each of them, or the host would reload its list several times, with some filters
    // still set.
    QCOMPARE(filter.host.calls.count("filter"), 1);
    for (const char *name : {"filterLocationID", "filterRoomID", "filterCollectionID", "filterTagID", "filterPackingID"})
        QVERIFY2(!setting(filter.key(name)).isValid(), name);
    QVERIFY(filter.vc.filterLocationID.isNull() && filter.vc.filterRoomID.isNull()
            && filter.vc.filterCollectionID.isNull() && filter.vc.filterTagID.isNull()
            && filter.vc.filterPackingID.isNull());
    for (QComboBox *popup : {filter.vc.locNamesPopup, filter.vc.roomNamesPopup, filter.vc.collectionNamesPopup,
                             filter.vc.packingNamesPopup})
        QCOMPARE(popup->currentIndex(), 0);
    QCOMPARE(filter.vc.filterTokenField->objectValue(), QStringList{"Click To Select Tags"});
    QVERIFY(filter.vc.filterClearBtn->isHidden());
    QVERIFY(filter.vc.isFilterBoxOn); // the box stays open
}

void TestItemFilterVC::onOffButtonAnimatesTheBox()
{
    FilterData data;
    Embedded filter(data.store);
    filter.host.calls.clear();

    QTest::mouseClick(filter.vc.filterOnOffbtn, Qt::LeftButton);
    QVERIFY(filter.vc.isFilterBoxOn);
    QCOMPARE(filter.host.visibility.last(), true); // told as the animation starts
    QCOMPARE(filter.vc.filterOnOffbtn->property("imageName").toString(), QStringLiteral("FilterN"));
    QVERIFY(filter.vc.filterBox->isVisible());
    QVERIFY(filter.vc.animationForKey("fade"));
    QVERIFY(filter.vc.animationForKey("filtersBoxAnimate1"));
    // Runs the animations to their end; the full height and opacity are checked after that, while
    // the state, the button's image and the host's call are due at once.
    finishAnimations(filter.vc);
    QCOMPARE(filter.vc.filterHeight(), ZRItemFilterBox::kOpenHeight);
    QCOMPARE(filter.vc.filterBoxOpacity()->opacity(), 1.0);

    QTest::mouseClick(filter.vc.filterOnOffbtn, Qt::LeftButton);
    QVERIFY(!filter.vc.isFilterBoxOn);
    QCOMPARE(filter.vc.filterOnOffbtn->property("imageName").toString(), QStringLiteral("FilterS"));
    QVERIFY(filter.vc.filterBox->isVisible()); // hidden once its spring has run
    finishAnimations(filter.vc);
    QCOMPARE(filter.vc.filterHeight(), 0);
    QVERIFY(filter.vc.filterBox->isHidden());

    // Reopened while closing: the closing spring no longer hides the box.
    QTest::mouseClick(filter.vc.filterOnOffbtn, Qt::LeftButton);
    // The box is closed and at rest before these three clicks, which open, close and reopen it
    // with no animation finished in between. The closing spring's end therefore comes when the box
    // is meant to be open.
    QTest::mouseClick(filter.vc.filterOnOffbtn, Qt::LeftButton);
    QTest::mouseClick(filter.vc.filterOnOffbtn, Qt::LeftButton);
    finishAnimations(filter.vc);
    QVERIFY(filter.vc.isFilterBoxOn);
    QVERIFY(filter.vc.filterBox->isVisible());
    QCOMPARE(filter.vc.filterHeight(), ZRItemFilterBox::kOpenHeight);
    // One call for each click, 1 + 1 + 3 = 5. Comparing the whole list also shows that opening and
    // closing the box makes no filter call.
    QCOMPARE(filter.host.calls, QStringList(5, "visibility"));
}

void TestItemFilterVC::searchTellsTheHostOnEveryChange()
{
    FilterData data;
    Embedded filter(data.store);
    filter.host.calls.clear();
    // Typed key by key, so that the host must hear of each intermediate text and not just of the
    // finished word.
    QTest::keyClicks(filter.vc.searchField, "lam");
    QCOMPARE(filter.host.searchTexts, QStringList({"l", "la", "lam"}));
    QCOMPARE(filter.vc.incSearchText, QStringLiteral("lam"));
    // Unlike the five filters, the search text is not stored, so a later start begins without it.
    QVERIFY(!setting(filter.key("incSearchText")).isValid());
}

void TestItemFilterVC::renamedRecordShowsAfterRebuildOnly()
{
    FilterData data;
    Embedded filter(data.store);
    data.kitchen->name = QStringLiteral("Scullery");
    // The pop-up's entries hold the names as they were when it was filled, so a rename in the
    // store leaves them alone. Showing the component again fills them anew.
    QCOMPARE(filter.vc.roomNamesPopup->itemText(1), QStringLiteral("Kitchen"));
    filter.vc.hide();
    filter.vc.show();
    QCOMPARE(filter.vc.roomNamesPopup->itemText(1), QStringLiteral("Scullery"));
}

void TestItemFilterVC::prefixesKeepSeparateFilters()
{
    FilterData data;
    // This key has no prefix. Both boxes staying closed below shows that a component with a prefix
    // doesn't fall back to it.
    setSetting("filterLocationID", data.attic->ID); // the Items screen's own filter
    Embedded tags(data.store, Prefix);
    Embedded other(data.store, QStringLiteral("Elsewhere"));
    QVERIFY(!tags.vc.isFilterBoxOn && !other.vc.isFilterBoxOn);

    // Both components share one store and one settings file, so the prefix alone keeps their
    // choices apart.
    chooseDown(tags.vc.roomNamesPopup, 2); // Office
    chooseDown(other.vc.roomNamesPopup, 1); // Kitchen
    clickToken(other.vc.filterTokenField);
    tickAndSelect(kavlo::test::contentOf<GenericSelectionVC>(other.vc.KWTSelectionPopover), {"Blue"});

    QCOMPARE(setting("TagsSearchfilterRoomID").toString(), data.office->ID);
    QCOMPARE(setting("ElsewherefilterRoomID").toString(), data.kitchen->ID);
    QCOMPARE(setting("ElsewherefilterTagID").toString(), QStringLiteral("TAGA"));
    QVERIFY(!setting("TagsSearchfilterTagID").isValid());
    QVERIFY(!setting("filterRoomID").isValid());
    QCOMPARE(setting("filterLocationID").toString(), data.attic->ID);

    // Clearing one leaves the other's keys.
    QTest::mouseClick(tags.vc.filterClearBtn, Qt::LeftButton);
    QVERIFY(!setting("TagsSearchfilterRoomID").isValid());
    QCOMPARE(setting("ElsewherefilterRoomID").toString(), data.kitchen->ID);
    QCOMPARE(setting("filterLocationID").toString(), data.attic->ID);

    // A component made later under the same prefix finds its filter as stored.
    Embedded again(data.store, QStringLiteral("Elsewhere"));
    // The other component with this prefix still exists; the new one takes its state from the
    // settings, turning "TAGA" back into the Blue token.
    QVERIFY(again.vc.isFilterBoxOn);
    QCOMPARE(again.vc.roomNamesPopup->currentText(), QStringLiteral("Kitchen"));
    QCOMPARE(again.vc.filterTokenField->objectValue(), QStringList{"Blue"});
}

void TestItemFilterVC::tagImageNames_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("image");
    const QStringList colours{"BLUE", "ORANGE", "RED", "GRAY", "GREEN", "PINK", "WHITE", "YELLOW"};
    // A known colour's image is its lower-case name followed by "Tag": "BLUE" gives "blueTag".
    for (const QString &colour : colours)
        QTest::newRow(qPrintable(colour)) << colour << colour.toLower() + "Tag";
    // Whatever is not one of the eight names falls back to the white tag. The match is
    // case-sensitive, so "blue" falls back too, as does a null string.
    QTest::newRow("unknown") << "PURPLE" << "whiteTag";
    QTest::newRow("lower case") << "blue" << "whiteTag";
    QTest::newRow("absent") << QString() << "whiteTag";
}

void TestItemFilterVC::tagImageNames()
{
    QFETCH(QString, colour);
    QFETCH(QString, image);
    QCOMPARE(ZRItemFilterBox::tagPickerImageName(colour), image);
    // A right name is not enough: an image must be found under it, or the picker would show the
    // tag without one.
    QVERIFY(!zrFilterImage(image).isNull());
}

KAVLO_TEST_MAIN(TestItemFilterVC)
#include "tst_ItemFilterVC.moc"
