// The report page model: the filter, the copies with their names, the value rule, the filter
// text, the groups by name and the dry run that counts pages.

#include "Model/ZRReportPageModel.h"
#include "StoreFixture.h"

#include <vector>

namespace {

// Exercises the helpers that prepare a report: the text helpers, the filtered copies of the items,
// the value lookup, the grouping and the page count. Tests on this fixture load a fresh store, put
// records straight into its data and ask the helpers about them; the plain tests need no store and
// work on hand-made values. NewestValues and DocumentIndex, which read the data once, are held to
// the answers of the one-at-a-time lookups. The groups built by addToGroups are checked for their
// content first and then serve as input for the page count.
class ReportPageModel : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
    }
    // Dereferences appData unchecked, so it may only be called once SetUp() has loaded the store.
    ZRM_Model &model() { return *store->appData; }

    // The ID is made from the name ("a" gives "I-a"), so two items of one test need different
    // names unless they are meant to share an ID. The list holds the same shared record that is
    // returned: what a test sets on it afterwards, such as tags or a collection, is in the store's
    // data too.
    QV_InventoryItemPtr addItem(const QString &name, const QString &locationID = QString(),
                                const QString &roomID = QString(), const ZRNumber &price = ZRNumber())
    {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = QStringLiteral("I-") + name;
        item->Name = name;
        item->locationID = locationID;
        item->roomID = roomID;
        item->purchasePrice = price;
        model().assetscat.append(item);
        return item;
    }

    // Keeps the order of the copies, so comparing the result checks the order as well as the
    // choice of items.
    QStringList names(const QList<QV_InventoryItemExPtr> &copies)
    {
        return kavlo::test::textsOf(copies, &QV_InventoryItemEx::Name);
    }
};

// A text with right-to-left letters or direction controls is isolated, with a closing isolate
// that it opened nothing for left out (it would end the isolate early); any other text stays.
TEST(ReportTexts, DirectionIsolated)
{
    // U+2068 opens an isolate whose direction follows its first strong letter; U+2069 closes the
    // isolate opened last.
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
    // In the last case two isolates (U+2066 and U+2067) are left open, so two closers are added
    // for them and a third for the wrapping isolate. The override U+202E gets no closer of its
    // own, as the end of the wrapping isolate ends it too. In "U+2066 a U+2069 U+2069 b" the first
    // closer has a partner and stays, the second has none and goes.
    const struct
    {
        QString text;
        QString isolated;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Kitchen 12 (a)"), QStringLiteral("Kitchen 12 (a)")},
        {QStringLiteral("Z\u0337a\u0301 \U0001F600 \u0007"), QStringLiteral("Z\u0337a\u0301 \U0001F600 \u0007")},
        {QStringLiteral("מטבח"), fsi + QStringLiteral("מטבח") + pdi},
        {QStringLiteral("غرفة 2"), fsi + QStringLiteral("غرفة 2") + pdi},
        {QStringLiteral("Kit\u202Echen"), fsi + QStringLiteral("Kit\u202Echen") + pdi},
        {QStringLiteral("a\u2067b\u2069c"), fsi + QStringLiteral("a\u2067b\u2069c") + pdi},
        {QStringLiteral("a\u2069b\u2069"), fsi + QStringLiteral("ab") + pdi},
        {QStringLiteral("\u2066a\u2069\u2069b"), fsi + QStringLiteral("\u2066a\u2069b") + pdi},
        {QStringLiteral("a\u202Eb\u2066c\u2067d"), fsi + QStringLiteral("a\u202Eb\u2066c\u2067d") + pdi + pdi + pdi},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrreport::directionIsolated(c.text), c.isolated) << c.text.toStdString();
}

