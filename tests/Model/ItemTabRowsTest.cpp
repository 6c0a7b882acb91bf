// The rows of the Items screen's tab tables: which records of the selected item each tab shows,
// their order, the journal total, hide-returned, and the events' next dates under the events lock.

#include "DefaultLocale.h"
#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRItemTabRows.h"
#include "StoreFixture.h"

#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <QThread>

#include <functional>
#include <optional>

namespace {

// Fixture with two items, "Bike" (item, selected) and "Lamp" (other), over a freshly loaded store.
// A test adds records through the helpers, sets the public search, sort and filter fields of rows,
// calls a rebuild method and then reads the result array. Setting a field changes nothing shown
// until the next rebuild.
class ItemTabRows : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The default locale is fixed before any record or text is made, so money texts and dates
        // read the same on every machine. The optional lets it be built here instead of in the
        // constructor.
        m_locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
        loadFresh();
        item = store->insertNewAssetCategory(QStringLiteral("Bike"), QString());
        other = store->insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        // Built on the store after loadFresh has run, with item selected, so a test that never
        // touches the selection sees the Bike's records.
        rows = std::make_unique<ZRItemTabRows>(*store);
        rows->selectedInventoryItem = item;
    }
    // The clock set through ZRClock::setNow is static and would outlive the test, so a later one
    // would run at a frozen time without this reset.
    void TearDown() override { ZRClock::reset(); }

    // Adds an entry for owner, or for item when owner is null. Each entry gets the same date, 1
    // April 2023, so sorting by date sees only ties unless the test changes the dates afterwards.
    ZRM_JournalPtr journal(const QString &name, const ZRNumber &amount, const QString &desc = QString(),
                           const QV_InventoryItemPtr &owner = nullptr)
    {
        return store->insertNewJournal(name, desc, zrdate::dateWithYear(2023, 4, 1), (owner ? owner : item)->ID, amount);
    }

    // Builds the loan by hand and appends it to the data set's list, which is why the ID is set
    // here. The loan belongs to item; there is no owner to choose.
    ZRM_LoanPtr loan(const QString &name, bool returned, const QDateTime &date, const QString &note = QString())
    {
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = ZRData::GetUUID();
        loan->itemID = item->ID;
        loan->name = name;
        loan->note = note;
        loan->loanDate = date;
        loan->returned = returned;
        store->appData->loans.append(loan);
        return loan;
    }

    // Adds an event for owner, or for item when owner is null. The repeat fields are filled after
    // the insertion. In the expectations below period 0 repeats monthly and period 1 yearly. The
    // next date is left to rebuildEventRows.
    ZRM_EventPtr event(const QString &name, const QDateTime &date, bool repeats, int period,
                       const QV_InventoryItemPtr &owner = nullptr)
    {
        auto event = store->insertNewEvent(name, QString(), date, (owner ? owner : item)->ID);
        event->repeats = repeats;
        event->repeatPeriod = period;
        return event;
    }

    // Keeps the order of the records, so comparing the result with a list checks the sorting as
    // well as the selection.
    static QStringList names(const auto &records)
    {
        return kavlo::test::textsOf(records, [](const auto &record) { return record.name; });
    }

    QV_InventoryItemPtr item;
    QV_InventoryItemPtr other;
    std::unique_ptr<ZRItemTabRows> rows;

private:
    std::optional<kavlo::test::DefaultLocale> m_locale;
};

