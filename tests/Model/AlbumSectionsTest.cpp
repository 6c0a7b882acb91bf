// What the album shows of a data set: documents without an item left out, the search, the sort,
// the grouping with its header titles, the stored settings as read, and what a drag carries.

#include "Model/ZRAlbumSections.h"
#include "StoreFixture.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// Checks how ZRAlbumSections turns the store's documents and items into sections of records. The
// helpers append records to the lists of store->appData. build() or a direct load() then reads
// them with four stored integers and a search text, and the tests look at the result by section
// and row. The order of the helper calls is the stored order, which the expected lists rely on.
// Later tests reload one object many times and compare it with a walk of its records or with a
// freshly built object.
class AlbumSections : public StoreFixture
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the base set-up has to be called by hand, and
        // before loadFresh(), which comes from the same base.
        StoreFixture::SetUp();
        loadFresh();
    }

    // Reads store->appData at each call, so after a test swaps the data set it refers to the new
    // one. It must not be called once appData has been reset, because it would dereference a null
    // pointer.
    ZRM_Model &model() { return *store->appData; }

    // The location, room and collection IDs are stored as given, with no check that such records
    // exist. Tests use this to make items whose IDs resolve to nothing. The returned pointer lets
    // a test change the record later, in place.
    QV_InventoryItemPtr item(const QString &name, const QString &location = QString(), const QString &room = QString(),
                             const QString &collection = QString())
    {
        auto made = std::make_shared<QV_InventoryItem>();
        made->ID = ZRData::GetUUID();
        made->Name = name;
        made->locationID = location;
        made->roomID = room;
        made->collectionID = collection;
        model().assetscat.append(made);
        return made;
    }

    // The item ID is not looked up either: "gone" or a null string gives a document without an
    // item, which the album has to leave out.
    ZRM_InventoryDocumentPtr document(const QString &name, const QString &itemID)
    {
        auto made = std::make_shared<ZRM_InventoryDocument>();
        made->ID = ZRData::GetUUID();
        made->name = name;
        made->itemID = itemID;
        // Built from the new ID and not from the name, so two documents with the same name still
        // have different paths. No file is written here.
        made->path = folder + QLatin1Char('/') + made->ID + QStringLiteral(".jpg");
        model().documents.append(made);
        return made;
    }

    QString location(const QString &name)
    {
        return store->insertNewLocation(name, QString(), QString())->ID;
    }

    // All defaults together mean a search by document name, stored order, no grouping and no
    // search text. Each call loads a new object, so nothing carries over from an earlier build;
    // tests about reloading keep their own object instead.
    ZRAlbumSections build(int searchType = 0, int sortOn = 0, int sortOrder = 0, int groupBy = 0, const QString &search = QString())
    {
        ZRAlbumSections sections;
        sections.load(*store, ZRAlbumOptions::fromStored(searchType, sortOn, sortOrder, groupBy), search);
        return sections;
    }

    // Everything the album shows, section by section: headers, keys and each record whole.
    static QStringList shownWhole(const ZRAlbumSections &sections)
    {
        QStringList shown;
        for (int section = 0; section < sections.numberOfSections(); ++section) {
            // The header line is added before the rows, so an empty section still leaves a trace,
            // and the same rows split into other groups give a different list.
            shown << QStringLiteral("[%1|%2]").arg(sections.headerTitle(section), sections.sectionKey(section));
            for (int i = 0; i < sections.numberOfItemsInSection(section); ++i) {
                const DocumentViewItem *r = sections.itemAt(section, i);
                shown << QStringList({r->DocumentID, r->DocumentName, r->InventoryID, r->InventoryName, r->Path,
                                      r->RoomName, r->CollectionName, r->LocationName})
                             .join(QLatin1Char('|'));
            }
        }
        return shown;
    }

    // Only the document names of one section, in shown order. A section past the end has no items,
    // so it gives an empty list.
    static QStringList names(const ZRAlbumSections &sections, int section)
    {
        QStringList shown;
        for (int i = 0; i < sections.numberOfItemsInSection(section); ++i)
            shown << sections.itemAt(section, i)->DocumentName;
        return shown;
    }
};

