/*
 * Works out the geometry of an arrow and of a sheet with a folded corner. For the arrow,
 * arrowOutlinePoints() computes the corners and bezierPathWithArrowFromPoint() joins them into a
 * path that the caller paints. The sheet is painted directly, the fold over the page. Nothing is
 * kept between calls.
 */
#include "Views/ZRDrawingUtilities.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace zrdraw {

QList<QPointF> arrowOutlinePoints(const QPointF &start, const QPointF &end, qreal tailWidth, qreal headWidth,
                                  qreal headLength)
{
    const qreal dx = end.x() - start.x();
    const qreal dy = end.y() - start.y();
    // The squared distance is narrowed to float, so a tiny offset such as 1e-30 also becomes 0 and
    // takes the empty return, which keeps the divisions by length below from dividing by zero.
    const qreal length = std::sqrt(float(dx * dx + dy * dy));
    if (length == 0)
        return {};
    const qreal tailLength = length - headLength;

    // Laid along the positive x axis from the origin, then turned towards `end` and moved to `start`.
    const QList<QPointF> outline = {
        {0, tailWidth / 2},           {tailLength, tailWidth / 2},  {tailLength, headWidth / 2}, {length, 0},
        {tailLength, -headWidth / 2}, {tailLength, -tailWidth / 2}, {0, -tailWidth / 2},
    };
    const qreal cosine = dx / length;
    const qreal sine = dy / length;
    // Rotation and move in one matrix. From (10, 10) to (10, 110) the length is 100, cosine 0 and
    // sine 1, so the tip (100, 0) lands on (10, 110).
    const QTransform transform(cosine, sine, -sine, cosine, start.x(), start.y());
    QList<QPointF> points;
    points.reserve(outline.size());
    for (const QPointF &point : outline)
        points.append(transform.map(point));
    return points;
}

QPainterPath bezierPathWithArrowFromPoint(const QPointF &start, const QPointF &end, qreal tailWidth,
                                          qreal headWidth, qreal headLength)
{
    const QList<QPointF> points = arrowOutlinePoints(start, end, tailWidth, headWidth, headLength);
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    path.closeSubpath();
    return path;
}

void drawFoldedPage(QPainter &painter, const QRectF &page, qreal fold, const QPen &edge, const QColor &paper,
                    const QColor &corner)
{
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter.setPen(edge);
    painter.setBrush(paper);
    painter.drawPath(outline);
    // Left open on purpose: filling closes a path by itself, while stroking does not, so the
    // diagonal is not drawn a second time. With a page from (0, 0) to (100, 140) and a fold of 20,
    // the corners are (80, 0), (80, 20) and (100, 20).
    QPainterPath folded;
    folded.moveTo(page.right() - fold, page.top());
    folded.lineTo(page.right() - fold, page.top() + fold);
    folded.lineTo(page.right(), page.top() + fold);
    painter.setBrush(corner);
    painter.drawPath(folded);
}

} // namespace zrdraw
