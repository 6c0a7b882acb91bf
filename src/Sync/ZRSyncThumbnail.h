#pragma once
// The thumbnail of a photo received from the phone. Kept private to the sync server until the
// shared image helpers take over.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace zrsyncthumb {

// The bound of a file's preview, and of a stored thumbnail.
inline constexpr QSize kPreviewSize(150, 210);
inline constexpr QSize kThumbnailSize(229, 280);

// The picture of an image file turned upright and scaled down, keeping its proportions, to fit
// within kPreviewSize. Null when the file holds no readable image.
QImage previewOfFile(const QString &path);

// Where a w x h picture is drawn when fitted proportionally and centred into `canvas`.
QRectF fittedRect(QSizeF picture, QSizeF canvas);

// The picture fitted into an image of exactly `canvas`, the margins transparent.
QImage fittedIntoCanvas(const QImage &picture, QSize canvas);

// A preview above kThumbnailSize is fitted into it; a smaller one stays as it is.
QImage thumbnailFromPreview(const QImage &preview);

// Writes JPEG at quality 50 atomically; transparent parts become white. False with *error set.
bool writeJpeg(const QImage &image, const QString &path, QString *error);

} // namespace zrsyncthumb