TEST(ReportPaper, A4OnlyWhenTheNameSaysSoAndTheGeometryFollows)
{
    struct Case { const char *name; ZRReportPaper paper; };
    // Every name here that does not begin with A4 falls back to Letter, the empty name and other
    // paper sizes included.
    const std::vector<Case> cases = {{"A4", ZRReportPaper::A4}, {"A4 borderless", ZRReportPaper::A4},
                                     {"US Letter", ZRReportPaper::Letter}, {"Legal", ZRReportPaper::Letter},
                                     {"A3", ZRReportPaper::Letter}, {"", ZRReportPaper::Letter}};
    for (const Case &c : cases)
        EXPECT_EQ(zrreport::paperForName(QString::fromUtf8(c.name)), c.paper) << c.name;

    // On both papers the printable area is 36 narrower and 70 lower than the sheet: 612 - 576 and
    // 595 - 559, 792 - 722 and 842 - 772. The heights 722 and 772 are the ones the dry run below
    // counts with.
    const ZRReportPageGeometry letter = zrreport::pageGeometry(ZRReportPaper::Letter);
    EXPECT_EQ(letter.paper, QSizeF(612, 792));
    EXPECT_EQ(letter.width, 576);
    EXPECT_EQ(letter.height, 722);
    const ZRReportPageGeometry a4 = zrreport::pageGeometry(ZRReportPaper::A4);
    EXPECT_EQ(a4.paper, QSizeF(595, 842));
    EXPECT_EQ(a4.width, 559);
    EXPECT_EQ(a4.height, 772);
}

TEST(ReportFilterText, NamesInFieldOrderSkippingEmptyOnes)
{
    struct Case { QString location, room, collection, tag; QString expected; };
    // An empty name is skipped just like an absent one, so no stray comma or blank is left: an
    // empty location with the room Office gives "(Office)".
    const std::vector<Case> cases = {
        {{}, {}, {}, {}, QString()},
        {QStringLiteral("Home"), {}, {}, QStringLiteral("Insured"), QStringLiteral("(Home, Insured)")},
        {{}, QStringLiteral("Office"), QStringLiteral("Cameras"), {}, QStringLiteral("(Office, Cameras)")},
        {QStringLiteral(""), QStringLiteral("Office"), {}, {}, QStringLiteral("(Office)")},
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("(A, B, C, D)")},
    };
    for (const Case &c : cases) {
        const QString text = zrreport::filterText(c.location, c.room, c.collection, c.tag);
        EXPECT_EQ(text, c.expected);
        // QString's == takes a null text and an empty one as equal, so the line above would let ""
        // pass for no text; this one tells them apart.
        EXPECT_EQ(text.isNull(), c.expected.isNull()) << "no filter gives no text at all";
    }
}

TEST_F(ReportPageModel, FilterPassesOnlyItemsMatchingEveryFieldSet)
{
    // The only item with a collection or tags; b, c and d leave those fields unset, so a filter on
    // either can pass nothing but this one.
    auto a = addItem(QStringLiteral("a"), QStringLiteral("L1"), QStringLiteral("R1"));
    a->collectionID = QStringLiteral("C1");
    a->tags = ZRTextList{QStringLiteral("T1"), QStringLiteral("T2")};
    addItem(QStringLiteral("b"), QStringLiteral("L1"), QStringLiteral("R2"));
    addItem(QStringLiteral("c"));  // no fields at all
    addItem(QStringLiteral("d"), QStringLiteral("L2"), QStringLiteral("R1"));

    struct Case { ZRReportFilter filter; QStringList expected; };
    // An argument given as {} is a null text, which leaves that field out of the filter.
    const auto f = [](QString l, QString r, QString c, QString t) {
        ZRReportFilter filter;
        filter.locationID = l;
        filter.roomID = r;
        filter.collectionID = c;
        filter.tagID = t;
        return filter;
    };
    // The fields that are set must all match. L2 with T1 finds nothing, since d is in L2 but has
    // no tag and a has T1 but is in L1. T2 is the second tag of a, so the whole tag list has to be
    // searched, not just its first entry.
    const std::vector<Case> cases = {
        {f({}, {}, {}, {}), {"a", "b", "c", "d"}},
        {f("L1", {}, {}, {}), {"a", "b"}},
        {f("L1", "R1", {}, {}), {"a"}},
        {f({}, "R1", {}, {}), {"a", "d"}},
        {f({}, {}, "C1", {}), {"a"}},
        {f({}, {}, {}, "T2"), {"a"}},
        {f("L2", {}, {}, "T1"), {}},
        {f("X", {}, {}, {}), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(zrreport::filteredCopies(*store, c.filter)), c.expected)
            << c.filter.locationID.toStdString() << "/" << c.filter.roomID.toStdString();
}

TEST_F(ReportPageModel, CopiesCarryTheRecordNamesAndLeaveTheStoreAlone)
{
    // The item below must point at these records by the IDs the store gave them, as the names on
    // its copy are looked up through them.
    const auto home = store->insertNewLocation(QStringLiteral("Home"), {}, {});
    const auto office = store->insertNewRoom(QStringLiteral("Office"), {});
    const auto cameras = store->insertNewCollection(QStringLiteral("Cameras"), {});
    auto item = addItem(QStringLiteral("Camera"), home->ID, office->ID, 500);
    item->collectionID = cameras->ID;
    // Its IDs belong to no record. Such an item still gets a copy; only its names stay null.
    addItem(QStringLiteral("Lost"), QStringLiteral("gone"), QStringLiteral("gone"));

    const auto copies = zrreport::filteredCopies(*store, ZRReportFilter());
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0]->LocationName, QStringLiteral("Home"));
    EXPECT_EQ(copies[0]->RoomName, QStringLiteral("Office"));
    EXPECT_EQ(copies[0]->CollectionName, QStringLiteral("Cameras"));
    EXPECT_TRUE(copies[1]->LocationName.isNull());
    EXPECT_TRUE(copies[1]->RoomName.isNull());

    // Changes a number and a text on the copy; the stored item must keep 500 and "Camera", which
    // shows that the copy is a record of its own and not a second pointer to the stored one.
    copies[0]->purchasePrice = 1;
    copies[0]->Name = QStringLiteral("changed");
    EXPECT_EQ(item->purchasePrice, ZRNumber(500));
    EXPECT_EQ(item->Name, QStringLiteral("Camera"));
}

