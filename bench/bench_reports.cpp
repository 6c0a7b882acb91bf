// The item list report (grouped by location and category, with totals and a value column) made
// from the data set and written as a PDF: 1,000 items well under a second, 10,000 under ten.
// The comprehensive report, a page per item with its main photo (a 2400 x 1600 JPEG), written
// as a PDF.
// The main thread's share of the item list report at 10,000 and 100,000 items (see below).
// The summary report at 10,000 and 100,000 items: two pages, so its time is the reading of every
// item's value from the newest snapshot (which holds one for each item) and its place.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "ViewControllers/Reports/Print/ComprehensiveReportPrintView.h"
#include "ViewControllers/Reports/Print/ListReport.h"
#include "ViewControllers/Reports/Print/SummaryReportPrintView.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A data set of `items` items, each with one document, in a folder of its own, and the titles of
// the report `kind` names ("Item List Report").
struct ReportBench : BenchFolderStore
{
    ReportBench(int items, const QString &kind) : BenchFolderStore(items, 1), kind(kind)
    {
        titles.mainTitle = QStringLiteral("Kavlo Report");
        titles.subTitle = kind;
    }

    // Where the PDF goes: the kind without its spaces (ItemListReport.pdf).
    QString path() const { return folder.filePath(QString(kind).remove(QLatin1Char(' ')) + QStringLiteral(".pdf")); }

    // Lays out and writes a `Report` of the whole data set on Letter paper once a run; the number
    // of pages it had.
    template<class Report, class... Options>
    int writeEachRun(benchmark::State &state, const Options &...options)
    {
        int pages = 0;
        for (auto _ : state) {
            Report report(store, ZRReportPaper::Letter, titles, ZRReportFilter(), options...);
            if (zrreport::writePdf(report, path(), QStringLiteral("Kavlo ") + kind))
                state.SkipWithError("the report was not written");
            pages = report.totalPages();
        }
        return pages;
    }

    QString kind;
    ZRReportTitles titles;
};

void BM_ItemListReportPdf(benchmark::State &state)
{
    ReportBench bench(static_cast<int>(state.range(0)), QStringLiteral("Item List Report"));
    ZRListReportOptions options;
    options.includeTotalValue = true;
    options.includeValue = true;
    state.counters["pages"] = bench.writeEachRun<ListReport>(state, options);
}
BENCHMARK(BM_ItemListReportPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ComprehensiveReportPdf(benchmark::State &state)
{
    ReportBench bench(static_cast<int>(state.range(0)), QStringLiteral("Comprehensive Report"));
    // One camera-sized photo shared by every item's main document.
    const QString photo = bench.folder.filePath(QStringLiteral("photo.jpg"));
    QImage picture(2400, 1600, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 2400, 1600);
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(230, 190, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    picture.save(photo, "JPEG", 85);
    for (const auto &document : bench.store.appData->documents)
        document->path = photo;
    state.counters["pages"] = bench.writeEachRun<ComprehensiveReportPrintView>(
        state, ZRComprehensiveReportOptions{ZRReportSortByLocation, false, true, true});
    state.counters["MB"] = QFileInfo(bench.path()).size() / 1e6;
}
BENCHMARK(BM_ComprehensiveReportPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SummaryReportPdf(benchmark::State &state)
{
    ReportBench bench(static_cast<int>(state.range(0)), QStringLiteral("Summary Report"));
    bench.writeEachRun<SummaryReportPrintView>(state);
}
BENCHMARK(BM_SummaryReportPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the window stands still for when the Reports screen makes the item list report, at 10,000
// and 100,000 items: the copy of the data set the main thread takes (the report is made from it
// behind the overlay), against a yardstick that copies every item plainly, the least any copy of
// what the report reads costs. "ratio" is the copy's time divided by the yardstick's, both the
// minimum of the iterations; "before_ms" the report made on the main thread from the data set, as
// it was before the copy.
void BM_ItemListReportMainThreadAgainstItemCopies(benchmark::State &state)
{
    ReportBench bench(static_cast<int>(state.range(0)), QStringLiteral("Item List Report"));
    ZRReportRequest request;
    request.options = {{QStringLiteral("includeValue"), true}, {QStringLiteral("includeTotalValue"), true}};
    LeastTime best;
    LeastTime bestPlain;
    LeastTime bestBefore;
    for (auto _ : state) {
        Stopwatch watch;
        const zrreport::ZRReportSource source = zrreport::copyForReport(bench.store);
        benchmark::DoNotOptimize(source.model.get());
        best.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        watch.restart();
        {
            QList<QV_InventoryItemPtr> copies;
            copies.reserve(bench.store.appData->assetscat.size());
            for (const QV_InventoryItemPtr &item : std::as_const(bench.store.appData->assetscat))
                copies.append(std::make_shared<QV_InventoryItem>(*item));
            benchmark::DoNotOptimize(copies.size());
            // Timed before the copies go, as the report's copy is.
            bestPlain.keep(watch.seconds());
        }
        watch.restart();
        {
            QString error;
            const auto view = zrreport::makePrintView(bench.store, request, &error);
            benchmark::DoNotOptimize(view.get());
        }
        bestBefore.keep(watch.seconds());
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = best.ms();
    state.counters["plain_ms"] = bestPlain.ms();
    state.counters["ratio"] = best.seconds() / bestPlain.seconds();
    state.counters["before_ms"] = bestBefore.ms();
}
BENCHMARK(BM_ItemListReportMainThreadAgainstItemCopies)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
