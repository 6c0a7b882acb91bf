#pragma once
// Pictures made in code, for the tests that store, scale and show images.

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#ifdef QT_WIDGETS_LIB
#include "TestWait.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>
#endif

namespace kavlo::test {

// A picture of one colour.
inline QImage filledImage(const QColor &colour, const QSize &size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A picture of the shapes `draw` paints in `colour` (smooth edges, no outline) on a ground of
// `colour` made `lighter` per cent lighter.
template<class Draw>
QImage shapesOnLighterGround(const QColor &colour, const QSize &size, int lighter, Draw draw,
                             QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour.lighter(lighter));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    draw(painter);
    return image;
}

// Each of the red, green and blue parts of `actual` is within `tolerance` of `expected`'s.
inline bool colorNear(const QColor &actual, const QColor &expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Whether a pixel of `area` of `image` is near `colour`.
inline bool showsColour(const QImage &image, const QColor &colour, int tolerance, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (colorNear(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

// Whether a pixel of `image` is near `colour`.
inline bool showsColour(const QImage &image, const QColor &colour, int tolerance)
{
    return showsColour(image, colour, tolerance, image.rect());
}

// Writes `stored` as a JPEG file whose Exif orientation tag (1 to 8) says how to show it: 3 upside
// down, 6 turned a quarter to the right, 8 a quarter to the left. (The image writer does not write
// the tag: asked for a transformation it turns the pixels instead.)
inline bool writeTaggedJpeg(const QString &path, const QImage &stored, quint16 orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG") || !jpeg.startsWith("\xFF\xD8"))
        return false;
    // An Exif segment right after the start of image: one big-endian directory holding the one
    // tag 0x0112, a SHORT.
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif.append(char(orientation >> 8)).append(char(orientation & 0xFF)).append(QByteArray(6, '\0'));
    QByteArray segment("\xFF\xE1");
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF)).append(exif);
    jpeg.insert(2, segment);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

// Writes `upright` as a phone stores a photo taken upright: a JPEG of the picture turned a
// quarter to the left, tagged to be turned a quarter to the right when shown.
inline bool writeTaggedSidewaysJpeg(const QString &path, const QImage &upright)
{
    return writeTaggedJpeg(path, upright.transformed(QTransform().rotate(-90)), 6);
}

// Writes a PNG of one bit a pixel and a palette of two colours, as tools that squeeze a
// two-colour drawing or a stamped scan write it: `left` on the left half, `right` on the right.
inline bool writeTwoColourPng(const QString &path, const QSize &size, const QColor &left, const QColor &right)
{
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({left.rgb(), right.rgb()});
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? 0 : 1);
    return image.save(path, "PNG");
}

#ifdef QT_WIDGETS_LIB
// `widget` as it draws itself, in 32-bit RGB, for looking at its pixels.
inline QImage grabbedRgb(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `mime` dragged onto `view` and dropped there, as the desktop delivers a copy.
inline void sendDrop(QWidget *view, QMimeData &mime)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
}

// The same onto a view that takes pictures, back once the view took the drop in: a dropped
// picture file is read on a worker.
template<class View>
void dropOn(View *view, QMimeData &mime)
{
    sendDrop(view, mime);
    (void)waitUntil([&view] { return !view->isReadingDrop(); });
}

template<class View>
void dropOn(const QPointer<View> &view, QMimeData &mime)
{
    dropOn(view.data(), mime);
}
#endif

} // namespace kavlo::test