TEST_F(ItemTabRows, JournalTotalAddsTheShownEntriesAndFollowsTheSearch)
{
    // Three entries belong to item and "Tyres" to the other, so the tab shows three rows and adds
    // 10 + 2.5 + 0 = 12.5; the 100 must stay out.
    journal(QStringLiteral("Oil change"), 10, QStringLiteral("synthetic"));
    journal(QStringLiteral("Filter"), 2.5);
    journal(QStringLiteral("Tyres"), 100, QString(), other);
    journal(QStringLiteral("Bell"), ZRNumber()); // no amount: counts 0

    // The rebuild returns the number of rows shown, and the total read after it covers just those
    // rows.
    EXPECT_EQ(rows->rebuildJournalRows(), 3);
    EXPECT_DOUBLE_EQ(rows->journalTotal(), 12.5);
    EXPECT_EQ(rows->totalJournalAmountPaid(), QStringLiteral("Total amount paid:    ") + zrtabtexts::moneyText(12.5));

    // Capitals match "Filter" as well, and the total shrinks to that one entry's 2.5.
    rows->journalIncSearchText = QStringLiteral("FILT");
    EXPECT_EQ(rows->rebuildJournalRows(), 1);
    EXPECT_DOUBLE_EQ(rows->journalTotal(), 2.5);
    EXPECT_EQ(rows->totalJournalAmountPaid(), QStringLiteral("Total amount paid:    ") + zrtabtexts::moneyText(2.5));

    // The description counts only with search-all on.
    rows->journalIncSearchText = QStringLiteral("synth");
    EXPECT_EQ(rows->rebuildJournalRows(), 0);
    EXPECT_DOUBLE_EQ(rows->journalTotal(), 0);
    // "synth" occurs only in the description of "Oil change", so turning the flag on brings back
    // that row and its 10.
    rows->journalSearchAllIsON = true;
    EXPECT_EQ(rows->rebuildJournalRows(), 1);
    EXPECT_DOUBLE_EQ(rows->journalTotal(), 10);
}

// Amounts in cents add up in binary with a small error that depends on their order: sorted by
// name these came to 1.4999999999999998 ($1 shown), by amount to 1.5 ($2). The total is the
// same whatever the tab's order.
TEST_F(ItemTabRows, JournalTotalIsTheSameInEverySortOrder)
{
    // Added by name the sum runs 0.70 + 0.10 + 0.50 + 0.20, by amount 0.10 + 0.20 + 0.50 + 0.70.
    // The entries share one date, so the date sort leaves them in the order they had.
    journal(QStringLiteral("a"), 0.70);
    journal(QStringLiteral("b"), 0.10);
    journal(QStringLiteral("c"), 0.50);
    journal(QStringLiteral("d"), 0.20);
    for (const int sortBy : {int(ZRItemTabRows::JournalByName), int(ZRItemTabRows::JournalByDate),
                             int(ZRItemTabRows::JournalByAmount)})
        for (const bool ascending : {true, false}) {
            rows->sortJournalBy = sortBy;
            rows->sortOrderAscending = ascending;
            ASSERT_EQ(rows->rebuildJournalRows(), 4);
            // Compared exactly on purpose: 1.4999999999999998 is the double next to 1.5, and
            // EXPECT_DOUBLE_EQ, which allows four such steps, would accept it.
            EXPECT_EQ(rows->journalTotal(), 1.5) << "sort " << sortBy << (ascending ? " up" : " down");
            EXPECT_EQ(rows->totalJournalAmountPaid().toStdString(),
                      ("Total amount paid:    " + zrtabtexts::moneyText(1.5)).toStdString())
                << "sort " << sortBy << (ascending ? " up" : " down");
        }
}

// Each of the four lists holds a record of item first, so an empty tab can come only from the
// missing selection and not from an empty list.
TEST_F(ItemTabRows, NoSelectedItemGivesEmptyTabsAndABareZeroTotal)
{
    journal(QStringLiteral("Oil change"), 10);
    loan(QStringLiteral("Anna"), false, zrdate::dateWithYear(2024, 1, 1));
    event(QStringLiteral("Service"), zrdate::dateWithYear(2024, 1, 1), false, 0);
    auto document = store->insertNewInventoryDocument(QStringLiteral("Manual"), QString(), QString(), QString(), QDateTime());
    // The insertion takes no item, so the document is tied to one by setting its itemID
    // afterwards.
    document->itemID = item->ID;

    rows->selectedInventoryItem.reset();
    EXPECT_EQ(rows->rebuildJournalRows(), 0);
    // Without a selection the text is the money amount alone, without the "Total amount paid:"
    // label that the other tests expect.
    EXPECT_EQ(rows->totalJournalAmountPaid(), zrtabtexts::moneyText(0));
    EXPECT_EQ(rows->rebuildLoanRows(), 0);
    EXPECT_EQ(rows->rebuildEventRows(), 0);
    EXPECT_EQ(rows->rebuildDocumentRows(), 0);
    // With no row to choose the answer is -1, and asking for a row beyond the end gives a null
    // pointer instead of reading past the array.
    EXPECT_EQ(rows->documentRowToSelect(), -1);
    EXPECT_EQ(rows->journalAt(0), nullptr);
}

