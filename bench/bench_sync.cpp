// The exchange with the phone: the packet built anew for every connection, the decoding of an
// item message that carries a phone-sized photo, and what the window waits for while an item
// message arrives and is stored, and while an item of many photos is stored.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ImportModel.h"
#include "PipeEnd.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncExchange.h"
#include "Sync/ZRSyncItemStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <memory>

// Calls `start()`, then runs the event loop until `done()` holds; returns the longest time, in
// milliseconds, the loop went unserved (the window stood still) from the call on.
template<class Start, class Done>
qint64 longestStallMs(Start start, Done done)
{
    QElapsedTimer gap;
    gap.start();
    start();
    qint64 stall = 0;
    while (!done()) {
        stall = qMax(stall, gap.restart());
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return qMax(stall, gap.elapsed());
}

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

// An item as the phone sends one: the JSON of phone-sized photos (6 MiB each, the last smaller)
// of random, incompressible bytes, about `bytes` long once base64 has grown them by a third.
static QByteArray itemMessageOfAbout(qint64 bytes)
{
    constexpr qint64 kPhotoBytes = 6 << 20;
    BACKSYNC_InventoryItem item;
    item.ID = QStringLiteral("ITEM");
    item.Name = QStringLiteral("Bicycle");
    QRandomGenerator random(7);
    qint64 left = bytes / 4 * 3;
    for (int i = 0; left > 0; ++i) {
        const qint64 size = qMin(left, kPhotoBytes) / 4 * 4;
        auto photo = std::make_shared<BACKSYNC_InventoryPhoto>();
        photo->ID = QStringLiteral("PHOTO-%1").arg(i);
        photo->imageData.bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(photo->imageData.bytes.data()), qsizetype(size / 4));
        item.photos.append(photo);
        left -= qMax<qint64>(size, 4);
    }
    return item.toJSON();
}

static QByteArray le64(quint64 word)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(word, bytes.data());
    return bytes;
}

// An exchange over an in-process pipe into an empty data set, past the packet and the command:
// the phone's next bytes are an item.
struct PipedExchange
{
    QTemporaryDir dir;
    ZRData store{dir.path()};
    PipeEnd computer;
    PipeEnd phone;
    std::unique_ptr<ZRSyncExchange> exchange;

    PipedExchange()
    {
        store.appData = std::make_shared<ZRM_Model>();
        PipeEnd::join(computer, phone);
        exchange = std::make_unique<ZRSyncExchange>(store, computer, [](const QString &) {});
        exchange->begin();
        const QByteArray length = receive(8);
        receive(qFromLittleEndian<qint64>(length.constData()));
        phone.write(le64(ZRSyncExchange::bjCmdSendNew));
        receive(8);
    }
    QByteArray receive(qint64 count)
    {
        while (phone.bytesAvailable() < count)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return phone.read(count);
    }
};

// What the window stands still for while an item message arrives, is decoded and stored: 1 MB (an
// item with one phone photo) and 64 MB (half the largest message taken, eight photos). The phone
// sends it a MiB at a time, the next once the last was delivered, as a socket's buffers pace it.
// The time is from its first byte to its acknowledgement (the least of the iterations);
// "stall_ms" the longest the event loop went unserved meanwhile (the most of the iterations).
static void BM_SyncItemMessageMainThreadStall(benchmark::State &state)
{
    const QByteArray message = itemMessageOfAbout(state.range(0));
    const QByteArray framed = le64(quint64(message.size())) + message;
    constexpr qsizetype kChunk = 1 << 20;
    LeastTime bestAck;
    double worstStall = -1;
    for (auto _ : state) {
        PipedExchange piped;
        qsizetype sent = 0;
        bool delivered = true;
        QObject pacing;
        QObject::connect(&piped.phone, &QIODevice::bytesWritten, &pacing, [&delivered] { delivered = true; });
        // One chunk a turn of the event loop at most, as a socket's reads come.
        const auto sendNextOnceDelivered = [&] {
            if (!delivered || sent >= framed.size())
                return;
            delivered = false;
            const qsizetype size = qMin(kChunk, framed.size() - sent);
            piped.phone.write(framed.constData() + sent, size);
            sent += size;
        };
        Stopwatch watch;
        const qint64 stall = longestStallMs(sendNextOnceDelivered, [&] {
            sendNextOnceDelivered();
            return piped.phone.bytesAvailable() >= 8;
        });
        bestAck.keepIterationTime(state, watch.seconds());
        worstStall = qMax(worstStall, double(stall));
        if (qFromLittleEndian<quint64>(piped.phone.read(8).constData()) != ZRSyncExchange::bjAck)
            state.SkipWithError("The item was not acknowledged");
    }
    state.counters["ack_ms"] = bestAck.ms();
    state.counters["stall_ms"] = worstStall;
    state.SetBytesProcessed(int64_t(state.iterations()) * framed.size());
}
BENCHMARK(BM_SyncItemMessageMainThreadStall)->Arg(1 << 20)->Arg(64 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
        const qint64 stall = longestStallMs([&] { items.storeItem(item, [&done](bool) { done = true; }); },
                                            [&done] { return done; });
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
