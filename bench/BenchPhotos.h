#pragma once
// A folder of camera-sized photos (12-megapixel JPEGs) for the benchmarks that read many: one
// photo under `count` names, as hard links, so the reads cost what real photos cost while the
// disk holds one.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>

inline void writeLinkedPhotos(const QTemporaryDir &folder, int count)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QPainter painter(&photo);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QRect(1200, 800, 1600, 1400));
    painter.end();
    const QString first = folder.filePath(QStringLiteral("photo-0.jpg"));
    photo.save(first, "JPEG", 85);
    for (int i = 1; i < count; ++i)
        std::filesystem::create_hard_link(first.toStdString(),
                                          folder.filePath(QStringLiteral("photo-%1.jpg").arg(i)).toStdString());
}
