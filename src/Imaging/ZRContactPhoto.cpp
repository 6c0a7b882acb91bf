#include "Imaging/ZRContactPhoto.h"

#include <QBuffer>
#include <QByteArray>

namespace zrcontactphoto {

QImage decode(const QString &photo)
{
    if (photo.isEmpty())
        return QImage();
    // Photos from older files may be wrapped in lines.
    QByteArray text = photo.toLatin1();
    text.replace('\n', QByteArray()).replace('\r', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return QImage();
    return QImage::fromData(decoded.decoded);
}

QString encode(const QImage &image)
{
    // No photo is the empty text, which the data file keeps as "" (a null text would be null).
    const QString none = QStringLiteral("");
    if (image.isNull())
        return none;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "TIFF"))
        return none;
    return QString::fromLatin1(data.toBase64());
}

} // namespace zrcontactphoto
