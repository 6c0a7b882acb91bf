// The rows of the item table: numbering, sorting, filters, search and drag reordering.

#include "CaseNames.h"
#include "Model/ZRItemRowSource.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRTextSearch.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <QSettings>

#include <functional>

using namespace storeops;

namespace {

// Each test works on a freshly loaded store. It edits appData directly, calls rebuild(), then
// compares two views: shownNames() for the rows given to the table and storedNames() for the data
// set's own list. Both are needed, because rebuild() sorts the stored list in place while filters
// and searches narrow only what is shown.
class ItemRows : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
        // Comes last because it dereferences store, which the steps above must have set. The
        // source works on this store, so later changes to appData, even its reset, show at the
        // next rebuild().
        rows = std::make_unique<ZRItemRowSource>(*store);
    }

    // The name also serves as the ID, so tests can look up an item or fill a packing list by name.
    // The returned pointer refers to the record in the list, so fields set after the call still
    // take effect.
    QV_InventoryItemPtr add(const QString &name, int sortOrder = 0)
    {
        auto record = item(name, name);
        record->sortOrder = sortOrder;
        store->appData->assetscat.append(record);
        return record;
    }

    // Ax, Bell, Cup, Desk, Egg, Fan numbered 0 to 5.
    void addSixItems()
    {
        // Only Ax gets 0. The numbers above 0 on the others mark the list as already numbered, so
        // rebuild() leaves them as they are.
        int n = 0;
        for (const char *name : {"Ax", "Bell", "Cup", "Desk", "Egg", "Fan"})
            add(QString::fromLatin1(name), n++);
    }

    QStringList shownNames() const { return kavlo::test::textsOf(rows->rows(), &QV_InventoryItem::Name); }

    struct Search
    {
        const char *text;
        QStringList shown;
    };
    // Each search text typed in turn, and the names shown for it.
    void expectSearches(std::initializer_list<Search> searches)
    {
        // Every text replaces the one before and must be searched in the whole data set, not in
        // the previous result: "zurich" finds Mug although the search before it showed only the
        // café item.
        for (const Search &search : searches) {
            rows->incSearchText = QString::fromUtf8(search.text);
            rows->rebuild();
            // The text is added to the message because the loop goes on after a failure, and the
            // names alone would not tell which search went wrong.
            EXPECT_EQ(shownNames(), search.shown) << search.text;
        }
    }

    // Reads the data set itself, so hidden items are included and the order is the one left by the
    // last sort or move.
    QStringList storedNames() const { return kavlo::test::textsOf(store->appData->assetscat, &QV_InventoryItem::Name); }

    // "Ax 0, Cup 1, ..." in the data set's order.
    QString numbering() const
    {
        // Items are listed by array position with their number beside them, so one comparison
        // checks both the order and the numbers.
        QStringList parts;
        for (const auto &record : store->appData->assetscat)
            parts << QStringLiteral("%1 %2").arg(record->Name).arg(record->sortOrder);
        return parts.join(QStringLiteral(", "));
    }

    std::unique_ptr<ZRItemRowSource> rows;
};

// --- The whole list -------------------------------------------------------------------------------

TEST_F(ItemRows, WithoutFilterOrSearchTheRowsAreTheDataSetsItemsSortedInPlace)
{
    add(QStringLiteral("cup"), 1);
    add(QStringLiteral("Ax"), 2);
    add(QStringLiteral("bell"), 3);

    EXPECT_EQ(rows->rebuild(), 3);
    EXPECT_FALSE(rows->incSearchResultArray().has_value());
    // Compares addresses, not contents: without a filter or search, rows() must hand out the
    // stored list itself and not a copy. The cast gives both pointers the same type.
    EXPECT_EQ(&rows->rows(), &static_cast<const QList<QV_InventoryItemPtr> &>(store->appData->assetscat));
    EXPECT_EQ(storedNames(), QStringList({"Ax", "bell", "cup"}));

    // Narrowing must use a separate result: only Ax contains "x", yet the data set still holds its
    // three items afterwards.
    rows->incSearchText = QStringLiteral("x");
    rows->rebuild();
    ASSERT_TRUE(rows->incSearchResultArray().has_value());
    EXPECT_EQ(shownNames(), QStringList({"Ax"}));
    EXPECT_EQ(store->appData->assetscat.size(), 3);
}

TEST_F(ItemRows, NoDataSetOrNoItemListGivesNoRows)
{
    // A null item list inside an existing data set is one case and a missing data set, further
    // down, is another. Both must give zero rows and no access to a list that isn't there.
    store->appData->assetscat.setNull();
    EXPECT_EQ(rows->rebuild(), 0);
    EXPECT_EQ(rows->itemAt(0), nullptr);

    store->appData.reset();
    EXPECT_EQ(rows->rebuild(), 0);
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_FALSE(rows->moveRow(0, 1));
}