TEST_F(AlbumSections, EmptyDataSetShowsOneEmptySectionHeadedUntaggedOnlyWhenGrouped)
{
    // With no documents there is still one section, number 0, so a caller can ask for its title
    // and item count without a special case.
    const ZRAlbumSections flat = build();
    EXPECT_EQ(flat.numberOfSections(), 1);
    EXPECT_EQ(flat.numberOfItemsInSection(0), 0);
    EXPECT_FALSE(flat.isGrouped());
    EXPECT_TRUE(flat.headerTitle(0).isEmpty());

    for (int groupBy : {1, 2, 3}) {
        const ZRAlbumSections grouped = build(0, 0, 0, groupBy);
        EXPECT_EQ(grouped.numberOfSections(), 1) << groupBy;
        EXPECT_EQ(grouped.numberOfItemsInSection(0), 0) << groupBy;
        EXPECT_EQ(grouped.headerTitle(0), "(Untagged)") << groupBy;
        // Row 0 of an empty section is already out of range, and the answer is a null pointer, not
        // a blank record.
        EXPECT_EQ(grouped.itemAt(0, 0), nullptr);
    }

    // Goes one step further than an empty data set: there is none at all. load() has to give the
    // same single "(Untagged)" section. Nothing after this line may call model().
    store->appData.reset();
    EXPECT_EQ(build(0, 0, 0, 2).headerTitle(0), "(Untagged)");
}

TEST_F(AlbumSections, RecordsCarryTheNamesOfTheItemAndItsRecordsAndSkipDocumentsWithoutItem)
{
    const QString room = store->insertNewRoom("Kitchen", QString())->ID;
    const QString collection = store->insertNewCollection("Silver", QString())->ID;
    const QV_InventoryItemPtr kettle = item("Kettle", location("Home"), room, collection);
    // Neither ID belongs to a record, yet the item itself exists, so its document is shown and
    // only the names stay blank.
    const QV_InventoryItemPtr lost = item("Lost", "no-such-location", "no-such-room");
    document("kettle.jpg", kettle->ID);
    document("orphan.jpg", "gone");
    document("no item", QString());
    document("lost.jpg", lost->ID);

    const ZRAlbumSections sections = build();
    // Four documents are stored and two remain: "orphan.jpg" names an unknown item and "no item"
    // has a null item ID, while "kettle.jpg" and "lost.jpg" both resolve.
    ASSERT_EQ(sections.numberOfItemsInSection(0), 2);
    const DocumentViewItem *first = sections.itemAt(0, 0);
    EXPECT_EQ(first->DocumentName, "kettle.jpg");
    EXPECT_EQ(first->InventoryID, kettle->ID);
    EXPECT_EQ(first->InventoryName, "Kettle");
    EXPECT_EQ(first->LocationName, "Home");
    EXPECT_EQ(first->RoomName, "Kitchen");
    EXPECT_EQ(first->CollectionName, "Silver");
    EXPECT_EQ(first->Path, model().documents.at(0)->path);
    EXPECT_TRUE(first->Tags.isEmpty());
    const DocumentViewItem *second = sections.itemAt(0, 1);
    // Asks for null and not merely empty: a location that was not found leaves the field unset,
    // which differs from a location whose name is an empty text.
    EXPECT_TRUE(second->LocationName.isNull());
    EXPECT_TRUE(second->RoomName.isNull());
    EXPECT_TRUE(second->CollectionName.isNull());
    EXPECT_EQ(sections.totalItems(), 2);
}

// Groups are formed by the location ID and not by the title shown. "B" and "E" share the empty ID
// and so one section, while "gone-1" and "gone-2" are two different IDs and get a section each,
// although all three sections have the same title.
TEST_F(AlbumSections, GroupingByLocationGathersMissingAndUnresolvedLocationsUnderTheFallbackTitle)
{
    const QString home = location("Home");
    const QV_InventoryItemPtr a = item("A", home);
    const QV_InventoryItemPtr none1 = item("B");
    const QV_InventoryItemPtr gone1 = item("C", "gone-1");
    const QV_InventoryItemPtr gone2 = item("D", "gone-2");
    const QV_InventoryItemPtr none2 = item("E");
    document("b1", none1->ID);
    document("a1", a->ID);
    document("c1", gone1->ID);
    document("d1", gone2->ID);
    document("e1", none2->ID);
    document("a2", a->ID);

    const ZRAlbumSections sections = build(0, 0, 0, 1);
    ASSERT_EQ(sections.numberOfSections(), 4);
    // Groups in the order of their first document; documents in stored order inside.
    EXPECT_EQ(sections.headerTitle(0), "(Location not specified)");
    EXPECT_EQ(names(sections, 0), QStringList({"b1", "e1"}));
    EXPECT_EQ(sections.headerTitle(1), "Home");
    EXPECT_EQ(names(sections, 1), QStringList({"a1", "a2"}));
    EXPECT_EQ(sections.headerTitle(2), "(Location not specified)");
    EXPECT_EQ(names(sections, 2), QStringList({"c1"}));
    EXPECT_EQ(sections.headerTitle(3), "(Location not specified)");
    // The key keeps the unresolved ID as stored, which is the only thing that tells sections 2 and
    // 3 apart from outside, their titles being equal.
    EXPECT_EQ(sections.sectionKey(3), "gone-2");
    // Section 4 is one past the last. Count, record and title answer with 0, null and an empty
    // text, so a stale section number does no harm in these calls.
    EXPECT_EQ(sections.numberOfItemsInSection(4), 0);
    EXPECT_EQ(sections.itemAt(4, 0), nullptr);
    EXPECT_TRUE(sections.headerTitle(4).isEmpty());
}

