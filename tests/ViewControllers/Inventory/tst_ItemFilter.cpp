// The item filter popover: its pop-ups from the Items screen's stored filter, each choice's
// notification and colour image, Clear, and OK and Cancel.

#include "FilterFixture.h"
#include "Model/ZRNotificationNames.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ItemFilter.h"

#include <QPushButton>

namespace {

// The order is location, category, collection, tag; the expected lists in the tests must keep to
// it.
QStringList texts(const ItemFilter &filter)
{
    return {filter.locNamesPopup->currentText(), filter.roomNamesPopup->currentText(),
            filter.collectionNamesPopup->currentText(), filter.tagNamesPopup->currentText()};
}

// Lists every key and not just the known filter keys, so a write under an unexpected name is
// noticed as well.
QStringList settingKeys()
{
    return QSettings().allKeys();
}

} // namespace

// The popover reads the stored filter when it is built and reports choices in two ways, by
// notification and through its choiceMade callback, but stores nothing itself. The tests therefore
// write settings and change records before constructing an ItemFilter, then compare its pop-ups,
// its selected rows and the reports.
class TestItemFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { clearSettings(); }

    void opensOnTheStoredFilter_data();
    void opensOnTheStoredFilter();
    void choicesPostAndWriteNothing();
    void longNamesAreNamedWholeInTheTooltip();
    void okAndCancelOnlyClose_data();
    void okAndCancelOnlyClose();
    void colourImageNames_data();
    void colourImageNames();
};

void TestItemFilter::opensOnTheStoredFilter_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("image");

    // Each pop-up's first entry stands for "no filter" and is what it falls back to when the
    // stored ID matches no record.
    const QString all = " - All Locations -", allRooms = " - All Categories -", allCollections = " - All Collections -",
                  allTags = " - All Tags -";
    QTest::newRow("nothing") << QVariantMap{} << QStringList{all, allRooms, allCollections, allTags} << "whiteBtnN";
    QTest::newRow("each") << QVariantMap{{"filterLocationID", "garage"}, {"filterRoomID", "office"},
                                         {"filterCollectionID", "coins"}, {"filterTagID", "TAGA"}}
                          << QStringList{"Garage", "Office", "Coins", "Blue"} << "blueBtnS";
    QTest::newRow("records gone") << QVariantMap{{"filterLocationID", "gone"}, {"filterRoomID", "gone"},
                                                 {"filterCollectionID", "gone"}, {"filterTagID", "gone"}}
                                  << QStringList{all, allRooms, allCollections, allTags} << "whiteBtnN";
    // Several tags are no single tag; a part of an ID is no ID.
    QTest::newRow("two tags") << QVariantMap{{"filterTagID", "TAGAB,TAGG"}}
                              << QStringList{all, allRooms, allCollections, allTags} << "whiteBtnN";
    QTest::newRow("part of an ID") << QVariantMap{{"filterTagID", "TAG"}}
                                   << QStringList{all, allRooms, allCollections, allTags} << "whiteBtnN";
    // Green is only this tag's name. The image follows the colour stored for a tag, and this one
    // has none, so it stays at whiteBtnN.
    QTest::newRow("uncoloured tag") << QVariantMap{{"filterTagID", "TAGG"}}
                                    << QStringList{all, allRooms, allCollections, "Green"} << "whiteBtnN";
    // Another owner's prefixed keys are not the Items screen's.
    QTest::newRow("prefixed") << QVariantMap{{"TagsSearchfilterRoomID", "office"}}
                              << QStringList{all, allRooms, allCollections, allTags} << "whiteBtnN";
}

void TestItemFilter::opensOnTheStoredFilter()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, shown);
    QFETCH(QString, image);
    FilterData data;
    // The rows are built before any FilterData exists, so they use fixed IDs and the records are
    // given those IDs here, before the filter looks them up.
    data.garage->ID = "garage";
    data.office->ID = "office";
    data.coins->ID = "coins";
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        setSetting(it.key(), it.value().toString());

    ItemFilter filter(data.store);
    QCOMPARE(texts(filter), shown);
    QCOMPARE(filter.tagImageName(), image);
    // The selected row and the shown text must agree: a row is set exactly when the pop-up shows a
    // record and not its first entry.
    QCOMPARE(filter.selectedRoomRow != nullptr, shown[1] == "Office");
    QCOMPARE(filter.selectedTagRow != nullptr, shown[3] != " - All Tags -");
    // The three tags and the " - All Tags -" entry; a stored ID that matches nothing must not add
    // one.
    QCOMPARE(filter.tagNamesPopup->count(), 4);
}

