#include "Sync/ZRSyncThumbnail.h"

#include <QBuffer>
#include <QImageReader>

namespace zrsyncthumb {

namespace {

QImage previewFrom(QImageReader &reader)
{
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

} // namespace

QImage previewOfFile(const QString &path)
{
    QImageReader reader(path);
    return previewFrom(reader);
}

QImage previewOfBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    return previewFrom(reader);
}

} // namespace zrsyncthumb