TEST_F(AlbumSections, HeaderFallbacksNameTheGroupingInUse)
{
    const QV_InventoryItemPtr bare = item("Bare");
    document("x", bare->ID);
    EXPECT_EQ(build(0, 0, 0, 2).headerTitle(0), "(Category not specified)");
    EXPECT_EQ(build(0, 0, 0, 3).headerTitle(0), "(Collection not specified)");

    // This item has both a room and a collection, so one document serves both groupings. Its
    // document is stored after "x", which makes its group section 1 and leaves the fallback group
    // at 0.
    const QV_InventoryItemPtr stored = item("Stored", QString(), store->insertNewRoom("Attic", QString())->ID,
                                            store->insertNewCollection("Stamps", QString())->ID);
    document("y", stored->ID);
    EXPECT_EQ(build(0, 0, 0, 2).headerTitle(1), "Attic");
    EXPECT_EQ(build(0, 0, 0, 3).headerTitle(1), "Stamps");
    // An unknown grouping groups nothing.
    EXPECT_FALSE(build(0, 0, 0, 7).isGrouped());
}

TEST_F(AlbumSections, SearchMatchesLowerCasedSubstringsOfTheChosenName)
{
    const QV_InventoryItemPtr tabletop = item("Tabletop");
    const QV_InventoryItemPtr chair = item("Chair");
    document("Cabin.jpg", chair->ID);
    document("ABOUT", chair->ID);
    document("a-b", tabletop->ID);
    document("plain", tabletop->ID);
    document("a.b", chair->ID);

    // "ab" occurs inside "Cabin.jpg" and, once lower-cased, at the start of "ABOUT". In "a-b" and
    // "a.b" another character stands between the letters, so they are left out.
    EXPECT_EQ(names(build(0, 0, 0, 0, "ab"), 0), QStringList({"Cabin.jpg", "ABOUT"}));
    // By the item's name: every document of the matching item, none of the other.
    EXPECT_EQ(names(build(1, 0, 0, 0, "AB"), 0), QStringList({"a-b", "plain"}));
    // No pattern language: the characters stand for themselves.
    EXPECT_EQ(names(build(0, 0, 0, 0, "a.b"), 0), QStringList({"a.b"}));
    // As a pattern this would match all five names; as plain text no name contains it.
    EXPECT_TRUE(names(build(0, 0, 0, 0, ".*"), 0).isEmpty());
    // A null search text filters nothing, so all five documents are shown.
    EXPECT_EQ(build(0, 0, 0, 0, QString()).numberOfItemsInSection(0), 5);
}