TEST_F(ItemTabRows, SearchIgnoresCaseAndDiacriticsAndTakesTheTextLiterally)
{
    journal(QStringLiteral("Réparation du cadre"), 40);
    journal(QStringLiteral("Chain (new) *"), 15);
    journal(QStringLiteral("Chainring"), 30);

    // Each search runs over all three entries, and the expected names stand in the default order,
    // by name going up. ".*" finds nothing because no name contains those two characters; read as
    // a regular expression it would match all three.
    const struct { const char *search; QStringList expected; } cases[] = {
        {"repar", {QStringLiteral("Réparation du cadre")}},
        {"CADRE", {QStringLiteral("Réparation du cadre")}},
        {"(new) *", {QStringLiteral("Chain (new) *")}},
        {".*", {}},
        {"chain", {QStringLiteral("Chain (new) *"), QStringLiteral("Chainring")}},
    };
    for (const auto &c : cases) {
        rows->journalIncSearchText = QString::fromUtf8(c.search);
        rows->rebuildJournalRows();
        EXPECT_EQ(names(rows->journalIncSearchResultArray()), c.expected) << c.search;
    }
}

TEST_F(ItemTabRows, JournalSortsTheDataSetsArrayInPlace)
{
    // The mixed capitals show that names are compared without regard to case: by character code
    // "Cherry" would come before "banana". Dates and amounts rank the three differently from the
    // names, so each sort choice gives its own order.
    auto banana = journal(QStringLiteral("banana"), 5);
    auto apple = journal(QStringLiteral("Apple"), 20);
    auto cherry = journal(QStringLiteral("Cherry"), 1);
    banana->date = zrdate::dateWithYear(2022, 1, 1);
    apple->date = zrdate::dateWithYear(2024, 1, 1);
    cherry->date = zrdate::dateWithYear(2023, 1, 1);

    const struct { int sortBy; bool ascending; QStringList expected; } cases[] = {
        {ZRItemTabRows::JournalByName, true, {"Apple", "banana", "Cherry"}},
        {ZRItemTabRows::JournalByName, false, {"Cherry", "banana", "Apple"}},
        {ZRItemTabRows::JournalByDate, true, {"banana", "Cherry", "Apple"}},
        {ZRItemTabRows::JournalByAmount, false, {"Apple", "banana", "Cherry"}},
        {7, true, {"Cherry", "banana", "Apple"}}, // any other choice: by amount
    };
    for (const auto &c : cases) {
        rows->sortJournalBy = c.sortBy;
        rows->sortOrderAscending = c.ascending;
        rows->rebuildJournalRows();
        EXPECT_EQ(names(rows->journalIncSearchResultArray()), c.expected) << c.sortBy << c.ascending;
        // All entries belong to item here, so the shown rows and the whole stored array must have
        // the same order.
        EXPECT_EQ(names(store->appData->journal), c.expected) << "the stored order follows the sort";
    }
}

