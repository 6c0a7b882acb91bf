// Building the album's sections on the main thread, as every showing, search keystroke and
// option change does: 10,000 documents must be built and grouped in under 50 ms; 100,000 shows
// how it grows. The documents are shuffled against their items and given mixed names, so the
// lookups and the sort do their whole work. Then the Photos screen itself over those documents:
// opened, a save ("dataReFetched") while it shows and while it is hidden, and the arrow keys; and
// where a document stands, as the screen asks at each key, menu and selection.

#include "BenchDataSet.h"
#include "BenchMain.h"
#include "BenchTiming.h"
#include "Model/ZRAlbumSections.h"
#include "Model/ZRNotificationCenter.h"
#include "ViewControllers/Album/AAPLImageFile.h"
#include "ViewControllers/Album/AlbumCollectionView.h"
#include "ViewControllers/Album/AlbumViewController.h"
#include "Views/ZRAnimation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QSettings>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

struct BenchAlbum : BenchFolderStore
{
    explicit BenchAlbum(int documents) : BenchFolderStore(documents, 0)
    {
        std::mt19937 random(11);
        for (auto &document : store.appData->documents) {
            const int n = static_cast<int>(random() % 100000);
            document->name = QStringLiteral("%1 photo %2").arg(n % 2 ? "kitchen" : "Garden").arg(n);
        }
        std::shuffle(store.appData->documents.begin(), store.appData->documents.end(), random);
        // One item in ten has no room, one in twenty a room that no longer exists.
        for (int i = 0; i < store.appData->assetscat.size(); ++i) {
            if (i % 10 == 0)
                store.appData->assetscat[i]->roomID = QString();
            else if (i % 20 == 5)
                store.appData->assetscat[i]->roomID = QStringLiteral("gone-%1").arg(i % 3);
        }
    }
};

// Arguments: documents, grouping (0 none, 1 location, 2 category, 3 collection), sort (0 none,
// 1 document name, 2 item name).
void BM_AlbumBuild(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ZRAlbumOptions options = ZRAlbumOptions::fromStored(0, static_cast<int>(state.range(2)), 0,
                                                              static_cast<int>(state.range(1)));
    ZRAlbumSections sections;
    for (auto _ : state) {
        sections.load(bench.store, options, QString());
        benchmark::DoNotOptimize(sections.numberOfSections());
    }
    state.counters["sections"] = sections.numberOfSections();
    state.counters["documents"] = sections.totalItems();
}
BENCHMARK(BM_AlbumBuild)
    ->ArgNames({"documents", "groupBy", "sortOn"})
    ->Args({10000, 0, 0})
    ->Args({10000, 2, 0})
    ->Args({10000, 2, 1})
    ->Args({10000, 1, 2})
    ->Args({100000, 0, 0})
    ->Args({100000, 2, 1})
    ->Unit(benchmark::kMillisecond);

