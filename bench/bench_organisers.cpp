// The value columns of the Collections and Locations screens: every reload of either screen (each
// change of the search text among them) computes them on the main thread, so each has one frame
// (16 ms) at most. 10,000 items over 200 collections and 200 locations, with a newest snapshot
// that holds a value for most items.

#include "BenchDataSet.h"
#include "BenchShared.h"
#include "Model/ZROrganiserRows.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;
constexpr int kRecords = 200;

struct BenchOrganisers : BenchFolderStore
{
    BenchOrganisers() : BenchFolderStore(kItems, 2)
    {
        ZRM_Model &model = *store.appData;
        model.collections.clear();
        model.locationsArray.clear();
        for (int r = 0; r < kRecords; ++r) {
            auto collection = std::make_shared<ZRM_Collections>();
            collection->ID = ZRData::GetUUID();
            collection->name = QStringLiteral("Collection %1").arg(r);
            model.collections.append(collection);
            auto location = std::make_shared<ZRMAssetLocation>();
            location->ID = ZRData::GetUUID();
            location->name = QStringLiteral("Location %1").arg(r);
            model.locationsArray.append(location);
        }
        for (int i = 0; i < kItems; ++i) {
            model.assetscat[i]->collectionID = model.collections[(i * 7) % kRecords]->ID;
            model.assetscat[i]->locationID = model.locationsArray[(i * 13) % kRecords]->ID;
        }
        // Every tenth item is missing from the newest snapshot: it counts with its price.
        auto &newest = model.zrLogArray.first()->assetLogs;
        for (int i = newest.size() - 1; i >= 0; i -= 10)
            newest.removeAt(i);
    }
};

void BM_CollectionValues(benchmark::State &state)
{
    const ZRM_Model *model = sharedDataSet<BenchOrganisers>().store.appData.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(zrorganiser::valuesByRecord(model, &QV_InventoryItem::collectionID));
}
BENCHMARK(BM_CollectionValues)->Unit(benchmark::kMillisecond);

void BM_LocationValues(benchmark::State &state)
{
    const ZRM_Model *model = sharedDataSet<BenchOrganisers>().store.appData.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(zrorganiser::valuesByRecord(model, &QV_InventoryItem::locationID));
}
BENCHMARK(BM_LocationValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
