// How long the window stands still while a camera-sized picture (an 8000 x 8000 JPEG) is taken in:
// dropped on the document popover's preview, dropped on a contact's photo, read by the image
// editor, and turned a quarter there and applied. The time reported is the longest stretch the
// main thread spent away from its event loop (the freeze) between the action and the arrival of
// its result; the counter "until_result_ms" is the whole wait for the result.

#include "BenchImageEditor.h"
#include "BenchMain.h"
#include "BenchShared.h"
#include "Model/ZRData.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "ViewControllers/Documents/ZREditorImageView.h"
#include "ViewControllers/Organisers/EditContact.h"
#include "Views/DragDropImageView.h"
#include "Views/DXAvatarImageView.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kSide = 8000;

struct BigPhoto
{
    BigPhoto()
    {
        QImage photo(kSide, kSide, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        QPainter painter(&photo);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(QRect(kSide / 4, kSide / 5, kSide / 2, kSide / 2));
        painter.end();
        path = folder.filePath(QStringLiteral("big.jpg"));
        photo.save(path, "JPEG", 85);
    }
    QTemporaryDir folder;
    QString path;
};

const QString &bigPhoto() { return sharedDataSet<BigPhoto>().path; }

struct Timing
{
    double freezeMs = 0;
    double totalMs = 0;
};

// Runs `action`, then the event loop until `done()`, noting the longest time between two returns
// to the loop: what `action` itself took counts as one.
template<class Action, class Done>
Timing measure(Action action, Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    const auto note = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    action();
    note();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        note();
        QThread::usleep(100);
        last = clock.nsecsElapsed(); // the pause is the loop's own, not a freeze
    }
    // What is left to draw once the result is there.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    note();
    return Timing{double(longest) / 1e6, double(clock.nsecsElapsed()) / 1e6};
}

void report(benchmark::State &state, const Timing &timing, double &totalMs)
{
    state.SetIterationTime(timing.freezeMs / 1e3);
    totalMs += timing.totalMs;
}

void dropFile(QWidget *view, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
}

// The document popover's preview, in a window of its own.
void BM_DropOnDocumentPreview(benchmark::State &state)
{
    QWidget window;
    auto *view = new DragDropImageView(&window);
    (new QVBoxLayout(&window))->addWidget(view);
    window.resize(400, 400);
    window.show();
    int results = 0;
    QObject::connect(view, &DragDropImageView::dropComplete, view, [&results] { ++results; });
    double totalMs = 0;
    for (auto _ : state) {
        const int before = results;
        view->clear();
        report(state, measure([&] { dropFile(view, bigPhoto()); }, [&] { return results > before; }), totalMs);
    }
    state.counters["until_result_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DropOnDocumentPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The contact editor's photo: the dropped file becomes the contact's picture.
void BM_DropOnContactPhoto(benchmark::State &state)
{
    QTemporaryDir folder;
    ZRData store(folder.path());
    store.appData = std::make_shared<ZRM_Model>();
    EditContact editor(store);
    editor.setValues();
    editor.show();
    double totalMs = 0;
    for (auto _ : state) {
        editor.deleteImageClick();
        report(state,
               measure([&] { dropFile(editor.photoCtl, bigPhoto()); },
                       [&] { return !editor.photoCtl->avImage().isNull(); }),
               totalMs);
    }
    state.counters["until_result_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DropOnContactPhoto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The editor reads the document's picture whole.
void BM_EditorReads(benchmark::State &state)
{
    BenchImageEditor fixture(bigPhoto());
    DXImageEditor &editor = fixture.editor;
    double totalMs = 0;
    for (auto _ : state) {
        editor.showEmptyImage();
        report(state, measure([&] { editor.showImage(); }, [&] { return editor.IKV->hasImage(); }), totalMs);
    }
    state.counters["until_result_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorReads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The slider to a quarter turn, then Apply: the turned picture becomes the picture.
void BM_EditorRotates(benchmark::State &state)
{
    BenchImageEditor fixture(bigPhoto());
    DXImageEditor &editor = fixture.editor;
    editor.showImage();
    (void)measure([] {}, [&] { return editor.IKV->hasImage(); });
    double totalMs = 0;
    for (auto _ : state) {
        editor.rotateBtnAction();
        report(state,
               measure(
                   [&] {
                       editor.sliderCtl->setValue(90);
                       editor.cropConfirmAction();
                   },
                   [&] { return editor.IKV->rotationAngle() == 0.0 && !editor.isRotating(); }),
               totalMs);
    }
    state.counters["until_result_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorRotates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Written once, before any timing.
    return runBenchmarksIn<QApplication>(argc, argv, [] { bigPhoto(); });
}
