// The dashboard is the first screen of every start: with 10,000 items and ten years of monthly
// snapshots, its total, its three lists and its charts must be ready for the first showing.
//
//   bench_dashboard                       the benchmarks (offscreen)
//   bench_dashboard --write-data FOLDER   writes that data set as FOLDER/appdatafile.json, for
//                                         timing a start of the program from outside

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchShared.h"
#include "BenchTiming.h"
#include "Model/ZRClock.h"
#include "Model/ZRDashboardRules.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRPieChartData.h"
#include "ViewControllers/Charts/BigPieChartViewController.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "ViewControllers/Charts/TalvexGraphHost.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Dashboard/TableBaseViewController.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRColorUtilities.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// The dashboard's data set: the value history, with events, loans and warranties about to end.
void loadDashboardData(ZRData &store)
{
    loadValueHistory(store);
    ZRM_Model &model = *store.appData;
    const QDateTime base = ZRClock::now();
    for (int i = 0; i < 300; ++i) {
        auto event = std::make_shared<ZRM_Event>();
        event->ID = ZRData::GetUUID();
        event->itemID = model.assetscat[i * 7 % model.assetscat.size()]->ID;
        event->name = QStringLiteral("Service %1").arg(i);
        event->desc = QStringLiteral("Yearly check");
        event->date = base.addDays(i * 3 - 200);
        event->repeats = i % 3 == 0;
        event->repeatPeriod = i % 4;
        event->acked = i % 5 == 0;
        event->createNotification = i % 2 == 0;
        model.events.append(event);
    }
    for (int i = 0; i < 150; ++i) {
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = ZRData::GetUUID();
        loan->itemID = model.assetscat[i * 13 % model.assetscat.size()]->ID;
        loan->loanedToID = model.contacts[0]->ID;
        loan->name = QStringLiteral("Loan %1").arg(i);
        loan->loanDate = base.addDays(-i);
        loan->returnDateSet = i % 2 == 0;
        loan->returnDate = base.addDays(20 - i);
        loan->returned = i % 4 == 0;
        model.loans.append(loan);
    }
    // A share of the warranties ends within the default window.
    for (int i = 0; i < model.assetscat.size(); i += 40)
        model.assetscat[i]->purchaseTS = base.addMonths(-24).addDays(i % 30);
}

struct BenchStore : BenchFolderStore
{
    BenchStore() { loadDashboardData(store); }
};