// A search keystroke over the document names, grouped and sorted.
void BM_AlbumSearch(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ZRAlbumOptions options = ZRAlbumOptions::fromStored(static_cast<int>(state.range(1)), 1, 0, 2);
    ZRAlbumSections sections;
    for (auto _ : state) {
        sections.load(bench.store, options, QStringLiteral("Garden"));
        benchmark::DoNotOptimize(sections.totalItems());
    }
    state.counters["shown"] = sections.totalItems();
}
BENCHMARK(BM_AlbumSearch)
    ->ArgNames({"documents", "byItemName"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// The keystrokes of a search typed into the album's field and erased again: the text grows a
// letter at a time to the whole word, then shrinks back to nothing, one keystroke a run (18 in
// all). The word of the search subject (0 document name, 1 item name) narrows the album from every
// document to a few in a hundred or less.
class Keystrokes
{
public:
    explicit Keystrokes(int searchSubject)
    {
        const QString word = searchSubject == 0 ? QStringLiteral("Photo 123") : QStringLiteral("Number 12");
        for (qsizetype length = 0; length <= word.size(); ++length)
            m_texts << word.left(length);
        for (qsizetype length = word.size() - 1; length > 0; --length)
            m_texts << word.left(length);
    }
    // The text after the next keystroke, and whether that keystroke typed a letter.
    QString next()
    {
        const QString &before = m_texts.at(m_at);
        m_at = (m_at + 1) % m_texts.size();
        m_typed = m_texts.at(m_at).size() > before.size();
        return m_texts.at(m_at);
    }
    bool typed() const { return m_typed; }

private:
    QStringList m_texts;
    qsizetype m_at = 0;
    bool m_typed = false;
};

// The mean time of the typing keystrokes and of the erasing ones.
class KeystrokeTimes
{
public:
    // The next keystroke of `keystrokes` handed to `keystroke` (with the text after it), timed as
    // the run's time.
    template<class Keystroke>
    void time(benchmark::State &state, Keystrokes &keystrokes, Keystroke &&keystroke)
    {
        const QString text = keystrokes.next();
        const Stopwatch stopwatch;
        keystroke(text);
        const double seconds = stopwatch.seconds();
        state.SetIterationTime(seconds);
        (keystrokes.typed() ? m_typing : m_erasing).add(seconds);
    }
    void report(benchmark::State &state) const
    {
        state.counters["type_ms"] = m_typing.ms();
        state.counters["erase_ms"] = m_erasing.ms();
    }

private:
    struct Mean
    {
        double sum = 0;
        int count = 0;
        void add(double seconds)
        {
            sum += seconds;
            ++count;
        }
        double ms() const { return count ? sum / count * 1e3 : 0; }
    };
    Mean m_typing;
    Mean m_erasing;
};

// The keystroke runs: 10,000 and 100,000 documents, each search subject, each options; two rounds
// of Keystrokes.
void keystrokeRuns(benchmark::internal::Benchmark *runs)
{
    runs->ArgNames({"documents", "byItemName", "options"})
        ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 1}})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(36);
}

// Arguments: documents, search subject, options (0 as a new user has them, 1 grouped by category
// and sorted by document name). Each run one keystroke of Keystrokes: the album built for the
// new text.
void BM_AlbumSearchKeystroke(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const int grouped = static_cast<int>(state.range(2));
    const ZRAlbumOptions options =
        ZRAlbumOptions::fromStored(static_cast<int>(state.range(1)), grouped, 0, grouped ? 2 : 0);
    Keystrokes keystrokes(static_cast<int>(state.range(1)));
    KeystrokeTimes times;
    ZRAlbumSections sections;
    sections.load(bench.store, options, QString());
    for (auto _ : state) {
        times.time(state, keystrokes, [&](const QString &text) {
            sections.load(bench.store, options, text);
            benchmark::DoNotOptimize(sections.totalItems());
        });
    }
    times.report(state);
}
BENCHMARK(BM_AlbumSearchKeystroke)->Apply(keystrokeRuns);

// Where a document stands, as the Photos screen asks at each arrow key, menu, selection and step
// of a popover following its slide. Arguments: documents, grouping (0 none, 2 category, sorted
// by document name). The documents asked for are spread over the whole album, one per run.
void BM_AlbumFindDocument(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const int groupBy = static_cast<int>(state.range(1));
    ZRAlbumSections sections;
    sections.load(bench.store, ZRAlbumOptions::fromStored(0, groupBy ? 1 : 0, 0, groupBy), QString());
    const auto &documents = bench.store.appData->documents;
    QStringList asked;
    for (int i = 0; i < 64; ++i)
        asked << documents.at(qsizetype(i) * documents.size() / 64)->ID;
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sections.indexOfDocument(asked.at(next)));
        next = (next + 1) % asked.size();
    }
    if (sections.indexOfDocument(asked.constLast()).first < 0)
        state.SkipWithError("a document was not found");
}
BENCHMARK(BM_AlbumFindDocument)
    ->ArgNames({"documents", "groupBy"})
    ->Args({10000, 0})
    ->Args({10000, 2})
    ->Args({100000, 0})
    ->Args({100000, 2})
    ->Unit(benchmark::kMicrosecond);

