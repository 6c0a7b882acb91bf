// The bulk photo import panel choosing a folder of 200 camera-sized photos (12-megapixel JPEGs):
// the time the window waits for the list (BM_ChooseFolder), and the time until every row shows its
// preview, read on a worker meanwhile (BM_ChooseFolderAllPreviews). And its item picker opened
// over 10,000 pictured items (BM_OpenItemPicker), on the GUI thread: about one frame (16 ms).

#include "BenchShared.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "ViewControllers/Inventory/BulkImportPanelVC.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"

#include "BenchMain.h"
#include "BenchPhotos.h"
#include "BenchPicturedItems.h"
#include "BenchTiming.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPhotos = 200;

struct Photos
{
    Photos()
    {
        writeLinkedPhotos(folder, kPhotos);
    }
    // Deletes the photos from disk when this object is destroyed, so it must outlive every panel
    // still reading them.
    QTemporaryDir folder;
};

// True once no row lacks a thumbnail: with 199 of 200 read it is still false. A panel without a
// list counts as not read, while an empty list counts as read.
bool previewsRead(const BulkImportPanelVC &panel)
{
    return panel.imageArray && std::all_of(panel.imageArray->cbegin(), panel.imageArray->cend(),
                                           [](const BulkImportItemPtr &row) { return !row->imageThumbnail.isNull(); });
}

void BM_ChooseFolder(benchmark::State &state)
{
    QTemporaryDir data;
    ZRData store(data.path());
    for (auto _ : state) {
        // Making the panel, and destroying it below, stay outside the measured time, which leaves
        // loadImportFolder alone in it.
        state.PauseTiming();
        auto panel = std::make_unique<BulkImportPanelVC>(store);
        state.ResumeTiming();
        panel->loadImportFolder(sharedDataSet<Photos>().folder.path());
        state.PauseTiming();
        panel.reset(); // closed with its previews still being read
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChooseFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChooseFolderAllPreviews(benchmark::State &state)
{
    QTemporaryDir data;
    ZRData store(data.path());
    for (auto _ : state) {
        // Made and destroyed inside the timed loop, unlike in BM_ChooseFolder, so both are part of
        // this result.
        BulkImportPanelVC panel(store);
        panel.loadImportFolder(sharedDataSet<Photos>().folder.path());
        // Handles events in turns of up to 50 ms and looks at the rows again after each. Nothing
        // else ends the loop, so every photo in the folder has to yield a thumbnail.
        while (!previewsRead(panel))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}
BENCHMARK(BM_ChooseFolderAllPreviews)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenItemPicker(benchmark::State &state)
{
    constexpr int kItems = 10000;
    QTemporaryDir data;
    ZRData store(data.path());
    store.appData = std::make_shared<ZRM_Model>();
    addPicturedItems(store, data, kItems);
    // One photo is enough: the picker is opened from the first row only.
    QTemporaryDir onePhoto;
    writeLinkedPhotos(onePhoto, 1);
    BulkImportPanelVC panel(store);
    panel.resize(520, 480);
    panel.show();
    panel.loadImportFolder(onePhoto.path());
    // Handles what showing and loading have queued, so that this work does not fall into the first
    // measured click.
    QApplication::processEvents();
    // The cast gives null for a missing view as well as for one of another class; the check below
    // covers both. The same row serves every iteration, so it has to survive the opening and
    // closing of the picker.
    auto *row = qobject_cast<BulkCellView *>(panel.mainTableView->viewAtColumn(0, 0, true));
    if (!row || !row->selectInventoryItemButton) {
        state.SkipWithError("the panel shows no row");
        return;
    }
    for (auto _ : state) {
        Stopwatch watch;
        row->selectInventoryItemButton->click();
        // Counts the work the click leaves queued on the event loop as part of the opening.
        QApplication::processEvents();
        state.SetIterationTime(watch.seconds());
        auto *picker = panel.KWTSelectColumnPopover
                           ? qobject_cast<GenericSelectionVC *>(panel.KWTSelectColumnPopover->contentViewController())
                           : nullptr;
        if (!picker) {
            state.SkipWithError("the picker did not open");
            return;
        }
        // Closes the picker so that the next click opens it afresh. The iteration's time is
        // already set above, so closing is not counted.
        ZRNotificationCenter::defaultCenter().post(ZRNotification::GenericSelectClosed,
                                                   QVariant::fromValue<QObject *>(picker));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenItemPicker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The panels and the picker are widgets, which need a QApplication; a QCoreApplication would
    // not do.
    return runBenchmarksIn<QApplication>(argc, argv);
}
