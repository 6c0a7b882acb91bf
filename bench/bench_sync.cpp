// The exchange with the phone: the packet built anew for every connection, and the decoding of
// an item message that carries a phone-sized photo.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "Model/ImportModel.h"
#include "Sync/Formats/SYNC_Records.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_SyncPacket(benchmark::State &state)
{
    QTemporaryDir dir;
    ZRData store(dir.path());
    store.appData = makeBenchModel(int(state.range(0)), 24, dir.path());
    for (auto _ : state) {
        auto packet = store.generateBonjourSyncPacketForIOS();
        benchmark::DoNotOptimize(packet);
    }
}
BENCHMARK(BM_SyncPacket)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_DecodeItemWithPhoto(benchmark::State &state)
{
    BACKSYNC_InventoryItem item;
    item.ID = QStringLiteral("ITEM");
    item.Name = QStringLiteral("Bicycle");
    auto photo = std::make_shared<BACKSYNC_InventoryPhoto>();
    photo->ID = QStringLiteral("PHOTO");
    photo->imageData.bytes = QByteArray(int(state.range(0)), '\x5a');
    item.photos.append(photo);
    const QByteArray message = item.toJSON();
    for (auto _ : state) {
        QString error;
        auto decoded = ImportModel::openBackSyncFromData(message, &error);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * message.size());
}
BENCHMARK(BM_DecodeItemWithPhoto)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