// The journal keeps its order by one key per entry: equal keys keep the order they had, absent
// dates and amounts come first going up and last going down, and a lost (null) record stays at
// the end. Every selection of an item sorts the array again, so an array already in order is
// left as it is, not copied: a save's copy of it still shares it.
TEST_F(ItemTabRows, JournalKeepsTiesAndAbsentValuesInPlaceAndAnOrderedArrayUncopied)
{
    // "Oil" and "oil" tie under all three sorts: the names are equal when case is ignored, and
    // amount and date are the same. "Chain" has neither date nor amount, so it tests the place of
    // absent values.
    auto first = journal(QStringLiteral("Oil"), 5);
    auto second = journal(QStringLiteral("oil"), 5);
    auto undated = journal(QStringLiteral("Chain"), ZRNumber());
    auto late = journal(QStringLiteral("Brakes"), 1);
    undated->date = QDateTime();
    first->date = second->date = zrdate::dateWithYear(2023, 5, 1, 8, 0);
    late->date = zrdate::dateWithYear(2024, 5, 1);
    // The null record stands at the end from the start, and each sort has to leave it there.
    const QList<ZRM_JournalPtr> start{first, second, undated, late, nullptr};

    // Going down is not the reverse of going up: "Oil" stays before "oil" in both directions,
    // because ties keep their stored order.
    const struct { int sortBy; bool ascending; QStringList expected; } cases[] = {
        {ZRItemTabRows::JournalByName, true, {"Brakes", "Chain", "Oil", "oil"}},
        {ZRItemTabRows::JournalByName, false, {"Oil", "oil", "Chain", "Brakes"}},
        {ZRItemTabRows::JournalByDate, true, {"Chain", "Oil", "oil", "Brakes"}},
        {ZRItemTabRows::JournalByDate, false, {"Brakes", "Oil", "oil", "Chain"}},
        {ZRItemTabRows::JournalByAmount, true, {"Chain", "Brakes", "Oil", "oil"}},
        {ZRItemTabRows::JournalByAmount, false, {"Oil", "oil", "Brakes", "Chain"}},
    };
    for (const auto &c : cases) {
        // The array is sorted in place, so each case puts the starting order back; otherwise the
        // order of the ties would depend on the case before.
        store->appData->journal = ZRRecordList<ZRM_Journal>(start);
        rows->sortJournalBy = c.sortBy;
        rows->sortOrderAscending = c.ascending;
        // Four rows come from five stored records, since the null one is skipped.
        EXPECT_EQ(rows->rebuildJournalRows(), 4);
        EXPECT_EQ(names(rows->journalIncSearchResultArray()), c.expected) << c.sortBy << c.ascending;
        const auto &stored = store->appData->journal;
        // An assertion, because last() on the next line needs a list that is not empty.
        ASSERT_EQ(stored.size(), 5);
        EXPECT_FALSE(stored.last()) << "a null record stays last";

        // Copying a QList shares its buffer until one side is written to, so this copy stands for
        // the one a save holds.
        const QList<ZRM_JournalPtr> saved = stored;
        // Selecting the other item and coming back runs the sort twice more on an array already in
        // order.
        rows->selectedInventoryItem = other;
        rows->rebuildJournalRows();
        rows->selectedInventoryItem = item;
        rows->rebuildJournalRows();
        // Still sharing the buffer proves that neither rebuild wrote to the list: a write would
        // have made it detach from the copy.
        EXPECT_TRUE(saved.isSharedWith(stored)) << c.sortBy << c.ascending;
    }
}

TEST_F(ItemTabRows, HideReturnedDropsReturnedLoansAndSearchAllReadsTheNote)
{
    loan(QStringLiteral("Anna"), true, zrdate::dateWithYear(2024, 3, 1), QStringLiteral("camping trip"));
    loan(QStringLiteral("Ben"), false, zrdate::dateWithYear(2024, 1, 1));
    loan(QStringLiteral("Cleo"), false, zrdate::dateWithYear(2024, 2, 1), QStringLiteral("Camping weekend"));
    // The stored order is noted before any sorting, to be compared at the end of the test.
    const QStringList stored = names(store->appData->loans);

    EXPECT_EQ(rows->rebuildLoanRows(), 3);
    rows->loansHideReturnedIsON = true;
    // The flag is on, but the returned loan to "Anna" is still listed, because the filter is
    // applied only when the rows are rebuilt.
    EXPECT_EQ(names(rows->loansIncSearchResultArray()), QStringList({"Anna", "Ben", "Cleo"}));
    rows->rebuildLoanRows();
    EXPECT_EQ(names(rows->loansIncSearchResultArray()), QStringList({"Ben", "Cleo"}));

    rows->loansHideReturnedIsON = false;
    rows->loansIncSearchText = QStringLiteral("camping");
    // No name contains "camping"; the word stands only in two notes, which are not read until
    // search-all is on.
    EXPECT_EQ(rows->rebuildLoanRows(), 0);
    rows->loansSearchAllIsON = true;
    rows->rebuildLoanRows();
    EXPECT_EQ(names(rows->loansIncSearchResultArray()), QStringList({"Anna", "Cleo"}));
    rows->loansHideReturnedIsON = true;
    rows->rebuildLoanRows();
    // Search and filter work together: the notes of "Anna" and "Cleo" both match, and "Anna" drops
    // out as returned.
    EXPECT_EQ(names(rows->loansIncSearchResultArray()), QStringList({"Cleo"}));

    rows->loansIncSearchText.clear();
    rows->loansHideReturnedIsON = false;
    rows->sortLoanBy = ZRItemTabRows::LoanByDate;
    rows->loanSortOrderAscending = false;
    rows->rebuildLoanRows();
    EXPECT_EQ(names(rows->loansIncSearchResultArray()), QStringList({"Anna", "Cleo", "Ben"}));
    // By date going down the rows read Anna, Cleo, Ben, while the stored order is still Anna, Ben,
    // Cleo, so a sort in place would show here.
    EXPECT_EQ(names(store->appData->loans), stored) << "loans are sorted in a copy";
}

