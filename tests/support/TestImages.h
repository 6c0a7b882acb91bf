#pragma once
// Pictures made in code, for the tests that store, scale and show images.

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QString>
#include <QTransform>

#ifdef QT_WIDGETS_LIB
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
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

// Each of the red, green and blue parts of `actual` is within `tolerance` of `expected`'s.
inline bool colorNear(const QColor &actual, const QColor &expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Writes `upright` as a phone stores a photo taken upright: a JPEG of the picture turned a
// quarter to the left, tagged to be turned a quarter to the right when shown.
inline bool writeTaggedSidewaysJpeg(const QString &path, const QImage &upright)
{
    QImageWriter writer(path, "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    return writer.write(upright.transformed(QTransform().rotate(-90)).convertToFormat(QImage::Format_RGB32));
}

#ifdef QT_WIDGETS_LIB
// `widget` as it draws itself, in 32-bit RGB, for looking at its pixels.
inline QImage grabbedRgb(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `mime` dragged onto `view` and dropped there, as the desktop delivers a copy.
inline void dropOn(QWidget *view, QMimeData &mime)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
}
#endif

} // namespace kavlo::test
