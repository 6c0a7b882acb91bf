#pragma once
// What the picture views that take drops and give drags share (the avatar of a person, the
// preview of a document): reading a picture or a file out of a drop, the picture of a dropped
// file that is not an image, and the drag of a view's picture out as a PNG file.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>

class QMimeData;
class QTemporaryDir;

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QObject;
class QPainter;
class QPoint;
class QRect;
class QWidget;

namespace ZRImageDragDrop {

// A dropped file that is not a picture shows as this: a PDF's first page fitted into 100 x 140,
// any other file its icon at 128 x 128.
// The PDF's page; null when the file is no readable PDF. Any thread may call it.
QImage pdfPreviewOfFile(const QString &path);
// The file's icon, from the desktop's icon theme; null for no path. Main thread only: the theme
// and its pictures are shared with the window.
QImage iconOfFile(const QString &path);

// The drop carries a picture, or the address of a local file that reads as one.
bool canReadImage(const QMimeData *mime);
// What a drop shows, in this order (ZRDropReader puts them together): the picture the drag
// carries, else the picture file it names, else the preview of the file it names.
// The picture the drag carries, taken out of the drag's data, which goes with the drop. Another
// program's picture comes as a file's bytes (PNG first), which the drag's data would decode on
// the spot when asked for the picture: only the bytes are taken, and decoded by
// readCarriedPicture. A picture of this program's own drag is taken as it is.
struct CarriedPicture
{
    QByteArray encoded;
    QImage picture;
    bool isNull() const { return encoded.isEmpty() && picture.isNull(); }
};
// None when the drag carries no picture. Main thread only.
CarriedPicture carriedPictureOfDrop(const QMimeData *mime);
// The carried picture, decoded as the drag's data decodes it, and fitted within `bound` when that
// is not empty. Null when it cannot be decoded. Any thread may call it.
QImage readCarriedPicture(const CarriedPicture &carried, const QSize &bound);
// The local file the drop's first address names when it reads as a picture; null otherwise.
QString pictureFileOfDrop(const QMimeData *mime);
// The picture of a dropped picture file, upright: within `bound` when that is not empty, else
// whole, or fitted into 2048 x 2048 when it is too large to read whole. Null when it cannot be
// read. Any thread may call it.
QImage readDroppedPicture(const QString &path, const QSize &bound);
// The local file the drop's first address names; null when it names none.
QString droppedPath(const QMimeData *mime);

// A drag of `image` out of a view: the picture itself, and the picture as a PNG file with a
// name of its own ("<baseName>-XXXXXX.png") in a new temporary folder that `folder` keeps until
// the next drag. Null for a null picture. The caller owns the result.
QMimeData *dragOutMimeData(const QImage &image, const QString &baseName, std::unique_ptr<QTemporaryDir> &folder);
// The picture at half opacity, fitted to `size` (logical pixels) on a screen of `devicePixelRatio`,
// as the drag shows it.
QPixmap dragPixmap(const QImage &image, const QSize &size, qreal devicePixelRatio);
// Runs the drag of `image` out of `source` as a copy carrying `mime` (taken over; nothing
// happens when it is null), the faded picture held at `hotSpot`.
void startDrag(QWidget *source, const QImage &image, QMimeData *mime, const QPoint &hotSpot);

// The grey frame of a view while a picture is dragged over it, inside `bounds`.
void paintDropHighlight(QPainter &painter, const QRect &bounds);

// The answers of every view that takes dropped pictures. A drag is accepted as a copy only while
// the view allows drops; acceptDragEnter says whether the view should light up for it, and
// acceptDrop whether the view takes the drop (never its own picture dropped back).
bool acceptDragEnter(QDragEnterEvent *event, bool allowDrop);
void acceptDragMove(QDragMoveEvent *event, bool allowDrop);
bool acceptDrop(QDropEvent *event, bool allowDrop, const QObject *view);

} // namespace ZRImageDragDrop
