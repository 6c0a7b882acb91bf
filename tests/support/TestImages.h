#pragma once
// Pictures made in code, for the tests that store, scale and show images.

#include <QColor>
#include <QImage>
#include <QSize>

#ifdef QT_WIDGETS_LIB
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

#ifdef QT_WIDGETS_LIB
// `widget` as it draws itself, in 32-bit RGB, for looking at its pixels.
inline QImage grabbedRgb(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
#endif

} // namespace kavlo::test