// A name and a search spelling an accent differently (as one character or as a letter and a mark,
// as some phones and other systems write it) are the same text to the search.
TEST_F(AlbumSections, SearchFindsANameHoweverItsAccentsAreSpelled)
{
    const QV_InventoryItemPtr composed = item(QStringLiteral("Caf\u00e9 table"));
    const QV_InventoryItemPtr decomposed = item(QStringLiteral("Ku\u0308hlschrank"));
    // Each document is spelled the opposite way from its item: this one uses letter and mark on an
    // item with the single character, the next one the reverse. Both search subjects therefore
    // meet both spellings.
    document(QStringLiteral("Re\u0301sume\u0301.pdf"), composed->ID);
    document(QStringLiteral("M\u00fcller Quittung"), decomposed->ID);

    struct Case
    {
        int searchType;
        QString search;
        QStringList shown;
    };
    // The searches also mix case with spelling: "mu" plus a combining mark plus "ller" has to find
    // "Müller", stored with a capital and a single ü. For search type 1 the match is on the item,
    // but the expected name is that of its document: "café" matches "Café table" and shows the
    // résumé.
    const Case cases[] = {
        {0, QStringLiteral("r\u00e9sum\u00e9"), {QStringLiteral("Re\u0301sume\u0301.pdf")}},
        {0, QStringLiteral("R\u00c9SUM"), {QStringLiteral("Re\u0301sume\u0301.pdf")}},
        {0, QStringLiteral("mu\u0308ller"), {QStringLiteral("M\u00fcller Quittung")}},
        {1, QStringLiteral("caf\u00e9"), {QStringLiteral("Re\u0301sume\u0301.pdf")}},
        {1, QStringLiteral("cafe\u0301"), {QStringLiteral("Re\u0301sume\u0301.pdf")}},
        {1, QStringLiteral("K\u00dcHL"), {QStringLiteral("M\u00fcller Quittung")}},
        {0, QStringLiteral("resume"), {}}, // accents still count, as the album's search always had them
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(build(c.searchType, 0, 0, 0, c.search), 0), c.shown) << c.search.toStdString();
}

TEST_F(AlbumSections, SortingIsCaseInsensitiveStableAndPerGroup)
{
    const QString home = location("Home");
    const QV_InventoryItemPtr zed = item("zed", home);
    const QV_InventoryItemPtr amy = item("Amy");
    document("beta", zed->ID);
    document("Alpha", amy->ID);
    document("gamma", zed->ID);
    document("alpha", zed->ID);

    struct Case
    {
        int sortOn, order;
        QStringList expected;
    };
    // With sortOn 0 the order flag has no effect, so the first two rows are equal. Descending is
    // not the ascending list reversed: "Alpha" and "alpha" tie and keep their stored order both
    // ways. Sorting by item name puts Amy's one document before the three of zed, which stay as
    // stored among themselves.
    const Case cases[] = {
        {0, 0, {"beta", "Alpha", "gamma", "alpha"}},
        {0, 1, {"beta", "Alpha", "gamma", "alpha"}},
        {1, 0, {"Alpha", "alpha", "beta", "gamma"}},
        {1, 1, {"gamma", "beta", "Alpha", "alpha"}},
        {2, 0, {"Alpha", "beta", "gamma", "alpha"}},
        {5, 1, {"beta", "gamma", "alpha", "Alpha"}}, // any criterion above 1 is the item's name
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(build(0, c.sortOn, c.order), 0), c.expected) << c.sortOn << "/" << c.order;

    // Grouped: each group sorted by itself, groups in the order they came.
    const ZRAlbumSections grouped = build(0, 1, 1, 1);
    // "beta" comes first in the store and its item is at Home, so Home is section 0. Amy has no
    // location, so "Alpha" falls in a second section, and the descending sort does not move it
    // across.
    ASSERT_EQ(grouped.numberOfSections(), 2);
    EXPECT_EQ(grouped.headerTitle(0), "Home");
    EXPECT_EQ(names(grouped, 0), QStringList({"gamma", "beta", "alpha"}));
    EXPECT_EQ(names(grouped, 1), QStringList({"Alpha"}));
}

