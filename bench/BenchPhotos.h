#pragma once
// Camera-sized photos for the benchmarks: painted in code, and a folder of them (12-megapixel
// JPEGs) for the benchmarks that read many: one photo under `count` names, as hard links, so the
// reads cost what real photos cost while the disk holds one.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>

// A photo of `size`: a yellow ball (in `ball`) on a blue sky.
inline QImage paintedPhoto(const QSize &size, const QRect &ball)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QPainter painter(&photo);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(ball);
    painter.end();
    return photo;
}

inline void writeLinkedPhotos(const QTemporaryDir &folder, int count)
{
    const QImage photo = paintedPhoto(QSize(4000, 3000), QRect(1200, 800, 1600, 1400));
    const QString first = folder.filePath(QStringLiteral("photo-0.jpg"));
    photo.save(first, "JPEG", 85);
    for (int i = 1; i < count; ++i)
        std::filesystem::create_hard_link(first.toStdString(),
                                          folder.filePath(QStringLiteral("photo-%1.jpg").arg(i)).toStdString());
}