// The first look-up after a build (a save, a keystroke of the search): the document in the
// middle of the album ("first_ms", the minimum of the iterations; the build is not timed).
void BM_AlbumFirstFindAfterBuild(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const auto &documents = bench.store.appData->documents;
    const QString middle = documents.at(documents.size() / 2)->ID;
    ZRAlbumSections sections;
    LeastTime best;
    for (auto _ : state) {
        sections.load(bench.store, ZRAlbumOptions(), QString());
        const Stopwatch stopwatch;
        benchmark::DoNotOptimize(sections.indexOfDocument(middle));
        best.keepIterationTime(state, stopwatch.seconds());
    }
    state.counters["first_ms"] = best.ms();
}
BENCHMARK(BM_AlbumFirstFindAfterBuild)
    ->ArgNames({"documents"})
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The screen's options for a run: 0 as a new user has them (no grouping, no sort), 1 grouped by
// category and sorted by document name. Put back to the first when the run ends.
struct ScreenOptions
{
    explicit ScreenOptions(int kind)
    {
        QSettings settings;
        settings.setValue(ZRAlbumSettingKeys::sorting, kind == 1 ? 1 : 0);
        settings.setValue(ZRAlbumSettingKeys::groupBy, kind == 1 ? 2 : 0);
    }
    ~ScreenOptions()
    {
        QSettings settings;
        settings.remove(ZRAlbumSettingKeys::sorting);
        settings.remove(ZRAlbumSettingKeys::groupBy);
    }
};

// The screen drawn as the window shows it; the previews it asked for are let finish (off the
// clock: they are read on workers, and the files are not there).
QPixmap drawn(AlbumViewController &album)
{
    QPixmap pixmap = album.grab();
    benchmark::DoNotOptimize(pixmap.cacheKey());
    return pixmap;
}

void letPreviewsFinish()
{
    AAPLImageFile::previewLoadingOperationQueue()->waitForDone();
    QApplication::processEvents();
}

// The screen's runs: 10,000 and 100,000 documents, each with both options.
void screenSizesAndOptions(benchmark::internal::Benchmark *runs)
{
    runs->ArgNames({"documents", "options"})->Args({10000, 0})->Args({10000, 1})->Args({100000, 0})->Args({100000, 1});
}

