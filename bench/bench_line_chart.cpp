// The line chart rebuilds its series on every "dataReFetched" and every settings change, on the
// main thread: ten years of monthly snapshots over 10,000 items, each chart type.

#include "BenchDataSet.h"
#include "Model/ZRLineChartData.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct BenchStore
{
    BenchStore() : store(folder.path())
    {
        loadValueHistory(store);
        store.selectedTagIDs = {store.appData->tags[0]->ID, store.appData->tags[1]->ID};
    }
    QTemporaryDir folder;
    ZRData store;
};

BenchStore &bench()
{
    static BenchStore shared;
    return shared;
}

// The points of the type and every plot's values from them, as the chart hands them over.
void BM_LineChartSeries(benchmark::State &state)
{
    ZRData &store = bench().store;
    zrlinechart::ChartTypeSettings settings;
    settings.chartType = static_cast<int>(state.range(0));
    settings.assetCategoryID = store.appData->assetscat.last()->ID;
    settings.collectionID = store.appData->collections[0]->ID;
    settings.locationID = store.appData->locationsArray[0]->ID;
    settings.stacked = true;
    for (auto _ : state) {
        const QList<ZRChartLog> points = zrlinechart::shownPoints(store, settings);
        double sum = 0;
        for (zrlinechart::Plot plot : zrlinechart::allPlots)
            for (const ZRChartLog &point : points)
                sum += zrlinechart::plotValue(plot, settings.chartType, settings.stacked, point).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(std::to_string(store.chartZrLogArray.size()) + " snapshots");
}
BENCHMARK(BM_LineChartSeries)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
