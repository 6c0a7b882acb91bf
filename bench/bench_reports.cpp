// The item list report (grouped by location and category, with totals and a value column) made
// from the data set and written as a PDF: 1,000 items well under a second, 10,000 under ten.

#include "BenchDataSet.h"
#include "ViewControllers/Reports/Print/ListReport.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ItemListReportPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    ZRData store(folder.path());
    store.appData = makeBenchModel(static_cast<int>(state.range(0)), 1, store.dataFolder());
    ZRReportTitles titles;
    titles.mainTitle = QStringLiteral("Kavlo Report");
    titles.subTitle = QStringLiteral("Item List Report");
    ZRListReportOptions options;
    options.includeTotalValue = true;
    options.includeValue = true;
    const QString path = folder.path() + QStringLiteral("/ItemListReport.pdf");
    int pages = 0;
    for (auto _ : state) {
        ListReport report(store, ZRReportPaper::Letter, titles, ZRReportFilter(), options);
        if (zrreport::writePdf(report, path, QStringLiteral("Kavlo Item List Report")))
            state.SkipWithError("the report was not written");
        pages = report.totalPages();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ItemListReportPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
