// Backup of a data folder with 200 photos of about 500 KB and the 10,000-item data set, timed
// against `zip -9 -j` of the same files in the same run; and the restore of that backup.
//   build/bench/bench_backup
// "ratio" is zip's time divided by the backup's: above 1 the backup is the faster.

#include "BenchDataSet.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 200;
constexpr int kDistinctPhotos = 20;

// A photograph-like JPEG of about 500 KB: smooth light and shapes under sensor noise.
QByteArray makePhoto(int seed)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient light(0, 0, 1600, 1200);
    light.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 60, 235));
    light.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 120, 90));
    painter.fillRect(image.rect(), light);
    QRandomGenerator random(quint32(seed) + 1);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 140, int(random.bounded(80, 255))));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(1600.0), random.bounded(1200.0)), 40.0 + random.bounded(220.0),
                            40.0 + random.bounded(220.0));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(29)) - 14;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 85);
    return bytes;
}

struct Folder
{
    QTemporaryDir root;
    QString data;
    std::unique_ptr<ZRData> store;
    QStringList files;
    qint64 photoBytes = 0;

    Folder()
    {
        data = root.filePath(QStringLiteral("kavlo"));
        store = std::make_unique<ZRData>(data);
        store->appData = makeBenchModel(10000, 24, data);
        if (store->saveData(false))
            qFatal("the data set could not be saved");
        QList<QByteArray> photos;
        for (int i = 0; i < kDistinctPhotos; ++i)
            photos << makePhoto(i);
        const auto &documents = store->appData->documents;
        for (int i = 0; i < kPhotos; ++i) {
            QFile file(documents.at(i)->path);
            if (!file.open(QIODevice::WriteOnly) || file.write(photos.at(i % kDistinctPhotos)) < 0)
                qFatal("a photo could not be written");
            photoBytes += file.size();
        }
        const QDir dir(data);
        for (const QString &name : dir.entryList(QDir::Files))
            files << dir.filePath(name);
    }
};

Folder &folder()
{
    static Folder instance;
    return instance;
}

double zipSeconds(const QString &zip, const QString &archive, const QStringList &files)
{
    QFile::remove(archive);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(zip, QStringList{QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), archive} + files);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void BM_BackupAgainstZip9(benchmark::State &state)
{
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty()) {
        state.SkipWithError("zip is not installed (scripts/setup.sh installs it)");
        return;
    }
    Folder &f = folder();
    const QString ours = f.root.filePath(QStringLiteral("backup.zip"));
    const QString theirs = f.root.filePath(QStringLiteral("zip9.zip"));
    double oursTotal = 0;
    double theirsTotal = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (auto failure = f.store->backupToFilePath(ours)) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        oursTotal += seconds;
        state.PauseTiming();
        const double zipTime = zipSeconds(zip, theirs, f.files);
        state.ResumeTiming();
        if (zipTime < 0) {
            state.SkipWithError("zip failed");
            return;
        }
        theirsTotal += zipTime;
    }
    state.counters["backup_s"] = oursTotal / double(state.iterations());
    state.counters["zip9_s"] = theirsTotal / double(state.iterations());
    state.counters["ratio"] = theirsTotal / oursTotal;
    state.counters["photos_MB"] = double(f.photoBytes) / 1e6;
    state.counters["backup_MB"] = double(QFileInfo(ours).size()) / 1e6;
    state.counters["zip9_MB"] = double(QFileInfo(theirs).size()) / 1e6;
}
BENCHMARK(BM_BackupAgainstZip9)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreOfThatBackup(benchmark::State &state)
{
    Folder &f = folder();
    const QString archive = f.root.filePath(QStringLiteral("restore-source.zip"));
    if (f.store->backupToFilePath(archive)) {
        state.SkipWithError("the backup failed");
        return;
    }
    QTemporaryDir target;
    ZRData store(target.filePath(QStringLiteral("kavlo")));
    store.getApplicationData();
    for (auto _ : state) {
        if (auto failure = store.restoreFromFilePath(archive)) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
    }
}
BENCHMARK(BM_RestoreOfThatBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
