// Lookups by ID and name, inserts, and the duplicate-name tests of the editors.

#include "CaseNames.h"
#include "Model/ZRClock.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

using namespace storeops;

namespace {

// Starts each test with a freshly loaded store, which the tests fill through model(). The
// parameterised suites below derive from it, so their cases get a new store each as well.
class StoreLookups : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
    }
    // One test sets a fixed time on the clock, which is shared by the whole process. Without this
    // reset the tests after it would run at that time.
    void TearDown() override { ZRClock::reset(); }
    // Reads appData anew on each call, so it follows a replaced data set. It must not be called
    // once appData has been reset, as there is nothing left to refer to.
    ZRM_Model &model() { return *store->appData; }
};

// --- Lookups by ID -----------------------------------------------------------------------------

struct LookupCase
{
    // Also used as the name of the generated test, so it has to be unique within the suite and
    // made of letters and digits.
    const char *name;
    // Adds records marked "first" and "second" with ID "X", "other" with "Y" and "nullID" without ID.
    std::function<void(ZRM_Model &)> fill;
    // Makes the list null, which is a different state from an empty list.
    std::function<void(ZRM_Model &)> dropList;
    // The marker of the record found, or a null text.
    std::function<QString(const ZRData &, const QString &)> find;
};

using kavlo::test::PrintTo;

// Builds a case for one list and one lookup, hiding the record type behind std::function so that
// all cases fit one suite. Found is what the lookup returns: a shared pointer to the record, or a
// QString for a lookup that gives only the name.
template<class R, class Found>
LookupCase lookupCase(const char *name, ZRRecordList<R> ZRM_Model::*list, QString R::*marker,
                      std::function<Found(const ZRData &, const QString &)> find)
{
    LookupCase c;
    c.name = name;
    c.fill = [list, marker](ZRM_Model &model) {
        // Two records share the ID X so that the order of the search shows. The first pair spells
        // out its type because the bare braces after it cannot supply one.
        for (const auto &[ID, mark] : {std::pair<QString, QString>{"X", "first"}, {"X", "second"}, {"Y", "other"},
                                       {QString(), "nullID"}}) {
            auto record = std::make_shared<R>();
            record->ID = ID;
            // The detour through get() is needed because std::shared_ptr has no operator for
            // member pointers.
            record.get()->*marker = mark;
            (model.*list).append(record);
        }
    };
    c.dropList = [list](ZRM_Model &model) { (model.*list).setNull(); };
    c.find = [find, marker](const ZRData &store, const QString &ID) -> QString {
        // The choice is made at compile time because the record branch would not compile for a
        // QString, which has no get().
        if constexpr (std::is_same_v<Found, QString>) {
            (void)marker; // read only by the record branch
            return find(store, ID);
        } else {
            const auto record = find(store, ID);
            // A missing record becomes a null text, so both kinds of lookup report a miss in the
            // same way and the test can check for isNull().
            return record ? record.get()->*marker : QString();
        }
    };
    return c;
}

// Combines the fresh store with one lookup per run; the table of lookups follows the test.
class LookupByID : public StoreLookups, public ::testing::WithParamInterface<LookupCase>
{
};

// Runs each lookup through hits, near misses, an absent list and an absent data set. The order
// matters: the list is dropped through model(), which needs the data set that is reset last.
TEST_P(LookupByID, FindsTheFirstExactMatchAndNothingElse)
{
    const LookupCase &c = GetParam();
    c.fill(model());
    // Of the two records with this ID, the one added first is returned.
    EXPECT_EQ(c.find(*store, "X"), "first");
    EXPECT_EQ(c.find(*store, "Y"), "other");
    // Other case, blanks on either side, an empty and a null ID all miss. The null ID is the
    // telling one, since a record without an ID is in the list and still must not be found.
    // Checking isNull() rather than isEmpty() keeps a miss apart from a record whose name is
    // empty.
    for (const QString &miss : {QString("x"), QString("X "), QString(" X"), QString(""), QString(), QString("Z")})
        EXPECT_TRUE(c.find(*store, miss).isNull()) << "'" << miss.toStdString() << "'";

    c.dropList(model());
    EXPECT_TRUE(c.find(*store, "X").isNull());
    store->appData.reset();
    // A lookup before any data is loaded has to give a miss and not crash.
    EXPECT_TRUE(c.find(*store, "X").isNull());
}

