#pragma once
// A contact's `photo`: the picture's TIFF data as base64 text with no line breaks, "" for none.
// Pictures taken in for a contact are made 100 × 100 first.

#include <QImage>
#include <QString>

namespace zrcontactphoto {

inline constexpr int kSide = 100;

// The picture of a stored photo text; null when the text is empty, not base64 or not a picture.
QImage decode(const QString &photo);
// The stored text of a picture: "" for a null one.
QString encode(const QImage &image);

} // namespace zrcontactphoto
