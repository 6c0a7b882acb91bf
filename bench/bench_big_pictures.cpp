// How long the window stands still while a camera-sized picture (an 8000 x 8000 JPEG) is taken in:
// dropped on the document popover's preview, dropped on a contact's photo, read by the image
// editor, and turned a quarter there and applied; and while a drop carries a camera-sized picture
// as data (a 6000 x 4000 PNG from another program) or names a PDF of many scanned pages. The time
// reported is the longest stretch the main thread spent away from its event loop (the freeze)
// between the action and the arrival of its result; the counter "drop_handler_ms" is the time
// the action itself took (the drop handler), "until_result_ms" the whole wait for the result.

#include "BenchFreeze.h"
#include "BenchImageEditor.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "BenchShared.h"
#include "ForeignPictureDrag.h"
#include "Model/ZRData.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "ViewControllers/Documents/ZREditorImageView.h"
#include "ViewControllers/Organisers/EditContact.h"
#include "Views/DragDropImageView.h"
#include "Views/DXAvatarImageView.h"
#include "Views/KWTPopover.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 8000;

struct BigPhoto
{
    BigPhoto()
    {
        path = folder.filePath(QStringLiteral("big.jpg"));
        paintedPhoto(QSize(kSide, kSide), QRect(kSide / 4, kSide / 5, kSide / 2, kSide / 2)).save(path, "JPEG", 85);
    }
    QTemporaryDir folder;
    QString path;
};

const QString &bigPhoto() { return sharedDataSet<BigPhoto>().path; }

// A camera's picture as another program offers it in a drag: PNG bytes, not a file.
struct CarriedPhoto
{
    CarriedPhoto()
        : png(kavlo::test::ForeignPictureDrag::pngBytes(paintedPhoto(QSize(6000, 4000), QRect(1000, 600, 4000, 2800))))
    {
    }
    QByteArray png;
};

const QByteArray &carriedPhoto() { return sharedDataSet<CarriedPhoto>().png; }

// A scanned manual of 30 pages.
struct ManyPagePdf
{
    ManyPagePdf()
    {
        path = folder.filePath(QStringLiteral("manual.pdf"));
        writeScannedManual(path, 30);
    }
    QTemporaryDir folder;
    QString path;
};

const QString &manyPagePdf() { return sharedDataSet<ManyPagePdf>().path; }

void report(benchmark::State &state, const Timing &timing, double &totalMs)
{
    state.SetIterationTime(timing.freezeMs / 1e3);
    totalMs += timing.totalMs;
}

// The same, keeping the drop handler's time too.
void report(benchmark::State &state, const Timing &timing, double &totalMs, double &handlerMs)
{
    report(state, timing, totalMs);
    handlerMs += timing.handlerMs;
}

void drop(QWidget *view, QMimeData &mime)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
}

void dropFile(QWidget *view, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    drop(view, mime);
}

void dropCarriedPhoto(QWidget *view)
{
    kavlo::test::ForeignPictureDrag mime(carriedPhoto());
    drop(view, mime);
}

// The document popover's preview, in a window of its own, taking what `dropOnto` drops.
template<class Drop>
void timeDropsOnDocumentPreview(benchmark::State &state, Drop dropOnto)
{
    QWidget window;
    auto *view = new DragDropImageView(&window);
    (new QVBoxLayout(&window))->addWidget(view);
    window.resize(400, 400);
    window.show();
    int results = 0;
    QObject::connect(view, &DragDropImageView::dropComplete, view, [&results] { ++results; });
    double totalMs = 0;
    double handlerMs = 0;
    for (auto _ : state) {
        const int before = results;
        view->clear();
        report(state, measure([&] { dropOnto(view); }, [&] { return results > before; }), totalMs, handlerMs);
    }
    state.counters["until_result_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["drop_handler_ms"] = benchmark::Counter(handlerMs, benchmark::Counter::kAvgIterations);
}

// A camera's photo file.
void BM_DropOnDocumentPreview(benchmark::State &state)
{
    timeDropsOnDocumentPreview(state, [](QWidget *view) { dropFile(view, bigPhoto()); });
}
BENCHMARK(BM_DropOnDocumentPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The contact editor's photo: what `dropOnto` drops becomes the contact's picture.
template<class Drop>
void timeDropsOnContactPhoto(benchmark::State &state, Drop dropOnto)
{
    QTemporaryDir folder;
    ZRData store(folder.path());
    store.appData = std::make_shared<ZRM_Model>();
    EditContact editor(store);
    editor.setValues();
    editor.show();
    double totalMs = 0;
    double handlerMs = 0;
    for (auto _ : state) {
        editor.deleteImageClick();
        report(state, measure([&] { dropOnto(editor.photoCtl); }, [&] { return !editor.photoCtl->avImage().isNull(); }),
               totalMs, handlerMs);
    }
    state.counters["until_result_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["drop_handler_ms"] = benchmark::Counter(handlerMs, benchmark::Counter::kAvgIterations);
}

// A camera's photo file.
void BM_DropOnContactPhoto(benchmark::State &state)
{
    timeDropsOnContactPhoto(state, [](QWidget *view) { dropFile(view, bigPhoto()); });
}
BENCHMARK(BM_DropOnContactPhoto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A picture carried by the drag, not a file: the popover keeps it as the document's picture.
void BM_CarriedPictureOnDocumentPreview(benchmark::State &state)
{
    timeDropsOnDocumentPreview(state, [](QWidget *view) { dropCarriedPhoto(view); });
}
BENCHMARK(BM_CarriedPictureOnDocumentPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A PDF file: the preview shows its first page.
void BM_PdfOnDocumentPreview(benchmark::State &state)
{
    timeDropsOnDocumentPreview(state, [](QWidget *view) { dropFile(view, manyPagePdf()); });
}
BENCHMARK(BM_PdfOnDocumentPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A picture carried by the drag onto a contact's photo.
void BM_CarriedPictureOnContactPhoto(benchmark::State &state)
{
    timeDropsOnContactPhoto(state, [](QWidget *view) { dropCarriedPhoto(view); });
}
BENCHMARK(BM_CarriedPictureOnContactPhoto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
    return runBenchmarksIn<QApplication>(argc, argv, [] {
        bigPhoto();
        carriedPhoto();
        manyPagePdf();
    });
}
