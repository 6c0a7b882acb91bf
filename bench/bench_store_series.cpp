// Lookups and chart series over a large data set: the charts rebuild their series on every
// "dataReFetched", so these run on the main thread often.

#include "BenchDataSet.h"

#include <benchmark/benchmark.h>

namespace {

struct BenchStore : BenchFolderStore
{
    BenchStore(int items, int snapshots) : BenchFolderStore(items, snapshots)
    {
        store.selectedTagIDs = {store.appData->tags[0]->ID, store.appData->tags[1]->ID};
    }
};

void BM_LookupLastItem(benchmark::State &state)
{
    BenchStore bench(static_cast<int>(state.range(0)), 1);
    const QString ID = bench.store.appData->assetscat.last()->ID;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.getInventoryFromID(ID));
}
BENCHMARK(BM_LookupLastItem)->Arg(2000)->Arg(20000);

// An ID no item has: an event or a document whose item was deleted.
void BM_LookupMissingItem(benchmark::State &state)
{
    BenchStore bench(static_cast<int>(state.range(0)), 1);
    const QString ID = QStringLiteral("no-such-item");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.getInventoryFromID(ID));
}
BENCHMARK(BM_LookupMissingItem)->Arg(2000)->Arg(20000);

void BM_ItemSeries(benchmark::State &state)
{
    BenchStore bench(static_cast<int>(state.range(0)), 36);
    const QString ID = bench.store.appData->assetscat.last()->ID;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.arrayOfAssetLogsFor(ID));
}
BENCHMARK(BM_ItemSeries)->Arg(2000);

void BM_CollectionSeries(benchmark::State &state)
{
    BenchStore bench(static_cast<int>(state.range(0)), 36);
    const QString ID = bench.store.appData->collections[0]->ID;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.arrayOfCollectionItemLogs(ID));
}
BENCHMARK(BM_CollectionSeries)->Arg(2000);

void BM_TaggedSeries(benchmark::State &state)
{
    BenchStore bench(static_cast<int>(state.range(0)), 36);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.arrayOfTaggedCategoryLogs());
}
BENCHMARK(BM_TaggedSeries)->Arg(2000);

} // namespace

BENCHMARK_MAIN();
