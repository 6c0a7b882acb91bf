// The item filters over a data set of many records (an import from another program, a phone that
// synced years of tags): opening the tag picker of the Items screen's filter box, a keystroke in
// its search, rebuilding the box's pop-ups when the screen is shown, and opening the item filter
// popover. Argument: the number of tags, locations, categories and collections each.

#include "BenchMain.h"
#include "BenchPickerSearch.h"
#include "BenchTiming.h"
#include "Model/ZRData.h"
#include "ViewControllers/Inventory/ItemFilter.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void fill(ZRData &store, int count)
{
    store.appData = std::make_shared<ZRM_Model>();
    store.appData->assetscat.makePresent();
    const QStringList colours{"BLUE", "ORANGE", "RED", "GRAY", "GREEN", "PINK", "WHITE", "YELLOW"};
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        store.insertNewTag(QStringLiteral("Tag ") + n, QStringLiteral("Tag number ") + n, colours.at(i % colours.size()));
        store.insertNewLocation(QStringLiteral("Location ") + n, QString(), QString());
        store.insertNewRoom(QStringLiteral("Category ") + n, QString());
        store.insertNewCollection(QStringLiteral("Collection ") + n, QString());
    }
}

struct Screen
{
    QTemporaryDir folder;
    ZRData store{folder.path()};
    QWidget host;
    ZRInventoryFilterBox *box = nullptr;

    explicit Screen(int count)
    {
        fill(store, count);
        box = new ZRInventoryFilterBox(store, &host);
        host.resize(900, 300);
        host.show();
        QApplication::processEvents();
    }
};

void BM_OpenTagPicker(benchmark::State &state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        Stopwatch watch;
        screen.box->didClickOnToken(screen.box->filterTokenField);
        QApplication::processEvents();
        state.SetIterationTime(watch.seconds());
        screen.box->didClickOnToken(screen.box->filterTokenField); // closes it
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenTagPicker)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TagPickerKeystroke(benchmark::State &state)
{
    Screen screen(int(state.range(0)));
    screen.box->didClickOnToken(screen.box->filterTokenField);
    QApplication::processEvents();
    auto *picker = qobject_cast<GenericSelectionVC *>(screen.box->KWTSelectionPopover->contentViewController());
    timeKeystrokesInSearch(state, picker);
}
BENCHMARK(BM_TagPickerKeystroke)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RebuildFilterMenus(benchmark::State &state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.box->setFilteringMenus();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildFilterMenus)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_OpenItemFilterPopover(benchmark::State &state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.box->filterBtnHandler();
        QApplication::processEvents();
        state.PauseTiming();
        screen.box->filterBtnHandler(); // closes it
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenItemFilterPopover)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
