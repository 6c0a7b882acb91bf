// Start-up over 10,000 and 100,000 items: the shell launched as the program launches it, timed
// until the data file is read and put in place and the first screen (the dashboard) is drawn over
// it. The data set is the benchmarks' full one with what a household keeps beside its items
// (addActivityRecords). Runs in a private HOME, with sync turned off so that nothing listens.

#include "App/AppDelegate.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRMainThread.h"
#include "PrivateHome.h"
#include "Sync/QVBonjourServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

QTemporaryDir *home = nullptr;
std::map<int, QString> dataFolders;

// The data folder of `items` items, written on first use.
QString dataFolderOf(int items)
{
    auto found = dataFolders.find(items);
    if (found != dataFolders.end())
        return found->second;
    const QString folder = home->path() + QStringLiteral("/data%1").arg(items);
    ZRData store(folder);
    store.appData = makeBenchModel(items, 0, folder);
    addActivityRecords(*store.appData);
    if (const auto failure = store.saveData(false)) {
        std::fprintf(stderr, "could not write the data set: %s\n", qPrintable(*failure));
        std::exit(1);
    }
    dataFolders[items] = folder;
    return folder;
}

// Runs the event loop until `done`, or a minute has gone.
template<class Done>
bool processEventsUntil(Done done)
{
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void BM_StartUp(benchmark::State &state)
{
    const QString folder = dataFolderOf(static_cast<int>(state.range(0)));
    LeastTime least;
    for (auto _ : state) {
        auto store = std::make_unique<ZRData>(folder);
        Stopwatch watch;
        auto delegate = std::make_unique<AppDelegate>(*store);
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
        if (!processEventsUntil([&] { return !delegate->isLoadingData(); }))
            state.SkipWithError("the data file was not loaded");
        // What the load posted: the screens' reloads and the first painting.
        QApplication::processEvents();
        QApplication::processEvents();
        least.keepIterationTime(state, watch.seconds());
        if (store->loadFailure() || store->appData->assetscat.size() != state.range(0))
            state.SkipWithError("the data set was not read whole");
        state.PauseTiming();
        delegate.reset();
        zrthread::resumeAnsweringWorkers();
        processEventsUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
        store.reset();
        state.ResumeTiming();
    }
    state.counters["least_ms"] = least.ms();
}
BENCHMARK(BM_StartUp)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the local zone read once, not looked up again at each local time.
    zrdate::keepLocalZoneLoaded();
    QTemporaryDir privateHome;
    home = &privateHome;
    kavlo::useHomeFolder(privateHome.path().toUtf8());
    return runBenchmarksIn<QApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(QStringLiteral("KavloBench"));
        QCoreApplication::setApplicationName(QStringLiteral("KavloBench"));
        QSettings settings;
        settings.setValue(AppDelegate::kHideOnboardingKey, true);
        settings.setValue(QVBonjourServer::kSyncEnabledKey, false);
        ZRLockPasswords::setKeychain(std::make_unique<ZRMemoryKeychain>());
    });
}
