// Selecting an item on the Items screen whose description and note are long (a manual pasted by
// mistake, a text from another program's data file): the details show both texts whole, and the
// selection must not hold the screen for seconds. Argument: the size of each text in KB.

#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ZRData.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QV_InventoryItemPtr makeItem(const QString &name, const QString &text)
{
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = ZRData::GetUUID();
    item->Name = name;
    item->desc = text;
    item->notes = text;
    return item;
}

void BM_SelectItemWithLongTexts(benchmark::State &state)
{
    QTemporaryDir folder;
    ZRData store(folder.path());
    store.appData = std::make_shared<ZRM_Model>();
    const QString paragraph = QStringLiteral("Check the chain and the brakes before every ride. ").repeated(10)
                              + QLatin1Char('\n');
    const auto longTexts = makeItem(QStringLiteral("Bike"), paragraph.repeated(state.range(0) * 1024 / paragraph.size()));
    const auto shortTexts = makeItem(QStringLiteral("Kettle"), QStringLiteral("Stainless steel, 1.7 l"));
    store.appData->assetscat.append(longTexts);
    store.appData->assetscat.append(shortTexts);

    InventoryViewController screen(store);
    screen.resize(1280, 820);
    screen.show();
    QApplication::processEvents();
    for (auto _ : state) {
        screen.itemDetails->setSelectedItems({shortTexts});
        QApplication::processEvents();
        Stopwatch watch;
        screen.itemDetails->setSelectedItems({longTexts});
        QApplication::processEvents();
        state.SetIterationTime(watch.seconds());
    }
}
BENCHMARK(BM_SelectItemWithLongTexts)->Arg(100)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