TEST_F(ReportPageModel, ValueIsTheNewestSnapshotsElseThePurchasePrice)
{
    auto inSnapshot = addItem(QStringLiteral("a"), {}, {}, 100);
    auto notInSnapshot = addItem(QStringLiteral("b"), {}, {}, 40);
    auto noPrice = addItem(QStringLiteral("c"));
    EXPECT_EQ(zrreport::itemValue(&model(), *inSnapshot), 100) << "no snapshot: the purchase price";

    // Makes a snapshot with a single entry, so each of the two logs below knows one item only.
    const auto snapshot = [](const QString &id, double value) {
        auto log = std::make_shared<ZRM_ZRLog>();
        auto entry = std::make_shared<ZRM_CategoryLog>();
        entry->categoryID = id;
        entry->value = value;
        log->assetLogs.append(entry);
        return log;
    };
    // The logs are appended as they stand, without sorting, so the order of these two lines
    // decides which one counts as the newest.
    model().zrLogArray.append(snapshot(inSnapshot->ID, 250));       // newest first
    model().zrLogArray.append(snapshot(notInSnapshot->ID, 999));    // older: not read
    EXPECT_EQ(zrreport::itemValue(&model(), *inSnapshot), 250);
    // This item has 999 in the older log, but missing from the newest it falls back to its
    // purchase price and not to the older value.
    EXPECT_EQ(zrreport::itemValue(&model(), *notInSnapshot), 40);
    // Neither a snapshot value nor a price: the answer is 0.
    EXPECT_EQ(zrreport::itemValue(&model(), *noPrice), 0);
    // Without a model there are no snapshots to look in, and the purchase price answers.
    EXPECT_EQ(zrreport::itemValue(nullptr, *notInSnapshot), 40);
}

// The values a report reads once for all its items answer as a walk through the newest snapshot
// would: an item's first entry counts (also when it holds 0), and an entry without an ID
// belongs to no item.
TEST_F(ReportPageModel, NewestValuesTakeAnItemsFirstEntry)
{
    auto twice = addItem(QStringLiteral("twice"), {}, {}, 100);
    auto zero = addItem(QStringLiteral("zero"), {}, {}, 100);
    auto absent = addItem(QStringLiteral("absent"), {}, {}, 40);
    auto log = std::make_shared<ZRM_ZRLog>();
    // Appends to the one log shared by all the items, so the order of the calls is the order of
    // the entries.
    const auto add = [&](const QString &id, double value) {
        auto entry = std::make_shared<ZRM_CategoryLog>();
        entry->categoryID = id;
        entry->value = value;
        log->assetLogs.append(entry);
    };
    // The order matters: the entry with 250 must win over the later 999 for the same item, and the
    // one without an ID must not be found under a null ID.
    add(QString(), 7);
    add(twice->ID, 250);
    add(zero->ID, 0);
    add(twice->ID, 999);
    // A null entry in the list has to be passed over by both ways of looking a value up.
    log->assetLogs.append(nullptr);
    model().zrLogArray.append(log);

    // Built only after the log is complete, because the values are read once.
    const zrreport::NewestValues values(&model());
    EXPECT_EQ(values.snapshotValue(twice->ID), 250);
    EXPECT_EQ(values.snapshotValue(zero->ID), 0);
    // No entry is nullopt, which keeps it apart from the entry holding 0: the first falls back to
    // the purchase price, the second does not.
    EXPECT_EQ(values.snapshotValue(absent->ID), std::nullopt);
    EXPECT_EQ(values.snapshotValue(QString()), std::nullopt);
    for (const auto &item : {twice, zero, absent})
        EXPECT_EQ(values.itemValue(*item), zrreport::itemValue(&model(), *item)) << qPrintable(item->Name);
    EXPECT_EQ(values.itemValue(*absent), 40);
    EXPECT_EQ(zrreport::NewestValues(nullptr).itemValue(*twice), 100);
}

