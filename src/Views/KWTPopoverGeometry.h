#pragma once
// Numbers of the popover: where its window goes beside an anchor, where the content sits in it,
// and the outline with the arrow. Pure functions, so the placement can be tested without a screen.
//
// All rectangles here are in Qt's coordinates (y grows downward). The placement rules were laid
// down for y-up screen coordinates; the functions mirror y internally, so rounding (floor of half a
// size, the arrow's base) falls exactly as it would there, seen upside down.

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

// The side of the anchor rectangle on which the popover stands. Callers store these values.
enum KWTPopoverEdge : quint32 {
    KWTPopoverEdgeLeft = 0,  // left of the anchor, arrow on the popover's right side
    KWTPopoverEdgeBelow = 1, // below the anchor, arrow on top
    KWTPopoverEdgeRight = 2, // right of the anchor, arrow on the left side
    KWTPopoverEdgeAbove = 3, // above the anchor, arrow at the bottom
};

namespace KWTPopoverGeometry {

inline constexpr qreal ArrowHeight = 17.0;    // depth of the arrow, across the side it stands on
inline constexpr qreal ArrowBaseWidth = 35.0;
inline constexpr qreal CornerRadius = 5.0;
inline constexpr qreal ContentMargin = 1.0;   // between the background's bounds and the content
inline constexpr qreal ArrowEndMargin = 5.0;  // the arrow's base keeps this far from its side's ends

// Size of the background (the whole window) around content of `contentSize` on `edge`.
QSizeF backgroundSize(const QSizeF &contentSize, quint32 edge);

// The content's frame inside a background frame: inset by the margin, minus the arrow's strip on
// the side that faces the anchor. An unknown edge gives the inset frame.
QRectF contentFrame(const QRectF &backgroundFrame, quint32 edge);

// The side of the popover that carries the arrow: the one facing the anchor.
quint32 arrowEdge(quint32 popoverEdge);

// The window frame for content of `contentSize` beside `anchor` on `edge` (screen coordinates);
// the null rectangle for an unknown edge.
QRectF frameForEdge(quint32 edge, const QRectF &anchor, const QSizeF &contentSize);

// The edge tried after `edge` when the popover does not fit, for the preferred edge `preferred`.
quint32 nextEdge(quint32 edge, quint32 preferred);

// Whether `frame` lies wholly inside `visible`; an empty frame never fits.
bool fits(const QRectF &frame, const QRectF &visible);

struct Placement
{
    quint32 edge = KWTPopoverEdgeLeft;
    QRectF frame;
    bool fitted = false;  // one of the trial edges fitted as it stands
    QSizeF contentSize;   // the content's room: smaller than asked when the popover was shortened

    bool shortened(const QSizeF &asked) const
    {
        return contentSize.width() < asked.width() || contentSize.height() < asked.height();
    }
};

// The smallest content extent a shortened popover is given; with less room on every side the
// popover keeps its size and may cover its anchor, as nothing better is possible.
inline constexpr qreal MinShortenedExtent = 60.0;

// The free extent between the anchor's side facing `edge` and the same side of `visible`.
qreal roomBeside(quint32 edge, const QRectF &anchor, const QRectF &visible);

// `frame` moved along the anchor's side (x for above and below, y for left and right) into
// `visible`; a frame longer than `visible` keeps its start (left or top) inside.
QRectF slideAlongSide(const QRectF &frame, quint32 edge, const QRectF &visible);

// Chooses the edge and frame of a popover, never covering the anchor where the screen allows:
// 1. the preferred edge, then the fallback edges, as they stand;
// 2. else the first of them with room for the whole popover, slid along the anchor's side into
//    the visible frame (the arrow keeps pointing at the anchor);
// 3. else the side where most of the content shows, the popover shortened to the room there
//    (the caller scrolls the content);
// 4. with no room anywhere (an anchor as large as the screen, or no screen), the preferred edge
//    moved into the visible frame keeping its top and right inside.
Placement place(const QRectF &anchor, const QSizeF &contentSize, quint32 preferred, const QRectF &visible);

struct ArrowBase
{
    qreal lo = 0; // smaller coordinate along the side (y-up for the left and right sides)
    qreal hi = 0;
};

// The arrow's base along its side around the tip coordinate `mid`. `upperLimit` is the content's
// far end minus the end margin; the near end is held at the fixed coordinate 5.
ArrowBase arrowBase(qreal mid, qreal upperLimit, bool horizontalSide);

// The outline of a background of `frame` (view coordinates) with the arrow on the side given by
// `edge`, its tip at the middle of `anchorInView`; `viewEdge` places the content rectangle.
QPainterPath outline(quint32 edge, const QRectF &frame, quint32 viewEdge, const QRectF &anchorInView);

// The tip of the arrow of `outline` (the same arguments), for callers and tests that need the point.
QPointF arrowTip(quint32 edge, const QRectF &frame, quint32 viewEdge, const QRectF &anchorInView);

} // namespace KWTPopoverGeometry
