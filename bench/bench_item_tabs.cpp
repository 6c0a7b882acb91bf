// The Items screen's four tab tables rebuilt for a newly selected item, as every click on an item
// row (or arrow key) does, at 10,000 and 100,000 items: each item has a photo document and a
// journal entry, every tenth a loan and an event. The documents and the journal are the data
// set's own arrays, which each rebuild keeps sorted in place.

#include "BenchDataSet.h"
#include "Model/ZRItemTabRows.h"
#include "Model/ZRStringUtilities.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct BenchTabs : BenchFolderStore
{
    explicit BenchTabs(int count) : BenchFolderStore(count, 0), rows(store)
    {
        auto &model = *store.appData;
        const QDateTime start(QDate(2020, 1, 1), QTime(12, 0));
        for (int i = 0; i < count; ++i) {
            const QString itemID = model.assetscat[i]->ID;
            auto entry = std::make_shared<ZRM_Journal>();
            entry->ID = ZRData::GetUUID();
            entry->itemID = itemID;
            entry->name = QStringLiteral("Service %1").arg((i * 7919) % count);
            entry->desc = QStringLiteral("Yearly service");
            entry->date = start.addDays((i * 31) % 1500);
            entry->amount = 10.0 + (i % 300);
            model.journal.append(entry);
            if (i % 10)
                continue;
            auto loan = std::make_shared<ZRM_Loan>();
            loan->ID = ZRData::GetUUID();
            loan->itemID = itemID;
            loan->name = QStringLiteral("Lent for the weekend");
            loan->loanDate = start.addDays(i % 900);
            model.loans.append(loan);
            auto event = std::make_shared<ZRM_Event>();
            event->ID = ZRData::GetUUID();
            event->itemID = itemID;
            event->name = QStringLiteral("Check the battery");
            event->date = start.addDays(i % 700);
            event->repeats = i % 20 == 0;
            event->repeatPeriod = 1;
            model.events.append(event);
        }
        // Documents added over the years, not in name order.
        for (qsizetype i = 0; i < model.documents.size(); ++i) {
            model.documents[i]->name = QStringLiteral("Photo %1").arg((i * 104729) % count);
            model.documents[i]->dateAdded = start.addSecs((i * 7793) % (count * 60));
        }
    }
    ZRItemTabRows rows;
};

// 10,000 and 100,000 items, each sorted by name (0) and by date (1).
void itemsAndSortKey(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"items", "sortBy"});
    for (const int items : {10000, 100000})
        for (const int sortBy : {0, 1})
            bench->Args({items, sortBy});
}

// Selecting the next item: the four tabs rebuilt, by the sort choices given.
void BM_SelectItem(benchmark::State &state)
{
    BenchTabs bench(static_cast<int>(state.range(0)));
    bench.rows.sortDocumentBy = static_cast<int>(state.range(1));
    bench.rows.sortJournalBy = static_cast<int>(state.range(1));
    const auto &items = bench.store.appData->assetscat;
    qsizetype next = 0;
    bench.rows.selectedInventoryItem = items.at(next);
    bench.rows.rebuildDocumentRows(); // the first showing sorts; later ones find the order kept
    bench.rows.rebuildJournalRows();
    for (auto _ : state) {
        next = (next + 1) % items.size();
        bench.rows.selectedInventoryItem = items.at(next);
        benchmark::DoNotOptimize(bench.rows.rebuildDocumentRows());
        benchmark::DoNotOptimize(bench.rows.rebuildJournalRows());
        benchmark::DoNotOptimize(bench.rows.rebuildLoanRows());
        benchmark::DoNotOptimize(bench.rows.rebuildEventRows());
    }
}
BENCHMARK(BM_SelectItem)
    ->Apply(itemsAndSortKey)
    ->Unit(benchmark::kMillisecond);

// The yardstick: the same work written plainly over the same arrays. The documents' and the
// journal's order is checked with one key per record (their names compared as the program
// compares names, their dates as wall-clock times), every event's next date is set, and each
// tab gathers the item's records (the loans and events, a handful, are then sorted).
qint64 wallClock(const QDateTime &date)
{
    return date.isValid() ? date.date().toJulianDay() * 86400000 + date.time().msecsSinceStartOfDay() : 0;
}

template<class Record, class Less>
bool inOrder(const QList<std::shared_ptr<Record>> &list, Less less)
{
    for (qsizetype i = 1; i < list.size(); ++i)
        if (less(*list.at(i), *list.at(i - 1)))
            return false;
    return true;
}

template<class Record>
QList<std::shared_ptr<Record>> ofItem(const QList<std::shared_ptr<Record>> &list, const QString &itemID)
{
    QList<std::shared_ptr<Record>> rows;
    for (const auto &record : list)
        if (record->itemID == itemID)
            rows.append(record);
    return rows;
}

void BM_SelectItemYardstick(benchmark::State &state)
{
    BenchTabs bench(static_cast<int>(state.range(0)));
    const bool byName = state.range(1) == 0;
    auto &model = *bench.store.appData;
    // Put in the order the program keeps them in (its first showing does this).
    bench.rows.sortDocumentBy = bench.rows.sortJournalBy = static_cast<int>(state.range(1));
    bench.rows.selectedInventoryItem = model.assetscat.at(0);
    bench.rows.rebuildDocumentRows();
    bench.rows.rebuildJournalRows();
    const ZRM_Model &data = model;
    qsizetype next = 0;
    for (auto _ : state) {
        next = (next + 1) % data.assetscat.size();
        const QString itemID = data.assetscat.at(next)->ID;
        bool ordered = byName ? inOrder(data.documents, [](const auto &a, const auto &b) {
            return zrstring::compareNames(a.name, b.name) < 0;
        })
                              : inOrder(data.documents, [](const auto &a, const auto &b) {
                                    return wallClock(a.dateAdded) < wallClock(b.dateAdded);
                                });
        ordered = ordered
            && (byName ? inOrder(data.journal,
                                 [](const auto &a, const auto &b) { return zrstring::compareNames(a.name, b.name) < 0; })
                       : inOrder(data.journal, [](const auto &a, const auto &b) { return wallClock(a.date) < wallClock(b.date); }));
        benchmark::DoNotOptimize(ordered);
        benchmark::DoNotOptimize(ofItem(data.documents, itemID));
        double total = 0;
        for (const auto &entry : ofItem(data.journal, itemID))
            total += entry->amount.toDouble();
        benchmark::DoNotOptimize(total);
        auto loans = ofItem(data.loans, itemID);
        std::stable_sort(loans.begin(), loans.end(),
                         [](const auto &a, const auto &b) { return zrstring::compareNames(a->name, b->name) < 0; });
        benchmark::DoNotOptimize(loans);
        for (const auto &event : data.events)
            event->nextDate = event->GetNextEventInstance();
        auto events = ofItem(data.events, itemID);
        std::stable_sort(events.begin(), events.end(),
                         [](const auto &a, const auto &b) { return zrstring::compareNames(a->name, b->name) < 0; });
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(BM_SelectItemYardstick)
    ->Apply(itemsAndSortKey)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
