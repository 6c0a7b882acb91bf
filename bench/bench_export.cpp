// The CSV export at 10,000 and 100,000 items against a yardstick that writes the same bytes line by
// line through the same atomic write (QSaveFile, which syncs the file to disk before its rename).
// "ratio" is the export's time divided by the yardstick's, both the minimum of the iterations.
//   build/bench/bench_export

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_CsvExportAgainstLineByLine(benchmark::State &state)
{
    QTemporaryDir root;
    ZRData store(root.filePath(QStringLiteral("kavlo")));
    store.appData = makeBenchModel(static_cast<int>(state.range(0)), 0, store.dataFolder());
    const QString ours = root.filePath(QStringLiteral("export.csv"));
    const QString theirs = root.filePath(QStringLiteral("lines.csv"));
    QString error;
    if (!store.exportToCSV(ours, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QList<QByteArray> lines = readAll(ours).split('\n');
    lines.removeLast(); // the text ends with a line feed
    for (QByteArray &line : lines)
        line += '\n';

    LeastTime best;
    LeastTime bestLines;
    for (auto _ : state) {
        Stopwatch watch;
        if (!store.exportToCSV(ours, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        best.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        watch.restart();
        QSaveFile file(theirs);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the yardstick's file could not be opened");
            return;
        }
        for (const QByteArray &line : lines)
            file.write(line);
        if (!file.commit()) {
            state.SkipWithError("the yardstick's file could not be written");
            return;
        }
        bestLines.keep(watch.seconds());
        state.ResumeTiming();
    }
    if (readAll(ours) != readAll(theirs)) {
        state.SkipWithError("the yardstick wrote other bytes");
        return;
    }
    state.counters["export_ms"] = best.ms();
    state.counters["lines_ms"] = bestLines.ms();
    state.counters["ratio"] = best.seconds() / bestLines.seconds();
    state.counters["MB"] = static_cast<double>(QFileInfo(ours).size()) / 1e6;
}
BENCHMARK(BM_CsvExportAgainstLineByLine)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(
        argc, argv, [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
}