// The template arguments are written out because Found cannot be deduced from a member function
// pointer passed as a std::function. Items appear twice, once for the lookup that gives the record
// and once for the one that gives its name.
INSTANTIATE_TEST_SUITE_P(
    Store, LookupByID,
    ::testing::Values(
        lookupCase<QV_InventoryItem, QV_InventoryItemPtr>("getInventoryFromID", &ZRM_Model::assetscat,
                                                           &QV_InventoryItem::Name, &ZRData::getInventoryFromID),
        lookupCase<QV_InventoryItem, QString>("getInventoryItemNameFromID", &ZRM_Model::assetscat,
                                              &QV_InventoryItem::Name, &ZRData::getInventoryItemNameFromID),
        lookupCase<ZRM_Rooms, ZRM_RoomsPtr>("getRoomFromID", &ZRM_Model::rooms, &ZRM_Rooms::name,
                                            &ZRData::getRoomFromID),
        lookupCase<ZRM_Collections, ZRM_CollectionsPtr>("getCollectionFromID", &ZRM_Model::collections,
                                                        &ZRM_Collections::name, &ZRData::getCollectionFromID),
        lookupCase<ZRMAssetLocation, ZRMAssetLocationPtr>("getLocationFromID", &ZRM_Model::locationsArray,
                                                          &ZRMAssetLocation::name, &ZRData::getLocationFromID),
        lookupCase<ZRM_Tags, ZRM_TagsPtr>("getTagFromID", &ZRM_Model::tags, &ZRM_Tags::name, &ZRData::getTagFromID),
        lookupCase<ZRM_Contact, ZRM_ContactPtr>("getHeirFromID", &ZRM_Model::contacts, &ZRM_Contact::name,
                                                &ZRData::getHeirFromID),
        lookupCase<ZRM_PackingList, ZRM_PackingListPtr>("getPackingListInfo", &ZRM_Model::packing,
                                                        &ZRM_PackingList::name, &ZRData::getPackingListInfo),
        lookupCase<ZRM_InventoryDocument, ZRM_InventoryDocumentPtr>("getDocumentfromID", &ZRM_Model::documents,
                                                                    &ZRM_InventoryDocument::name,
                                                                    &ZRData::getDocumentfromID)),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreLookups, ALookupHandsOutTheStoredRecordForEditingInPlace)
{
    model().assetscat.append(item("A", "Chair"));
    // The change goes through the returned pointer alone. If the lookup gave a copy, the list
    // would still say Chair.
    store->getInventoryFromID("A")->Name = "Armchair";
    EXPECT_EQ(model().assetscat[0]->Name, "Armchair");
}

