// The bulk photo import panel choosing a folder of 200 camera-sized photos (12-megapixel JPEGs):
// the time the window waits for the list (BM_ChooseFolder), and the time until every row shows its
// preview, read on a worker meanwhile (BM_ChooseFolderAllPreviews).

#include "Model/ZRData.h"
#include "ViewControllers/Inventory/BulkImportPanelVC.h"

#include "BenchMain.h"
#include "BenchPhotos.h"

#include <QApplication>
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
    QTemporaryDir folder;
};

Photos &photos()
{
    static Photos shared;
    return shared;
}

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
        state.PauseTiming();
        auto panel = std::make_unique<BulkImportPanelVC>(store);
        state.ResumeTiming();
        panel->loadImportFolder(photos().folder.path());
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
        BulkImportPanelVC panel(store);
        panel.loadImportFolder(photos().folder.path());
        while (!previewsRead(panel))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}
BENCHMARK(BM_ChooseFolderAllPreviews)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
