// The dashboard is the first screen of every start: with 10,000 items and ten years of monthly
// snapshots, its total, its three lists and its charts must be ready for the first showing.
//
//   bench_dashboard                       the benchmarks (offscreen)
//   bench_dashboard --write-data FOLDER   writes that data set as FOLDER/appdatafile.json, for
//                                         timing a start of the program from outside

#include "BenchDataSet.h"
#include "Model/ZRClock.h"
#include "Model/ZRDashboardRules.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "Views/ZRAnimation.h"

#include <QApplication>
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

struct BenchStore
{
    BenchStore() : store(folder.path())
    {
        loadDashboardData(store);
    }
    QTemporaryDir folder;
    ZRData store;
};

BenchStore &bench()
{
    static BenchStore shared;
    return shared;
}

// The widget-free rules behind the first showing, one by one: 0 total, 1 warranties, 2 event
// order, 3 loans.
void BM_DashboardRules(benchmark::State &state)
{
    ZRData &store = bench().store;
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
// records, the three lists, the line chart and the pie chart with their data.
void BM_DashboardBuild(benchmark::State &state)
{
    ZRData &store = bench().store;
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
    ZRData &store = bench().store;
    for (auto _ : state) {
        DashboardController2 dashboard(store);
        dashboard.resize(1330, 860);
        dashboard.show();
        const QPixmap drawn = dashboard.grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
}
BENCHMARK(BM_DashboardFirstShow)->Unit(benchmark::kMillisecond)->Iterations(10);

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZRAnimation::setInstant(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
