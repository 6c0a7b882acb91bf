#include "Sync/ZRSyncThumbnail.h"

#include "Imaging/ZRImageScaling.h"

#include <QBuffer>
#include <QImageReader>

namespace zrsyncthumb {

QImage previewOfFile(const QString &path)
{
    return ZRImage::readUprightWithin(path, kPreviewSize);
}

QImage previewOfBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    return ZRImage::readUprightWithin(reader, kPreviewSize);
}

} // namespace zrsyncthumb