TEST_F(ItemTabRows, EventsSortByTheirNextDateNotTheirFirstDate)
{
    // A fixed now makes the next dates computable. On 15 June 2024 the 10 June date of the monthly
    // event has passed, giving 10 July; the yearly one has passed 1 March, giving 1 March 2025.
    ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
    auto monthly = event(QStringLiteral("Water filter"), zrdate::dateWithYear(2020, 1, 10), true, 0);
    auto once = event(QStringLiteral("Inspection"), zrdate::dateWithYear(2024, 6, 20), false, 0);
    auto yearly = event(QStringLiteral("Insurance"), zrdate::dateWithYear(2023, 3, 1), true, 1);
    auto elsewhere = event(QStringLiteral("Lamp bulb"), zrdate::dateWithYear(2021, 5, 3), true, 0, other);

    rows->sortEventBy = ZRItemTabRows::EventByDate;
    EXPECT_EQ(rows->rebuildEventRows(), 3);
    // By first date the order would be Water filter (2020), Insurance (2023), Inspection (2024);
    // by next date it is 20 June, 10 July, 1 March 2025.
    EXPECT_EQ(names(rows->eventsIncSearchResultArray()), QStringList({"Inspection", "Water filter", "Insurance"}));
    EXPECT_EQ(monthly->nextDate, zrdate::dateWithYear(2024, 7, 10));
    EXPECT_EQ(yearly->nextDate, zrdate::dateWithYear(2025, 3, 1));
    // An event that does not repeat takes its own date as the next one.
    EXPECT_EQ(once->nextDate, once->date);
    // Every event of the data set gets its next date, not only the shown item's.
    EXPECT_EQ(elsewhere->nextDate, zrdate::dateWithYear(2024, 7, 3));

    rows->eventSortOrderAscending = false;
    rows->rebuildEventRows();
    EXPECT_EQ(names(rows->eventsIncSearchResultArray()), QStringList({"Insurance", "Water filter", "Inspection"}));

    rows->sortEventBy = ZRItemTabRows::EventByName;
    rows->eventSortOrderAscending = true;
    // Both names contain "in" only with a capital I, so the event search ignores case too.
    rows->eventsIncSearchText = QStringLiteral("in");
    rows->rebuildEventRows();
    EXPECT_EQ(names(rows->eventsIncSearchResultArray()), QStringList({"Inspection", "Insurance"}));
}

TEST_F(ItemTabRows, EventsWaitForTheEventsLock)
{
    ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
    auto monthly = event(QStringLiteral("Water filter"), zrdate::dateWithYear(2020, 1, 10), true, 0);

    // Held by this thread while the rebuild runs on a pool thread, so the rebuild has to wait for
    // the unlock below.
    store->eventsLock().lock();
    QFuture<int> rebuild = QtConcurrent::run([this] { return rows->rebuildEventRows(); });
    // While another thread holds the lock, the next dates stay untouched and the rows unbuilt.
    QThread::msleep(100);
    // These checks do not leave the test on failure. Returning here would leave the lock held,
    // with the worker waiting for it and still using rows.
    EXPECT_FALSE(rebuild.isFinished());
    EXPECT_FALSE(monthly->nextDate.isValid());
    // Has to come before result(), which blocks until the worker is done; with the lock still held
    // neither thread could go on.
    store->eventsLock().unlock();

    EXPECT_EQ(rebuild.result(), 1);
    EXPECT_EQ(monthly->nextDate, zrdate::dateWithYear(2024, 7, 10));
}