// The widget-free rules behind the first showing, one by one: 0 total, 1 warranties, 2 event
// order, 3 loans.
void BM_DashboardRules(benchmark::State &state)
{
    ZRData &store = sharedDataSet<BenchStore>().store;
    const int part = int(state.range(0));
    for (auto _ : state) {
        switch (part) {
        case 0:
            benchmark::DoNotOptimize(zrdashboard::totalValue(store.appData.get()).totalAssets);
            break;
        case 1:
            benchmark::DoNotOptimize(
                zrdashboard::expiringWarranties(store.appData->assetscat, ZRClock::now(), 30).size());
            break;
        case 2:
            zrdashboard::sortEventsByNextDate(store.appData->events);
            break;
        default:
            benchmark::DoNotOptimize(store.getAllLoanedItems(false).size());
        }
    }
}
BENCHMARK(BM_DashboardRules)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole screen made on the data set, ready for its first showing: total line, value
// records, the three lists, the line chart and the pie chart (which makes its slices at that
// showing).
void BM_DashboardBuild(benchmark::State &state)
{
    ZRData &store = sharedDataSet<BenchStore>().store;
    for (auto _ : state) {
        DashboardController2 dashboard(store);
        dashboard.resize(1330, 860);
        benchmark::DoNotOptimize(dashboard.totalAssets());
    }
}
BENCHMARK(BM_DashboardBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same, then drawn once.
void BM_DashboardFirstShow(benchmark::State &state)
{
    ZRData &store = sharedDataSet<BenchStore>().store;
    for (auto _ : state) {
        DashboardController2 dashboard(store);
        dashboard.resize(1330, 860);
        dashboard.show();
        const QPixmap drawn = dashboard.grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
}
BENCHMARK(BM_DashboardFirstShow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The value-log screen opened on 5,000 value records (four centuries of months, 100 items each):
// made, laid out and drawn once, then drawn again after a "dataReFetched" reload ("reload_ms").
void BM_ValueLogScreenFirstShow(benchmark::State &state)
{
    static QTemporaryDir folder;
    static ZRData store(folder.path());
    if (!store.appData) {
        store.appData = makeBenchModel(100, int(state.range(0)), store.dataFolder());
        store.sortZRArray(store.appData->zrLogArray);
    }
    LeastTime bestReload;
    for (auto _ : state) {
        TableBaseViewController screen(store);
        screen.resize(600, 860);
        screen.show();
        const QPixmap drawn = screen.grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
        state.PauseTiming();
        Stopwatch watch;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        benchmark::DoNotOptimize(screen.grab().cacheKey());
        bestReload.keep(watch.seconds());
        state.ResumeTiming();
    }
    state.counters["reload_ms"] = bestReload.ms();
}
BENCHMARK(BM_ValueLogScreenFirstShow)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The item-value pie drawn at 10,000 and 100,000 items, one slice each with its label, turned a
// little each run as a drag turns it (so drawn afresh), against a yardstick that fills the same
// ring once in one colour: the pixels any pie must paint. "ratio" is the pie's time divided by the
// yardstick's, both the minimum of the iterations; "again_ms" a drawing with nothing changed.
void BM_PieAgainstOneRingFill(benchmark::State &state)
{
    const int count = int(state.range(0));
    QList<TalvexGraphHost::Slice> slices;
    const QStringList &colours = zrpie::multicolorTable();
    for (int i = 0; i < count; ++i) {
        const double value = 19.99 + (i % 997) * 3.37;
        slices << TalvexGraphHost::Slice{QString::number(i), value,
                                         zrcolor::fromRgba(zrpie::rgbaFromHex(colours.at(i % colours.size()))),
                                         QStringLiteral("$%1-Item number %2").arg(value, 0, 'f', 0).arg(i)};
    }
    TalvexGraphHost pie;
    pie.resize(410, 280);
    pie.setSlices(slices, true);
    QImage image(pie.size(), QImage::Format_ARGB32_Premultiplied);
    const QPointF centre(pie.width() * 0.5, pie.height() * 0.5);
    const double r = zrpie::radiusForHeight(pie.height());
    const double inner = zrpie::innerRadiusFor(r);
    QPainterPath ring;
    ring.addEllipse(centre, r, r);
    ring.addEllipse(centre, inner, inner);

    LeastTime best;
    LeastTime bestRing;
    LeastTime bestAgain;
    for (auto _ : state) {
        pie.setStartAngle(pie.startAngle() + 0.01);
        Stopwatch watch;
        pie.render(&image);
        best.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        watch.restart();
        pie.render(&image);
        bestAgain.keep(watch.seconds());
        watch.restart();
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(ring, QColor(Qt::darkCyan));
        }
        bestRing.keep(watch.seconds());
        state.ResumeTiming();
    }
    state.counters["pie_ms"] = best.ms();
    state.counters["ring_ms"] = bestRing.ms();
    state.counters["ratio"] = best.seconds() / bestRing.seconds();
    state.counters["again_ms"] = bestAgain.ms();
}
BENCHMARK(BM_PieAgainstOneRingFill)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The item-value pie made again after a change to the data set (a delete, a restore, a phone's
// sync), at once when it is shown and at its next showing when not, at 10,000 and 100,000 items,
// against a yardstick that makes the same slices the plain way: each item found by ID in a hash
// made for the run, its colour by its place, its name kept for its label. The pie makes a label's
// text only when a drawing places it; "draw_ms" is its first drawing after the change, which
// makes those. "ratio" is the pie's time divided by the yardstick's, both the minimum of the
// iterations; "all_labels_ms" the yardstick making every slice's label text as well, the work
// the pie did before.
void BM_PieRebuildAgainstPlainSlices(benchmark::State &state)
{
    BenchFolderStore data(int(state.range(0)), 1);
    ZRData &store = data.store;
    store.sortZRArray(store.appData->zrLogArray);
    BigPieChartViewController pie(store);
    pie.hostViewA->resize(410, 280);
    QImage image(pie.hostViewA->size(), QImage::Format_ARGB32_Premultiplied);
    const QStringList &colours = zrpie::multicolorTable();
    const QLocale locale;
    LeastTime best;
    LeastTime bestPlain;
    LeastTime bestLabels;
    LeastTime bestAllLabels;
    // The slices the plain way, with every label text made when `labels` is set.
    const auto plainSlices = [&](bool labels) {
        QHash<QString, std::pair<qsizetype, QV_InventoryItemPtr>> byID;
        byID.reserve(store.appData->assetscat.size());
        for (qsizetype i = 0; i < store.appData->assetscat.size(); ++i)
            byID.insert(store.appData->assetscat.at(i)->ID, {i, store.appData->assetscat.at(i)});
        QList<TalvexGraphHost::Slice> slices;
        QStringList names;
        for (const ZRM_CategoryLogPtr &record : std::as_const(store.appData->zrLogArray.first()->assetLogs)) {
            const auto found = byID.constFind(record->categoryID);
            const double value = record->value.toDouble();
            slices << TalvexGraphHost::Slice{
                record->categoryID, value,
                zrcolor::fromRgba(zrpie::rgbaFromHex(colours.at(found->first % colours.size()))),
                labels ? locale.toCurrencyString(value) + QLatin1Char('-') + found->second->Name : QString()};
            names << found->second->Name;
        }
        benchmark::DoNotOptimize(slices.size());
        benchmark::DoNotOptimize(names.size());
    };
    for (auto _ : state) {
        Stopwatch watch;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        pie.ensureUpToDate(); // as its showing does
        benchmark::DoNotOptimize(pie.hostViewA->slices().size());
        best.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        watch.restart();
        pie.hostViewA->render(&image);
        bestLabels.keep(watch.seconds());
        watch.restart();
        plainSlices(false);
        bestPlain.keep(watch.seconds());
        watch.restart();
        plainSlices(true);
        bestAllLabels.keep(watch.seconds());
        state.ResumeTiming();
    }
    state.counters["pie_ms"] = best.ms();
    state.counters["plain_ms"] = bestPlain.ms();
    state.counters["ratio"] = best.seconds() / bestPlain.seconds();
    state.counters["draw_ms"] = bestLabels.ms();
    state.counters["all_labels_ms"] = bestAllLabels.ms();
}
BENCHMARK(BM_PieRebuildAgainstPlainSlices)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A change to the data set (every save on the Items screen posts "dataReFetched") while the
// dashboard is hidden behind another screen, at 10,000 and 100,000 items: the GUI-thread time of
// the notification ("hidden_ms"), against the yardstick of the same notification with the
// dashboard's pie made again too ("remade_ms"), the work every such change cost when a hidden pie
// followed the store at once. "ratio" is hidden_ms / remade_ms, both the minimum of the
// iterations. Of the hidden time, "lists_ms" is the dashboard's own refresh (total and lists) and
// "line_ms" the line chart's; "show_ms" is the showing after a change, which makes the pie once.
void BM_HiddenDashboardRefetch(benchmark::State &state)
{
    BenchFolderStore data(int(state.range(0)), 2);
    ZRData &store = data.store;
    store.sortZRArray(store.appData->zrLogArray);
    DashboardController2 dashboard(store);
    dashboard.resize(1330, 860);
    dashboard.show();
    benchmark::DoNotOptimize(dashboard.grab().cacheKey());
    dashboard.hide();
    LeastTime bestHidden;
    LeastTime bestRemade;
    LeastTime bestLists;
    LeastTime bestLine;
    LeastTime bestShow;
    for (auto _ : state) {
        Stopwatch watch;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        bestHidden.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        watch.restart();
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        dashboard.bigPieChartViewController->ensureUpToDate();
        bestRemade.keep(watch.seconds());
        watch.restart();
        dashboard.zrDataReFetchedHandler();
        bestLists.keep(watch.seconds());
        watch.restart();
        dashboard.lineChartVC->zrDataReFetchedHandler();
        bestLine.keep(watch.seconds());
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        watch.restart();
        dashboard.show();
        bestShow.keep(watch.seconds());
        dashboard.hide();
        state.ResumeTiming();
    }
    state.counters["hidden_ms"] = bestHidden.ms();
    state.counters["remade_ms"] = bestRemade.ms();
    state.counters["ratio"] = bestHidden.seconds() / bestRemade.seconds();
    state.counters["lists_ms"] = bestLists.ms();
    state.counters["line_ms"] = bestLine.ms();
    state.counters["show_ms"] = bestShow.ms();
}
BENCHMARK(BM_HiddenDashboardRefetch)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int writeData(const QString &folder)
{
    ZRData store(folder);
    loadDashboardData(store);
    if (const auto failure = store.saveData(false)) {
        qWarning("%s", qPrintable(*failure));
        return 1;
    }
    qInfo("wrote %s", qPrintable(store.dataFilePath()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-data") == 0) {
        QCoreApplication app(argc, argv);
        return writeData(QString::fromLocal8Bit(argv[2]));
    }
    return runBenchmarksIn<QApplication>(argc, argv, [] { ZRAnimation::setInstant(true); });
}
