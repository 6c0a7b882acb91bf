#pragma once
// The arrow outline the connector backgrounds draw between a list and its detail panel.

#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace zrdraw {

// The seven corners of an arrow whose tail is centred on `start` and whose tip touches `end`:
// tail top, tail/head joint, head top, tip, head bottom, joint, tail bottom. Empty when the two
// points coincide (an arrow without a direction).
QList<QPointF> arrowOutlinePoints(const QPointF &start, const QPointF &end, qreal tailWidth, qreal headWidth,
                                  qreal headLength);
// The same corners as a closed path.
QPainterPath bezierPathWithArrowFromPoint(const QPointF &start, const QPointF &end, qreal tailWidth,
                                          qreal headWidth, qreal headLength);

} // namespace zrdraw