void TestItemFilter::choicesPostAndWriteNothing()
{
    FilterData data;
    ItemFilter filter(data.store);
    filter.show();
    QList<ItemFilter::Choice> told;
    filter.choiceMade = [&told](ItemFilter *, ItemFilter::Choice choice) { told << choice; };
    kavlo::test::PostRecorder posts;

    chooseDown(filter.locNamesPopup, 2);
    QCOMPARE(filter.selectedLocationRow, data.garage);
    chooseDown(filter.roomNamesPopup);
    QCOMPARE(filter.selectedRoomRow, data.kitchen);
    chooseDown(filter.collectionNamesPopup);
    QCOMPARE(filter.selectedCollectionRow, data.stamps);
    chooseDown(filter.tagNamesPopup, 2); // Red, then Blue
    QCOMPARE(filter.selectedTagRow, data.blue);
    QCOMPARE(filter.tagImageName(), QStringLiteral("blueBtnS"));
    // Each step is a choice: 2 for the location, 1 for the room, 1 for the collection and 2 for
    // the tag make 6.
    QCOMPARE(posts.countOf(ZRNotification::ItemFilterChangeEvent), 6);
    QCOMPARE(told.size(), 6);
    QCOMPARE(told.last(), ItemFilter::Choice::Tag);

    // " - All Tags -" keeps the colour shown.
    chooseAll(filter.tagNamesPopup);
    QVERIFY(!filter.selectedTagRow);
    QCOMPARE(filter.tagImageName(), QStringLiteral("blueBtnS"));

    QTest::mouseClick(filter.clearButton, Qt::LeftButton);
    QCOMPARE(told.last(), ItemFilter::Choice::Clear);
    // " - All Tags -" was the seventh post and Clear the eighth. Clear resets four pop-ups but
    // posts once, and unlike " - All Tags -" it resets the colour image too.
    QCOMPARE(posts.countOf(ZRNotification::ItemFilterChangeEvent), 8);
    QCOMPARE(filter.tagImageName(), QStringLiteral("whiteBtnN"));
    QVERIFY(!filter.selectedLocationRow && !filter.selectedRoomRow && !filter.selectedCollectionRow);
    QCOMPARE(texts(filter), QStringList({" - All Locations -", " - All Categories -", " - All Collections -",
                                        " - All Tags -"}));
    // Storing the choice is left to whoever listens, so even Clear must leave no key behind.
    QVERIFY(settingKeys().isEmpty());
}

// A name longer than its pop-up's room was cut off mid-letter, nothing telling the rest of it. It
// now ends in an ellipsis and the tooltip names it whole, whether stored or chosen.
void TestItemFilter::longNamesAreNamedWholeInTheTooltip()
{
    FilterData data;
    const QString longName = QStringLiteral("The summer house by the northern lake shore, the second barn");
    data.garage->name = longName;
    data.office->name = longName + QStringLiteral(" (office)");
    setSetting("filterRoomID", data.office->ID);
    ItemFilter filter(data.store);
    filter.show();
    // Whether a name fits depends on the pop-up's real width, so the window has to be laid out and
    // on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&filter));
    QCOMPARE(filter.roomNamesPopup->currentText(), data.office->name);
    QVERIFY(filter.roomNamesPopup->toolTip().contains(data.office->name));

    chooseDown(filter.locNamesPopup, 2);
    // Only the drawing is shortened; the pop-up's text remains the full name.
    QCOMPARE(filter.locNamesPopup->currentText(), longName);
    QVERIFY(filter.locNamesPopup->toolTip().contains(longName));
    // A choice that fits names nothing more.
    chooseAll(filter.locNamesPopup);
    QVERIFY(filter.locNamesPopup->toolTip().isEmpty());
}

void TestItemFilter::okAndCancelOnlyClose_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("OK") << "okButton";
    // Both buttons run through the same checks, since Cancel does not take back a choice that was
    // already reported.
    QTest::newRow("Cancel") << "cancelButton";
}

void TestItemFilter::okAndCancelOnlyClose()
{
    QFETCH(QString, button);
    FilterData data;
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));
    auto *filter = new ItemFilter(data.store);
    KWTPopover popover(filter);
    popover.showRelativeToRect(QRectF(), &anchor, KWTPopoverEdgeAbove);
    QVERIFY(popover.isShown());
    chooseDown(filter->roomNamesPopup);
    // Created after the choice, so it records only what closing the popover posts.
    kavlo::test::PostRecorder posts;

    QTest::mouseClick(filter->findChild<QPushButton *>(button), Qt::LeftButton);
    // The popover may close a little after the click, so the check is repeated until it holds or
    // time runs out.
    KAVLO_TRY_VERIFY(!popover.isShown());
    QVERIFY(posts.isEmpty());
    QCOMPARE(filter->selectedRoomRow, data.kitchen);
}

void TestItemFilter::colourImageNames_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("image");
    for (const QString &colour : QStringList{"BLUE", "ORANGE", "RED", "GRAY", "GREEN", "PINK", "WHITE", "YELLOW"})
        QTest::newRow(qPrintable(colour)) << colour << colour.toLower() + "BtnS";
    QTest::newRow("unknown") << "PURPLE" << "whiteBtnN";
    QTest::newRow("absent") << QString() << "whiteBtnN";
}

void TestItemFilter::colourImageNames()
{
    QFETCH(QString, colour);
    QFETCH(QString, image);
    QCOMPARE(ItemFilter::tagColorImageName(colour), image);
    // The name alone is not enough: a picture must load under it, so a new colour needs its image
    // as well.
    QVERIFY(!zrFilterImage(image).isNull());
}

// The moc output is included after the class because the class is declared in this source file;
// without it the Q_OBJECT parts would have no definition.
KAVLO_TEST_MAIN(TestItemFilter)
#include "tst_ItemFilter.moc"