// Names that differ only in case or in how an accent is spelled, and empty names, are ties and keep
// their stored order, ascending and descending, flat and within each group; an accented letter
// sorts after the plain one, and "ß" after "ss"; a document whose item is gone takes no place.
TEST_F(AlbumSections, EqualNamesKeepTheirStoredOrderAndAccentsSortAfterThePlainLetter)
{
    const QString kitchen = store->insertNewRoom("Kitchen", QString())->ID;
    const QString hall = store->insertNewRoom("Hall", QString())->ID;
    // The sort under test is by item name, so the document names are only labels that give the
    // stored position, which makes ties easy to read in the expected lists.
    const struct
    {
        const char *document;
        QString itemName;
        QString room;
    } stored[] = {
        {"d1", "beta", kitchen},
        {"d2", "", hall},
        {"d3", "Beta", kitchen},
        {"d4", QStringLiteral("\u00c4rger"), QString()},
        {"d5", QStringLiteral("A\u0308rger"), kitchen},
        {"d6", QStringLiteral("stra\u00dfe"), hall},
        {"d7", "STRASSE", kitchen},
        {"d8", "alpha", "no-such-room"},
        {"d9", QStringLiteral("\u00e9clair"), kitchen},
        {"d10", "eclair", hall},
        {"d11", "", kitchen},
    };
    for (const auto &entry : stored) {
        document(entry.document, item(entry.itemName, QString(), entry.room)->ID);
        // The view makes this a comparison of text; two plain char pointers would be compared by
        // address. The orphan goes in after d7, in the middle, so leaving it out has to close a
        // gap among the documents that follow.
        if (entry.document == QByteArrayView("d7"))
            document("orphan", "gone");
    }

    struct Case
    {
        const char *name;
        int sortOrder, groupBy;
        QList<QStringList> sections;
    };
    // Take d4 and d5, both "Ärger" in two spellings: they stay in that order in both directions,
    // as do d1 and d3 and the empty d2 and d11. "alpha" sorts before "Ärger" because l precedes r,
    // the accent deciding only between otherwise equal names such as "eclair" and "éclair". Groups
    // come as kitchen, hall, no room, unknown room, after d1, d2, d4 and d8.
    const Case cases[] = {
        {"ascending", 0, 0, {{"d2", "d11", "d8", "d4", "d5", "d1", "d3", "d10", "d9", "d7", "d6"}}},
        {"descending", 1, 0, {{"d6", "d7", "d9", "d10", "d1", "d3", "d4", "d5", "d8", "d2", "d11"}}},
        {"grouped, ascending", 0, 2, {{"d11", "d5", "d1", "d3", "d9", "d7"}, {"d2", "d10", "d6"}, {"d4"}, {"d8"}}},
        {"grouped, descending", 1, 2, {{"d7", "d9", "d1", "d3", "d5", "d11"}, {"d6", "d10", "d2"}, {"d4"}, {"d8"}}},
    };
    // One object serves all four cases, so a load must leave nothing of the previous order or
    // grouping behind.
    ZRAlbumSections sections;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sections.load(*store, ZRAlbumOptions::fromStored(0, 2, c.sortOrder, c.groupBy), QString());
        QList<QStringList> shown;
        for (int section = 0; section < sections.numberOfSections(); ++section)
            shown << names(sections, section);
        EXPECT_EQ(shown, c.sections);
        // Twelve documents are stored; the orphan is not counted.
        EXPECT_EQ(sections.totalItems(), 11);
    }
}

TEST_F(AlbumSections, StoredSettingsReadAsTheAlbumReadsThem)
{
    struct Case
    {
        int stored[4];
        ZRAlbumOptions expected;
    };
    // Search type and sort order are flags, where anything but 0 reads as 1, negative values
    // included: -3 gives 1 and 9 gives 1. The sort criterion reads as 2 for anything above 1, so
    // 17 becomes 2. Groupings 0 to 3 are kept as stored.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{1, 1, 1, 1}, {1, 1, 1, 1}},
        {{-3, 2, 9, 3}, {1, 2, 1, 3}},
        {{0, 17, -1, 2}, {0, 2, 1, 2}},
    };
    for (const Case &c : cases) {
        const ZRAlbumOptions read = ZRAlbumOptions::fromStored(c.stored[0], c.stored[1], c.stored[2], c.stored[3]);
        EXPECT_EQ(read.searchType, c.expected.searchType);
        EXPECT_EQ(read.sortOn, c.expected.sortOn);
        EXPECT_EQ(read.sortOrder, c.expected.sortOrder);
        EXPECT_EQ(read.groupBy, c.expected.groupBy);
    }
}

TEST_F(AlbumSections, ADragCarriesTheFirstResolvingDocumentOnly)
{
    const QV_InventoryItemPtr owner = item("Owner");
    const ZRM_InventoryDocumentPtr first = document("one", owner->ID);
    const ZRM_InventoryDocumentPtr second = document("two", owner->ID);
    document("three", owner->ID);
    const ZRAlbumSections sections = build();
    EXPECT_EQ(sections.firstPathFor({{0, 0}, {0, 1}, {0, 2}}), first->path);
    // Positions are tried in the order given. Section 3 does not exist and row 9 is past the end,
    // so both are passed over and {0, 1} supplies the path of "two".
    EXPECT_EQ(sections.firstPathFor({{3, 0}, {0, 9}, {0, 1}}), second->path);
    EXPECT_TRUE(sections.firstPathFor({{1, 0}}).isNull());
    EXPECT_TRUE(sections.firstPathFor({}).isNull());
    EXPECT_EQ(sections.indexOfDocument(second->ID), qMakePair(0, 1));
    // A pair of -1 means not shown; 0 could not serve, being a real section and row.
    EXPECT_EQ(sections.indexOfDocument("none"), qMakePair(-1, -1));
}

