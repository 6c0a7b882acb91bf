// Building the album's sections on the main thread, as every showing, search keystroke and
// option change does: 10,000 documents must be built and grouped in under 50 ms; 100,000 shows
// how it grows. The documents are shuffled against their items and given mixed names, so the
// lookups and the sort do their whole work.

#include "BenchDataSet.h"
#include "Model/ZRAlbumSections.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

struct BenchAlbum
{
    explicit BenchAlbum(int documents) : store(folder.path())
    {
        store.appData = makeBenchModel(documents, 0, store.dataFolder());
        std::mt19937 random(11);
        for (auto &document : store.appData->documents) {
            const int n = static_cast<int>(random() % 100000);
            document->name = QStringLiteral("%1 photo %2").arg(n % 2 ? "kitchen" : "Garden").arg(n);
        }
        std::shuffle(store.appData->documents.begin(), store.appData->documents.end(), random);
        // One item in ten has no room, one in twenty a room that no longer exists.
        for (int i = 0; i < store.appData->assetscat.size(); ++i) {
            if (i % 10 == 0)
                store.appData->assetscat[i]->roomID = QString();
            else if (i % 20 == 5)
                store.appData->assetscat[i]->roomID = QStringLiteral("gone-%1").arg(i % 3);
        }
    }

    QTemporaryDir folder;
    ZRData store;
};

// Arguments: documents, grouping (0 none, 1 location, 2 category, 3 collection), sort (0 none,
// 1 document name, 2 item name).
void BM_AlbumBuild(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ZRAlbumOptions options = ZRAlbumOptions::fromStored(0, static_cast<int>(state.range(2)), 0,
                                                              static_cast<int>(state.range(1)));
    ZRAlbumSections sections;
    for (auto _ : state) {
        sections.load(bench.store, options, QString());
        benchmark::DoNotOptimize(sections.numberOfSections());
    }
    state.counters["sections"] = sections.numberOfSections();
    state.counters["documents"] = sections.totalItems();
}
BENCHMARK(BM_AlbumBuild)
    ->ArgNames({"documents", "groupBy", "sortOn"})
    ->Args({10000, 0, 0})
    ->Args({10000, 2, 0})
    ->Args({10000, 2, 1})
    ->Args({10000, 1, 2})
    ->Args({100000, 0, 0})
    ->Args({100000, 2, 1})
    ->Unit(benchmark::kMillisecond);

// A search keystroke over the document names, grouped and sorted.
void BM_AlbumSearch(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ZRAlbumOptions options = ZRAlbumOptions::fromStored(static_cast<int>(state.range(1)), 1, 0, 2);
    ZRAlbumSections sections;
    for (auto _ : state) {
        sections.load(bench.store, options, QStringLiteral("Garden"));
        benchmark::DoNotOptimize(sections.totalItems());
    }
    state.counters["shown"] = sections.totalItems();
}
BENCHMARK(BM_AlbumSearch)
    ->ArgNames({"documents", "byItemName"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
