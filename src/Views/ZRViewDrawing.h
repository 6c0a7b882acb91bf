#pragma once
// Drawing helpers shared by the custom-painted views: corner arcs that behave like the
// "arc through a corner towards a point" primitive the view geometry is written in, the
// rounded rectangle built from them, a blurred drop shadow (QPainter has none) and the
// desktop font that stands in for the fonts Debian lacks.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;
class QWidget;

namespace zrdraw {

// From the path's current point, a line towards `corner` that turns into an arc of `radius`
// tangent to both corner->current and corner->`towards`. Collinear points or a zero radius
// give a plain line to `corner`.
void arcThrough(QPainterPath &path, const QPointF &corner, const QPointF &towards, qreal radius);

// A rounded rectangle starting on the first edge after the first corner, as the tab view's
// bezel and plate are drawn. Symmetric, so it reads the same with y up or down.
QPainterPath roundedRectPath(const QRectF &rect, qreal radius);

// Maps a rectangle given with y growing upward inside a view of `height` to widget coordinates.
inline QRectF flippedRect(const QRectF &rect, qreal height)
{
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

// Fills `path` in `shadowColor`, blurs it by `blurRadius` points and draws it moved by
// `offset` (widget coordinates, y down), under whatever is painted next.
void drawShadow(QPainter &painter, const QPainterPath &path, const QColor &shadowColor,
                qreal blurRadius, const QPointF &offset);

// The frame that shows a custom-painted control has the keyboard: the palette's highlight,
// `width` wide, drawn just inside `bounds` with corners of `radius`. Leaves the painter as it was.
void drawFocusFrame(QPainter &painter, const QWidget &widget, const QRectF &bounds, qreal radius, qreal width = 2);

// The desktop's default sans-serif at a size in points (one point = one logical pixel).
QFont sansFont(qreal pointSize, QFont::Weight weight = QFont::Normal);

// Truncation toward zero to a 32-bit integer, as the view geometry rounds its levels.
inline int truncated(double value) { return static_cast<int>(value); }

} // namespace zrdraw
