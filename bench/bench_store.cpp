// Load and save of the store on a 10,000-item data set, against a yardstick that does the same
// file work with no records: read + parse into a bare RapidJSON DOM, and write that DOM through
// the same atomic write. Prints the two ratios at the end.

#include "BenchDataSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QTemporaryDir *folderHolder = nullptr;
QString folder;

QString dataFile()
{
    return folder + QStringLiteral("/appdatafile.json");
}

void prepareDataSet()
{
    ZRData store(folder);
    store.getApplicationData();
    store.appData = makeBenchModel(10000, 24, folder);
    if (auto failure = store.saveData(false)) {
        std::fprintf(stderr, "could not write the data set: %s\n", qPrintable(*failure));
        std::exit(1);
    }
}

QByteArray readAll()
{
    QFile file(dataFile());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void atomicWrite(const QString &path, const char *bytes, qint64 size)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes, size);
    file.commit();
}

void BM_StoreLoad(benchmark::State &state)
{
    for (auto _ : state) {
        ZRData store(folder);
        auto failure = store.getApplicationData();
        benchmark::DoNotOptimize(store.appData);
        if (failure || store.appData->assetscat.size() != 10000)
            state.SkipWithError("load failed");
    }
}

void BM_YardstickLoad(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes = readAll();
        rapidjson::Document document;
        // The quickest bare parse RapidJSON offers: in place, no copies of strings.
        document.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(bytes.data());
        benchmark::DoNotOptimize(document);
    }
}

void BM_StoreSave(benchmark::State &state)
{
    ZRData store(folder);
    store.getApplicationData();
    for (auto _ : state) {
        if (store.saveData(false))
            state.SkipWithError("save failed");
    }
}

void BM_YardstickSave(benchmark::State &state)
{
    const QByteArray bytes = readAll();
    rapidjson::Document document;
    document.Parse(bytes.constData(), size_t(bytes.size()));
    const QString path = folder + QStringLiteral("/yardstick.json");
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        atomicWrite(path, buffer.GetString(), qint64(buffer.GetSize()));
    }
}

BENCHMARK(BM_YardstickLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_YardstickSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    folderHolder = &temporary;
    folder = temporary.path() + QStringLiteral("/kavlo");
    prepareDataSet();
    std::printf("data file: %.1f MiB\n", double(QFile(dataFile()).size()) / (1024.0 * 1024.0));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *ours, const char *yardstick) {
        const double y = reporter.times[yardstick];
        return y > 0 ? reporter.times[ours] / y : 0.0;
    };
    std::printf("load ratio (store / yardstick): %.2f  (target <= 2.0)\n",
                ratio("BM_StoreLoad/min_time:2.000", "BM_YardstickLoad/min_time:2.000"));
    std::printf("save ratio (store / yardstick): %.2f  (target <= 1.5)\n",
                ratio("BM_StoreSave/min_time:2.000", "BM_YardstickSave/min_time:2.000"));
    return 0;
}
