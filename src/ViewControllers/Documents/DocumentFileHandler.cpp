#include "ViewControllers/Documents/DocumentFileHandler.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRRegularFiles.h"
#include "Views/ZRDrawingUtilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

// A picture read whole past the image reader's allocation limit (a large 16-bit scan: seconds to
// read) is kept until the main event loop turns again: the document popovers preview a chosen
// file twice in one go (the preview the thumbnail is made from, then a denser one for the screen)
// and read it once. Off the main thread it is read every time.
QImage wholePictureBeyondLimit(const QString &path)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return ZRImage::wholeUprightBeyondLimit(path);
    struct Kept
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QImage picture;
    };
    static Kept kept;
    const QFileInfo info(path);
    if (!kept.picture.isNull() && kept.path == path && kept.modified == info.lastModified() && kept.size == info.size())
        return kept.picture;
    const QImage picture = ZRImage::wholeUprightBeyondLimit(path);
    if (!picture.isNull()) {
        kept = Kept{path, info.lastModified(), info.size(), picture};
        QTimer::singleShot(0, app, [] { kept = Kept(); });
    }
    return picture;
}

// Not ZRImage::readUprightWithin, which cuts the fitted size down to whole pixels: here it is
// rounded to the nearest within a fractional bound, the size a document's stored preview has
// always had.
QImage readPicture(const QString &path, const QSizeF &maxSize)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    const QSize size = ZRImage::uprightSize(reader);
    QSize fitted;
    if (size.isValid() && !maxSize.isEmpty()) {
        fitted = ZRImageGeometry::fittedSize(size, maxSize, false);
        // Orientation tags turn the stored size; the size the reader decodes at must follow.
        QSize scaled = fitted;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            scaled.transpose();
        if (ZRImage::shrinksWhileRead(reader))
            reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    // Above the reader's allocation limit a PNG (a scan, a panorama) is refused whole: read into a
    // picture made for it, it previews as itself rather than as the file-type icon.
    if (image.isNull() && fitted.isValid())
        image = wholePictureBeyondLimit(path);
    return fitted.isValid() && !image.isNull() && image.size() != fitted ? ZRImage::scaledInFullColour(image, fitted) : image;
}

// A plain page with a folded corner and the file's extension, for types the theme has no icon for.
QImage drawnFileIcon(const QString &suffix, int side)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = side * 0.62, h = side * 0.8, fold = side * 0.16;
    const QRectF page((side - w) / 2, (side - h) / 2, w, h);
    zrdraw::drawFoldedPage(painter, page, fold, QPen(QColor(150, 150, 150), std::max(1.0, side / 100.0)), Qt::white,
                           QColor(225, 225, 225));
    if (!suffix.isEmpty()) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(6, side / 8));
        painter.setFont(font);
        painter.setPen(QColor(110, 110, 110));
        painter.drawText(page.adjusted(2, h * 0.45, -2, 0), Qt::AlignHCenter | Qt::AlignTop,
                         suffix.left(5).toUpper());
    }
    return icon;
}

// The preview drawn like a document icon: on white paper with a thin grey edge.
QImage framedAsIcon(const QImage &preview)
{
    const int margin = std::max(2, std::min(preview.width(), preview.height()) / 25);
    QImage framed(preview.size(), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(framed.rect(), Qt::white);
    painter.drawImage(framed.rect().adjusted(margin, margin, -margin, -margin), preview);
    painter.setPen(QColor(190, 190, 190));
    painter.drawRect(framed.rect().adjusted(0, 0, -1, -1));
    return framed;
}

} // namespace

DocumentFileHandler::DocumentFileHandler()
    : thumbNailSize(150, 210)
{
}

