#pragma once
// The preview of a photo received from the phone, from which its thumbnail is made.

#include <QImage>
#include <QSize>
#include <QString>

namespace zrsyncthumb {

// The bound of a file's preview.
inline constexpr QSize kPreviewSize(150, 210);

// The picture of an image file turned upright and scaled down, keeping its proportions, to fit
// within kPreviewSize. Null when the file holds no readable image.
QImage previewOfFile(const QString &path);

} // namespace zrsyncthumb
