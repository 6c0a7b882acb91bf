#pragma once
// Shapes drawn in more than one place: the arrow outline the connector backgrounds draw between a
// list and its detail panel, and the sheet of paper that stands for a file without a picture.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace zrdraw {

// The seven corners of an arrow whose tail is centred on `start` and whose tip touches `end`:
// tail top, tail/head joint, head top, tip, head bottom, joint, tail bottom. Empty when the two
// points coincide (an arrow without a direction).
QList<QPointF> arrowOutlinePoints(const QPointF &start, const QPointF &end, qreal tailWidth, qreal headWidth,
                                  qreal headLength);
// The same corners as a closed path.
QPainterPath bezierPathWithArrowFromPoint(const QPointF &start, const QPointF &end, qreal tailWidth,
                                          qreal headWidth, qreal headLength);

// A sheet of paper whose top-right corner is folded over by `fold`: the sheet outlined with
// `edge` and filled with `paper`, the folded-over triangle filled with `corner` (its two folded
// edges outlined, the diagonal left open). The painter keeps the pen and brush it ends with.
void drawFoldedPage(QPainter &painter, const QRectF &page, qreal fold, const QPen &edge, const QColor &paper,
                    const QColor &corner);

} // namespace zrdraw