// One album rebuilt again and again, as the screen does at each change of its options and search:
// after each build every document is found where a walk of the records finds it (the first of
// two records sharing an ID), and a document not shown is found nowhere.
TEST_F(AlbumSections, DocumentsAreFoundWhereTheyStandAfterEveryKindOfRebuild)
{
    const QString kitchen = store->insertNewRoom("Kitchen", QString())->ID;
    const QString hall = store->insertNewRoom("Hall", QString())->ID;
    const QString silver = store->insertNewCollection("Silver", QString())->ID;
    const QString home = location("Home");
    const QV_InventoryItemPtr kettle = item("Kettle", home, kitchen, silver);
    const QV_InventoryItemPtr lamp = item("Lamp", QString(), hall);
    const QV_InventoryItemPtr vase = item("Vase", home, QString(), silver);
    document("delta", kettle->ID);
    const QString twin = document("Alpha", lamp->ID)->ID;
    document("charlie", vase->ID);
    document("bravo", kettle->ID);
    const QString orphan = document("orphan", "gone")->ID;
    // The ID is overwritten after the document is in the list, which gives two stored records the
    // same ID. They belong to different items, so grouping, sorting and searching change which of
    // the two is shown first.
    document("zulu", vase->ID)->ID = twin;
    document("echo", lamp->ID);

    struct Case
    {
        const char *name;
        int searchType, sortOn, sortOrder, groupBy;
        QString search;
        QPair<int, int> twinAt; // the first of "Alpha" and "zulu" shown
    };
    // The twin's place shows which record won. Grouped by location, Home holds delta, charlie,
    // bravo and zulu, so zulu at {0, 3} comes before Alpha in section 1. Grouped by room and
    // descending, the hall section holds echo then Alpha, so Alpha at {1, 1} comes before zulu in
    // section 2. A search for "u" leaves zulu alone, at {0, 0}.
    const Case cases[] = {
        {"stored order", 0, 0, 0, 0, {}, {0, 1}},
        {"by document name", 0, 1, 0, 0, {}, {0, 0}},
        {"by document name, descending", 0, 1, 1, 0, {}, {0, 0}},
        {"by item name", 0, 2, 0, 0, {}, {0, 2}},
        {"grouped by location", 0, 0, 0, 1, {}, {0, 3}},
        {"grouped by room, descending", 0, 1, 1, 2, {}, {1, 1}},
        {"grouped by collection, by name", 0, 1, 0, 3, {}, {0, 3}},
        {"search of document names", 0, 0, 0, 0, "A", {0, 1}},
        {"search finding the second twin alone", 0, 0, 0, 0, "u", {0, 0}},
        {"search of item names", 1, 0, 0, 2, "lamp", {0, 0}},
        {"search finding nothing", 0, 0, 0, 0, "nothing", {-1, -1}},
        {"empty grouping", 0, 0, 0, 2, "nothing", {-1, -1}},
        {"stored order again", 0, 0, 0, 0, {}, {0, 1}},
    };
    ZRAlbumSections sections;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sections.load(*store, ZRAlbumOptions::fromStored(c.searchType, c.sortOn, c.sortOrder, c.groupBy), c.search);
        // Filled by walking the sections in order. An ID already present is skipped, because
        // QHash::insert would replace the value and leave the last position of the twins where the
        // first is wanted.
        QHash<QString, QPair<int, int>> walked;
        for (int section = 0; section < sections.numberOfSections(); ++section)
            for (int i = 0; i < sections.numberOfItemsInSection(section); ++i)
                if (!walked.contains(sections.itemAt(section, i)->DocumentID))
                    walked.insert(sections.itemAt(section, i)->DocumentID, {section, i});
        // Goes over the stored documents and not the shown ones, so those a search or a missing
        // item keeps out are checked too, against the default of -1 and -1.
        for (const ZRM_InventoryDocumentPtr &shown : model().documents)
            EXPECT_EQ(sections.indexOfDocument(shown->ID), walked.value(shown->ID, {-1, -1})) << shown->name.toStdString();
        EXPECT_EQ(sections.indexOfDocument(twin), c.twinAt);
        EXPECT_EQ(sections.indexOfDocument(orphan), qMakePair(-1, -1));
        EXPECT_EQ(sections.indexOfDocument("none"), qMakePair(-1, -1));
        EXPECT_EQ(sections.indexOfDocument(QString()), qMakePair(-1, -1));
    }
}

