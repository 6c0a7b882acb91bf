// The item picker of the Packing List screen over 10,000 items, each with a thumbnail file on
// disk: opening it (Add Items ...) and a keystroke in its search. Both run on the GUI thread, so
// each has about one frame (16 ms).

#include "BenchMain.h"
#include "BenchPickerSearch.h"
#include "BenchPicturedItems.h"
#include "BenchTiming.h"
#include "Model/ZRData.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/PackingViewController.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;

// Members are destroyed in reverse order and the destructor body runs before that, so the screen
// goes first, then the store it was built on, and the folder with the thumbnail files last.
struct Screen
{
    QTemporaryDir folder;
    ZRData store{folder.path()};
    PackingViewController *screen = nullptr;

    Screen()
    {
        store.appData = std::make_shared<ZRM_Model>();
        addPicturedItems(store, folder, kItems);
        // Inserted before the screen is built, so its table has a list to select at row 0 below.
        store.insertNewPackingList(QStringLiteral("Camp"), QString());
        screen = new PackingViewController(store);
        screen->resize(1100, 640);
        screen->show();
        QApplication::processEvents();
        screen->mainTableView->selectRowAlone(0);
        QApplication::processEvents();
    }
    ~Screen() { delete screen; }

    // Null when no popover is up or when its content is some other controller, so callers check it
    // to tell whether the click worked.
    GenericSelectionVC *picker() const
    {
        KWTPopover *popover = screen->selectionPopover();
        return popover ? qobject_cast<GenericSelectionVC *>(popover->contentViewController()) : nullptr;
    }
};

void BM_OpenPackingItemPicker(benchmark::State &state)
{
    Screen shown;
    for (auto _ : state) {
        Stopwatch watch;
        shown.screen->addItemsBtn->click();
        // Inside the timed span, so the events the click posted count towards the opening as well
        // as the click itself.
        QApplication::processEvents();
        state.SetIterationTime(watch.seconds());
        if (!shown.picker())
            state.SkipWithError("the picker did not open");
        // Runs after the time is taken, so closing costs nothing in the result and the next
        // iteration starts without a picker.
        shown.screen->addItemsBtn->click(); // closes it
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenPackingItemPicker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PackingItemPickerKeystroke(benchmark::State &state)
{
    Screen shown;
    // Opened once ahead of the timed loop, so only keystrokes are measured.
    shown.screen->addItemsBtn->click();
    QApplication::processEvents();
    GenericSelectionVC *picker = shown.picker();
    if (!picker) {
        state.SkipWithError("the picker did not open");
        return;
    }
    timeKeystrokesInSearch(state, picker);
}
BENCHMARK(BM_PackingItemPickerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
