/*
 * Turns a drop or a picked file into one result for the view. read() takes what it needs from the
 * mime data first, then either answers at once with a file icon or hands the decoding to
 * m_reading, whose second function completes the result. readFile() goes through the same
 * m_reading, which is why a drop and a pick replace each other.
 */
#include "Views/ZRDropReader.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRText.h"
#include "Views/ZRImageDragDrop.h"

#include <QMimeData>

namespace {

// What a worker made of a drop: the dropped picture, else a PDF's page; null: neither (a file's
// icon comes from the main thread).
struct DropImage
{
    QImage image;
    bool isPicture = false;
    // Drops the failure's text and gives a null image, which read() turns into the file's icon.
    static DropImage fromFailure(const QString &) { return DropImage(); }
};

} // namespace

void ZRDropReader::read(QWidget *view, const QMimeData *mime, Done done)
{
    Dropped dropped;
    dropped.path = ZRImageDragDrop::droppedPath(mime);
    ZRImageDragDrop::CarriedPicture carried = ZRImageDragDrop::carriedPictureOfDrop(mime);
    // A carried picture wins; the file is looked for when the drag carries none.
    const QString pictureFile = carried.isNull() ? ZRImageDragDrop::pictureFileOfDrop(mime) : QString();
    if (carried.isNull() && pictureFile.isEmpty() && !ZRImage::isPdfFile(dropped.path)) {
        cancel(); // arriving at once, this drop is the last
        dropped.image = ZRImageDragDrop::iconOfFile(dropped.path);
        done(dropped);
        return;
    }
    // The worker gets copies of the path and bound, so it touches neither the mime data nor this
    // object.
    m_reading.start(
        view, zrText("Reading ..."),
        [carried = std::move(carried), pictureFile, path = dropped.path, bound = m_bound] {
            DropImage made;
            // The PDF preview is tried when no picture could be decoded, including a carried one
            // that failed.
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

// Unlike read() there is no fallback to a preview or icon: a null picture reaches `done` as it is.
void ZRDropReader::readFile(QWidget *view, const QString &path, Read done)
{
    m_reading.start(
        view, zrText("Reading ..."),
        [path, bound = m_bound] { return ZRImageDragDrop::readDroppedPicture(path, bound); }, std::move(done));
}

void ZRDropReader::cancel()
{
    m_reading.cancel();
}
