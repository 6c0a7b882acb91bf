// The Tags screen with 1,000 tags: every reload (a selection, each keystroke in either search
// field, a filter choice) orders the tags again and rebuilds the items of the selected tag through
// the item filter, on the main thread, so each has one frame (16 ms) at most. 10,000 items carry
// three tags each, and one tag is on every item: the longest item list a selection can bring.

#include "BenchDataSet.h"
#include "BenchShared.h"
#include "Model/ZRTagItems.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;
constexpr int kTags = 1000;

struct BenchTags : BenchFolderStore
{
    BenchTags() : BenchFolderStore(kItems, 1)
    {
        ZRM_Model &model = *store.appData;
        model.tags.clear();
        const QStringList colours{"BLUE", "RED", "YELLOW", "ORANGE", "GREEN", "PINK", "GRAY", "WHITE"};
        for (int t = 0; t < kTags; ++t) {
            auto tag = std::make_shared<ZRM_Tags>();
            tag->ID = ZRData::GetUUID();
            // Names out of order, some alike but for their case.
            tag->name = (t % 2 ? QStringLiteral("tag %1") : QStringLiteral("Tag %1")).arg((t * 7919) % kTags);
            tag->desc = QStringLiteral("Description of tag %1").arg(t);
            tag->hexColorString = colours.at(t % colours.size());
            model.tags.append(tag);
        }
        common = model.tags.first()->ID;
        for (int i = 0; i < kItems; ++i) {
            QV_InventoryItem &item = *model.assetscat[i];
            item.tags.clear();
            item.tags.append(common);
            for (int t = 1; t <= 3; ++t)
                item.tags.append(model.tags[(i * t * 31) % kTags]->ID);
        }
    }
    QString common;
};

void BM_TagListOrder(benchmark::State &state)
{
    const ZRM_Model &model = *sharedDataSet<BenchTags>().store.appData;
    for (auto _ : state)
        benchmark::DoNotOptimize(zrtags::sortedTags(model.tags, true));
}
BENCHMARK(BM_TagListOrder)->Unit(benchmark::kMillisecond);

// Selecting the tag every item carries: its items by name, with no filter set.
void BM_ItemsOfATagOnEveryItem(benchmark::State &state)
{
    BenchTags &bench = sharedDataSet<BenchTags>();
    const zrtags::ItemConditions none;
    for (auto _ : state) {
        const auto items = zrtags::itemsWithTag(bench.store.appData.get(), bench.common, true);
        benchmark::DoNotOptimize(zrtags::filtered(bench.store, items, none));
    }
}
BENCHMARK(BM_ItemsOfATagOnEveryItem)->Unit(benchmark::kMillisecond);

// A keystroke in the item search, no filter chosen: every item's name and description is read.
void BM_ItemSearchKeystroke(benchmark::State &state)
{
    BenchTags &bench = sharedDataSet<BenchTags>();
    const auto items = zrtags::itemsWithTag(bench.store.appData.get(), bench.common, true);
    zrtags::ItemConditions conditions;
    conditions.searchText = QStringLiteral("NUMBER 4");
    for (auto _ : state)
        benchmark::DoNotOptimize(zrtags::filtered(bench.store, items, conditions));
}
BENCHMARK(BM_ItemSearchKeystroke)->Unit(benchmark::kMillisecond);

// A keystroke in the item search with two tags chosen in the filter as well.
void BM_ItemSearchKeystrokeWithTagFilter(benchmark::State &state)
{
    BenchTags &bench = sharedDataSet<BenchTags>();
    const ZRM_Model &model = *bench.store.appData;
    const auto items = zrtags::itemsWithTag(&model, bench.common, true);
    zrtags::ItemConditions conditions;
    conditions.tagIDs = model.tags[31]->ID + QLatin1Char(',') + model.tags[62]->ID;
    conditions.searchText = QStringLiteral("NUMBER 4");
    for (auto _ : state)
        benchmark::DoNotOptimize(zrtags::filtered(bench.store, items, conditions));
}
BENCHMARK(BM_ItemSearchKeystrokeWithTagFilter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