// Arguments: documents, options (see ScreenOptions). The screen made, shown and drawn, as its
// section's first showing does ("open_ms", the minimum of the iterations).
void BM_AlbumScreenOpen(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ScreenOptions options(static_cast<int>(state.range(1)));
    LeastTime best;
    for (auto _ : state) {
        Stopwatch watch;
        AlbumViewController album(bench.store);
        album.resize(1280, 820);
        album.show();
        drawn(album);
        best.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        letPreviewsFinish();
        state.ResumeTiming();
    }
    state.counters["open_ms"] = best.ms();
}
BENCHMARK(BM_AlbumScreenOpen)
    ->Apply(screenSizesAndOptions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Arguments: documents, options, slides acted on (each document opened, shown in the file manager
// or asked about keeps its slide while it is in the album). A save while the screen shows: the
// notification and the drawing after it ("shown_ms"). Then the screen hidden behind another
// section: the notification alone ("hidden_ms", what each save on the Items screen costs), and the
// next showing with its drawing ("show_ms"). Each the minimum of the iterations.
void BM_AlbumScreenSave(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ScreenOptions options(static_cast<int>(state.range(1)));
    AlbumViewController album(bench.store);
    album.resize(1280, 820);
    album.show();
    drawn(album);
    const auto &documents = bench.store.appData->documents;
    for (int i = 0; i < state.range(2); ++i)
        album.slideForDocument(documents.at(i * (documents.size() / state.range(2)))->ID);
    letPreviewsFinish();
    LeastTime bestShown;
    LeastTime bestHidden;
    LeastTime bestShow;
    for (auto _ : state) {
        Stopwatch watch;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        drawn(album);
        bestShown.keepIterationTime(state, watch.seconds());
        state.PauseTiming();
        letPreviewsFinish();
        album.hide();
        watch.restart();
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        bestHidden.keep(watch.seconds());
        watch.restart();
        album.show();
        drawn(album);
        bestShow.keep(watch.seconds());
        letPreviewsFinish();
        state.ResumeTiming();
    }
    if (album.sections().totalItems() != state.range(0))
        state.SkipWithError("the screen does not show every document");
    state.counters["shown_ms"] = bestShown.ms();
    state.counters["hidden_ms"] = bestHidden.ms();
    state.counters["show_ms"] = bestShow.ms();
}
BENCHMARK(BM_AlbumScreenSave)
    ->ArgNames({"documents", "options", "slides"})
    ->Args({10000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 0, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Arguments: documents, options (see ScreenOptions). The arrow keys on the shown screen, from a
// slide in the middle of the album: right, then left, one key a run, each handled whole
// ("key_ms", the minimum of the iterations; the drawing after it is not timed).
void BM_AlbumArrowKey(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ScreenOptions options(static_cast<int>(state.range(1)));
    AlbumViewController album(bench.store);
    album.resize(1280, 820);
    album.show();
    drawn(album);
    const ZRAlbumSections &sections = album.sections();
    const int middleSection = sections.numberOfSections() / 2;
    const DocumentViewItem *middle =
        sections.itemAt(middleSection, sections.numberOfItemsInSection(middleSection) / 2);
    if (!middle) {
        state.SkipWithError("the album is empty");
        return;
    }
    AlbumCollectionView *slides = album.collectionView;
    slides->selectDocument(middle->DocumentID);
    letPreviewsFinish();
    LeastTime best;
    bool right = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        const Stopwatch stopwatch;
        QApplication::sendEvent(slides, &key);
        best.keepIterationTime(state, stopwatch.seconds());
        right = !right;
        QApplication::processEvents();
    }
    if (slides->selectedDocumentID() != middle->DocumentID)
        state.SkipWithError("the keys did not come back to the middle slide");
    state.counters["key_ms"] = best.ms();
}
BENCHMARK(BM_AlbumArrowKey)
    ->Apply(screenSizesAndOptions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// Arguments: documents, search subject, options (see ScreenOptions). The keystrokes of Keystrokes
// on the shown screen: the search handed over as its field's timer hands it, and the drawing
// after it ("type_ms", "erase_ms").
void BM_AlbumScreenSearchKeystroke(benchmark::State &state)
{
    BenchAlbum bench(static_cast<int>(state.range(0)));
    const ScreenOptions options(static_cast<int>(state.range(2)));
    QSettings().setValue(ZRAlbumSettingKeys::searchSubject, static_cast<int>(state.range(1)));
    AlbumViewController album(bench.store);
    album.resize(1280, 820);
    album.show();
    drawn(album);
    letPreviewsFinish();
    Keystrokes keystrokes(static_cast<int>(state.range(1)));
    KeystrokeTimes times;
    for (auto _ : state) {
        times.time(state, keystrokes, [&](const QString &text) {
            album.searchAction(text);
            drawn(album);
        });
        state.PauseTiming();
        letPreviewsFinish();
        state.ResumeTiming();
    }
    QSettings().remove(ZRAlbumSettingKeys::searchSubject);
    times.report(state);
}
BENCHMARK(BM_AlbumScreenSearchKeystroke)->Apply(keystrokeRuns);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv, [] { ZRAnimation::setInstant(true); });
}
