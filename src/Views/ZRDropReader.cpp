#include "Views/ZRDropReader.h"

#include "Model/ZRText.h"
#include "Views/ZRImageDragDrop.h"
#include "Views/ZRProgressOverlay.h"

#include <QMimeData>

namespace {

// A dropped picture shows itself; anything else its file's preview.
ZRDropReader::Dropped completed(ZRDropReader::Dropped dropped)
{
    dropped.isPicture = !dropped.image.isNull();
    if (!dropped.isPicture)
        dropped.image = ZRImageDragDrop::previewOfFile(dropped.path);
    return dropped;
}

} // namespace

ZRDropReader::ZRDropReader() : m_state(std::make_shared<State>()) {}

void ZRDropReader::read(QWidget *view, const QMimeData *mime, Done done)
{
    Dropped dropped;
    dropped.image = ZRImageDragDrop::pictureOfDrop(mime);
    dropped.path = ZRImageDragDrop::droppedPath(mime);
    const QString file = dropped.image.isNull() ? ZRImageDragDrop::pictureFileOfDrop(mime) : QString();
    if (file.isEmpty()) {
        cancel(); // arriving at once, this drop is the last
        done(completed(dropped));
        return;
    }
    readFile(view, file, [dropped, done = std::move(done)](const QImage &picture) mutable {
        dropped.image = picture;
        done(completed(dropped));
    });
}

void ZRDropReader::readFile(QWidget *view, const QString &path, Read done)
{
    const quint64 reading = ++m_state->latest;
    m_state->reading = true;
    const std::weak_ptr<State> state = m_state;
    const QSize bound = m_bound;
    ZRProgressOverlay::run(
        view, zrText("Reading ..."), [path, bound] { return ZRImageDragDrop::readDroppedPicture(path, bound); },
        [state, reading, done = std::move(done)](const QImage &picture) {
            const std::shared_ptr<State> reader = state.lock();
            if (!reader || reading != reader->latest)
                return;
            reader->reading = false;
            done(picture);
        });
}

void ZRDropReader::cancel()
{
    ++m_state->latest;
    m_state->reading = false;
}