// A selection of another item finds its records through an index of each list by item; the index
// follows the lists: entries added, renamed, deleted, moved to another item (the rows told so)
// and a data set read anew, as a restore reads one.
TEST_F(ItemTabRows, SelectionsFollowChangesOfTheRecords)
{
    journal(QStringLiteral("Oil"), 10);
    journal(QStringLiteral("Brakes"), 20);
    journal(QStringLiteral("Tyres"), 30, QString(), other);
    // Finds an entry by name in the data set's current list, or gives null. The loop goes through
    // std::as_const so that looking up an entry does not count as a write to the list, which could
    // refresh the index and hide what the case is testing.
    auto entry = [this](const QString &name) {
        for (const ZRM_JournalPtr &entry : std::as_const(store->appData->journal))
            if (entry->name == name)
                return entry;
        return ZRM_JournalPtr();
    };
    // Does what a selection on the screen needs: set the item, rebuild, read the names in sorted
    // order.
    auto select = [this](const QV_InventoryItemPtr &which) {
        rows->selectedInventoryItem = which;
        rows->rebuildJournalRows();
        return names(rows->journalIncSearchResultArray());
    };
    ASSERT_EQ(select(item), QStringList({"Brakes", "Oil"}));
    ASSERT_EQ(select(other), QStringList({"Tyres"}));

    // The cases build on each other, so their order matters: "Air filter" in the later ones is the
    // "Oil" renamed in the second, and "Chain" was added by the first.
    const struct {
        const char *change;
        std::function<void()> make;
        QStringList ofItem, ofOther;
    } cases[] = {
        {"an entry added", [&] { journal(QStringLiteral("Chain"), 5); }, {"Brakes", "Chain", "Oil"}, {"Tyres"}},
        {"an entry renamed in place", [&] { entry(QStringLiteral("Oil"))->name = QStringLiteral("Air filter"); },
         {"Air filter", "Brakes", "Chain"}, {"Tyres"}},
        {"an entry deleted",
         [&] { store->appData->journal.removeIf([](const ZRM_JournalPtr &e) { return e->name == QLatin1String("Brakes"); }); },
         {"Air filter", "Chain"}, {"Tyres"}},
        {"an entry moved to the other item",
         [&] {
             // Changing itemID writes to the record and not to the list, so the list gives no sign
             // that its index by item is out of date; the call to forgetRecordIndexes tells the
             // rows.
             entry(QStringLiteral("Chain"))->itemID = other->ID;
             rows->forgetRecordIndexes();
         },
         {"Air filter"}, {"Chain", "Tyres"}},
        {"the data set read anew",
         [&] {
             // The changes are saved first so that loadFresh reads them back. The assertion leaves
             // only this lambda when it fails; the checks in the loop still run.
             ASSERT_FALSE(store->saveData(false));
             loadFresh();
         },
         {"Air filter"}, {"Chain", "Tyres"}},
    };
    for (const auto &c : cases) {
        c.make();
        // After the reload item and other are still the pointers made in SetUp. Their entries are
        // found all the same, since an entry names its item by ID.
        EXPECT_EQ(select(item), c.ofItem) << c.change;
        EXPECT_EQ(select(other), c.ofOther) << c.change;
    }
    // The rows are the records of the data set read last, not those it replaced.
    for (const ZRM_JournalPtr &shown : rows->journalIncSearchResultArray())
        EXPECT_TRUE(store->appData->journal.contains(shown)) << shown->name.toStdString();
}

// A selection works out the next dates of the selected item's events only; every event of the data
// set gets its own after a change of the events (here the first rebuild, and one after
// forgetRecordIndexes), not at each selection.
TEST_F(ItemTabRows, ASelectionWorksOutOnlyItsOwnEventsNextDates)
{
    ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
    auto mine = event(QStringLiteral("Water filter"), zrdate::dateWithYear(2020, 1, 10), true, 0);
    auto elsewhere = event(QStringLiteral("Lamp bulb"), zrdate::dateWithYear(2021, 5, 3), true, 0, other);
    // The first rebuild shows one row but also works out the next date of the other item's event,
    // 3 July.
    ASSERT_EQ(rows->rebuildEventRows(), 1);
    EXPECT_EQ(elsewhere->nextDate, zrdate::dateWithYear(2024, 7, 3));

    // Moving the clock past both dates tells the two kinds of rebuild apart: the selected item's
    // event goes on to 10 August, while the other keeps 3 July although that day is over.
    ZRClock::setNow(zrdate::dateWithYear(2024, 7, 20, 9, 0));
    rows->rebuildEventRows();
    EXPECT_EQ(mine->nextDate, zrdate::dateWithYear(2024, 8, 10));
    EXPECT_EQ(elsewhere->nextDate, zrdate::dateWithYear(2024, 7, 3)) << "another item's event is left alone";

    // Dropping the indexes counts as a change of the events, so the next rebuild covers every
    // event and the other one reaches 3 August.
    rows->forgetRecordIndexes();
    rows->rebuildEventRows();
    EXPECT_EQ(elsewhere->nextDate, zrdate::dateWithYear(2024, 8, 3));
}