TEST_F(ItemRows, UnsortedItemsAreNumberedInArrayOrderOnceAndThenKept)
{
    add(QStringLiteral("Cup"));
    // No item has a number above 0 here, which is what marks the list as unnumbered. The -4
    // doesn't count as a number to keep: Ax is second in the array and so gets 1.
    add(QStringLiteral("Ax"), -4);
    add(QStringLiteral("Bell"));

    rows->sortInventoryBy = 7; // keeps the array's order, so the numbering shows
    rows->rebuild();
    EXPECT_EQ(numbering(), QStringLiteral("Cup 0, Ax 1, Bell 2"));

    // Numbers above 0 exist now: a later reload leaves every number alone.
    store->appData->assetscat.first()->sortOrder = 0;
    // Cup and Bell now share 0, but Ax still has 1. One number above 0 is enough to stop
    // renumbering, so the duplicates stay.
    store->appData->assetscat.last()->sortOrder = 0;
    rows->rebuild();
    EXPECT_EQ(numbering(), QStringLiteral("Cup 0, Ax 1, Bell 0"));
}

// --- Sorting ----------------------------------------------------------------------------------------

struct SortCase
{
    // Printed to tell the cases apart when one fails. The other fields are the two sort settings
    // and the names in the order they must produce.
    const char *name;
    int sortBy;
    bool ascending;
    QStringList expected;
};

using kavlo::test::PrintTo;

class ItemSorting : public ItemRows, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(ItemSorting, SortsTheDataSetsItemsByChoiceAndDirection)
{
    // Stored order: the tie-breaker for equal keys.
    auto b = add(QStringLiteral("banana"), 1);
    // Banana and APPLE share this price and the same purchase time, so sorting by either key has a
    // tie to settle.
    b->purchasePrice = 20;
    b->purchaseTS = QDateTime(QDate(2021, 3, 1), QTime(9, 0));
    auto a = add(QStringLiteral("Apple"), 2);
    a->purchasePrice = 5.5;
    a->purchaseTS = QDateTime(QDate(2023, 1, 1), QTime(9, 0));
    auto n = add(QString(), 3); // no name, price or date
    n->Name = QString();
    auto c = add(QStringLiteral("cherry"), 4);
    // A negative price shows that an absent price is not treated as 0: ascending, the unpriced
    // item comes first, then -3, 5.5, 20 and 20.
    c->purchasePrice = -3;
    c->purchaseTS = QDateTime(QDate(2019, 6, 30), QTime(23, 59));
    auto a2 = add(QStringLiteral("APPLE"), 5);
    a2->purchasePrice = 20;
    a2->purchaseTS = QDateTime(QDate(2021, 3, 1), QTime(9, 0));

    const SortCase &sort = GetParam();
    rows->sortInventoryBy = sort.sortBy;
    rows->itemsSortOrderAscending = sort.ascending;
    rows->rebuild();
    EXPECT_EQ(storedNames(), sort.expected);

    // The static form, used after a new item is saved, gives the same order.
    QList<QV_InventoryItemPtr> copy = QList<QV_InventoryItemPtr>({b, a, n, c, a2});
    ZRItemRowSource::sortItems(copy, sort.sortBy, sort.ascending);
    EXPECT_EQ(kavlo::test::textsOf(copy, &QV_InventoryItem::Name), sort.expected);
}

// Descending is not the ascending list reversed. Keys are compared the other way round but ties
// keep their stored order, so banana stands before APPLE at price 20 in both directions, and Apple
// before APPLE by name. Items without a value come first when ascending and last when descending.
INSTANTIATE_TEST_SUITE_P(
    Choices, ItemSorting,
    ::testing::Values(
        SortCase{"name, ascending, case-insensitive", 0, true, {"", "Apple", "APPLE", "banana", "cherry"}},
        SortCase{"name, descending", 0, false, {"cherry", "banana", "Apple", "APPLE", ""}},
        SortCase{"price, ascending, absent first", 1, true, {"", "cherry", "Apple", "banana", "APPLE"}},
        SortCase{"price, descending", 1, false, {"banana", "APPLE", "Apple", "cherry", ""}},
        SortCase{"purchase date, ascending", 2, true, {"", "cherry", "banana", "APPLE", "Apple"}},
        SortCase{"purchase date, descending", 2, false, {"Apple", "banana", "APPLE", "cherry", ""}},
        SortCase{"unknown choice keeps the order", 3, true, {"banana", "Apple", "", "cherry", "APPLE"}}));

