// The Items screen over 10,000 and 100,000 items with every row selected (Ctrl+A, to put them all
// into a packing list): a reload of the list, as each save and each item a phone syncs brings,
// and the look at the selection that the commands and the Delete key then take; and a thumbnail
// coming in late while the screen shows.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "Model/ZRNotificationCenter.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRThumbnailCache.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <benchmark/benchmark.h>

namespace {

struct ShownScreen
{
    explicit ShownScreen(int count) : data(count, 0), screen(data.store)
    {
        screen.resize(1280, 820);
        screen.show();
        QApplication::processEvents();
    }
    qsizetype selectedRowCount() const { return screen.tableViewA->selectionModel()->selectedRows().size(); }
    BenchFolderStore data;
    InventoryViewController screen;
};

// All rows selected, the data set reloaded ("dataReFetched"), the selection read, the screen drawn.
void BM_ReloadWithAllSelected(benchmark::State &state)
{
    ShownScreen shown(static_cast<int>(state.range(0)));
    shown.screen.tableViewA->selectAll();
    QApplication::processEvents();
    for (auto _ : state) {
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        benchmark::DoNotOptimize(shown.selectedRowCount());
        QApplication::processEvents();
    }
    if (shown.selectedRowCount() != state.range(0))
        state.SkipWithError("the selection was not kept");
}
BENCHMARK(BM_ReloadWithAllSelected)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the same reload with one row selected, then every row selected by the table
// itself (one range), the selection read and the screen drawn.
void BM_ReloadWithAllSelectedYardstick(benchmark::State &state)
{
    ShownScreen shown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        shown.screen.tableViewA->selectRowAlone(0);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        shown.screen.tableViewA->selectAll();
        benchmark::DoNotOptimize(shown.selectedRowCount());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReloadWithAllSelectedYardstick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A thumbnail read off the GUI thread after its row was made, as each row coming into sight
// brings while the list scrolls: the rows waiting for it show it. Arguments: items, and whether
// a row in sight waits for that picture (1) or none does any more (0, scrolled away meanwhile).
void BM_LateThumbnail(benchmark::State &state)
{
    ShownScreen shown(static_cast<int>(state.range(0)));
    ZRThumbnailCache::shared().waitForDone();
    QApplication::processEvents();
    const QString path = state.range(1) != 0
        ? zritemcell::thumbnailPath(shown.data.store, *shown.screen.getInventoryItemInRow(0))
        : shown.data.store.dataFolder() + QStringLiteral("/no-row-shows-this_t.jpg");
    for (auto _ : state)
        Q_EMIT ZRThumbnailCache::shared().thumbnailLoaded(path);
}
BENCHMARK(BM_LateThumbnail)
    ->ArgNames({"items", "shown"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
