// The line chart rebuilds its series on every "dataReFetched" and every settings change, on the
// main thread: ten years of monthly snapshots over 10,000 items, each chart type. And the chart
// itself on 5,000 value records: a click on a point, which shows its details, and a change of
// time scale.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchShared.h"
#include "Model/ZRLineChartData.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "Views/ZRAnimation.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct BenchStore : BenchFolderStore
{
    BenchStore()
    {
        loadValueHistory(store);
        store.selectedTagIDs = {store.appData->tags[0]->ID, store.appData->tags[1]->ID};
    }
};

// The points of the type and every plot's values from them, as the chart hands them over.
void BM_LineChartSeries(benchmark::State &state)
{
    ZRData &store = sharedDataSet<BenchStore>().store;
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

// The all-items chart of `state.range(0)` monthly value records (ten items each), all months in
// sight: too many points for symbols, so the clicked point's symbol is the only one drawn.
struct ShownChart : BenchFolderStore
{
    explicit ShownChart(int records) : BenchFolderStore(10, records)
    {
        QSettings().clear();
        store.sortZRArray(store.appData->zrLogArray);
        chart = std::make_unique<LineChartViewController>(store);
        chart->resize(420, 330);
        chart->show();
        chart->refreshView();
    }
    std::unique_ptr<LineChartViewController> chart;
};

// A click on a point in the middle of the history, which shows its details and highlights it,
// and the click beside it that closes them.
void BM_LineChartPointClick(benchmark::State &state)
{
    ShownChart shown(int(state.range(0)));
    LineChartViewController &chart = *shown.chart;
    const int middle = int(chart.dataArray().size() / 2);
    for (auto _ : state) {
        chart.symbolClicked(zrlinechart::Plot::Tarnel, middle);
        chart.closeChartInfoViewWithReloadData(true);
    }
    state.SetLabel(std::to_string(chart.dataArray().size()) + " records");
}
BENCHMARK(BM_LineChartPointClick)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

// 12 Months, then All again: the month labels and the window laid out for each.
void BM_LineChartTimeScale(benchmark::State &state)
{
    ShownChart shown(int(state.range(0)));
    LineChartViewController &chart = *shown.chart;
    for (auto _ : state) {
        chart.timeScaleChanged(2);
        chart.timeScaleChanged(0);
    }
}
BENCHMARK(BM_LineChartTimeScale)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv, [] {
        // The chart reads and writes its settings: in a folder of the run's own, never the user's.
        static QTemporaryDir settingsHome;
        qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
        ZRAnimation::setInstant(true);
    });
}