TEST(ItemNameOrder, MatchesTheSharedNameOrder)
{
    // The list mixes case, accents, sharp s, an empty name, a trailing space, and letters both
    // precomposed and followed by a combining mark, where a sort with its own idea of names would
    // most easily differ from compareNames().
    const QStringList names = {"Éclair", "zebra", "éa", "Eb", "ÉCLAIRS", "straße", "STRASSE", "Straßen", "a",
                               "A", "", "ab", "Ab ", "ångström", "Zürich", "zurich", "Ω", "ω", "item 10", "Item 9",
                               "Zu\u0308rich", "a\u0308", "ä", "Äb"};
    QList<QV_InventoryItemPtr> items;
    for (const QString &name : names)
        items << item(name, name);
    ZRItemRowSource::sortItems(items, ZRItemRowSource::SortByName, true);

    QStringList expected = names;
    // The expected order needs a stable sort: names that compare as equal must stay in the order
    // of the input, and sortItems() has to keep them there too.
    std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return zrstring::compareNames(a, b) < 0;
    });
    EXPECT_EQ(kavlo::test::textsOf(items, &QV_InventoryItem::Name), expected);
}

TEST_F(ItemRows, ARenamedItemIsSortedByItsNewName)
{
    add(QStringLiteral("Bell"), 1);
    auto ax = add(QStringLiteral("Ax"), 2);
    rows->rebuild();
    EXPECT_EQ(storedNames(), QStringList({"Ax", "Bell"}));

    // Nothing tells the row source about the edit, so rebuild() must read the current names. A
    // sort key kept from the first rebuild would leave Cup before Bell.
    ax->Name = QStringLiteral("Cup"); // edited in place, as the editor does
    rows->rebuild();
    EXPECT_EQ(storedNames(), QStringList({"Bell", "Cup"}));
}

// --- Filters and search -----------------------------------------------------------------------------

TEST_F(ItemRows, FiltersAndSearchAreJoinedWithAnd)
{
    // An item where it stands: its location, category and collection (none where null).
    auto placed = [this](const QString &name, int order, const QString &location, const QString &room,
                         const QString &collection) {
        auto item = add(name, order);
        item->locationID = location;
        item->roomID = room;
        item->collectionID = collection;
    };
    // The other items each fail exactly one condition: Lantern is in another room, Chair lacks
    // "la", and Lamp two has a null location, which doesn't match L1. Only Lamp meets all four, so
    // dropping a condition would let one more row through.
    placed(QStringLiteral("Lamp"), 1, QStringLiteral("L1"), QStringLiteral("R1"), QStringLiteral("C1"));
    placed(QStringLiteral("Lantern"), 2, QStringLiteral("L1"), QStringLiteral("R2"), QStringLiteral("C1"));
    placed(QStringLiteral("Chair"), 3, QStringLiteral("L1"), QStringLiteral("R1"), QStringLiteral("C1"));
    placed(QStringLiteral("Lamp two"), 4, QString(), QStringLiteral("R1"), QStringLiteral("C1"));

    rows->filterLocationID = QStringLiteral("L1");
    rows->filterRoomID = QStringLiteral("R1");
    rows->filterCollectionID = QStringLiteral("C1");
    rows->incSearchText = QStringLiteral("la");
    EXPECT_EQ(rows->rebuild(), 1);
    EXPECT_EQ(shownNames(), QStringList({"Lamp"}));

    // An empty search text means no search, while the filters stay in force: Chair comes back, but
    // Lantern and Lamp two remain hidden.
    rows->incSearchText.clear();
    rows->rebuild();
    EXPECT_EQ(shownNames(), QStringList({"Chair", "Lamp"}));
}

TEST_F(ItemRows, TagFilterKeepsOnlyItemsCarryingEveryTag)
{
    auto both = add(QStringLiteral("Both"), 1);
    // Tags are matched as a set: T2 stands before T1 here and T9 is extra, yet the filter "T1,T2"
    // still accepts the item.
    both->tags = ZRTextList({QStringLiteral("T2"), QStringLiteral("T9"), QStringLiteral("T1")});
    auto one = add(QStringLiteral("One"), 2);
    one->tags = ZRTextList({QStringLiteral("T1")});
    auto none = add(QStringLiteral("None"), 3);
    none->tags = ZRTextList::emptyList();
    auto absent = add(QStringLiteral("Absent"), 4);
    // A null tag list is a different state from the empty one above. Neither carries a tag, so any
    // tag filter hides both items.
    absent->tags.setNull();

    // The filter is one string of tag IDs separated by commas, and an item must have all of them.
    // One carries T1 but not T2, so it appears only under the shorter filter below.
    rows->filterTagID = QStringLiteral("T1,T2");
    rows->rebuild();
    EXPECT_EQ(shownNames(), QStringList({"Both"}));

    rows->filterTagID = QStringLiteral("T1");
    rows->rebuild();
    EXPECT_EQ(shownNames(), QStringList({"Both", "One"}));
}