// The document index finds what the store's own lookup finds, for every pair of item and main
// document, among documents that share IDs, lack them or belong to no item.
TEST_F(ReportPageModel, DocumentIndexAnswersAsTheStore)
{
    const auto document = [&](const QString &id, const QString &itemID) {
        auto record = std::make_shared<ZRM_InventoryDocument>();
        record->ID = id;
        record->itemID = itemID;
        // The list's size at the time goes into the path, so records that share an ID still
        // differ: the first reads "D1 of I-a #0".
        record->path = QStringLiteral("%1 of %2 #%3").arg(id, itemID).arg(model().documents.size());
        model().documents.append(record);
        return record;
    };
    document(QStringLiteral("D1"), QStringLiteral("I-a"));
    document(QStringLiteral("D2"), QStringLiteral("I-a"));
    document(QStringLiteral("D2"), QStringLiteral("I-b")); // the same ID twice: the first counts
    document(QString(), QStringLiteral("I-c"));
    document(QStringLiteral("D3"), QString());
    model().documents.append(nullptr);

    const zrreport::DocumentIndex index(&model());
    // Null and empty IDs are both asked for, beside known and unknown ones. The six IDs and six
    // main documents make 36 pairs, many of which name a main document that belongs to another
    // item.
    const QStringList ids = {QString(), QStringLiteral(""), QStringLiteral("I-a"), QStringLiteral("I-b"),
                             QStringLiteral("I-c"), QStringLiteral("I-none")};
    const QStringList mains = {QString(), QStringLiteral(""), QStringLiteral("D1"), QStringLiteral("D2"),
                               QStringLiteral("D3"), QStringLiteral("D-none")};
    for (const QString &itemID : ids)
        for (const QString &main : mains)
            EXPECT_EQ(index.anyOrMain(itemID, main), store->getAnyOrMainDocumentForItemID(itemID, main))
                << qPrintable(itemID) << " / " << qPrintable(main);
    // Unlike the lookup by item, this gives every document with the ID, in list order.
    const auto twice = index.withID(QStringLiteral("D2"));
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(twice[0]->itemID, QStringLiteral("I-a"));
    EXPECT_EQ(twice[1]->itemID, QStringLiteral("I-b"));
    // One document has no ID, yet asking for a null ID must not find it.
    EXPECT_TRUE(index.withID(QString()).isEmpty());
}

// Sets just the names that grouping reads; the value of the item is handed to addToGroups
// separately.
QV_InventoryItemExPtr copyNamed(const QString &name, const QString &location, const QString &room)
{
    auto copy = std::make_shared<QV_InventoryItemEx>();
    copy->Name = name;
    copy->LocationName = location;
    copy->RoomName = room;
    return copy;
}

