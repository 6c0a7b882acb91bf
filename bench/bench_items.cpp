// The item table's row source over 10,000 items (and the first keystroke also over 100,000): every
// reload of the Items screen rebuilds it on the main thread, so each of these has one frame (16 ms)
// at most; the first keystroke at 100,000 items has 50 ms.

#include "BenchDataSet.h"
#include "BenchTiming.h"
#include "Model/ZRItemRowSource.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr int kItems = 10000;

struct BenchItems : BenchFolderStore
{
    explicit BenchItems(int count = kItems) : BenchFolderStore(count, 0), rows(store)
    {
        // Names that do not already stand in order, with accents and mixed case.
        std::mt19937 random(7);
        for (auto &item : store.appData->assetscat) {
            const int n = static_cast<int>(random() % 100000);
            item->Name = QStringLiteral("%1 Élément %2 of the household").arg(n % 2 ? "lamp" : "Chair").arg(n);
        }
        shuffled = store.appData->assetscat;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
    }

    void shuffle() { store.appData->assetscat = ZRRecordList<QV_InventoryItem>(shuffled); }

    ZRItemRowSource rows;
    QList<QV_InventoryItemPtr> shuffled;
};

// Building the rows from a shuffled list: the sort does its whole work.
void BM_SortChoiceFromShuffled(benchmark::State &state)
{
    BenchItems bench;
    bench.rows.sortInventoryBy = static_cast<int>(state.range(0));
    bench.rows.itemsSortOrderAscending = state.range(1) != 0;
    bench.rows.rebuild(); // the folded names are kept from one reload to the next, as on screen
    for (auto _ : state) {
        state.PauseTiming();
        bench.shuffle();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.rows.rebuild());
    }
}
BENCHMARK(BM_SortChoiceFromShuffled)
    ->ArgNames({"sortBy", "ascending"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

// The very first build, with nothing folded yet (timed by hand: making the data set is slow).
void BM_FirstBuild(benchmark::State &state)
{
    for (auto _ : state) {
        BenchItems bench;
        bench.rows.sortInventoryBy = static_cast<int>(state.range(0));
        bench.shuffle();
        Stopwatch watch;
        benchmark::DoNotOptimize(bench.rows.rebuild());
        state.SetIterationTime(watch.seconds());
    }
}
BENCHMARK(BM_FirstBuild)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A reload with nothing changed (after a save, a selection, "dataReFetched").
void BM_ReloadSorted(benchmark::State &state)
{
    BenchItems bench;
    bench.rows.sortInventoryBy = static_cast<int>(state.range(0));
    bench.rows.rebuild();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.rows.rebuild());
}
BENCHMARK(BM_ReloadSorted)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first keystroke after a load: a fresh row source fills the screen from the loaded (shuffled)
// items, the user starts typing a moment later, and that one keystroke is timed. Reported as the
// minimum over the iterations, not as an average over many keystrokes.
void firstKeystroke(benchmark::State &state, int pauseMs)
{
    BenchItems bench(static_cast<int>(state.range(0)));
    LeastTime best;
    for (auto _ : state) {
        ZRItemRowSource rows(bench.store);
        bench.shuffle();
        rows.rebuild();
        if (pauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        rows.incSearchText = QStringLiteral("l");
        Stopwatch watch;
        benchmark::DoNotOptimize(rows.rebuild());
        best.keepIterationTime(state, watch.seconds());
    }
    state.counters["min_ms"] = best.ms();
}

// Typing starts half a second after the screen is filled.
void BM_FirstKeystroke(benchmark::State &state)
{
    firstKeystroke(state, 500);
}
BENCHMARK(BM_FirstKeystroke)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Typing at the very moment the screen is filled: nothing had time to happen in between.
void BM_FirstKeystrokeRightAfterLoad(benchmark::State &state)
{
    firstKeystroke(state, 0);
}
BENCHMARK(BM_FirstKeystrokeRightAfterLoad)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One keystroke a run: the search text grows by a character of `typed`, starting again at its
// first character once it is whole, and the rows are rebuilt.
void typeOverAndOver(benchmark::State &state, ZRItemRowSource &rows, const QString &typed)
{
    qsizetype length = 0;
    for (auto _ : state) {
        length = length % typed.size() + 1;
        rows.incSearchText = typed.left(length);
        benchmark::DoNotOptimize(rows.rebuild());
    }
}

// Later keystrokes: the text grows by one character and the rows are rebuilt (an average over
// many, with every text already folded).
void BM_LaterKeystrokes(benchmark::State &state)
{
    BenchItems bench;
    bench.rows.rebuild();
    typeOverAndOver(state, bench.rows, QStringLiteral("element 4"));
}
BENCHMARK(BM_LaterKeystrokes)->Unit(benchmark::kMillisecond);

// A keystroke while a tag filter and a location filter are also set.
void BM_SearchKeystrokeWithFilters(benchmark::State &state)
{
    BenchItems bench;
    bench.rows.filterTagID = bench.store.appData->tags[0]->ID + QLatin1Char(',') + bench.store.appData->tags[5]->ID;
    bench.rows.filterLocationID = bench.store.appData->locationsArray[0]->ID;
    bench.rows.rebuild();
    typeOverAndOver(state, bench.rows, QStringLiteral("LAMP"));
}
BENCHMARK(BM_SearchKeystrokeWithFilters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