// The index of items by ID follows every way the list changes: a lookup after each step finds
// what a scan of the list finds.
TEST_F(StoreLookups, ItemsByIDFollowEveryChangeOfTheList)
{
    // The name is the ID in lower case, so the probe "i7" below equals an item's name but no
    // item's ID.
    auto itemNamed = [&](const QString &id) {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = id;
        item->Name = id.toLower();
        return item;
    };
    // Refers to the list inside the present model. Once appData is given another model further
    // down, the list has to be reached through store->appData instead.
    auto &items = model().assetscat;
    for (int i = 0; i < 50; ++i)
        items.append(itemNamed(QStringLiteral("I%1").arg(i)));
    // Works out the expected answer without any index: the first item in list order with the ID.
    // It starts from store->appData each time, so it also follows a change of data set, and
    // as_const keeps it to const iterators so that the scan does not itself write to the list.
    auto scan = [&](const QString &id) -> QV_InventoryItemPtr {
        for (const auto &item : std::as_const(store->appData->assetscat))
            if (item && item->ID == id)
                return item;
        return nullptr;
    };
    // Contains IDs that are added only later or removed on the way, so each step checks misses as
    // well as hits.
    const QStringList probes = {"I0",      "I7",       "I49",      "I50",     "NEW",    "i7",
                                "",        "AT-INDEX", "VIA-ITER", "REPLACE", "EMPLACE", "FIRST",
                                "LAST",    "PUSHED"};
    // Compares pointers, so the very same record has to be found, not an equal one. The lookups
    // also bring any index up to the present list, so that the next change is made behind the back
    // of a filled index.
    auto expectAsScan = [&](const char *step) {
        for (const QString &id : probes)
            EXPECT_EQ(store->getInventoryFromID(id), scan(id)) << step << " " << id.toStdString();
    };
    expectAsScan("filled");
    items.append(itemNamed("NEW"));
    expectAsScan("appended");
    store->deleteInventoryItem(store->getInventoryFromID("I7"));
    expectAsScan("deleted through the store");
    // Removing the front item moves all the others down by one, so remembered positions would be
    // off.
    items.removeAt(0);
    expectAsScan("removed from the list");
    // Reversing keeps the count and the set of IDs; only the positions change.
    std::reverse(items.begin(), items.end());
    expectAsScan("reordered in place");
    items.insert(3, itemNamed("I7"));
    expectAsScan("inserted again");
    // The list now holds I7 at position 3 and again at the end.
    items.append(itemNamed("I7")); // a second of an ID: the first one counts
    expectAsScan("a repeated ID");

    // An item put in place of another: same count, same storage, so only the list's change
    // stamp tells.
    const auto *storage = items.constData();
    items[2] = itemNamed("AT-INDEX");
    expectAsScan("written at an index");
    *(items.begin() + 3) = itemNamed("VIA-ITER");
    // Position 3 held the first I7, so a lookup of I7 must now lead to the one at the end.
    expectAsScan("written through an iterator");
    items.replace(4, itemNamed("REPLACE"));
    expectAsScan("replaced");
    items.first() = itemNamed("FIRST");
    // This overwrites the last I7, so that ID has to be a miss from here on.
    items.last() = itemNamed("LAST");
    expectAsScan("first and last written");
    items.removeLast();
    // Together with the removal before it, this leaves the count as it was.
    items.emplaceBack(itemNamed("EMPLACE"));
    expectAsScan("removed, then emplaced");
    items.removeAt(5);
    items.push_back(itemNamed("PUSHED"));
    expectAsScan("removed, then pushed");
    // Confirms that the storage did not move during these writes, so the steps above really tested
    // changes that a comparison of addresses would not notice.
    EXPECT_EQ(items.constData(), storage);
    // A copy taken earlier and assigned back: what it holds is what is found.
    const ZRRecordList<QV_InventoryItem> before = items;
    // Written after the copy was taken, so the copy must still hold FIRST at this position.
    items[0] = itemNamed("I0");
    expectAsScan("written after a copy");
    // Restores FIRST and drops I0 again, with the count unchanged throughout.
    items = before;
    expectAsScan("the copy assigned back");
    auto replaced = std::make_shared<ZRM_Model>(model());
    // The copied model gets a list of its own with a new I49, so an index kept from the former
    // data set would return the wrong record for that ID.
    replaced->assetscat = ZRRecordList<QV_InventoryItem>::emptyList();
    replaced->assetscat.append(itemNamed("I49"));
    store->appData = replaced;
    expectAsScan("another data set");
    store->appData->assetscat.clear();
    expectAsScan("emptied");
}

// A removal and an addition between two lookups leave the list as long as it was, in the same
// storage: the item added is still found (a phone's item arriving after a delete, for one).
TEST_F(StoreLookups, ItemAddedAfterARemovalOfTheSameCountIsFound)
{
    auto &items = model().assetscat;
    for (const char *id : {"A", "B", "C"})
        items.append(item(id, id));
    // Not only a precondition: this lookup fills the index before the list changes, without which
    // there would be nothing out of date to detect.
    ASSERT_TRUE(store->getInventoryFromID("A"));
    const auto *storage = items.constData();
    // Removing B and adding D takes the count from 3 to 2 and back to 3.
    items.removeAt(1);
    items.append(item("D", "Desk"));
    ASSERT_EQ(items.constData(), storage); // the case at hand: same storage, same count
    ASSERT_TRUE(store->getInventoryFromID("D"));
    EXPECT_EQ(store->getInventoryFromID("D")->Name, "Desk");
    // The removed item must be gone as well, not just the new one present.
    EXPECT_FALSE(store->getInventoryFromID("B"));
}

