#include "ZRSyncThumbnail.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace zrsyncthumb {

QImage previewOfFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // Decode straight at the small size; the bound applies to the upright picture.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize upright = turned ? stored.transposed() : stored;
        if (upright.width() > kPreviewSize.width() || upright.height() > kPreviewSize.height()) {
            const QSize scaled = upright.scaled(kPreviewSize, Qt::KeepAspectRatio);
            reader.setScaledSize(turned ? scaled.transposed() : scaled);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Some formats ignore the scaled size; make sure of the bound.
    if (image.width() > kPreviewSize.width() || image.height() > kPreviewSize.height())
        image = image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QRectF fittedRect(QSizeF picture, QSizeF canvas)
{
    if (picture == canvas || picture.isEmpty())
        return QRectF(QPointF(0, 0), canvas);
    const double widthFactor = canvas.width() / picture.width();
    const double heightFactor = canvas.height() / picture.height();
    const double scale = qMin(widthFactor, heightFactor);
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    if (widthFactor < heightFactor)
        return QRectF(QPointF(0, (canvas.height() - drawn.height()) * 0.5), drawn);
    if (heightFactor < widthFactor)
        return QRectF(QPointF((canvas.width() - drawn.width()) * 0.5, 0), drawn);
    return QRectF(QPointF(0, 0), drawn);
}

QImage fittedIntoCanvas(const QImage &picture, QSize canvas)
{
    if (picture.isNull())
        return {};
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(picture.size(), canvas), picture);
    painter.end();
    return out;
}

QImage thumbnailFromPreview(const QImage &preview)
{
    if (preview.height() > kThumbnailSize.height() || preview.width() > kThumbnailSize.width())
        return fittedIntoCanvas(preview, kThumbnailSize);
    return preview;
}

bool writeJpeg(const QImage &image, const QString &path, QString *error)
{
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(50);
    if (!writer.write(opaque)) {
        if (error)
            *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zrsyncthumb
