/*
 * Leaves decoding, turning and shrinking to ZRImage, adding only the bound.
 */
#include "Sync/ZRSyncThumbnail.h"

#include "Imaging/ZRImageScaling.h"

namespace zrsyncthumb {

QImage previewOfFile(const QString &path)
{
    return ZRImage::readUprightWithin(path, kPreviewSize);
}

} // namespace zrsyncthumb
