// The image editor over a 6000 x 4000 photo (24 megapixels, as a phone takes), in a 1280 x 900
// window: one step of the rotation slider, from the value's change to the picture painted again,
// the first painting after the window is resized a little, and a step of a drag on the window's
// edge. Each iteration's time is its own; "least_ms" is the quickest of them. The CPU time is the
// whole program's: Qt spreads the drawing of a large picture over its workers.

#include "BenchImageEditor.h"
#include "BenchMain.h"
#include "BenchShared.h"
#include "BenchTiming.h"
#include "ViewControllers/Documents/ZREditorImageView.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const QSize kPhotoSize(6000, 4000);

// Gradients under a few shapes, written as a JPEG: the editor reads it as any document's picture.
struct Photo
{
    Photo()
    {
        QImage photo(kPhotoSize, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, kPhotoSize.width(), kPhotoSize.height());
        sky.setColorAt(0, QColor(40, 90, 170));
        sky.setColorAt(1, QColor(230, 200, 120));
        painter.fillRect(photo.rect(), sky);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 9));
        for (int i = 0; i < 12; ++i) {
            painter.setBrush(QColor::fromHsv(i * 30, 180, 220));
            painter.drawEllipse(QRect(300 + i * 450, 600 + (i % 3) * 900, 700, 700));
        }
        painter.end();
        path = folder.filePath(QStringLiteral("photo.jpg"));
        photo.save(path, "JPEG", 90);
    }
    QTemporaryDir folder;
    QString path;
};

const QString &photoPath() { return sharedDataSet<Photo>().path; }

void runEventsFor(int ms)
{
    Stopwatch watch;
    while (watch.seconds() * 1e3 < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);
    }
}

// The editor over the photo, read and shown, the slider out.
struct EditorOnPhoto : BenchImageEditor
{
    EditorOnPhoto() : BenchImageEditor(photoPath())
    {
        editor.showImage();
        while (!editor.IKV->hasImage())
            runEventsFor(20);
        runEventsFor(100);
        editor.rotateBtnAction();
        runEventsFor(50);
    }
};

// The slider one degree further (sweeping -180 to 180 and back), and the picture painted.
void BM_SliderStep(benchmark::State &state)
{
    EditorOnPhoto fixture;
    DXImageEditor &editor = fixture.editor;
    QSlider &slider = *editor.sliderCtl;
    int direction = 1;
    const auto step = [&] {
        if (slider.value() + direction > slider.maximum() || slider.value() + direction < slider.minimum())
            direction = -direction;
        slider.setValue(slider.value() + direction);
        editor.IKV->repaint();
    };
    slider.setValue(30);
    step(); // whatever the first painting at this size makes is not a step's work
    LeastTime least;
    for (auto _ : state) {
        Stopwatch watch;
        step();
        least.keepIterationTime(state, watch.seconds());
    }
    state.counters["least_ms"] = least.ms();
    state.counters["picture_width"] = editor.IKV->imageSize().width();
    state.counters["view_width"] = editor.IKV->width();
}
BENCHMARK(BM_SliderStep)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The window a few pixels wider or narrower (as a drag on its edge makes it), the slider at 30
// degrees, and the picture painted at the new size.
void BM_PaintAfterResize(benchmark::State &state)
{
    EditorOnPhoto fixture;
    DXImageEditor &editor = fixture.editor;
    editor.sliderCtl->setValue(30);
    editor.IKV->repaint();
    int grow = 8;
    LeastTime least;
    for (auto _ : state) {
        grow = -grow;
        Stopwatch watch;
        editor.resize(editor.width() + grow, editor.height());
        editor.IKV->repaint();
        least.keepIterationTime(state, watch.seconds());
    }
    state.counters["least_ms"] = least.ms();
}
BENCHMARK(BM_PaintAfterResize)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A drag on the window's right edge: the editor narrowed six pixels at each step (as a drag gives
// sizes, about one per frame) down to 300 pixels less, then widened back, the slider at 30 degrees,
// and the picture painted at each size. No events are handled between the steps, as none wait
// long enough to run during a drag. "rest_ms" and "rest_cpu_ms" are the painting once a drag let go
// at a size of its own has rested.
void BM_WindowEdgeDragStep(benchmark::State &state)
{
    EditorOnPhoto fixture;
    DXImageEditor &editor = fixture.editor;
    editor.sliderCtl->setValue(30);
    editor.IKV->repaint();
    const int widest = editor.width();
    constexpr int kStep = 6;
    constexpr int kSteps = 50;
    int step = 0;
    LeastTime least;
    for (auto _ : state) {
        const int along = step % (2 * kSteps);
        const int width = widest - kStep * (along < kSteps ? along + 1 : 2 * kSteps - along - 1);
        ++step;
        Stopwatch watch;
        editor.resize(width, editor.height());
        editor.IKV->repaint();
        least.keepIterationTime(state, watch.seconds());
    }
    state.counters["least_ms"] = least.ms();
    state.counters["view_width"] = editor.IKV->width();
    // The drag let go halfway back: the rest is at a size that needs a copy of its own.
    editor.resize(widest - kStep * kSteps / 2, editor.height());
    editor.IKV->repaint();
    QThread::msleep(300);
    Stopwatch rest;
    const std::clock_t restCpu = std::clock();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    editor.IKV->repaint();
    state.counters["rest_ms"] = rest.seconds() * 1e3;
    state.counters["rest_cpu_ms"] = double(std::clock() - restCpu) * 1e3 / CLOCKS_PER_SEC;
}
BENCHMARK(BM_WindowEdgeDragStep)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    // Written once, before any timing.
    return runBenchmarksIn<QApplication>(argc, argv, [] { photoPath(); });
}