// The item rows ask whom each item is lent to; the lookup reads the loans without a write
// access, which would draw the list a new change stamp and have the loans tab index it again at
// every selection.
TEST_F(ItemTabRows, LoanLookupsLeaveTheLoansAsIndexed)
{
    loan(QStringLiteral("Anna"), false, zrdate::dateWithYear(2024, 1, 1));
    // Read after the loan is appended, because the append is itself a write to the list. The same
    // stamp after both lookups shows that neither asked for write access.
    const quint64 stamp = store->appData->loans.changeStamp();
    EXPECT_TRUE(store->loanedTo(item->ID).isNull());
    EXPECT_EQ(store->getAllLoanedItems(false).size(), 1);
    EXPECT_EQ(store->appData->loans.changeStamp(), stamp);
}

TEST_F(ItemTabRows, DocumentsOfTheItemSortedInPlaceAndTheSelectionKept)
{
    // Gives the document its owner after the insertion, which takes the added date but no item.
    auto addDocument = [this](const QString &name, const QDateTime &added, const QV_InventoryItemPtr &owner) {
        auto document = store->insertNewInventoryDocument(name, QString(), QString(), QString(), added);
        document->itemID = owner->ID;
        return document;
    };
    auto receipt = addDocument(QStringLiteral("receipt"), zrdate::dateWithYear(2024, 2, 1), item);
    auto manual = addDocument(QStringLiteral("Manual"), zrdate::dateWithYear(2024, 3, 1), item);
    auto lampPhoto = addDocument(QStringLiteral("Lamp photo"), zrdate::dateWithYear(2024, 1, 1), other);

    EXPECT_EQ(rows->rebuildDocumentRows(), 2);
    EXPECT_EQ(names(rows->documentIncSearchResultArray()), QStringList({"Manual", "receipt"}));
    // The whole stored list is sorted, the other item's document included, and without regard to
    // case: "receipt" comes after "Manual" as it would in capitals.
    EXPECT_EQ(names(store->appData->documents), QStringList({"Lamp photo", "Manual", "receipt"}));

    rows->sortDocumentBy = ZRItemTabRows::DocumentByDate;
    rows->documentSortOrderAscending = false;
    rows->rebuildDocumentRows();
    EXPECT_EQ(names(rows->documentIncSearchResultArray()), QStringList({"Manual", "receipt"}));
    // The two shown rows are the same as by name, so only the stored list proves the new sort: 1
    // March, 1 February, 1 January.
    EXPECT_EQ(names(store->appData->documents), QStringList({"Manual", "receipt", "Lamp photo"}));

    rows->documentIncSearchText = QStringLiteral("RECE");
    EXPECT_EQ(rows->rebuildDocumentRows(), 1);
    rows->documentIncSearchText.clear();
    // Clearing the text is not enough; the row numbers asked for below count in the rebuilt rows,
    // which must hold both documents again.
    rows->rebuildDocumentRows();

    // With nothing selected, the first row is chosen; a chosen document keeps its row; one of
    // another item is forgotten.
    EXPECT_EQ(rows->documentRowToSelect(), 0);
    // The call does more than answer: it also stores the chosen row's document as the selected
    // one.
    EXPECT_EQ(rows->selectedDocumentRecord, manual);
    rows->selectedDocumentRecord = receipt;
    EXPECT_EQ(rows->documentRowToSelect(), 1);
    EXPECT_EQ(rows->selectedDocumentRecord, receipt);
    // A document of the other item is not among the rows, so the choice falls back to row 0 and
    // the stored selection is replaced.
    rows->selectedDocumentRecord = lampPhoto;
    EXPECT_EQ(rows->documentRowToSelect(), 0);
    EXPECT_EQ(rows->selectedDocumentRecord, manual);
}

