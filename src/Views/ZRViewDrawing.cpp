#include "Views/ZRViewDrawing.h"

#include <QApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QtMath>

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

// One horizontal and one vertical box-blur pass over premultiplied ARGB pixels.
void boxBlur(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<size_t>(std::max(w, h)));
    auto blurLine = [&](auto pixelAt, int length) {
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = *pixelAt(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb px = line[static_cast<size_t>(i)];
            sum[0] += sign * qAlpha(px);
            sum[1] += sign * qRed(px);
            sum[2] += sign * qGreen(px);
            sum[3] += sign * qBlue(px);
        };
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            *pixelAt(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    };
    // The pixels are reached through one pointer: scanLine() checks for sharing on every call.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(bits + y * stride);
        blurLine([row](int i) { return row + i; }, w);
    }
    for (int x = 0; x < w; ++x)
        blurLine([bits, stride, x](int i) { return reinterpret_cast<QRgb *>(bits + i * stride) + x; }, h);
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
        for (int pass = 0; pass < 3; ++pass)
            boxBlur(image, boxRadius);
    painter.drawImage(area.topLeft() + offset, image);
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
