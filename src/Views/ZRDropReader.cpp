#include "Views/ZRDropReader.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRText.h"
#include "Views/ZRImageDragDrop.h"
#include "Views/ZRProgressOverlay.h"

#include <QMimeData>

namespace {

// What a worker made of a drop: the dropped picture, else a PDF's page; null: neither (a file's
// icon comes from the main thread).
struct DropImage
{
    QImage image;
    bool isPicture = false;
    static DropImage fromFailure(const QString &) { return DropImage(); }
};

} // namespace

ZRDropReader::ZRDropReader() : m_state(std::make_shared<State>()) {}

template<class Work, class Arrive>
void ZRDropReader::start(QWidget *view, Work work, Arrive arrive)
{
    const quint64 reading = ++m_state->latest;
    m_state->reading = true;
    const std::weak_ptr<State> state = m_state;
    ZRProgressOverlay::run(view, zrText("Reading ..."), std::move(work),
                           [state, reading, arrive = std::move(arrive)](const auto &made) mutable {
                               const std::shared_ptr<State> reader = state.lock();
                               if (!reader || reading != reader->latest)
                                   return;
                               reader->reading = false;
                               arrive(made);
                           });
}

void ZRDropReader::read(QWidget *view, const QMimeData *mime, Done done)
{
    Dropped dropped;
    dropped.path = ZRImageDragDrop::droppedPath(mime);
    ZRImageDragDrop::CarriedPicture carried = ZRImageDragDrop::carriedPictureOfDrop(mime);
    const QString pictureFile = carried.isNull() ? ZRImageDragDrop::pictureFileOfDrop(mime) : QString();
    if (carried.isNull() && pictureFile.isEmpty() && !ZRImage::isPdfFile(dropped.path)) {
        cancel(); // arriving at once, this drop is the last
        dropped.image = ZRImageDragDrop::iconOfFile(dropped.path);
        done(dropped);
        return;
    }
    start(
        view,
        [carried = std::move(carried), pictureFile, path = dropped.path, bound = m_bound] {
            DropImage made;
            made.image = carried.isNull() ? ZRImageDragDrop::readDroppedPicture(pictureFile, bound)
                                          : ZRImageDragDrop::readCarriedPicture(carried, bound);
            made.isPicture = !made.image.isNull();
            if (!made.isPicture)
                made.image = ZRImageDragDrop::pdfPreviewOfFile(path);
            return made;
        },
        [dropped, done = std::move(done)](const DropImage &made) mutable {
            dropped.isPicture = made.isPicture;
            dropped.image = made.image.isNull() ? ZRImageDragDrop::iconOfFile(dropped.path) : made.image;
            done(dropped);
        });
}

void ZRDropReader::readFile(QWidget *view, const QString &path, Read done)
{
    start(
        view, [path, bound = m_bound] { return ZRImageDragDrop::readDroppedPicture(path, bound); }, std::move(done));
}

void ZRDropReader::cancel()
{
    ++m_state->latest;
    m_state->reading = false;
}