TEST_F(ItemRows, PackingListKeepsItsOwnOrderAndIsNarrowedFurther)
{
    auto ax = add(QStringLiteral("Ax"), 1);
    auto bell = add(QStringLiteral("Bell"), 2);
    auto cup = add(QStringLiteral("Cup"), 3);
    cup->locationID = QStringLiteral("L1");
    ax->locationID = QStringLiteral("L1");
    add(QStringLiteral("Desk"), 4);
    auto list = withID<ZRM_PackingList>(QStringLiteral("P1"));
    // The list's order differs from both the name order and the order of adding, so it is clear
    // where the rows' order comes from. The ID "gone" belongs to no item and must be skipped
    // without leaving an empty row.
    list->itemList = ZRTextList({cup->ID, QStringLiteral("gone"), ax->ID, bell->ID});
    store->appData->packing.append(list);

    rows->filterPackingID = QStringLiteral("P1");
    // The direction applies to the stored items only. The rows of a packing list must not be
    // turned round by it.
    rows->itemsSortOrderAscending = false;
    rows->rebuild();
    EXPECT_EQ(shownNames(), QStringList({"Cup", "Ax", "Bell"}));
    EXPECT_EQ(storedNames(), QStringList({"Desk", "Cup", "Bell", "Ax"})); // still sorted itself

    rows->filterLocationID = QStringLiteral("L1");
    rows->rebuild();
    EXPECT_EQ(shownNames(), QStringList({"Cup", "Ax"}));

    rows->filterLocationID.clear();
    // Desk contains "e" as well but is not on the packing list, so the search may only choose
    // among the list's own items.
    rows->incSearchText = QStringLiteral("e");
    rows->rebuild();
    EXPECT_EQ(shownNames(), QStringList({"Bell"}));
}

TEST_F(ItemRows, SearchIgnoresCaseAndDiacriticsInNameOrDescription)
{
    auto cafe = add(QStringLiteral("Café crème"), 1);
    auto desc = add(QStringLiteral("Mug"), 2);
    desc->desc = QStringLiteral("Bought in ZÜRICH");
    add(QStringLiteral("Plate"), 3);

    // Folding applies to both sides, so an accent in the search text is as harmless as one in the
    // item. "é c" runs across two words, which shows that the text is matched as a whole, space
    // included, and not word by word.
    expectSearches({
        {"CAFE", {"Café crème"}},
        {"crème", {"Café crème"}},
        {"creme", {"Café crème"}},
        {"zurich", {"Mug"}},
        {"züri", {"Mug"}},
        {"u", {"Mug"}},
        {"é c", {"Café crème"}},
        {"Plates", {}},
    });
}

TEST_F(ItemRows, SearchTextIsTakenLiterally)
{
    add(QStringLiteral("100% cotton"), 1);
    add(QStringLiteral("Box [large]"), 2);
    add(QStringLiteral("O'Brien's chair"), 3);
    add(QStringLiteral("C:\\drive"), 4);
    add(QStringLiteral("Anything else"), 5);

    // These characters have a meaning in wildcards, regular expressions or query strings. Read as
    // a pattern, "*" or ".*" would match every item and "[l" would be malformed. Taken literally,
    // they match only names that contain them, and a text that looks like a query finds nothing.
    expectSearches({
        {"%", {"100% cotton"}},
        {"*", {}},
        {"?", {}},
        {".*", {}},
        {"[large]", {"Box [large]"}},
        {"[l", {"Box [large]"}},
        {"'", {"O'Brien's chair"}},
        {"\\", {"C:\\drive"}},
        {"\"", {}},
        {"name CONTAINS 'a'", {}},
    });
}

TEST(TextSearch, FoldsCaseAndDiacritics)
{
    using zrsearch::containsIgnoringCaseAndDiacritics;
    EXPECT_TRUE(containsIgnoringCaseAndDiacritics(QStringLiteral("Ångström"), QStringLiteral("angstrom")));
    EXPECT_TRUE(containsIgnoringCaseAndDiacritics(QStringLiteral("naïve"), QStringLiteral("NAIVE")));
    EXPECT_TRUE(containsIgnoringCaseAndDiacritics(QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("σοφια")));
    // An empty part is contained in any text, while an empty text, as in the next check, contains
    // no part that has letters.
    EXPECT_TRUE(containsIgnoringCaseAndDiacritics(QStringLiteral("anything"), QString()));
    EXPECT_FALSE(containsIgnoringCaseAndDiacritics(QString(), QStringLiteral("a")));
    EXPECT_FALSE(containsIgnoringCaseAndDiacritics(QStringLiteral("cafe"), QStringLiteral("cafés")));
}

