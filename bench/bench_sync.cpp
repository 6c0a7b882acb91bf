// The exchange with the phone: the packet built anew for every connection, the decoding of an
// item message that carries a phone-sized photo, and what the window waits for while an item of
// many photos is stored.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ImportModel.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncItemStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_SyncPacket(benchmark::State &state)
{
    BenchFolderStore data(int(state.range(0)), 24);
    ZRData &store = data.store;
    for (auto _ : state) {
        auto packet = store.generateBonjourSyncPacketForIOS();
        benchmark::DoNotOptimize(packet);
    }
}
BENCHMARK(BM_SyncPacket)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the window stands still for when a phone connects, at 10,000 and 100,000 items: the copy
// of the data set the main thread takes (the packet is made from it on a worker), against a
// yardstick that copies plainly every record the packet holds (items, tags, categories,
// collections, locations), the least any copy of it costs. "ratio" is the copy's time divided by
// the yardstick's, both the minimum of the iterations; "packet_ms" the packet made from the copy,
// which the main thread did before.
static void BM_SyncPacketMainThreadAgainstRecordCopies(benchmark::State &state)
{
    BenchFolderStore data(int(state.range(0)), 24);
    ZRData &store = data.store;
    LeastTime best;
    LeastTime bestPlain;
    LeastTime bestPacket;
    // Kept until the yardstick is timed, as the copy is.
    QList<std::shared_ptr<void>> kept;
    const auto copies = [&kept](const auto &records) {
        using Record = typename std::decay_t<decltype(*records.first())>;
        for (const auto &record : records)
            kept.append(std::make_shared<Record>(*record));
        return kept.size();
    };
    for (auto _ : state) {
        Stopwatch watch;
        const ZRM_ModelPtr copy = SYNC_Model::copyForPacket(*store.appData);
        best.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        watch.restart();
        const ZRM_Model &model = *store.appData;
        kept.reserve(model.assetscat.size() + model.tags.size() + model.rooms.size() + model.collections.size() +
                     model.locationsArray.size());
        benchmark::DoNotOptimize(copies(model.assetscat) + copies(model.tags) + copies(model.rooms) +
                                 copies(model.collections) + copies(model.locationsArray));
        bestPlain.keep(watch.seconds());
        kept.clear();
        watch.restart();
        benchmark::DoNotOptimize(SYNC_Model::packetOrNone(*copy));
        bestPacket.keep(watch.seconds());
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = best.ms();
    state.counters["plain_ms"] = bestPlain.ms();
    state.counters["ratio"] = best.seconds() / bestPlain.seconds();
    state.counters["packet_ms"] = bestPacket.ms();
}
BENCHMARK(BM_SyncPacketMainThreadAgainstRecordCopies)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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

// An item of N small photos stored into an empty data set: "stall_ms" is the longest the event
// loop went unserved (the window stood still) until the item was saved, against "total_ms".
static void BM_SyncItemOfManyPhotosMainThreadStall(benchmark::State &state)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    BACKSYNC_InventoryItem item;
    item.ID = QStringLiteral("ITEM");
    item.Name = QStringLiteral("Shoebox of prints");
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto photo = std::make_shared<BACKSYNC_InventoryPhoto>();
        photo->ID = QStringLiteral("PHOTO-%1").arg(i);
        photo->imageData.bytes = jpeg;
        item.photos.append(photo);
    }
    double worstStall = -1;
    double worstTotal = -1;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ZRData store(dir.path());
        store.appData = std::make_shared<ZRM_Model>();
        ZRSyncItemStore items(store, [](const QString &) {});
        bool done = false;
        state.ResumeTiming();
        QElapsedTimer total;
        total.start();
        QElapsedTimer gap;
        gap.start();
        qint64 stall = 0;
        items.storeItem(item, [&done](bool) { done = true; });
        while (!done) {
            stall = qMax(stall, gap.restart());
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        stall = qMax(stall, gap.elapsed());
        worstStall = qMax(worstStall, double(stall));
        worstTotal = qMax(worstTotal, double(total.elapsed()));
    }
    state.counters["stall_ms"] = worstStall;
    state.counters["total_ms"] = worstTotal;
}
BENCHMARK(BM_SyncItemOfManyPhotosMainThreadStall)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
