// The document popover's Pictures grid over a folder of 5,000 photos: scrolling asks the model
// for a page of tiles on the main thread, which must take far less than a frame (16 ms) because
// nothing is decoded there; listing the folder and reading each thumbnail run on workers.

#include "BenchShared.h"
#include "ViewControllers/Documents/ZRMediaLibraryView.h"

#include "BenchMain.h"
#include "BenchPhotos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "ViewControllers/Inventory/BulkImportFiles.h"

namespace {

constexpr int kPhotos = 5000;
constexpr int kTilesPerPage = 60;

struct Pictures
{
    Pictures()
    {
        writeLinkedPhotos(folder, kPhotos);
        files = BulkImportFiles::imageFilesInFolder(folder.path());
    }
    QTemporaryDir folder;
    QStringList files;
};

void BM_ListFolder(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BulkImportFiles::imageFilesInFolder(sharedDataSet<Pictures>().folder.path()));
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

// One page of tiles asked for while scrolling through thumbnails never read before.
void BM_ScrollPage(benchmark::State &state)
{
    ZRMediaLibraryModel model;
    model.setFiles(sharedDataSet<Pictures>().files);
    int first = 0;
    for (auto _ : state) {
        for (int row = first; row < first + kTilesPerPage; ++row)
            benchmark::DoNotOptimize(model.data(model.index(row % kPhotos), Qt::DecorationRole));
        first = (first + kTilesPerPage) % kPhotos;
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

// The worker's share for one 12-megapixel photo.
void BM_ReadThumbnail(benchmark::State &state)
{
    ZRMediaLibraryModel model;
    model.setFiles(sharedDataSet<Pictures>().files);
    int row = 0;
    for (auto _ : state) {
        const QModelIndex tile = model.index(row++ % kPhotos);
        model.data(tile, Qt::DecorationRole);
        while (!model.data(tile, ZRMediaLibraryModel::ThumbnailLoadedRole).toBool())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_ReadThumbnail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
