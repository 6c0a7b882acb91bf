// The Items screen's four tab tables rebuilt for a newly selected item, as every click on an item
// row (or arrow key) does, at 10,000 and 100,000 items: each item has a photo document and a
// journal entry, every tenth a loan and an event. The documents and the journal are the data
// set's own arrays, which each rebuild keeps sorted in place.
//
// And how long the window stands still when a document is selected in the Documents tab and its
// preview is made: a camera's photo (a 6000 x 4000 JPEG) or a scanned manual of 30 pages. The time
// reported is the longest stretch the main thread spent away from its event loop between the click
// and the preview's arrival; "selection_ms" is the selection handler's own time, "until_preview_ms"
// the whole wait.

#include "BenchDataSet.h"
#include "BenchFreeze.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "Model/ZRItemTabRows.h"
#include "Model/ZRStringUtilities.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/HoverTableView.h"

#include <QApplication>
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

// An item with three documents: a camera's photo, a scanned manual and a note whose file is gone,
// in the tabs of a window of the Items screen's size.
struct BenchDocumentTabs
{
    BenchDocumentTabs() : store(folder.path()), tabs(store)
    {
        store.appData = std::make_shared<ZRM_Model>();
        item = store.insertNewAssetCategory(QStringLiteral("Camera"), QString());
        const auto document = [this](const QString &name, const QString &file) {
            const auto added = store.insertNewInventoryDocument(name, QString(), folder.filePath(file), QString(),
                                                                QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
            added->itemID = item->ID;
            return added;
        };
        photo = document(QStringLiteral("A photo"), QStringLiteral("photo.jpg"));
        paintedPhoto(QSize(6000, 4000), QRect(1500, 1000, 3000, 2000)).save(photo->path, "JPEG", 85);
        manual = document(QStringLiteral("B manual"), QStringLiteral("manual.pdf"));
        writeScannedManual(manual->path, 30);
        gone = document(QStringLiteral("C note"), QStringLiteral("gone.txt"));
        tabs.resize(900, 420);
        tabs.show();
        tabs.setSelectedInventoryItem(item);
        QApplication::processEvents();
    }
    int rowOf(const ZRM_InventoryDocumentPtr &document) const
    {
        return int(tabs.rows().documentIncSearchResultArray().indexOf(document));
    }
    QTemporaryDir folder;
    ZRData store;
    ZRItemTabsView tabs;
    QV_InventoryItemPtr item;
    ZRM_InventoryDocumentPtr photo;
    ZRM_InventoryDocumentPtr manual;
    ZRM_InventoryDocumentPtr gone;
};

// Argument 0: the photo; 1: the manual. Each selection comes from the document without a file.
void BM_SelectDocument(benchmark::State &state)
{
    BenchDocumentTabs bench;
    const ZRM_InventoryDocumentPtr document = state.range(0) == 0 ? bench.photo : bench.manual;
    ZRDocumentPanelView *panel = bench.tabs.documentPanel;
    const auto shown = [&] { return bench.tabs.selectedDocumentRecord() == document && panel->hasPreview(); };
    double totalMs = 0;
    double handlerMs = 0;
    for (auto _ : state) {
        bench.tabs.documentListTable->selectRowAlone(bench.rowOf(bench.gone));
        (void)measure([] {}, [&] { return !panel->hasPreview(); });
        const Timing timing =
            measure([&] { bench.tabs.documentListTable->selectRowAlone(bench.rowOf(document)); }, shown);
        state.SetIterationTime(timing.freezeMs / 1e3);
        totalMs += timing.totalMs;
        handlerMs += timing.handlerMs;
    }
    state.counters["until_preview_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["selection_ms"] = benchmark::Counter(handlerMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectDocument)->ArgName("pdf")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
