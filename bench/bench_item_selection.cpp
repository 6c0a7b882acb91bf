// Selecting an item on the Items screen, as each click on a row or arrow key does, over 10,000 and
// 100,000 items that have what a household keeps beside them (addActivityRecords: loans, events,
// journal entries, packing lists) and a photo document each: the next row is selected and the
// screen drawn (the details, the four tabs, the commands). Timed by hand, the least of the
// selections counts next to the mean Google Benchmark reports.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ZRDateUtilities.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_SelectNextItem(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    BenchFolderStore data(count, 0);
    addActivityRecords(*data.store.appData);
    InventoryViewController screen(data.store);
    screen.resize(1280, 820);
    screen.show();
    QApplication::processEvents();
    int row = 0;
    LeastTime least;
    for (auto _ : state) {
        // Rows further down, so that each selection is of another item and its own records.
        row = (row + 37) % count;
        Stopwatch watch;
        screen.tableViewA->selectRowAlone(row);
        QApplication::processEvents();
        least.keepIterationTime(state, watch.seconds());
        if (!screen.selectedInventoryItem)
            state.SkipWithError("no item was selected");
    }
    state.counters["least_ms"] = least.ms();
}
BENCHMARK(BM_SelectNextItem)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the local zone read once, not looked up again at each local time.
    zrdate::keepLocalZoneLoaded();
    return runBenchmarksIn<QApplication>(argc, argv);
}
