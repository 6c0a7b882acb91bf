// The Items screen when a few items carry a text of 100,000 letters in every field it shows (a
// manual pasted by mistake, a phone's item): their names, descriptions, notes and other fields,
// their tags, borrower, category, collection and location, and the names and notes of their
// documents, journal entries, loans and events. Timed: the first showing of the screen (the list,
// with a long-text item at the top, selected), and the selection of another long-text item, at
// 10,000 and 100,000 items. Timed by hand; the least time counts next to the mean.
//
// The yardstick shows the same data set with each long text cut to what a field can show (its
// first 300 letters): the screen does the same work there, with the texts as they appear.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ZRDateUtilities.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLongItems = 3;
constexpr qsizetype kLongText = 100000;
constexpr qsizetype kShownPart = 300;

// Words and a line break now and then, as a pasted text has; `shown` letters of it.
QString longText(int seed, qsizetype size)
{
    const QString sentence = QStringLiteral("Item %1: check the chain, the brakes and the lights before every ride. ").arg(seed);
    QString text = sentence.repeated(kLongText / sentence.size() + 1);
    for (qsizetype at = 700; at < text.size(); at += 700)
        text[at] = QLatin1Char('\n');
    text.truncate(size);
    return text;
}

// The first `kLongItems` items in the list's order (by sort order) get the long texts, as do
// their tags (one each), borrower, category, collection, location and records.
void putLongTexts(ZRM_Model &model, qsizetype size)
{
    auto text = [size](int seed) { return longText(seed, size); };
    for (int i = 0; i < kLongItems; ++i) {
        const auto &item = model.assetscat[i];
        for (QString *field : {&item->Name, &item->desc, &item->notes, &item->serialNumber, &item->material,
                               &item->make, &item->model, &item->condition, &item->warrantyIssuer,
                               &item->warrantyContract, &item->purchasedFrom})
            *field = text(i);
        item->customC = text(i);
        item->customD = text(i);

        auto tag = std::make_shared<ZRM_Tags>();
        tag->ID = ZRData::GetUUID();
        tag->name = text(i);
        tag->desc = text(i);
        tag->hexColorString = QStringLiteral("BLUE");
        model.tags.append(tag);
        item->tags.prepend(tag->ID);

        auto room = std::make_shared<ZRM_Rooms>();
        room->ID = ZRData::GetUUID();
        room->name = text(i);
        model.rooms.append(room);
        item->roomID = room->ID;
        auto collection = std::make_shared<ZRM_Collections>();
        collection->ID = ZRData::GetUUID();
        collection->name = text(i);
        model.collections.append(collection);
        item->collectionID = collection->ID;
        auto location = std::make_shared<ZRMAssetLocation>();
        location->ID = ZRData::GetUUID();
        location->name = text(i);
        model.locationsArray.append(location);
        item->locationID = location->ID;

        auto borrower = std::make_shared<ZRM_Contact>();
        borrower->ID = ZRData::GetUUID();
        borrower->name = text(i);
        model.contacts.append(borrower);
        item->heirID = borrower->ID;

        for (const auto &document : model.documents)
            if (document->itemID == item->ID) {
                document->name = text(i);
                document->desc = text(i);
            }
        const QDateTime date(QDate(2024, 3, 1), QTime(9, 0));
        auto entry = std::make_shared<ZRM_Journal>();
        entry->ID = ZRData::GetUUID();
        entry->itemID = item->ID;
        entry->name = text(i);
        entry->desc = text(i);
        entry->date = date;
        entry->amount = 25.0;
        model.journal.append(entry);
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = ZRData::GetUUID();
        loan->itemID = item->ID;
        loan->loanedToID = borrower->ID;
        loan->name = text(i);
        loan->note = text(i);
        loan->loanDate = date;
        model.loans.append(loan);
        auto event = std::make_shared<ZRM_Event>();
        event->ID = ZRData::GetUUID();
        event->itemID = item->ID;
        event->name = text(i);
        event->desc = text(i);
        event->date = date.addDays(30);
        model.events.append(event);
    }
}

struct LongTextData : BenchFolderStore
{
    LongTextData(int count, qsizetype size) : BenchFolderStore(count, 0) { putLongTexts(*store.appData, size); }
};

// Argument 1: the long texts whole (1) or cut to what shows (0, the yardstick).
void itemsAndTexts(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"items", "whole"});
    for (const int items : {10000, 100000})
        for (const int whole : {1, 0})
            bench->Args({items, whole});
}

qsizetype textSize(const benchmark::State &state)
{
    return state.range(1) != 0 ? kLongText : kShownPart;
}

// The screen made and shown for the first time, the first item (long texts) selected, drawn.
void BM_FirstShowing(benchmark::State &state)
{
    LongTextData data(static_cast<int>(state.range(0)), textSize(state));
    LeastTime least;
    for (auto _ : state) {
        Stopwatch watch;
        InventoryViewController screen(data.store);
        screen.resize(1280, 820);
        screen.show();
        QApplication::processEvents();
        least.keepIterationTime(state, watch.seconds());
        if (!screen.selectedInventoryItem)
            state.SkipWithError("no item was selected");
    }
    state.counters["least_ms"] = least.ms();
}
BENCHMARK(BM_FirstShowing)->Apply(itemsAndTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Another long-text item selected on the shown screen (after a short one), and drawn.
void BM_SelectLongTextItem(benchmark::State &state)
{
    LongTextData data(static_cast<int>(state.range(0)), textSize(state));
    InventoryViewController screen(data.store);
    screen.resize(1280, 820);
    screen.show();
    QApplication::processEvents();
    LeastTime least;
    int next = 0;
    for (auto _ : state) {
        screen.tableViewA->selectRowAlone(kLongItems + 1);
        QApplication::processEvents();
        next = 1 + next % (kLongItems - 1);
        Stopwatch watch;
        screen.tableViewA->selectRowAlone(next);
        QApplication::processEvents();
        least.keepIterationTime(state, watch.seconds());
        if (screen.selectedInventoryItem != data.store.appData->assetscat.at(next))
            state.SkipWithError("the long-text item was not selected");
    }
    state.counters["least_ms"] = least.ms();
}
BENCHMARK(BM_SelectLongTextItem)->Apply(itemsAndTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    zrdate::keepLocalZoneLoaded();
    return runBenchmarksIn<QApplication>(argc, argv);
}
