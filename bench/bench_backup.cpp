// Backup of a data folder with 200 distinct phone-size photos (12 MP JPEGs of about 3 MB) and the
// 10,000-item data set, against zip of the same files followed by the same fsync, in the same run.
// zip does what the backup does with each file: the photos are stored as they are (`zip -0`; with
// -9, zip deflates JPEGs for the last 3 %, which the backup does not try), the rest deflated at
// `-9`. Both sides read warm files; CPU time counts every thread of the backup and the zip
// process. "ratio" is the backup's CPU time divided by zip's (below 1 the backup is cheaper);
// the minimum of the iterations is taken on each side.
//   build/bench/bench_backup --benchmark_filter=Backup
// The photos are drawn once and kept in $TMPDIR/kavlo-bench-photos-v1; the data folder holds hard
// links to them, so a run costs no second copy on disk.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchShared.h"
#include "BenchTiming.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kPhotos = 200;
constexpr int kWidth = 4032;
constexpr int kHeight = 3024;

// A photograph-like JPEG: smooth light and shapes under sensor noise, different for every seed.
QByteArray makePhoto(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient light(0, 0, kWidth, kHeight);
    light.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 60, 235));
    light.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 120, 90));
    painter.fillRect(image.rect(), light);
    QRandomGenerator random(quint32(seed) + 1);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 140, int(random.bounded(80, 255))));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(double(kWidth)), random.bounded(double(kHeight))),
                            60.0 + random.bounded(500.0), 60.0 + random.bounded(500.0));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        quint32 bits = random.generate();
        for (int x = 0; x < image.width(); ++x) {
            if (x % 4 == 0)
                bits = random.generate();
            const int n = int((bits >> (8 * (x % 4))) & 15) - 7;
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

// The photos, drawn on a few threads the first time and kept for later runs.
QStringList cachedPhotos()
{
    const QString cache = QDir::tempPath() + QStringLiteral("/kavlo-bench-photos-v1");
    QDir().mkpath(cache);
    QStringList paths;
    for (int i = 0; i < kPhotos; ++i)
        paths << cache + QStringLiteral("/photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    std::atomic<bool> failed{false};
    for (int i = 0; i < kPhotos; ++i) {
        if (QFileInfo(paths.at(i)).size() > 0)
            continue;
        pool.start([&paths, &failed, i] {
            const QString part = paths.at(i) + QStringLiteral(".part");
            QFile file(part);
            if (!file.open(QIODevice::WriteOnly) || file.write(makePhoto(i)) < 0 || !file.flush())
                failed = true;
            file.close();
            if (!QFile::rename(part, paths.at(i)))
                failed = true;
        });
    }
    pool.waitForDone();
    if (failed)
        qFatal("the photos could not be drawn into %s", qPrintable(cache));
    return paths;
}

bool fsyncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
        // Backed up as the program holds it: loaded from the data folder (which orders the
        // snapshots) and saved since, so the data file holds the data set in memory.
        store = std::make_unique<ZRData>(data);
        if (auto failure = store->getApplicationData())
            qFatal("the data set could not be loaded: %s", qPrintable(*failure));
        if (store->saveData(false))
            qFatal("the data set could not be saved");
        const QStringList photos = cachedPhotos();
        const auto &documents = store->appData->documents;
        for (int i = 0; i < kPhotos; ++i) {
            const QString target = documents.at(i)->path;
            if (::link(QFile::encodeName(photos.at(i)).constData(), QFile::encodeName(target).constData()) != 0
                && !QFile::copy(photos.at(i), target))
                qFatal("a photo could not be put into the data folder");
            photoBytes += QFileInfo(target).size();
        }
        const QDir dir(data);
        for (const QString &name : dir.entryList(QDir::Files))
            files << dir.filePath(name);
    }
};

struct Run
{
    double cpu = -1;
    double wall = -1;
};

// zip of the same files, deflated at -9 but for the photos, which are stored (the backup's rule:
// see the header), then the same fsync the backup does before its rename.
Run zipRun(const QString &zip, const QString &archive, const QStringList &files)
{
    QFile::remove(archive);
    QStringList photos, others;
    for (const QString &file : files)
        (file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? photos : others) << file;
    const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
    const double selfBefore = cpuSeconds(RUSAGE_SELF);
    Stopwatch watch;
    for (const auto &[level, part] : {std::pair{QStringLiteral("-9"), others}, std::pair{QStringLiteral("-0"), photos}}) {
        if (part.isEmpty())
            continue;
        QProcess process;
        process.start(zip, QStringList{level, QStringLiteral("-j"), QStringLiteral("-q"), archive} + part);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return {};
    }
    if (!fsyncFile(archive))
        return {};
    Run run;
    run.wall = watch.seconds();
    run.cpu = cpuSeconds(RUSAGE_CHILDREN) - childrenBefore + cpuSeconds(RUSAGE_SELF) - selfBefore;
    return run;
}

void BM_BackupAgainstZip9(benchmark::State &state)
{
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty()) {
        state.SkipWithError("zip is not installed (scripts/setup.sh installs it)");
        return;
    }
    Folder &f = sharedDataSet<Folder>();
    const QString ours = f.root.filePath(QStringLiteral("backup.zip"));
    const QString theirs = f.root.filePath(QStringLiteral("zip9.zip"));
    Run best;
    Run bestZip;
    qint64 oursSize = 0;
    qint64 theirsSize = 0;
    for (auto _ : state) {
        QFile::remove(ours);
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        Stopwatch watch;
        if (auto failure = f.store->backupToFilePath(ours)) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
        const Run run{cpuSeconds(RUSAGE_SELF) - cpuBefore, watch.seconds()};
        state.SetIterationTime(run.cpu);
        state.PauseTiming();
        oursSize = QFileInfo(ours).size();
        QFile::remove(ours);
        const Run zipped = zipRun(zip, theirs, f.files);
        theirsSize = QFileInfo(theirs).size();
        QFile::remove(theirs);
        state.ResumeTiming();
        if (zipped.cpu < 0) {
            state.SkipWithError("zip failed");
            return;
        }
        if (best.cpu < 0 || run.cpu < best.cpu)
            best = run;
        if (bestZip.cpu < 0 || zipped.cpu < bestZip.cpu)
            bestZip = zipped;
    }
    state.counters["backup_cpu_s"] = best.cpu;
    state.counters["backup_wall_s"] = best.wall;
    state.counters["zip9_cpu_s"] = bestZip.cpu;
    state.counters["zip9_wall_s"] = bestZip.wall;
    state.counters["ratio"] = best.cpu / bestZip.cpu;
    state.counters["photos_MB"] = double(f.photoBytes) / 1e6;
    state.counters["backup_MB"] = double(oursSize) / 1e6;
    state.counters["zip9_MB"] = double(theirsSize) / 1e6;
}
BENCHMARK(BM_BackupAgainstZip9)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreOfThatBackup(benchmark::State &state)
{
    Folder &f = sharedDataSet<Folder>();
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
    QFile::remove(archive);
}
BENCHMARK(BM_RestoreOfThatBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
