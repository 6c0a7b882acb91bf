// The item list report (grouped by location and category, with totals and a value column) made
// from the data set and written as a PDF: 1,000 items well under a second, 10,000 under ten.
// The comprehensive report, a page per item with its main photo (a 2400 x 1600 JPEG), written
// as a PDF.
// The summary report at 10,000 and 100,000 items: two pages, so its time is the reading of every
// item's value from the newest snapshot (which holds one for each item) and its place.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "ViewControllers/Reports/Print/ComprehensiveReportPrintView.h"
#include "ViewControllers/Reports/Print/ListReport.h"
#include "ViewControllers/Reports/Print/SummaryReportPrintView.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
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

void BM_ComprehensiveReportPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    ZRData store(folder.path());
    store.appData = makeBenchModel(static_cast<int>(state.range(0)), 1, store.dataFolder());
    // One camera-sized photo shared by every item's main document.
    const QString photo = folder.path() + QStringLiteral("/photo.jpg");
    QImage picture(2400, 1600, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 2400, 1600);
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(230, 190, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    picture.save(photo, "JPEG", 85);
    for (const auto &document : store.appData->documents)
        document->path = photo;
    ZRReportTitles titles;
    titles.mainTitle = QStringLiteral("Kavlo Report");
    titles.subTitle = QStringLiteral("Comprehensive Report");
    const QString path = folder.path() + QStringLiteral("/ComprehensiveReport.pdf");
    int pages = 0;
    for (auto _ : state) {
        ComprehensiveReportPrintView report(store, ZRReportPaper::Letter, titles, ZRReportFilter(),
                                            ZRComprehensiveReportOptions{ZRReportSortByLocation, false, true, true});
        if (zrreport::writePdf(report, path, QStringLiteral("Kavlo Comprehensive Report")))
            state.SkipWithError("the report was not written");
        pages = report.totalPages();
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_ComprehensiveReportPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SummaryReportPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    ZRData store(folder.path());
    store.appData = makeBenchModel(static_cast<int>(state.range(0)), 1, store.dataFolder());
    ZRReportTitles titles;
    titles.mainTitle = QStringLiteral("Kavlo Report");
    titles.subTitle = QStringLiteral("Summary Report");
    const QString path = folder.path() + QStringLiteral("/SummaryReport.pdf");
    for (auto _ : state) {
        SummaryReportPrintView report(store, ZRReportPaper::Letter, titles, ZRReportFilter());
        if (zrreport::writePdf(report, path, QStringLiteral("Kavlo Summary Report")))
            state.SkipWithError("the report was not written");
    }
}
BENCHMARK(BM_SummaryReportPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