// Letters whose other case is more than one letter are found in either spelling, as a German, a
// Greek or a Turkish reader writes them.
TEST(TextSearch, FoldsLettersWhoseOtherCaseIsTwoLetters)
{
    struct Case
    {
        QString text;
        QString part;
    };
    // Both sides are folded fully before they are compared, so one letter may become two: the
    // sharp s turns into "ss", and "Straße 5" then contains "strasse". In the last pair the single
    // capital in the search text unfolds to alpha and iota.
    const Case found[] = {
        {QStringLiteral("Stra\u00dfe 5"), QStringLiteral("strasse")},
        {QStringLiteral("Stra\u00dfe 5"), QStringLiteral("STRASSE")},
        {QStringLiteral("HAUPTSTRASSE"), QStringLiteral("stra\u00dfe")},
        {QStringLiteral("GRO\u1e9eE T\u00dcTE"), QStringLiteral("gro\u00dfe")}, // capital sharp s
        {QStringLiteral("Ma\u00dfband"), QStringLiteral("MASS")},
        {QStringLiteral("\ufb01le box"), QStringLiteral("file")},                  // the fi ligature
        {QStringLiteral("\u0130STANBUL"), QStringLiteral("istanbul")},
        {QStringLiteral("\u0131spanak"), QStringLiteral("ISPANAK")},              // dotless i
        {QStringLiteral("\u1f00\u03b9"), QStringLiteral("\u1f88")},              // Greek with iota below
    };
    for (const Case &c : found)
        EXPECT_TRUE(zrsearch::containsIgnoringCaseAndDiacritics(c.text, c.part))
            << c.text.toStdString() << " / " << c.part.toStdString();
    // The sharp s counts as exactly two letters: "strasse" does not contain "strase".
    EXPECT_FALSE(zrsearch::containsIgnoringCaseAndDiacritics(QStringLiteral("Stra\u00dfe"), QStringLiteral("strase")));
}

// Characters that show nothing (a soft hyphen or zero-width space from a web page, the direction
// marks of right-to-left text) stand in no search's way.
TEST(TextSearch, IgnoresInvisibleFormatCharacters)
{
    struct Case
    {
        QString text;
        QString part;
    };
    // The invisible character may be on either side. Most pairs have it in the item's text, but
    // the second Hebrew pair has a direction mark in the middle of the search text, which must be
    // dropped there too.
    const Case found[] = {
        {QStringLiteral("Zucker\u00addose"), QStringLiteral("zuckerdose")},          // soft hyphen
        {QStringLiteral("Zero\u200bwidth lamp"), QStringLiteral("zerowidth")},       // zero-width space
        {QStringLiteral("\u200f\u05e9\u05d5\u05dc\u05d7\u05df 3"), QStringLiteral("\u05e9\u05d5\u05dc\u05d7\u05df")},
        {QStringLiteral("\u05e9\u05d5\u05dc\u05d7\u05df"), QStringLiteral("\u05e9\u05d5\u200e\u05dc\u05d7\u05df")},
        {QStringLiteral("\ufeffCafe"), QStringLiteral("caf\u00e9")},                 // a byte-order mark left in front
        {QStringLiteral("\u0645\u06cc\u200c\u062e\u0648\u0627\u0645"), QStringLiteral("\u0645\u06cc\u062e\u0648\u0627\u0645")}, // zero-width non-joiner
        {QStringLiteral("\U0001F468\u200d\U0001F469\u200d\U0001F467 family"), QStringLiteral("\U0001F469")},
    };
    for (const Case &c : found)
        EXPECT_TRUE(zrsearch::containsIgnoringCaseAndDiacritics(c.text, c.part))
            << c.text.toStdString() << " / " << c.part.toStdString();
    // A soft hyphen is removed, not turned into a space, so the folded text is "zuckerdose" and a
    // search with a space in it fails.
    EXPECT_FALSE(zrsearch::containsIgnoringCaseAndDiacritics(QStringLiteral("Zucker\u00addose"), QStringLiteral("zucker dose")));
}

TEST_F(ItemRows, RowsMapToTheShownList)
{
    addSixItems();
    rows->incSearchText = QStringLiteral("e"); // Bell, Desk, Egg
    rows->rebuild();

    EXPECT_EQ(rows->itemAt(0)->Name, QStringLiteral("Bell"));
    EXPECT_EQ(rows->itemAt(2)->Name, QStringLiteral("Egg"));
    EXPECT_EQ(rows->itemAt(3), nullptr); // the whole list has a row 3: not shown, so none
    // rowOfItemID() gives -1 for an item that isn't shown, so its result can be passed straight to
    // itemAt(), which answers with null.
    EXPECT_EQ(rows->itemAt(-1), nullptr);
    EXPECT_EQ(rows->rowOfItemID(QStringLiteral("Desk")), 1);
    // Cup is in the data set but hidden by the search. The lookup covers the shown rows only, so
    // it reports -1 just as for an unknown ID.
    EXPECT_EQ(rows->rowOfItemID(QStringLiteral("Cup")), -1);
    EXPECT_EQ(rows->rowOfItemID(QString()), -1);
}

// --- Settings -----------------------------------------------------------------------------------------