TEST_F(StoreLookups, ItemIDByNameIsTheFirstExactMatch)
{
    model().assetscat.append(item("A", "Lamp"));
    model().assetscat.append(item("B", "Lamp"));
    // An empty name, as opposed to a null one, for the last two checks.
    model().assetscat.append(item("C", QString("")));
    EXPECT_EQ(store->getAssetCategoryIdFromCategoryName("Lamp"), "A");
    EXPECT_TRUE(store->getAssetCategoryIdFromCategoryName("lamp").isNull());
    // Qt treats a null and an empty QString as equal, so a plain comparison would find item C
    // here. A null name has to be turned away before comparing.
    EXPECT_TRUE(store->getAssetCategoryIdFromCategoryName(QString()).isNull());
    EXPECT_EQ(store->getAssetCategoryIdFromCategoryName(""), "C");
}

TEST_F(StoreLookups, MainDocumentElseTheItemsFirstDocument)
{
    model().documents.append(ofItem<ZRM_InventoryDocument>("D1", "other"));
    model().documents.append(ofItem<ZRM_InventoryDocument>("D2", "A"));
    model().documents.append(ofItem<ZRM_InventoryDocument>("D3", "A"));
    // Gives "none" when no document is found, so the cases below can be compared as plain texts.
    auto pick = [this](const QString &itemID, const QString &mainID) {
        const auto document = store->getAnyOrMainDocumentForItemID(itemID, mainID);
        return document ? document->ID : QString("none");
    };
    // D2 comes first in the list for this item, so D3 can only come from the main ID.
    EXPECT_EQ(pick("A", "D3"), "D3");
    EXPECT_EQ(pick("A", "D1"), "D1"); // the main document wins even when it names another item
    // A main ID that leads to no document falls back to the item's first one, just as a null ID
    // does.
    EXPECT_EQ(pick("A", "gone"), "D2");
    EXPECT_EQ(pick("A", QString()), "D2");
    EXPECT_EQ(pick("B", QString()), "none");
    // With neither ID given there is nothing to match, and no document is picked at random.
    EXPECT_EQ(pick(QString(), QString()), "none");
}

TEST_F(StoreLookups, LoanedToNamesTheBorrowerOfALoanNotYetReturned)
{
    // The contact is stored as the borrower's ID, and that same text is what the lookup returns.
    auto loan = [](const QString &ID, const QString &itemID, const QString &contact, bool returned) {
        auto record = ofItem<ZRM_Loan>(ID, itemID);
        record->loanedToID = contact;
        record->returned = returned;
        return record;
    };
    model().loans.append(loan("L1", "A", "Ann", true));
    model().loans.append(loan("L2", "A", "Bob", false));
    model().loans.append(loan("L3", "A", "Cid", false));
    model().loans.append(loan("L4", "B", "Dee", true));
    // L1 is skipped as returned, and of the two open loans the first in the list counts.
    EXPECT_EQ(store->loanedTo("A"), "Bob");
    // Only a returned loan: the item is back, not loaned.
    EXPECT_TRUE(store->loanedTo("B").isNull());
    EXPECT_TRUE(store->loanedTo("C").isNull());
    model().loans.setNull();
    EXPECT_TRUE(store->loanedTo("A").isNull());
}

