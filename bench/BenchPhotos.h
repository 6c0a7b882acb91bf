#pragma once
// Camera-sized photos for the benchmarks: painted in code, and a folder of them (12-megapixel
// JPEGs) for the benchmarks that read many: one photo under `count` names, as hard links, so the
// reads cost what real photos cost while the disk holds one; and a PDF of scanned pages.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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

// A scanned manual of `pages` pages: each page a picture of the paper (200 dpi), with its text.
inline void writeScannedManual(const QString &path, int pages)
{
    QImage scan(1700, 2200, QImage::Format_RGB32);
    scan.fill(QColor(246, 244, 236));
    QPainter scanPainter(&scan);
    for (int line = 0; line < 60; ++line)
        scanPainter.fillRect(150, 200 + line * 32, 1200 + (line * 97) % 250, 14, QColor(40, 40, 48));
    scanPainter.end();
    QPdfWriter writer(path);
    QPainter painter(&writer);
    const QRect page(0, 0, writer.width(), writer.height());
    for (int number = 0; number < pages; ++number) {
        if (number > 0)
            writer.newPage();
        painter.drawImage(page, scan);
        painter.drawText(page.adjusted(400, 400, 0, 0), QStringLiteral("Page %1 of the manual").arg(number + 1));
    }
}