TEST(ReportGroups, KeyedByNameUndefinedFirstCaseSensitiveOrder)
{
    // Each value is a different power of two, so a total tells which items went into it: 10 can
    // only be 2 + 8, the items "2" and "4".
    ZRReportGroups groups;
    zrreport::addToGroups(groups, copyNamed("1", "home", "b"), 1);
    zrreport::addToGroups(groups, copyNamed("2", "Home", "a"), 2);
    zrreport::addToGroups(groups, copyNamed("3", QString(), QString()), 4);
    zrreport::addToGroups(groups, copyNamed("4", "Home", "a"), 8);      // same names: same groups
    zrreport::addToGroups(groups, copyNamed("5", "(undefined)", "x"), 16); // joins the unnamed ones
    zrreport::addToGroups(groups, copyNamed("6", "9 Attic", QString()), 32);

    QStringList keys;
    for (const auto &[key, location] : groups)
        keys << key;
    // The keys come in character order: "(" before digits, digits before capitals, capitals before
    // small letters. "Home" and "home" therefore stay two groups.
    EXPECT_EQ(keys, (QStringList{"(undefined)", "9 Attic", "Home", "home"}));

    const SummaryLocationInfo &home = groups.at(QStringLiteral("Home"));
    EXPECT_EQ(home.numberOfItems, 2);
    EXPECT_EQ(home.totalValue.total(), 10);
    ASSERT_EQ(home.roomDictionary.size(), 1u);
    const SummaryRoomInfo &a = home.roomDictionary.at(QStringLiteral("a"));
    ASSERT_EQ(a.itemDictionary.size(), 2);
    EXPECT_EQ(a.itemDictionary[0]->Name, QStringLiteral("2")) << "items keep the order they were read in";
    EXPECT_EQ(a.totalValue.total(), 10);

    const SummaryLocationInfo &undefined = groups.at(QStringLiteral("(undefined)"));
    EXPECT_TRUE(undefined.locationName.isNull()) << "named after the first item put in: one without a name";
    EXPECT_EQ(undefined.numberOfItems, 2);
    QStringList roomKeys;
    for (const auto &[key, room] : undefined.roomDictionary)
        roomKeys << key;
    EXPECT_EQ(roomKeys, (QStringList{"(undefined)", "x"}));
    EXPECT_TRUE(groups.at(QStringLiteral("9 Attic")).roomDictionary.count(QStringLiteral("(undefined)")));
}

// A count of 0 adds no item and so makes no group. All the items are worth 1 and share a name, as
// only their number matters to the page count.
ZRReportGroups groupsOf(const std::vector<std::vector<int>> &locations)
{
    // locations[l][r] items in category r of location l.
    ZRReportGroups groups;
    for (size_t l = 0; l < locations.size(); ++l)
        for (size_t r = 0; r < locations[l].size(); ++r)
            for (int i = 0; i < locations[l][r]; ++i)
                zrreport::addToGroups(groups,
                                      copyNamed(QStringLiteral("i"), QStringLiteral("L%1").arg(l),
                                                QStringLiteral("R%1").arg(r)),
                                      1);
    return groups;
}

TEST(ReportDryRun, CountsTitlePageAndBodyPages)
{
    struct Case { const char *name; std::vector<std::vector<int>> locations; int height; int pages; };
    // The title page is part of every count. At height 772 the same steps give 128 + 28 * 23 =
    // 772, which just fits, while a 29th item would end at 795. On a page that starts with items,
    // 45 + 29 * 23 = 712 fits in 722 and a 30th would end at 735.
    const std::vector<Case> cases = {
        {"one location, one item", {{1}}, 722, 2},
        // 45 + 5 + 55 = 105, one category 128, then items from 128 in steps of 23 while y + 23 <= 722:
        // 26 items reach 726 > 722 on the 26th, so 25 fit on the first body page.
        {"25 items fill the first body page", {{25}}, 722, 2},
        {"26 items spill onto a third page", {{26}}, 722, 3},
        {"A4 holds two more", {{27}}, 772, 2},
        {"A4 holds 28", {{28}}, 772, 2},
        {"A4 spills at 29", {{29}}, 772, 3},
        // The item that breaks is not counted on the new page, which then takes 29 from y 45.
        {"a page of items after the first", {{25 + 1 + 29}}, 722, 3},
        {"and one more", {{25 + 1 + 29 + 1}}, 722, 4},
        {"many small locations", {{1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}}, 722, 3},
    };
    for (const Case &c : cases) {
        const ZRReportGroups groups = groupsOf(c.locations);
        EXPECT_EQ(zrreport::countGroupedPages(&groups, c.height), c.pages) << c.name;
    }
    // Empty groups and no groups at all have to give the same answer.
    const ZRReportGroups empty;
    EXPECT_EQ(zrreport::countGroupedPages(&empty, 722), 1) << "no item: the title page alone";
    EXPECT_EQ(zrreport::countGroupedPages(nullptr, 722), 1);
}

} // namespace