TEST_F(StoreLookups, LoanedItemsAndOverdueOnes)
{
    const QDateTime now(QDate(2024, 5, 10), QTime(12, 0));
    // A fixed time makes the loan due exactly now repeatable; with the running clock it would
    // already be in the past. TearDown sets the clock back.
    ZRClock::setNow(now);
    struct LoanRow
    {
        const char *ID;
        bool returned;
        // Kept apart from the date because a loan can carry a date while the flag is off, and the
        // flag on without a date. Both combinations are in the rows.
        bool returnDateSet;
        QDateTime returnDate;
    };
    const LoanRow rows[] = {
        {"open", false, false, QDateTime()},
        {"returnedLate", true, true, now.addDays(-5)},
        {"dueTomorrow", false, true, now.addDays(1)},
        {"dueMinuteAgo", false, true, now.addSecs(-60)},
        {"dueNow", false, true, now},
        {"dateNotSet", false, false, now.addDays(-5)},
        {"setWithoutDate", false, true, QDateTime()},
    };
    for (const auto &row : rows) {
        auto loan = ofItem<ZRM_Loan>(row.ID, "A");
        loan->returned = row.returned;
        loan->returnDateSet = row.returnDateSet;
        loan->returnDate = row.returnDate;
        model().loans.append(loan);
    }
    auto IDs = [](const ZRRecordList<ZRM_Loan> &loans) { return kavlo::test::textsOf(loans, &ZRM_Loan::ID); };
    // Six of the seven loans, in list order. Only the returned one is left out, however late it
    // was.
    EXPECT_EQ(IDs(store->getAllLoanedItems(false)),
              QStringList({"open", "dueTomorrow", "dueMinuteAgo", "dueNow", "dateNotSet", "setWithoutDate"}));
    // Overdue takes an open loan, the flag set, and a date that is not after the present time. So
    // the loan due at this very moment counts, a past date with the flag off does not, and neither
    // does the flag without a date.
    EXPECT_EQ(IDs(store->getAllLoanedItems(true)), QStringList({"dueMinuteAgo", "dueNow"}));

    model().loans = ZRRecordList<ZRM_Loan>::emptyList();
    // An empty list gives an empty result and an absent list a null one, so callers can tell the
    // two apart.
    EXPECT_FALSE(store->getAllLoanedItems(false).isNull());
    model().loans.setNull();
    EXPECT_TRUE(store->getAllLoanedItems(false).isNull());
    store->appData.reset();
    EXPECT_TRUE(store->getAllLoanedItems(true).isNull());
}

TEST_F(StoreLookups, PackingListItemsSkipVanishedItemsAndKeepRepeats)
{
    model().assetscat.append(item("A"));
    model().assetscat.append(item("B"));
    auto list = withID<ZRM_PackingList>("P");
    // One ID that leads to no item, and one item packed twice.
    list->itemList = {"B", "gone", "A", "B"};
    model().packing.append(list);
    auto names = [this](const QString &ID) {
        return kavlo::test::textsOf(store->itemsInPackingList(ID), &QV_InventoryItem::ID);
    };
    // The order is that of the packing list, B before A, and not the order of the items in the
    // data set.
    EXPECT_EQ(names("P"), QStringList({"B", "A", "B"}));
    EXPECT_TRUE(names("unknown").isEmpty());
    EXPECT_TRUE(names(QString()).isEmpty());
}