void DocumentFileHandler::cacheTheDocument(const QUrl &url, const QString &itemID)
{
    Q_UNUSED(itemID);
    sourceFileURL = url;
    if (url.isEmpty())
        return;
    const QString path = url.toLocalFile();
    thumbnail = getThumbnailFromFile2(path, thumbNailSize, false);
    // A device's size reads 0 (/dev/zero would be read for ever), and a named pipe's opening waits.
    QFile file(path);
    if (zrfile::openForReading(file) && file.size() <= kLargestCachedFile)
        cachedFile = file.readAll();
    else
        cachedFile.reset();
}

void DocumentFileHandler::createThumbnail(const QImage &image)
{
    thumbnail = imageByScalingProportionallyToSize(thumbNailSize, image);
}

QImage DocumentFileHandler::getThumbnailFromFile2(const QString &path, const QSizeF &size, bool asIcon)
{
    if (path.isEmpty())
        return QImage();
    const QImage preview = contentPreview(path, size);
    if (!preview.isNull())
        return asIcon ? framedAsIcon(preview) : preview;
    return iconForFile(path, size);
}

QImage DocumentFileHandler::contentPreview(const QString &path, const QSizeF &maxSize)
{
    if (!zrfile::isRegularFile(path))
        return QImage();
    bool isPdf = false;
    const QImage page = ZRImage::renderPdfFirstPage(path, maxSize, &isPdf);
    return isPdf ? page : readPicture(path, maxSize);
}

QImage DocumentFileHandler::iconForFile(const QString &path, const QSizeF &size)
{
    const QSize canvasSize = size.toSize();
    if (canvasSize.isEmpty())
        return QImage();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));

    const int side = std::min(canvasSize.width(), canvasSize.height());
    const QImage glyph = icon.isNull() ? drawnFileIcon(QFileInfo(path).suffix(), side)
                                       : icon.pixmap(QSize(side, side)).toImage();
    QImage canvas(canvasSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target((canvasSize.width() - side) / 2.0, (canvasSize.height() - side) / 2.0, side, side);
    painter.drawImage(target, glyph);
    return canvas;
}

QRectF DocumentFileHandler::proportionalRect(const QSizeF &source, const QSizeF &canvas)
{
    return ZRImageGeometry::proportionalFit(source, canvas);
}

QImage DocumentFileHandler::imageByScalingProportionallyToSize(const QSizeF &size, const QImage &source)
{
    return ZRImage::imageByScalingProportionallyToSize(source, size);
}

QImage DocumentFileHandler::thumbnailImageWithContentsOfURL(const QUrl &url, qreal width)
{
    QImage result;
    const QImage picture = ZRImage::readUpright(url.toLocalFile());
    if (!picture.isNull() && width > 0) {
        const int height = std::max(1, int(std::lround(width * picture.height() / picture.width())));
        result = QImage(int(std::lround(width)), height, QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(result.rect(), picture);
        painter.end();
        result.setText(QStringLiteral("Description"), QFileInfo(url.toLocalFile()).completeBaseName());
    }
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        QThread::sleep(2);
    return result;
}

std::optional<QVariantMap> DocumentFileHandler::metaDataDictionaryForFileAt(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QVariantMap metadata;
    metadata.insert(QStringLiteral("kMDItemPath"), info.absoluteFilePath());
    metadata.insert(QStringLiteral("kMDItemFSName"), info.fileName());
    metadata.insert(QStringLiteral("kMDItemDisplayName"), info.fileName());
    metadata.insert(QStringLiteral("kMDItemContentType"), type.name());
    metadata.insert(QStringLiteral("kMDItemKind"), type.comment());
    if (info.isFile())
        metadata.insert(QStringLiteral("kMDItemFSSize"), info.size());
    const QDateTime created = info.birthTime();
    if (created.isValid())
        metadata.insert(QStringLiteral("kMDItemFSCreationDate"), created);
    metadata.insert(QStringLiteral("kMDItemFSContentChangeDate"), info.lastModified());
    metadata.insert(QStringLiteral("kMDItemContentModificationDate"), info.lastModified());
    if (info.lastRead().isValid())
        metadata.insert(QStringLiteral("kMDItemLastUsedDate"), info.lastRead());
    return metadata;
}