TEST(ItemTabTexts, DatePartsAndDocumentTypes)
{
    const kavlo::test::DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Half an hour before midnight, so a conversion that moved the time forward by that much would
    // show day 6 instead of 5.
    const QDateTime date = zrdate::dateWithYear(2017, 3, 5, 23, 30);
    EXPECT_EQ(zrtabtexts::monthText(date), QStringLiteral("MAR"));
    EXPECT_EQ(zrtabtexts::dayText(date), QStringLiteral("5"));
    EXPECT_EQ(zrtabtexts::yearText(date), QStringLiteral("2017"));
    // An invalid date gives an empty text, not a month name.
    EXPECT_TRUE(zrtabtexts::monthText(QDateTime()).isEmpty());
    EXPECT_EQ(zrtabtexts::shortDate(date), QStringLiteral("3/5/2017"));

    // The month box names the month alone (not "DE MARÇ", of March), in the capitals of the
    // locale's own language: a Turkish i keeps its dot, Greek capitals drop their accents.
    const struct
    {
        QLocale locale;
        int month;
        const char *shown;
    } months[] = {
        {QLocale(QLocale::Catalan, QLocale::Spain), 3, "MARÇ"},
        {QLocale(QLocale::Turkish, QLocale::Turkey), 4, "NİS"},
        {QLocale(QLocale::Turkish, QLocale::Turkey), 10, "EKİ"},
        {QLocale(QLocale::Greek, QLocale::Greece), 3, "ΜΑΡ"},
        {QLocale(QLocale::German, QLocale::Germany), 3, "MÄR"},
    };
    for (const auto &m : months) {
        // Takes the place of the English default for this pass only, so each month is named in its
        // own language.
        const kavlo::test::DefaultLocale locale(m.locale);
        EXPECT_EQ(zrtabtexts::monthText(zrdate::dateWithYear(2017, m.month, 5, 12, 0)), QString::fromUtf8(m.shown))
            << m.shown;
    }

    EXPECT_EQ(zrtabtexts::documentTypeText(0), QStringLiteral("photo"));
    EXPECT_EQ(zrtabtexts::documentTypeText(1), QStringLiteral("document"));
    // The type may come as a floating-point number; 2.0 names the same type as 2. Numbers outside
    // 0 to 2 give an empty text.
    EXPECT_EQ(zrtabtexts::documentTypeText(2.0), QStringLiteral("receipt"));
    EXPECT_EQ(zrtabtexts::documentTypeText(3), QString());
    EXPECT_EQ(zrtabtexts::documentTypeText(-1), QString());
}

// Items bought centuries apart must not read alike: the locale's short style writes the year in
// two digits where it has them, so 1700 and 2100 were both "1/1/00" and 1932 was 2032.
TEST(ItemTabTexts, ShortDatesKeepTheCentury)
{
    struct Case
    {
        QLocale locale;
        QDate date;
        const char *shown;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The pair 14 May 1932 and 14 May 2032 differs in the century alone. The German and British
    // rows show that day order, padding and separators still follow the locale while the year has
    // four digits.
    const Case cases[] = {
        {us, QDate(1700, 1, 1), "1/1/1700"},       {us, QDate(1890, 3, 1), "3/1/1890"},
        {us, QDate(1932, 5, 14), "5/14/1932"},     {us, QDate(2032, 5, 14), "5/14/2032"},
        {us, QDate(2100, 1, 1), "1/1/2100"},       {us, QDate(9999, 12, 31), "12/31/9999"},
        {german, QDate(1955, 6, 18), "18.06.1955"}, {german, QDate(2060, 6, 30), "30.06.2060"},
        {british, QDate(1932, 5, 14), "14/05/1932"},
    };
    for (const Case &c : cases) {
        const kavlo::test::DefaultLocale locale(c.locale);
        // Noon keeps the moment well away from both ends of the day, so the test is about the
        // format and not about a shifted date.
        EXPECT_EQ(zrtabtexts::shortDate(zrdate::localDateTime(c.date, QTime(12, 0))), QString::fromUtf8(c.shown))
            << c.date.toString(Qt::ISODate).toStdString() << " in " << c.locale.name().toStdString();
    }
}

} // namespace
