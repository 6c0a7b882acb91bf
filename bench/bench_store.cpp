// Load and save of the store at 10,000 items (and 100,000 with --with100k), each side by side with
// a yardstick that does the same file work with no records:
// - load: read the same bytes and parse them in place into a bare RapidJSON document (once with
//   RapidJSON's default number reading, once with numbers read as exactly as the store reads them);
// - save: write the same bytes (the data file as the store writes it, checked equal) from a parsed
//   document through the same atomic, fsynced QSaveFile.
// The heap is kept warm for both sides: no allocation goes back to the system between iterations,
// so neither side pays fresh page faults the other does not. Ratios are store ÷ yardstick; the
// least of the repetitions counts.

#include "BenchDataSet.h"
#include "Model/ZRDateUtilities.h"
#include "YardstickParse.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <malloc.h>
#include <sys/resource.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

struct DataSet
{
    QString folder;
    qint64 bytes = 0;
};
std::map<int, DataSet> dataSets;
QTemporaryDir *root = nullptr;

QString dataFile(int items)
{
    return dataSets[items].folder + QStringLiteral("/appdatafile.json");
}

void prepareDataSet(int items)
{
    DataSet &set = dataSets[items];
    set.folder = root->path() + QStringLiteral("/kavlo%1").arg(items);
    {
        ZRData store(set.folder);
        store.getApplicationData();
        store.appData = makeBenchModel(items, 24, set.folder);
        if (auto failure = store.saveData(false)) {
            std::fprintf(stderr, "could not write the data set: %s\n", qPrintable(*failure));
            std::exit(1);
        }
    }
    set.bytes = QFile(dataFile(items)).size();
    std::printf("data file of %d items: %.1f MiB\n", items, double(set.bytes) / (1024.0 * 1024.0));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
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
    const int items = int(state.range(0));
    for (auto _ : state) {
        auto store = std::make_unique<ZRData>(dataSets[items].folder);
        auto failure = store->getApplicationData();
        if (failure || store->appData->assetscat.size() != items)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store->appData);
        // Freeing the loaded set is no part of a load, on either side.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

template<bool Exact>
void yardstickLoad(benchmark::State &state)
{
    const int items = int(state.range(0));
    for (auto _ : state) {
        auto bytes = std::make_unique<QByteArray>(readAll(dataFile(items)));
        auto document = std::make_unique<rapidjson::Document>();
        // The quickest bare parse RapidJSON offers: in place, no copies of strings.
        if constexpr (Exact)
            parseInsituExact(*document, bytes->data());
        else
            parseInsituPlain(*document, bytes->data());
        if (document->HasParseError())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(*document);
        state.PauseTiming();
        document.reset();
        bytes.reset();
        state.ResumeTiming();
    }
}

// RapidJSON's default reading of decimals may be off by the last bit, so a store could not write
// the same bytes back from its values; the store reads every value correctly rounded. Both
// yardsticks are measured: the plain one and the one that reads numbers as exactly as the store.
void BM_YardstickLoad(benchmark::State &state)
{
    yardstickLoad<false>(state);
}

void BM_YardstickLoadExact(benchmark::State &state)
{
    yardstickLoad<true>(state);
}

// How many numbers of the data set the plain reading gets wrong in the last bit.
void printMisreadNumbers(int items)
{
    QByteArray plainBytes = readAll(dataFile(items));
    QByteArray exactBytes = plainBytes;
    rapidjson::Document plain, exact;
    parseInsituPlain(plain, plainBytes.data());
    parseInsituExact(exact, exactBytes.data());
    size_t numbers = 0, misread = 0;
    auto compare = [&](auto &self, const rapidjson::Value &a, const rapidjson::Value &b) -> void {
        if (a.IsObject()) {
            for (auto i = a.MemberBegin(), j = b.MemberBegin(); i != a.MemberEnd(); ++i, ++j)
                self(self, i->value, j->value);
        } else if (a.IsArray()) {
            for (rapidjson::SizeType n = 0; n < a.Size(); ++n)
                self(self, a[n], b[n]);
        } else if (a.IsDouble()) {
            ++numbers;
            misread += a.GetDouble() != b.GetDouble();
        }
    };
    compare(compare, plain, exact);
    std::printf("%d items: the plain reading misreads %zu of %zu decimals in the last bit\n", items, misread,
                numbers);
}

void BM_StoreSave(benchmark::State &state)
{
    const int items = int(state.range(0));
    ZRData store(dataSets[items].folder);
    store.getApplicationData();
    for (auto _ : state) {
        if (store.saveData(false))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * dataSets[items].bytes);
}

// What a save costs the GUI thread: what it does before the writer takes over.
void BM_SaveGuiBlock(benchmark::State &state)
{
    const int items = int(state.range(0));
    ZRData store(dataSets[items].folder);
    store.getApplicationData();
    for (auto _ : state) {
        auto handed = store.snapshotForSave();
        benchmark::DoNotOptimize(handed);
        state.PauseTiming();
        handed = {};
        state.ResumeTiming();
    }
}

void BM_YardstickSave(benchmark::State &state)
{
    const int items = int(state.range(0));
    const QByteArray bytes = readAll(dataFile(items));
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(bytes.constData(), size_t(bytes.size()));
    const QString path = dataSets[items].folder + QStringLiteral("/yardstick.json");
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        if (buffer.GetSize() != size_t(bytes.size())
            || std::memcmp(buffer.GetString(), bytes.constData(), buffer.GetSize()) != 0) {
            state.SkipWithError("the yardstick does not write the store's bytes");
            return;
        }
    }
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        atomicWrite(path, buffer.GetString(), qint64(buffer.GetSize()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * dataSets[items].bytes);
}

// Keeps each benchmark's least time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            const double t = run.GetAdjustedRealTime();
            auto it = times.find(name);
            if (it == times.end() || t < it->second)
                times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Peak resident memory of a fresh load of the data folder, in a process of its own.
void printPeakOfLoad(int items)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-of"), dataSets[items].folder});
    child.waitForFinished(-1);
    const double mib = child.readAllStandardOutput().trimmed().toDouble();
    std::printf("%d items: peak memory after loading: %.0f MiB = %.2f x the file\n", items, mib,
                mib * 1024 * 1024 / double(dataSets[items].bytes));
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does at start-up.
    zrdate::keepLocalZoneLoaded();
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak-of") == 0) {
        ZRData store(QString::fromLocal8Bit(argv[2]));
        store.getApplicationData();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.1f\n", double(usage.ru_maxrss) / 1024.0);
        return store.appData && !store.appData->assetscat.isEmpty() ? 0 : 1;
    }
    bool with100k = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--with100k") == 0) {
            with100k = true;
            std::memmove(argv + i, argv + i + 1, size_t(argc - i) * sizeof(char *));
            --argc;
            break;
        }
    // A warm heap on both sides: freed memory stays with the process.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    mallopt(M_TOP_PAD, 64 << 20);

    QTemporaryDir temporary;
    root = &temporary;
    std::vector<int> sizes{10000};
    if (with100k)
        sizes.push_back(100000);
    for (int items : sizes) {
        prepareDataSet(items);
        printPeakOfLoad(items);
        printMisreadNumbers(items);
    }

    for (int items : sizes) {
        const double minTime = items > 10000 ? 1.0 : 2.0;
        // Each yardstick right before its own measure, in the same process.
        benchmark::RegisterBenchmark("BM_YardstickLoad", BM_YardstickLoad)->Arg(items)->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(3);
        benchmark::RegisterBenchmark("BM_YardstickLoadExact", BM_YardstickLoadExact)->Arg(items)->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(3);
        benchmark::RegisterBenchmark("BM_StoreLoad", BM_StoreLoad)->Arg(items)->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(3);
        benchmark::RegisterBenchmark("BM_YardstickSave", BM_YardstickSave)->Arg(items)->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(3);
        benchmark::RegisterBenchmark("BM_StoreSave", BM_StoreSave)->Arg(items)->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(3);
        benchmark::RegisterBenchmark("BM_SaveGuiBlock", BM_SaveGuiBlock)->Arg(items)->Unit(benchmark::kMillisecond)->MinTime(minTime)->Repetitions(3);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int items : sizes) {
        auto ratio = [&](const char *ours, const char *yardstick) {
            const std::string arg = "/" + std::to_string(items);
            const double y = reporter.times[yardstick + arg];
            return y > 0 ? reporter.times[ours + arg] / y : 0.0;
        };
        std::printf("%d items: load ratio (store / yardstick): %.2f  (target <= 1.5); against the exact-number yardstick: %.2f\n",
                    items, ratio("BM_StoreLoad", "BM_YardstickLoad"), ratio("BM_StoreLoad", "BM_YardstickLoadExact"));
        std::printf("%d items: save ratio (store / yardstick): %.2f  (target <= 1.2)\n", items,
                    ratio("BM_StoreSave", "BM_YardstickSave"));
    }
    return 0;
}