// The search field rebuilds one album at each keystroke: typing, erasing back, a pasted text, a
// combining accent typed after its letter, a clear. At every step, with either search subject,
// grouped and sorted or not, the album shows what one built afresh for that text shows.
TEST_F(AlbumSections, EachKeystrokeShowsWhatAFreshBuildShows)
{
    const QString kitchen = store->insertNewRoom("Kitchen", QString())->ID;
    const QString hall = store->insertNewRoom("Hall", QString())->ID;
    // Names mix single characters, letter and mark, capitals, "ß" beside "SS" and a dotted capital
    // I, whose lower-case form can take more than one character. Document and item of a row differ
    // in most cases, so the two search subjects give different results.
    const struct
    {
        QString document;
        QString item;
        QString room;
    } stored[] = {
        {QStringLiteral("Caf\u00e9 receipt"), QStringLiteral("Espresso CAF\u00c9 machine"), kitchen},
        {QStringLiteral("cafe menu"), QStringLiteral("Cafe\u0301 chair"), hall},
        {QStringLiteral("CAFE\u0301 photo"), QStringLiteral("Table"), kitchen},
        {QStringLiteral("M\u00fcller invoice"), QStringLiteral("STRASSE sign"), QString()},
        {QStringLiteral("MU\u0308LLER warranty"), QStringLiteral("Stra\u00dfe sign"), hall},
        {QStringLiteral("\u0130stanbul rug"), QStringLiteral("Rug"), kitchen},
        {QStringLiteral("istanbul lamp"), QStringLiteral("Lamp"), "no-such-room"},
        {QStringLiteral(""), QStringLiteral(""), kitchen},
        {QStringLiteral("Cafe"), QStringLiteral("Cafe"), hall},
    };
    for (const auto &entry : stored)
        document(entry.document, item(entry.item, QString(), entry.room)->ID);
    // Its name matches "cafe", but it has no item, so a search must not bring it in.
    document("cafe orphan", "gone");

    // A longer text does not always narrow the result. "cafe" does not match "Café receipt", but
    // adding the combining mark turns the last letter into é, and then it does. Filtering only
    // what the previous step showed would lose that document; "mu" followed by its mark is the
    // same case. Erasing, a change of case and a clear have to widen the result again.
    const QStringList keystrokes = {
        "c", "ca", "caf", "cafe", QStringLiteral("cafe\u0301"), "cafe", "caf", "CAF", QStringLiteral("CAF\u00c9"),
        "", "m", QStringLiteral("m\u00fc"), "mu", QStringLiteral("mu\u0308"), QStringLiteral("mu\u0308l"),
        "stra", QStringLiteral("stra\u00df"), "strass", "i", QStringLiteral("i\u0307"), QStringLiteral("\u0130"),
        "istanbul", "nothing", "nothing at all", "", " ", "e", "",
    };
    for (int searchType : {0, 1}) {
        for (int arranged : {0, 1}) {
            // Arranged 0 is flat and in stored order; arranged 1 sorts by item name, descending,
            // and groups by room.
            const ZRAlbumOptions options =
                ZRAlbumOptions::fromStored(searchType, arranged ? 2 : 0, arranged, arranged ? 2 : 0);
            // Declared outside the keystroke loop, so it carries whatever it keeps from one text
            // to the next, while the object it is compared with starts empty at each step.
            ZRAlbumSections typed;
            for (const QString &text : keystrokes) {
                SCOPED_TRACE(QStringLiteral("%1/%2 \"%3\"").arg(searchType).arg(arranged).arg(text).toStdString());
                typed.load(*store, options, text);
                ZRAlbumSections fresh;
                fresh.load(*store, options, text);
                EXPECT_EQ(shownWhole(typed), shownWhole(fresh));
                EXPECT_EQ(typed.totalItems(), fresh.totalItems());
            }
        }
    }
}

