#include "Views/ZRViewDrawing.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zrdraw {

void arcThrough(QPainterPath &path, const QPointF &corner, const QPointF &towards, qreal radius)
{
    const QPointF start = path.currentPosition();
    const QPointF toStart = start - corner;
    const QPointF toEnd = towards - corner;
    const qreal lenStart = std::hypot(toStart.x(), toStart.y());
    const qreal lenEnd = std::hypot(toEnd.x(), toEnd.y());
    if (radius <= 0 || lenStart == 0 || lenEnd == 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF u1 = toStart / lenStart;
    const QPointF u2 = toEnd / lenEnd;
    const qreal cosAngle = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
    const qreal angle = std::acos(cosAngle); // between the two legs at the corner
    if (angle < 1e-9 || M_PI - angle < 1e-9) {
        path.lineTo(corner);
        return;
    }
    const qreal tangentDistance = radius / std::tan(angle / 2);
    const QPointF t1 = corner + u1 * tangentDistance;
    const QPointF t2 = corner + u2 * tangentDistance;
    QPointF bisector = u1 + u2;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const QPointF centre = corner + bisector * (radius / std::sin(angle / 2));

    path.lineTo(t1);
    // QPainterPath measures angles counter-clockwise with y pointing down.
    auto angleOf = [&](const QPointF &p) {
        return qRadiansToDegrees(std::atan2(-(p.y() - centre.y()), p.x() - centre.x()));
    };
    const qreal startAngle = angleOf(t1);
    qreal sweep = angleOf(t2) - startAngle;
    while (sweep > 180)
        sweep -= 360;
    while (sweep <= -180)
        sweep += 360;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
               startAngle, sweep);
}

QPainterPath roundedRectPath(const QRectF &rect, qreal radius)
{
    const QRectF inner = rect.adjusted(radius, radius, -radius, -radius);
    QPainterPath path;
    path.moveTo(inner.left(), rect.top());
    path.lineTo(inner.right(), rect.top());
    arcThrough(path, QPointF(rect.right(), rect.top()), QPointF(rect.right(), inner.top()), radius);
    path.lineTo(rect.right(), inner.bottom());
    arcThrough(path, QPointF(rect.right(), rect.bottom()), QPointF(inner.right(), rect.bottom()), radius);
    path.lineTo(inner.left(), rect.bottom());
    arcThrough(path, QPointF(rect.left(), rect.bottom()), QPointF(rect.left(), inner.bottom()), radius);
    path.lineTo(rect.left(), inner.top());
    arcThrough(path, QPointF(rect.left(), rect.top()), QPointF(inner.left(), rect.top()), radius);
    path.closeSubpath();
    return path;
}

namespace {

// One box-blur pass along a line of premultiplied ARGB pixels, `step` pixels apart: each pixel
// becomes the mean of the window around it, pixels beyond the ends counting as transparent.
// `mean` holds sum / window for every sum a window of bytes can reach (a look-up instead of four
// divisions a pixel); `line` has room for the line.
void boxBlurLine(QRgb *first, std::ptrdiff_t step, int length, int radius, const int *mean, QRgb *line)
{
    for (int i = 0; i < length; ++i)
        line[i] = first[i * step];
    int alpha = 0, red = 0, green = 0, blue = 0;
    auto add = [&](QRgb px) {
        alpha += qAlpha(px);
        red += qRed(px);
        green += qGreen(px);
        blue += qBlue(px);
    };
    auto remove = [&](QRgb px) {
        alpha -= qAlpha(px);
        red -= qRed(px);
        green -= qGreen(px);
        blue -= qBlue(px);
    };
    for (int i = 0; i < std::min(radius, length); ++i)
        add(line[i]);
    for (int i = 0; i < length; ++i) {
        if (i + radius < length)
            add(line[i + radius]);
        if ((alpha | red | green | blue) == 0) {
            // A window of transparent pixels only (most of a shadow's picture): its pixels stay
            // as they are up to where the window reaches the next pixel that is not transparent.
            int next = i + radius + 1;
            while (next < length && line[next] == 0)
                ++next;
            i = next - radius - 1;
            continue;
        }
        first[i * step] = qRgba(mean[red], mean[green], mean[blue], mean[alpha]);
        if (i >= radius)
            remove(line[i - radius]);
    }
}

// `passes` rounds of one horizontal and one vertical box-blur pass over premultiplied ARGB pixels.
void boxBlur(QImage &image, int radius, int passes)
{
    const int w = image.width();
    const int h = image.height();
    const int window = 2 * radius + 1;
    std::vector<int> mean(static_cast<size_t>(255 * window + 1));
    for (size_t sum = 0; sum < mean.size(); ++sum)
        mean[sum] = static_cast<int>(sum) / window;
    std::vector<QRgb> line(static_cast<size_t>(std::max(w, h)));
    // The pixels are reached through one pointer: scanLine() checks for sharing on every call.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y)
            boxBlurLine(reinterpret_cast<QRgb *>(bits + y * stride), 1, w, radius, mean.data(), line.data());
        for (int x = 0; x < w; ++x)
            boxBlurLine(reinterpret_cast<QRgb *>(bits) + x, stride / qsizetype(sizeof(QRgb)), h, radius, mean.data(),
                        line.data());
    }
}

} // namespace

void drawShadow(QPainter &painter, const QPainterPath &path, const QColor &shadowColor,
                qreal blurRadius, const QPointF &offset)
{
    if (!shadowColor.isValid() || shadowColor.alpha() == 0 || path.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pad = static_cast<int>(std::ceil(blurRadius)) + 2;
    const QRectF area = path.boundingRect().adjusted(-pad, -pad, pad, pad);
    QImage image((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter shadowPainter(&image);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        shadowPainter.translate(-area.topLeft());
        shadowPainter.fillPath(path, shadowColor);
    }
    // Three box passes approximate a Gaussian whose spread matches the blur radius.
    const qreal sigma = blurRadius * dpr / 2;
    const int boxRadius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    if (blurRadius > 0)
        boxBlur(image, boxRadius, 3);
    painter.drawImage(area.topLeft() + offset, image);
}

void drawFocusFrame(QPainter &painter, const QWidget &widget, const QRectF &bounds, qreal radius, qreal width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), width));
    painter.setBrush(Qt::NoBrush);
    const qreal half = width / 2;
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

QFont sansFont(qreal pointSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif);
    // Sizes are in points, which are our logical pixels.
    font.setPixelSize(qMax(1, qRound(pointSize)));
    font.setWeight(weight);
    return font;
}

} // namespace zrdraw