TEST_F(ItemRows, ReadsTheSortChoiceAndFiltersAndClearsTheFilters)
{
    // A file in the test's own folder keeps the test away from the user's real settings.
    QSettings settings(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("sortInventoryBy"), 2);
    settings.setValue(QStringLiteral("filterLocationID"), QStringLiteral("L"));
    settings.setValue(QStringLiteral("filterRoomID"), QStringLiteral("R"));
    settings.setValue(QStringLiteral("filterCollectionID"), QStringLiteral("C"));
    settings.setValue(QStringLiteral("filterPackingID"), QStringLiteral("P"));
    settings.setValue(QStringLiteral("filterTagID"), QStringLiteral("T1,T2"));
    settings.setValue(QStringLiteral("unrelated"), 1);

    rows->readSettings(settings);
    EXPECT_EQ(rows->sortInventoryBy, 2);
    EXPECT_EQ(rows->filterPackingID, QStringLiteral("P"));
    EXPECT_EQ(rows->filterTagID, QStringLiteral("T1,T2"));
    EXPECT_TRUE(rows->hasFilter());

    // Takes the settings as well because the filters must go from both places. If they stayed
    // stored, the next readSettings() would bring them back.
    rows->clearFilters(settings);
    EXPECT_FALSE(rows->hasFilter());
    // The filter keys are removed, not set to empty values, while the sort choice and keys that
    // belong to others stay.
    EXPECT_EQ(settings.allKeys(), QStringList({"sortInventoryBy", "unrelated"}));

    QSettings empty(folder + QStringLiteral("/empty.ini"), QSettings::IniFormat);
    // Reading settings without these keys must not keep old values: the sort choice falls back
    // from 2 to 0, and a missing filter is read as null.
    rows->readSettings(empty);
    EXPECT_EQ(rows->sortInventoryBy, 0);
    EXPECT_TRUE(rows->filterTagID.isNull());
}

TEST(InventorySettingsKeys, AreBuiltFromTheClassName)
{
    const QString name = QStringLiteral("InventoryViewController");
    // A key is the class name, an underscore and a fixed ending, so each class has its own
    // settings. The exact text matters, since a value saved under one key is not found under
    // another.
    EXPECT_EQ(ZRInventorySettings::itemsSortOrderKey(name), QStringLiteral("InventoryViewController_itemsSortOrderKey"));
    EXPECT_EQ(ZRInventorySettings::documentsSortOrderKey(name),
              QStringLiteral("InventoryViewController_socumentsSortOrderKey"));
    EXPECT_EQ(ZRInventorySettings::loansHideReturnedKey(name),
              QStringLiteral("InventoryViewController_loansHideReturnedKey"));
}

// --- Drag reordering ------------------------------------------------------------------------------------

struct DragCase
{
    const char *name;
    int fromRow;
    // Means the gap above that row, counted before the item is taken out. With six rows it runs
    // from 0 to 6, where 6 is the place after the last row.
    int dropRow;
    bool changes;
    const char *numbering;
};

class ItemDrag : public ItemRows, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ItemDrag, RenumbersTheItemsAndSortsThemByTheirNumbers)
{
    addSixItems();
    // moveRow() works on the rows as last built, so they must exist before the drag.
    rows->rebuild();
    const DragCase &drag = GetParam();
    EXPECT_EQ(rows->moveRow(drag.fromRow, drag.dropRow), drag.changes);
    // moveRow() leaves the stored list sorted by the new numbers, which therefore read 0 to 5 from
    // left to right.
    EXPECT_EQ(numbering(), QString::fromLatin1(drag.numbering));

    // Sorted by name again at the next reload, whatever the numbers say.
    rows->rebuild();
    EXPECT_EQ(storedNames(), QStringList({"Ax", "Bell", "Cup", "Desk", "Egg", "Fan"}));
}

// Bell dropped on row 4 goes before Egg. Taking Bell out first moves Desk up to 2, so Bell gets 3
// and not 4. Drop row 2 is the gap just below Bell, where it already stands, so moveRow() returns
// false. Row 6 is valid as a drop row but not as a row to drag, and drop row 7 is past the last
// gap. Refused moves leave every number as it was.
INSTANTIATE_TEST_SUITE_P(
    Drops, ItemDrag,
    ::testing::Values(
        DragCase{"Bell down onto row 4", 1, 4, true, "Ax 0, Cup 1, Desk 2, Bell 3, Egg 4, Fan 5"},
        DragCase{"Egg up onto row 1", 4, 1, true, "Ax 0, Egg 1, Bell 2, Cup 3, Desk 4, Fan 5"},
        DragCase{"Bell right below itself", 1, 2, false, "Ax 0, Bell 1, Cup 2, Desk 3, Egg 4, Fan 5"},
        DragCase{"Bell after the last row", 1, 6, true, "Ax 0, Cup 1, Desk 2, Egg 3, Fan 4, Bell 5"},
        DragCase{"Fan onto the first row", 5, 0, true, "Fan 0, Ax 1, Bell 2, Cup 3, Desk 4, Egg 5"},
        DragCase{"Cup onto itself", 2, 2, true, "Ax 0, Bell 1, Cup 2, Desk 3, Egg 4, Fan 5"},
        DragCase{"row outside the list", 6, 0, false, "Ax 0, Bell 1, Cup 2, Desk 3, Egg 4, Fan 5"},
        DragCase{"drop row past the end", 0, 7, false, "Ax 0, Bell 1, Cup 2, Desk 3, Egg 4, Fan 5"}));