// Between two keystrokes the data set changes, in its lists or inside a record (as a save, the
// phone or a delete change it): the next keystroke shows the data set as it is now.
TEST_F(AlbumSections, AKeystrokeAfterAChangeToTheDataSetShowsItAsItIsNow)
{
    for (int searchType : {0, 1}) {
        SCOPED_TRACE(searchType);
        // The last case below leaves the store without a data set, so the second pass needs a new
        // one before any room, item or document can be added.
        store->appData = ZRM_Model::newDataSet(QString());
        const QString kitchen = store->insertNewRoom("Kitchen", QString())->ID;
        const QString hall = store->insertNewRoom("Hall", QString())->ID;
        const QV_InventoryItemPtr kettle = item("Kettle", QString(), kitchen);
        const QV_InventoryItemPtr lamp = item("Lamp", QString(), hall);
        const ZRM_InventoryDocumentPtr receipt = document("kettle receipt", kettle->ID);
        document("lamp receipt", lamp->ID);
        document("Kettle manual", kettle->ID);

        struct Case
        {
            const char *name;
            std::function<void()> change;
            QString search;
        };
        // The changes run in this order and add up, so each case depends on those above it. After
        // the removal of document 0, "lamp receipt" is the first, and it is the one moved to the
        // kettle. Several changes touch only a record and not the list that holds it; setting the
        // first letter turns "Kettle" into "Bettle" with the length unchanged.
        const Case cases[] = {
            {"nothing changed", [] {}, "e"},
            {"a document renamed in place", [&] { receipt->name = QStringLiteral("Lamp receipt"); }, "lamp"},
            {"an item renamed in place", [&] { lamp->Name = QStringLiteral("Kettle lamp"); }, "kettle"},
            {"an item's name changed inside its text", [&] { kettle->Name[0] = QLatin1Char('B'); }, "kettle"},
            {"a document added", [&] { document(QStringLiteral("Kettle \u00e9tiquette"), lamp->ID); }, "kettle"},
            {"a document removed", [&] { model().documents.removeAt(0); }, "kettle"},
            {"a document moved to another item", [&] { model().documents.at(0)->itemID = kettle->ID; }, "kettle"},
            {"an item's room changed", [&] { kettle->roomID = hall; }, "kettle"},
            {"the documents reordered",
             [&] { std::reverse(model().documents.begin(), model().documents.end()); }, "kettle"},
            {"another data set",
             [&] {
                 // Puts a different model object in place, copied from the old one. It has to come
                 // first, since the model() calls below then work on the new object. Both new
                 // document names contain "ettl", and so do the item names by now, "Bettle" and
                 // "Kettle lamp", so either search subject has something to find.
                 store->appData = std::make_shared<ZRM_Model>(*store->appData);
                 model().documents = ZRRecordList<ZRM_InventoryDocument>();
                 document("kettle only", kettle->ID);
                 document("Bettle", lamp->ID);
             },
             "ettl"},
            {"no data set", [&] { store->appData.reset(); }, "ettl"},
        };
        const ZRAlbumOptions options = ZRAlbumOptions::fromStored(searchType, 1, 0, 2);
        ZRAlbumSections typed;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The change comes before both loads, so the long-lived object and the fresh one read
            // the same data and can differ only by what the first one kept.
            c.change();
            typed.load(*store, options, c.search);
            ZRAlbumSections fresh;
            fresh.load(*store, options, c.search);
            EXPECT_EQ(shownWhole(typed), shownWhole(fresh));
        }
    }
}

// A build reads the data set and leaves it as it was, down to the change marks of its lists: the
// store's own indexes of them stay current, and the next look-up of an item's documents does not
// index the documents again.
TEST_F(AlbumSections, ABuildLeavesTheDataSetsListsUnmarked)
{
    const QV_InventoryItemPtr kettle = item("Kettle");
    document("receipt", kettle->ID);
    // Read after the set-up, so that only builds lie between these stamps and the ones compared at
    // the end.
    const quint64 documents = model().documents.changeStamp();
    const quint64 items = model().assetscat.changeStamp();
    // Covers a build without a search and one with it, flat and grouped by room. "r" is in
    // "receipt" but not in "Kettle", so the search by item name also takes the path where nothing
    // is found.
    for (const QString &search : {QString(), QStringLiteral("r")}) {
        for (int groupBy : {0, 2}) {
            build(0, 1, 0, groupBy, search);
            build(1, 2, 0, groupBy, search);
        }
    }
    EXPECT_EQ(model().documents.changeStamp(), documents);
    EXPECT_EQ(model().assetscat.changeStamp(), items);
}

} // namespace
