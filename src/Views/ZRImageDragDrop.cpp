#include "Views/ZRImageDragDrop.h"
#include "Imaging/ZRImageScaling.h"

#include <QDrag>
#include <QDropEvent>
#include <QWidget>

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPdfDocument>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

namespace ZRImageDragDrop {

namespace {

const QSize FilePreviewSize(100, 140);
const int FileIconSize = 128;
// The picture of a dropped photo too large to read whole: ample for the views that show it and
// for the thumbnail made from it.
const QSize LargePictureBound(2048, 2048);

QString localImageFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    // Asked while a drag passes over: a named pipe's opening would hold the window until a writer came.
    QImageReader reader;
    ZRImage::pointAtRegularFile(reader, path);
    return reader.canRead() ? path : QString();
}

// The types under which a drag from another program may carry a picture's bytes, as the drag's
// data looks for them when asked for the picture: PNG first, then every type the image reader
// reads.
const QStringList &encodedPictureTypes()
{
    static const QStringList types = [] {
        QStringList found{QStringLiteral("image/png")};
        for (const QByteArray &format : QImageReader::supportedImageFormats()) {
            const QString type = QStringLiteral("image/") + QString::fromLatin1(format.toLower());
            if (!found.contains(type))
                found.append(type);
        }
        return found;
    }();
    return types;
}

// The start of a dragged-out file's name: the name given, as a file name the destination shows
// and can hold. No folder separator and no leading dot (a hidden file), and short enough for the
// file system's 255 bytes with the ending added, cut between letters.
QString dragFileStem(const QString &name)
{
    constexpr qsizetype LongestStemBytes = 200;
    QString stem = name;
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    qsizetype dots = 0;
    while (dots < stem.size() && stem.at(dots) == QLatin1Char('.'))
        ++dots;
    stem.remove(0, dots);
    // Every letter takes a byte at least: the cut starts there, so a long text costs little.
    if (stem.size() > LongestStemBytes)
        stem.truncate(LongestStemBytes);
    while (!stem.isEmpty() && (QFile::encodeName(stem).size() > LongestStemBytes || stem.back().isHighSurrogate()))
        stem.chop(1);
    return stem.trimmed().isEmpty() ? QStringLiteral("Picture") : stem;
}

// A drag's enter, its moves and its drop are taken as a copy, or refused by a view that takes no drops.
bool takeAsCopy(QDropEvent *event, bool allowDrop)
{
    if (!allowDrop) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

QImage pdfPreviewOfFile(const QString &path)
{
    if (!ZRImage::isPdfFile(path))
        return QImage();
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return QImage();
    const QSize page = document.pagePointSize(0).toSize().scaled(FilePreviewSize, Qt::KeepAspectRatio);
    const QImage rendered = document.render(0, page.expandedTo(QSize(1, 1)));
    if (rendered.isNull())
        return QImage();
    QImage preview(FilePreviewSize, QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    painter.drawImage((FilePreviewSize.width() - rendered.width()) / 2, (FilePreviewSize.height() - rendered.height()) / 2,
                      rendered);
    return preview;
}

QImage iconOfFile(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    return QFileIconProvider().icon(QFileInfo(path)).pixmap(FileIconSize, FileIconSize).toImage();
}

bool canReadImage(const QMimeData *mime)
{
    return mime && (mime->hasImage() || !localImageFile(mime).isEmpty());
}

CarriedPicture carriedPictureOfDrop(const QMimeData *mime)
{
    if (!mime || !mime->hasImage())
        return CarriedPicture();
    for (const QString &type : encodedPictureTypes())
        if (mime->hasFormat(type))
            if (QByteArray bytes = mime->data(type); !bytes.isEmpty())
                return CarriedPicture{bytes, QImage()};
    return CarriedPicture{QByteArray(), qvariant_cast<QImage>(mime->imageData())};
}

QImage readCarriedPicture(const CarriedPicture &carried, const QSize &bound)
{
    const QImage picture = carried.encoded.isEmpty() ? carried.picture : QImage::fromData(carried.encoded);
    return ZRImage::fittedWithin(picture, bound);
}

QString pictureFileOfDrop(const QMimeData *mime)
{
    return localImageFile(mime);
}

QImage readDroppedPicture(const QString &path, const QSize &bound)
{
    if (!bound.isEmpty())
        return ZRImage::readUprightWithin(path, bound);
    const QImage image = ZRImage::readUpright(path);
    // A photo above the image reader's allocation limit (some 33 megapixels) is not read
    // whole: a smaller picture of it still shows what was dropped.
    return image.isNull() ? ZRImage::readUprightWithin(path, LargePictureBound) : image;
}

QString droppedPath(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    // A web address's path names no file of this computer: a picture dragged from a web page is
    // taken as its pixels alone.
    const QUrl url = mime->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QMimeData *dragOutMimeData(const QImage &image, const QString &baseName, std::unique_ptr<QTemporaryDir> &folder)
{
    if (image.isNull())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setImageData(image);
    // A folder and a name of its own for every drag: the file lands beside the user's files
    // under a name no earlier drag used, and always holds the PNG its extension says.
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        return mime;
    QTemporaryFile file(folder->filePath(dragFileStem(baseName) + QStringLiteral("-XXXXXX.png")));
    file.setAutoRemove(false);
    if (file.open()) {
        QImageWriter writer(&file, "png");
        // The last piece waits in the file's buffer: a full disk refuses it only at the flush.
        if (writer.write(image) && file.flush()) {
            mime->setUrls({QUrl::fromLocalFile(file.fileName())});
        } else {
            file.close();
            file.remove();
        }
    }
    return mime;
}

QPixmap dragPixmap(const QImage &image, const QSize &size, qreal devicePixelRatio)
{
    // Scaled in the screen's pixels, whatever pixel ratio the picture was drawn for.
    const QImage picture = ZRImage::fittedForScreen(image, size, devicePixelRatio);
    QPixmap faded(picture.size());
    faded.setDevicePixelRatio(devicePixelRatio);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.5);
    painter.drawImage(0, 0, picture);
    return faded;
}

void startDrag(QWidget *source, const QImage &image, QMimeData *mime, const QPoint &hotSpot)
{
    if (!mime)
        return;
    auto *drag = new QDrag(source);
    drag->setMimeData(mime);
    drag->setPixmap(dragPixmap(image, source->size(), source->devicePixelRatioF()));
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void paintDropHighlight(QPainter &painter, const QRect &bounds)
{
    painter.setClipping(false);
    painter.setPen(QPen(Qt::gray, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(bounds).adjusted(2.5, 2.5, -2.5, -2.5));
}

bool acceptDragEnter(QDragEnterEvent *event, bool allowDrop)
{
    return takeAsCopy(event, allowDrop) && canReadImage(event->mimeData())
           && (event->possibleActions() & Qt::CopyAction);
}

void acceptDragMove(QDragMoveEvent *event, bool allowDrop)
{
    takeAsCopy(event, allowDrop);
}

bool acceptDrop(QDropEvent *event, bool allowDrop, const QObject *view)
{
    return takeAsCopy(event, allowDrop) && event->source() != view; // our own picture dropped back changes nothing
}

} // namespace ZRImageDragDrop