TEST_F(ItemRows, DragInANarrowedListMovesTheItemShownAtTheRow)
{
    addSixItems();
    rows->incSearchText = QStringLiteral("e"); // rows: Bell, Desk, Egg
    rows->rebuild();

    // Egg (row 2) onto Bell (row 0): in the whole list Egg goes just before Bell. Read as
    // positions in the whole list, row 2 would have moved Cup before Ax.
    ASSERT_TRUE(rows->moveRow(2, 0));
    EXPECT_EQ(numbering(), QStringLiteral("Ax 0, Egg 1, Bell 2, Cup 3, Desk 4, Fan 5"));

    rows->rebuild(); // rows: Bell, Desk, Egg again (sorted by name)
    // Bell (row 0) after the last row: after Egg, the last item shown.
    ASSERT_TRUE(rows->moveRow(0, 3));
    // The rebuild put the items back in name order, so this move starts from Ax, Bell, Cup and so
    // on, not from the result of the first drag. Fan is hidden and stays behind Bell, because the
    // last place shown is not the end of the whole list.
    EXPECT_EQ(numbering(), QStringLiteral("Ax 0, Cup 1, Desk 2, Egg 3, Bell 4, Fan 5"));

    rows->rebuild();
    // Desk (row 1) right below itself, onto Egg's row: nothing changes.
    EXPECT_FALSE(rows->moveRow(1, 2));
}

TEST_F(ItemRows, DragInAPackingListPlacesTheItemBeforeTheOneDroppedOn)
{
    addSixItems();
    auto list = withID<ZRM_PackingList>(QStringLiteral("P1"));
    // The rows run in a different order from the stored items, so a drop has to be worked out from
    // the item at the row and not from the row's number.
    list->itemList = ZRTextList({QStringLiteral("Fan"), QStringLiteral("Bell"), QStringLiteral("Desk")});
    store->appData->packing.append(list);
    rows->filterPackingID = QStringLiteral("P1");
    rows->rebuild();
    ASSERT_EQ(shownNames(), QStringList({"Fan", "Bell", "Desk"}));

    // Desk onto Fan's row: just before Fan in the whole list.
    ASSERT_TRUE(rows->moveRow(2, 0));
    EXPECT_EQ(numbering(), QStringLiteral("Ax 0, Bell 1, Cup 2, Egg 3, Desk 4, Fan 5"));

    rows->rebuild();
    // Fan after the last row: it already stands after every shown item.
    EXPECT_FALSE(rows->moveRow(0, 3));
    // Bell after the last row: after Fan.
    ASSERT_TRUE(rows->moveRow(1, 3));
    // After the last row means behind whichever shown item stands furthest back in the whole list.
    // That is Fan, the first row here, and not Desk, which is in the last row. Placed after Desk,
    // Bell would have come before Egg.
    EXPECT_EQ(numbering(), QStringLiteral("Ax 0, Cup 1, Desk 2, Egg 3, Fan 4, Bell 5"));
}

} // namespace

// --- Folded search texts ------------------------------------------------------------------------

namespace {

// Texts on which folding can go wrong: null and empty strings, letters that fold to two, a
// ligature, a separate combining accent, an emoji that takes two UTF-16 units, outer spaces and an
// invisible character.
const QStringList kSearchTexts = {
    QString(), QStringLiteral(""), QStringLiteral("Oak LAMP"), QStringLiteral("Ångström meter"),
    QStringLiteral("naïve Café"), QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("İstanbul rug"), QStringLiteral("Straße"),
    QStringLiteral("ﬁle box"), QStringLiteral("Emoji 😀 cup"), QStringLiteral("ǅungla"), QStringLiteral("e\u0301cole"),
    QStringLiteral("中文 chair"), QStringLiteral("  spaced  "), QStringLiteral("Zero\u200bwidth")};

} // namespace

TEST(TextSearch, AppendingTheFoldedFormEqualsFolding)
{
    for (const QString &text : kSearchTexts) {
        // The start text has a capital, so the check also fails if the function replaces what is
        // already there or folds it along with the new text.
        QString out = QStringLiteral("Pre");
        zrsearch::appendFoldedForSearch(text, out);
        EXPECT_EQ(out, QStringLiteral("Pre") + zrsearch::foldForSearch(text)) << text.toStdString();
    }
}