TEST_F(StoreLookups, TagNamesFollowTheDataSetsOrder)
{
    // The records are added in the order A, B, C, which is the order the names are expected in
    // whatever order the IDs come in.
    for (const auto &[ID, name] : {std::pair<QString, QString>{"ta", "A"}, {"tb", "B"}, {"tc", "C"}}) {
        auto tag = withID<ZRM_Tags>(ID);
        tag->name = name;
        model().tags.append(tag);
    }
    struct Row
    {
        QStringList IDs;
        QString expected;
    };
    // The first row asks for B before A and gets them the other way round. An ID given twice gives
    // its name twice, unknown IDs and IDs in other case are left out, and with nothing found the
    // brackets remain.
    const Row rows[] = {
        {{"tb", "ta"}, "(A,B)"},
        {{}, "()"},
        {{"nope"}, "()"},
        {{"tc", "nope", "tc"}, "(C,C)"},
        {{"TA"}, "()"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(store->getTagNames(row.IDs), row.expected) << row.IDs.join(',').toStdString();
}

// --- Inserts -----------------------------------------------------------------------------------

struct InsertCase
{
    // Becomes the last part of the test's name, so it has to be unique in the suite.
    const char *name;
    std::function<void(ZRM_Model &)> dropList;
    // The IDs of the list's records, none when the list is absent.
    std::function<std::optional<QStringList>(const ZRM_Model &)> listIDs;
    // Inserts one record with fixed arguments and returns its ID. It reads the ID from the record
    // straight away, so the insert must not return null.
    std::function<QString(ZRData &)> insert;
};

// The record type is given explicitly at each call, because it cannot be deduced from a lambda
// passed as a std::function.
template<class R>
InsertCase insertCase(const char *name, ZRRecordList<R> ZRM_Model::*list, std::function<std::shared_ptr<R>(ZRData &)> insert)
{
    return InsertCase{name, [list](ZRM_Model &model) { (model.*list).setNull(); },
                      [list](const ZRM_Model &model) -> std::optional<QStringList> {
                          // Keeps an absent list apart from an empty one, which the test relies on
                          // to see that the list was created.
                          if ((model.*list).isNull())
                              return std::nullopt;
                          QStringList IDs;
                          for (const auto &record : model.*list)
                              IDs << record->ID;
                          return IDs;
                      },
                      [insert](ZRData &store) { return insert(store)->ID; }};
}

// Combines the fresh store with one kind of insert per run.
class Insert : public StoreLookups, public ::testing::WithParamInterface<InsertCase>
{
};

TEST_P(Insert, CreatesAMissingListAndAppendsWithAFreshID)
{
    const InsertCase &c = GetParam();
    c.dropList(model());
    // Makes sure the list is really absent, or the first insert would not have to create it.
    ASSERT_FALSE(c.listIDs(model()).has_value());
    const QString first = c.insert(*store);
    EXPECT_EQ(c.listIDs(model()), QStringList({first}));
    const QString second = c.insert(*store);
    // The second insert must go behind the first record in the existing list; creating the list
    // anew would lose the first ID.
    EXPECT_EQ(c.listIDs(model()), QStringList({first, second}));
    EXPECT_NE(first, second);
    // IDs are in upper case and without braces, unlike the text QUuid gives by default. The
    // pattern is static so that it is compiled once for all the cases.
    static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(uuid.match(first).hasMatch()) << first.toStdString();

    // Before any data set there is nowhere to append to, but the caller still gets a record.
    store->appData.reset();
    // The ID is read from the returned record, so this also shows that the record is not null.
    EXPECT_FALSE(c.insert(*store).isEmpty());
}

// A fixed date for the inserts. The lambdas below read it when a test runs, not when the suite is
// put together.
const QDateTime kWhen(QDate(2023, 2, 1), QTime(9, 30));

// The argument lists differ from one insert to another, so each case wraps its call in a lambda.
// Their values do not matter here; the next test checks which field each argument ends up in.
INSTANTIATE_TEST_SUITE_P(
    Store, Insert,
    ::testing::Values(
        insertCase<QV_InventoryItem>("Item", &ZRM_Model::assetscat,
                                     [](ZRData &s) { return s.insertNewAssetCategory("n", "d"); }),
        insertCase<ZRM_Rooms>("Room", &ZRM_Model::rooms, [](ZRData &s) { return s.insertNewRoom("n", "d"); }),
        insertCase<ZRM_Collections>("Collection", &ZRM_Model::collections,
                                    [](ZRData &s) { return s.insertNewCollection("n", "d"); }),
        insertCase<ZRM_Contact>("Contact", &ZRM_Model::contacts, [](ZRData &s) { return s.insertNewContact("n", "d"); }),
        insertCase<ZRMAssetLocation>("Location", &ZRM_Model::locationsArray,
                                     [](ZRData &s) { return s.insertNewLocation("n", "d", "a"); }),
        insertCase<ZRM_Tags>("Tag", &ZRM_Model::tags, [](ZRData &s) { return s.insertNewTag("n", "d", "RED"); }),
        insertCase<ZRM_PackingList>("PackingList", &ZRM_Model::packing,
                                    [](ZRData &s) { return s.insertNewPackingList("n", "d"); }),
        insertCase<ZRM_Event>("Event", &ZRM_Model::events,
                              [](ZRData &s) { return s.insertNewEvent("n", "d", kWhen, "I"); }),
        insertCase<ZRM_Journal>("Journal", &ZRM_Model::journal,
                                [](ZRData &s) { return s.insertNewJournal("n", "d", kWhen, "I", 5); }),
        insertCase<ZRM_Loan>("Loan", &ZRM_Model::loans,
                             [](ZRData &s) { return s.insertNewLoan("n", "d", kWhen, "I", 5); }),
        insertCase<ZRM_InventoryDocument>(
            "InventoryDocument", &ZRM_Model::documents,
            [](ZRData &s) { return s.insertNewInventoryDocument("n", "d", "/p", "/t", kWhen); }),
        insertCase<ZRM_CategoryDocument>("LegacyDocument", &ZRM_Model::documentsArray, [](ZRData &s) {
            return s.insertNewDocument("n", "d", "/p", "/t", kWhen);
        })),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreLookups, InsertsStoreTheirArgumentsInTheRightFields)
{
    auto existing = item("E");
    // A value other than 0, so that a renumbering of the existing items by the insert would show.
    existing->sortOrder = 3;
    model().assetscat.append(existing);
    const auto newItem = store->insertNewAssetCategory("Chair", "Oak");
    EXPECT_EQ(newItem->Name, "Chair");
    EXPECT_EQ(newItem->desc, "Oak");
    EXPECT_EQ(newItem->sortOrder, 0);
    EXPECT_EQ(existing->sortOrder, 3); // reordering is the editors' business

    const auto contact = store->insertNewContact("Ann", "Neighbour");
    EXPECT_EQ(contact->name, "Ann");
    // The second argument goes to a field whose name depends on the record: desc for an item,
    // notes for a contact, note for a packing list or a loan.
    EXPECT_EQ(contact->notes, "Neighbour");

    const auto location = store->insertNewLocation("Attic", "Dusty", "1 Hill Road");
    EXPECT_EQ(location->address, "1 Hill Road");
    // The colour is passed on as the text given, although the field is called a hex colour.
    EXPECT_EQ(store->insertNewTag("Gift", "", "PINK")->hexColorString, "PINK");

    const auto list = store->insertNewPackingList("Camping", "Summer");
    EXPECT_EQ(list->note, "Summer");
    // The new list starts empty but not null, so it counts as present.
    EXPECT_FALSE(list->itemList.isNull());
    EXPECT_TRUE(list->itemList.isEmpty());

    const auto event = store->insertNewEvent("Service", "Yearly", kWhen, "E");
    EXPECT_EQ(event->date, kWhen);
    EXPECT_EQ(event->itemID, "E");

    const auto journal = store->insertNewJournal("Repair", "Leg", kWhen, "E", 12.5);
    EXPECT_EQ(journal->amount, ZRNumber(12.5));
    EXPECT_EQ(journal->itemID, "E");

    const auto loan = store->insertNewLoan("Lent to Ann", "Handle with care", kWhen, "E", 40);
    EXPECT_EQ(loan->note, "Handle with care");
    EXPECT_EQ(loan->loanDate, kWhen);
    EXPECT_EQ(loan->itemID, "E");
    // The first argument does not end up in the loan's name, which stays null, as do the borrower
    // and the number of items.
    EXPECT_TRUE(loan->name.isNull());
    EXPECT_TRUE(loan->loanedToID.isNull());
    EXPECT_TRUE(loan->numItemsLoaned.isNull());

    const auto document = store->insertNewInventoryDocument("Receipt", "PDF", folder + "/R.pdf", folder + "/R_t.jpg", kWhen);
    EXPECT_EQ(document->path, folder + "/R.pdf");
    EXPECT_EQ(document->thumbnail, folder + "/R_t.jpg");
    EXPECT_EQ(document->dateAdded, kWhen);
    // A new document belongs to no item yet and has no type; whoever inserts it has to set both.
    EXPECT_TRUE(document->itemID.isNull());
    EXPECT_TRUE(document->type.isNull());
}

// --- Duplicate-name tests ----------------------------------------------------------------------

struct NameTestCase
{
    // Again the name of the generated test, one for each kind of record.
    const char *name;
    // Adds one record named "Garage" and one without a name.
    std::function<void(ZRM_Model &)> fill;
    std::function<void(ZRM_Model &)> dropList;
    // The check under test: whether a record in the list already bears the name.
    std::function<bool(const ZRData &, const QString &)> have;
};

// Takes the check as a pointer to a const member function, so a check that changed the store would
// not compile here.
template<class R>
NameTestCase nameCase(const char *name, ZRRecordList<R> ZRM_Model::*list, QString R::*field,
                      bool (ZRData::*have)(const QString &) const)
{
    return NameTestCase{name,
                        [list, field](ZRM_Model &model) {
                            // The second record has a null name. Without it, the null query in the
                            // test would miss merely for lack of a candidate.
                            for (const QString &text : {QString("Garage"), QString()}) {
                                auto record = std::make_shared<R>();
                                record->ID = ZRData::GetUUID();
                                record.get()->*field = text;
                                (model.*list).append(record);
                            }
                        },
                        [list](ZRM_Model &model) { (model.*list).setNull(); },
                        [have](const ZRData &store, const QString &text) { return (store.*have)(text); }};
}

// Combines the fresh store with one duplicate check per run.
class DuplicateName : public StoreLookups, public ::testing::WithParamInterface<NameTestCase>
{
};

// Goes from an empty list through a filled one to an absent list and an absent data set; the check
// has to answer false in each state but the filled one. The data set is reset last because model()
// needs it.
TEST_P(DuplicateName, MatchesExactlyAndNeverANullName)
{
    const NameTestCase &c = GetParam();
    EXPECT_FALSE(c.have(*store, "Garage")); // empty list
    c.fill(model());
    EXPECT_TRUE(c.have(*store, "Garage"));
    // Case, blanks and a mere beginning of the name make a difference. The empty and the null text
    // would both equal the null name under Qt's comparison, so a record without a name must be
    // passed over explicitly, or two unnamed records would count as duplicates.
    for (const QString &other : {QString("garage"), QString("Garage "), QString(" Garage"), QString("Gar"),
                                 QString(""), QString()})
        EXPECT_FALSE(c.have(*store, other)) << "'" << other.toStdString() << "'";
    c.dropList(model());
    EXPECT_FALSE(c.have(*store, "Garage"));
    store->appData.reset();
    EXPECT_FALSE(c.have(*store, "Garage"));
}

// One line for each kind of record whose name is checked across the whole list. Journals and loans
// are checked within one item and have a test of their own below.
INSTANTIATE_TEST_SUITE_P(
    Store, DuplicateName,
    ::testing::Values(nameCase<ZRM_Tags>("Tag", &ZRM_Model::tags, &ZRM_Tags::name, &ZRData::haveTagWithName),
                      nameCase<ZRM_PackingList>("PackingList", &ZRM_Model::packing, &ZRM_PackingList::name,
                                                &ZRData::havePackingListWithName),
                      nameCase<ZRMAssetLocation>("Location", &ZRM_Model::locationsArray, &ZRMAssetLocation::name,
                                                 &ZRData::haveLocationWithName),
                      nameCase<ZRM_Rooms>("Room", &ZRM_Model::rooms, &ZRM_Rooms::name, &ZRData::haveRoomWithName),
                      nameCase<ZRM_Contact>("Contact", &ZRM_Model::contacts, &ZRM_Contact::name,
                                            &ZRData::haveContactWithName),
                      nameCase<ZRM_Collections>("Collection", &ZRM_Model::collections, &ZRM_Collections::name,
                                                &ZRData::haveCollectionWithName),
                      nameCase<QV_InventoryItem>("Item", &ZRM_Model::assetscat, &QV_InventoryItem::Name,
                                                 &ZRData::haveAssetCategoryWithName)),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreLookups, JournalNameAndLoanBorrowerCountOnlyForTheSameItem)
{
    // Journal entry and loan both belong to item A, so asking about B shows whether the item is
    // taken into account.
    auto entry = ofItem<ZRM_Journal>("J", "A");
    entry->name = "Repair";
    model().journal.append(entry);
    auto loan = ofItem<ZRM_Loan>("L", "A");
    loan->loanedToID = "Ann";
    model().loans.append(loan);

    struct Row
    {
        QString text;
        QString itemID;
        bool expected;
    };
    // Name and item have to match together, and exactly. A null text on either side matches
    // nothing.
    const Row rows[] = {
        {"Repair", "A", true}, {"Repair", "B", false}, {"repair", "A", false},
        {"Repair", QString(), false}, {QString(), "A", false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(store->haveJournalWithName(row.text, row.itemID), row.expected)
            << row.text.toStdString() << "/" << row.itemID.toStdString();
    }
    // For loans it is the borrower's ID that is compared, with the same exactness as the names.
    EXPECT_TRUE(store->haveLoanWithUser("Ann", "A"));
    EXPECT_FALSE(store->haveLoanWithUser("Ann", "B"));
    EXPECT_FALSE(store->haveLoanWithUser("ann", "A"));
    // With the lists absent both checks answer false, as they do for an empty list.
    model().journal.setNull();
    model().loans.setNull();
    EXPECT_FALSE(store->haveJournalWithName("Repair", "A"));
    EXPECT_FALSE(store->haveLoanWithUser("Ann", "A"));
}

} // namespace
