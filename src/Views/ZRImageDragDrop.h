#pragma once
// What the picture views that take drops and give drags share (the avatar of a person, the
// preview of a document): reading a picture or a file out of a drop, the picture of a dropped
// file that is not an image, and the drag of a view's picture out as a PNG file.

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
QImage previewOfFile(const QString &path);

// The drop carries a picture, or the address of a local file that reads as one.
bool canReadImage(const QMimeData *mime);
// What a drop shows, in this order (ZRDropReader puts them together): the picture the drag
// carries, else the picture file it names, else the preview of the file it names.
// The picture the drag carries itself; null when it carries none.
QImage pictureOfDrop(const QMimeData *mime);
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