class FoldedSearch : public ItemRows, public ::testing::WithParamInterface<int>
{
protected:
    // `count` items whose names and descriptions run through the texts above.
    void addItems(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Two names in three get the index added, and the others repeat every 15 items, so
            // there are unique as well as duplicate names and IDs. The number i + 1 starts above
            // 0, so rebuild() doesn't renumber.
            auto record = add(kSearchTexts.at(i % kSearchTexts.size()) + (i % 3 ? QString::number(i) : QString()), i + 1);
            // The step of 5 over 15 texts picks indexes 1, 6, 11 and then 1 again, so the
            // description differs from the name beside it.
            record->desc = kSearchTexts.at((i * 5 + 1) % kSearchTexts.size());
        }
    }

    // The rows the plain text search gives, in the data set's order.
    QStringList expectedFor(const QString &search) const
    {
        // Serves as the reference: it searches each record's current text directly, with nothing
        // kept from earlier searches. A record that matches in both name and description is still
        // listed once.
        QStringList names;
        for (const auto &record : store->appData->assetscat)
            if (zrsearch::containsIgnoringCaseAndDiacritics(record->Name, search)
                || zrsearch::containsIgnoringCaseAndDiacritics(record->desc, search))
                names << record->Name;
        return names;
    }

    void expectSameAsTextSearch(const char *search)
    {
        rows->incSearchText = QString::fromUtf8(search);
        rows->rebuild();
        // The expected names are gathered after rebuild(), because rebuild() may sort the stored
        // list and the order is compared too.
        EXPECT_EQ(shownNames(), expectedFor(rows->incSearchText)) << search;
    }
};

// Few items are folded on the keystroke, many on a worker after the first build: same rows.
TEST_P(FoldedSearch, FindsWhatTheTextSearchFinds)
{
    addItems(GetParam());
    rows->sortInventoryBy = -1; // keep the order of the list
    rows->rebuild();
    // The items don't change between these searches, so folded texts kept from an earlier one may
    // be used again. A single space is a real search and must not be trimmed away, and the last
    // text must give no rows.
    for (const char *search : {"a", "ANG", "angstrom", "ß", "strasse", "STRASSE", "i", "İ", "σοφια", "😀", "FILE", "é", "ecole", "zerowidth",
                               "中", " ", "oak lamp", "9", "no such text"})
        expectSameAsTextSearch(search);
}

// Every kind of change between two keystrokes is searched in its new form.
TEST_P(FoldedSearch, AChangedItemIsSearchedInItsNewForm)
{
    addItems(GetParam());
    auto &items = store->appData->assetscat;
    rows->rebuild(); // the screen is filled; with many items the folding starts meanwhile
    // The edit comes after the rows were built, so a folded text prepared from the old name must
    // not be used for the first search.
    items[0]->Name = QStringLiteral("Zebra print"); // edited before the first keystroke
    expectSameAsTextSearch("zebra");

    // The changes build on one another and run in this order. Positions refer to the list as the
    // last rebuild sorted it. Replacing, removing or adding a record shifts what stands at a
    // position, so folded texts matched by position alone would give wrong rows. The record listed
    // twice is one object in two places, so its new name must show up in two rows.
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"name assigned", [&] { items[3]->Name = QStringLiteral("Zébra lamp"); }},
        {"name edited in place", [&] { items[5]->Name.append(QStringLiteral(" ZEBRA")); }},
        {"description edited", [&] { items[7]->desc = QStringLiteral("striped like a zebra"); }},
        {"description cleared", [&] { items[7]->desc.clear(); }},
        {"record replaced", [&] { items[1] = item(QStringLiteral("NEW"), QStringLiteral("Zebra crossing")); }},
        {"record added", [&] { add(QStringLiteral("Last zebra"), 100000); }},
        {"record removed", [&] { items.removeAt(0); }},
        {"record listed twice", [&] { items.append(items.at(2)); items[2]->Name = QStringLiteral("Twin zebra"); }},
        {"order changed", [&] { rows->sortInventoryBy = ZRItemRowSource::SortByName; }},
    };
    for (const auto &[what, change] : changes) {
        // Adds the name of the change to any failure below, since the checks themselves report
        // only the search text.
        SCOPED_TRACE(what);
        change();
        expectSameAsTextSearch("zebra");
        // A second search without a change in between shows that the items left alone are still
        // found after the update.
        expectSameAsTextSearch("lamp");
    }
}

// The two counts stand for the two ways of folding, on the keystroke and on the worker. They must
// stay on either side of the limit between them, or one way goes untested.
INSTANTIATE_TEST_SUITE_P(ItemCounts, FoldedSearch, ::testing::Values(40, 700));
