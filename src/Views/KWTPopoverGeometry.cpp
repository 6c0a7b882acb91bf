/*
 * Works out where a popover's window goes and the path drawn around it, from plain rectangles and
 * with no state kept between calls. place() builds candidate frames with frameForEdge(), sized by
 * backgroundSize(), and takes the first that passes fits(); failing that, it slides the frame,
 * then shortens the content, then moves the frame into view. contentFrame() undoes
 * backgroundSize() for the same edge, so the two have to change together. outline() and arrowTip()
 * both start from outlineParts(), which keeps the reported tip on the drawn one. Centres and arrow
 * points are rounded in y-up coordinates, between one flip and the flip back.
 */
#include "Views/KWTPopoverGeometry.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace KWTPopoverGeometry {

namespace {

// y mirrored about 0: turns Qt screen rectangles into y-up ones and back.
QRectF flipped(const QRectF &r)
{
    // The far edge, negated, becomes the new top, so the height stays positive: y 50 with height
    // 20 becomes y -70. A second call gives y 50 again.
    return QRectF(r.x(), -(r.y() + r.height()), r.width(), r.height());
}

// y mirrored inside `frame`: the same for a view's own coordinates.
struct LocalFlip
{
    qreal axis; // top + bottom of the frame
    qreal y(qreal value) const { return axis - value; }
    // With axis 100, a rectangle from y 20 to 50 becomes one from 50 to 80. top() of the result is
    // the edge that lies lower on screen.
    QRectF rect(const QRectF &r) const { return QRectF(r.x(), axis - (r.y() + r.height()), r.width(), r.height()); }
};

QRectF integral(const QRectF &r)
{
    // Rounds the edges outward rather than the size, so the result covers the whole input: x 0.5
    // with width 10 becomes 0 to 11.
    const qreal left = std::floor(r.left());
    const qreal top = std::floor(r.top());
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

bool isVerticalArrowEdge(quint32 edge)
{
    return edge == KWTPopoverEdgeLeft || edge == KWTPopoverEdgeRight;
}

// Everything the outline needs, in the view's y-up coordinates.
struct OutlineParts
{
    QRectF content;
    qreal midX = 0;
    qreal midY = 0;
    quint32 arrowSide = KWTPopoverEdgeBelow;
    ArrowBase base;
};

// `edge` decides the side of the arrow and `viewEdge` the content rectangle. The arrow lies in the
// strip that contentFrame() leaves free when both name the same edge.
OutlineParts outlineParts(quint32 edge, const QRectF &frame, quint32 viewEdge, const QRectF &anchorInView)
{
    const LocalFlip flip{frame.top() + frame.bottom()};
    OutlineParts parts;
    parts.arrowSide = arrowEdge(edge);
    parts.content = flip.rect(integral(contentFrame(frame, viewEdge)));
    const QRectF anchor = flip.rect(anchorInView);
    parts.midX = std::floor(anchor.left() + anchor.width() * 0.5);
    // The floor comes after the flip and so rounds downward on screen. In a frame from 0 to 100,
    // an anchor from y 10 to 15 has its middle at 87.5, which becomes 87, or 13 on screen and not
    // 12.
    parts.midY = std::floor(anchor.top() + anchor.height() * 0.5);
    const QRectF &r = parts.content;
    // The base runs along y on the left and right sides and along x on the other two. The content
    // is flipped already, so r.bottom() is its upper end on screen.
    if (isVerticalArrowEdge(parts.arrowSide))
        parts.base = arrowBase(parts.midY, r.bottom() - ArrowEndMargin, false);
    else
        parts.base = arrowBase(parts.midX, r.right() - ArrowEndMargin, true);
    return parts;
}

} // namespace

// Content of 100 by 50 gives 119 by 52 to the left or right of the anchor, and 102 by 69 above or
// below it.
QSizeF backgroundSize(const QSizeF &contentSize, quint32 edge)
{
    QSizeF size = contentSize;
    if (edge == KWTPopoverEdgeLeft || edge == KWTPopoverEdgeRight)
        size.rwidth() += ArrowHeight;
    else
        size.rheight() += ArrowHeight;
    return size + QSizeF(2 * ContentMargin, 2 * ContentMargin);
}

QRectF contentFrame(const QRectF &backgroundFrame, quint32 edge)
{
    QRectF r = backgroundFrame.adjusted(ContentMargin, ContentMargin, -ContentMargin, -ContentMargin);
    switch (edge) {
    case KWTPopoverEdgeLeft:
        r.setWidth(r.width() - ArrowHeight);
        break;
    case KWTPopoverEdgeRight:
        // setX() and setY() move the near edge and leave the far one, so they shrink the rectangle
        // too. For a popover below its anchor, 102 by 69 at the origin is inset to 100 by 67, and
        // moving the top from 1 to 18 leaves the content's 100 by 50.
        r.setX(r.x() + ArrowHeight);
        break;
    case KWTPopoverEdgeBelow: // arrow strip on top
        r.setY(r.y() + ArrowHeight);
        break;
    case KWTPopoverEdgeAbove: // arrow strip at the bottom
        r.setHeight(r.height() - ArrowHeight);
        break;
    default:
        break;
    }
    return r;
}

quint32 arrowEdge(quint32 popoverEdge)
{
    switch (popoverEdge) {
    case KWTPopoverEdgeLeft:
        return KWTPopoverEdgeRight;
    case KWTPopoverEdgeBelow:
        return KWTPopoverEdgeAbove;
    case KWTPopoverEdgeRight:
        return KWTPopoverEdgeLeft;
    default:
        return KWTPopoverEdgeBelow;
    }
}

QRectF frameForEdge(quint32 edge, const QRectF &anchor, const QSizeF &contentSize)
{
    const QSizeF size = backgroundSize(contentSize, edge);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF a = flipped(anchor); // y-up: top() is the anchor's lower edge
    // Half the size is floored, not the position. With the anchor's middle at screen y 60 and h
    // 69, this gives -60 - 34 = -94, which flips back to a top of 25; the same sum done in y-down
    // would give 26.
    const qreal besideY = a.top() + a.height() * 0.5 - std::floor(h * 0.5);
    const qreal besideX = a.left() + a.width() * 0.5 - std::floor(w * 0.5);
    QRectF up;
    switch (edge) {
    case KWTPopoverEdgeLeft:
        up = QRectF(a.left() - w, besideY, w, h);
        break;
    case KWTPopoverEdgeBelow:
        up = QRectF(besideX, a.top() - h, w, h);
        break;
    case KWTPopoverEdgeRight:
        up = QRectF(a.right(), besideY, w, h);
        break;
    case KWTPopoverEdgeAbove:
        up = QRectF(besideX, a.bottom(), w, h);
        break;
    default:
        // This rectangle is empty, so fits() rejects it and place() needs no check of its own for
        // an unknown edge.
        return QRectF();
    }
    return flipped(up);
}

// The opposite side comes first, then the two sides across. From a preferred left the order is
// left, right, above, below and then above again. An unknown edge returns itself.
quint32 nextEdge(quint32 edge, quint32 preferred)
{
    switch (edge) {
    case KWTPopoverEdgeLeft:
        return preferred == KWTPopoverEdgeRight ? KWTPopoverEdgeAbove : KWTPopoverEdgeRight;
    case KWTPopoverEdgeBelow:
        return preferred == KWTPopoverEdgeAbove ? KWTPopoverEdgeRight : KWTPopoverEdgeAbove;
    case KWTPopoverEdgeRight:
        return preferred == KWTPopoverEdgeLeft ? KWTPopoverEdgeAbove : KWTPopoverEdgeLeft;
    case KWTPopoverEdgeAbove:
        return preferred == KWTPopoverEdgeBelow ? KWTPopoverEdgeRight : KWTPopoverEdgeBelow;
    default:
        return edge;
    }
}

bool fits(const QRectF &frame, const QRectF &visible)
{
    if (frame.isEmpty() || visible.isEmpty())
        return false;
    // Touching edges count as inside, so a popover may stand flush with the border of the visible
    // frame.
    return frame.left() >= visible.left() && frame.right() <= visible.right()
        && frame.top() >= visible.top() && frame.bottom() <= visible.bottom();
}

qreal roomBeside(quint32 edge, const QRectF &anchor, const QRectF &visible)
{
    qreal room = 0;
    switch (edge) {
    case KWTPopoverEdgeLeft:
        room = anchor.left() - visible.left();
        break;
    case KWTPopoverEdgeRight:
        room = visible.right() - anchor.right();
        break;
    case KWTPopoverEdgeAbove:
        room = anchor.top() - visible.top();
        break;
    case KWTPopoverEdgeBelow:
        room = visible.bottom() - anchor.bottom();
        break;
    default:
        break;
    }
    // An anchor that reaches past the visible frame on this side would give a negative extent; it
    // counts as no room.
    return std::max<qreal>(0, room);
}

QRectF slideAlongSide(const QRectF &frame, quint32 edge, const QRectF &visible)
{
    QRectF f = frame;
    if (isVerticalArrowEdge(edge)) {
        // The far end is corrected first so that the near end wins. A frame of length 120 starting
        // at 10, in a visible range of 0 to 100, moves to -20 and then to 0, with its end left
        // outside.
        if (f.bottom() > visible.bottom())
            f.moveBottom(visible.bottom());
        if (f.top() < visible.top())
            f.moveTop(visible.top());
    } else {
        if (f.right() > visible.right())
            f.moveRight(visible.right());
        if (f.left() < visible.left())
            f.moveLeft(visible.left());
    }
    return f;
}

namespace {

// The four edges in the order of trial for `preferred`, each once.
QList<quint32> trialEdges(quint32 preferred)
{
    QList<quint32> edges;
    quint32 edge = preferred;
    for (int trial = 0; trial < 5; ++trial) {
        // Drops the edge that the fifth step repeats. An unknown preferred edge steps to itself,
        // so the list then holds that one value.
        if (!edges.contains(edge))
            edges.append(edge);
        edge = nextEdge(edge, preferred);
    }
    return edges;
}

// The content that fits beside the anchor on `edge`: the room on that side, the visible frame's
// extent along it.
QSizeF contentInRoom(quint32 edge, const QSizeF &contentSize, const QRectF &anchor, const QRectF &visible)
{
    const QSizeF around = backgroundSize(QSizeF(0, 0), edge); // margins and the arrow's strip
    const qreal room = roomBeside(edge, anchor, visible);
    QSizeF fit = contentSize;
    if (isVerticalArrowEdge(edge)) {
        // The arrow's strip counts against the room beside the anchor. To the left, `around` is 19
        // by 2, so a room of 119 leaves at most 100 for the content's width.
        fit.setWidth(std::min(fit.width(), room - around.width()));
        fit.setHeight(std::min(fit.height(), visible.height() - around.height()));
    } else {
        fit.setWidth(std::min(fit.width(), visible.width() - around.width()));
        fit.setHeight(std::min(fit.height(), room - around.height()));
    }
    // Too little room gives a negative extent, which becomes 0. Rounding down keeps the resulting
    // frame within the room.
    return QSizeF(std::floor(std::max<qreal>(0, fit.width())), std::floor(std::max<qreal>(0, fit.height())));
}

// The preferred edge's frame moved into the visible frame; the later rules win, so a popover
// larger than the screen keeps its top and its right side visible.
QRectF movedIntoVisible(quint32 preferred, const QRectF &anchor, const QSizeF &contentSize, const QRectF &visible)
{
    QRectF f = flipped(frameForEdge(preferred, anchor, contentSize));
    const QRectF v = flipped(visible);
    // The order matters when the popover is larger than the visible frame: the lower and left
    // edges are corrected first, and the checks for the upper and right edges may push them out
    // again.
    if (f.top() < v.top()) // below the visible bottom (y-up)
        f.moveTop(v.top());
    if (f.left() < v.left())
        f.moveLeft(v.left());
    if (f.bottom() > v.bottom()) // above the visible top
        f.moveTop(v.bottom() - f.height());
    if (f.right() > v.right())
        f.moveLeft(v.right() - f.width());
    return flipped(f);
}

} // namespace

Placement place(const QRectF &anchor, const QSizeF &contentSize, quint32 preferred, const QRectF &visible)
{
    // Five trials: the preferred edge and four steps, the last of which repeats an earlier edge.
    quint32 edge = preferred;
    for (int trial = 0; trial < 5; ++trial) {
        const QRectF frame = frameForEdge(edge, anchor, contentSize);
        // This is the one return that sets `fitted`; a popover that was only slid reports false
        // although it keeps its full content size.
        if (fits(frame, visible))
            return Placement{edge, frame, true, contentSize};
        edge = nextEdge(edge, preferred);
    }
    // fits() refuses an empty visible frame, so without a screen all five trials fail and control
    // arrives here. The check must come before the room is measured.
    if (visible.isEmpty()) // no screen: nothing to fit into
        return Placement{preferred, frameForEdge(preferred, anchor, contentSize), false, contentSize};

    const QList<quint32> edges = trialEdges(preferred);
    for (quint32 side : edges) {
        const QRectF frame = slideAlongSide(frameForEdge(side, anchor, contentSize), side, visible);
        // Sliding changes the position along the anchor's side only, so the frame can still stick
        // out across it and has to be tested again.
        if (fits(frame, visible))
            return Placement{side, frame, false, contentSize};
    }

    // Shortened: the side that shows the largest part of the content (the first of equals).
    quint32 best = preferred;
    QSizeF bestContent;
    qreal bestShare = -1;
    for (quint32 side : edges) {
        const QSizeF fit = contentInRoom(side, contentSize, anchor, visible);
        // The minimum is capped by the content's own extent, so content 40 wide needs 40 and not
        // 60. A side that fails in either direction is skipped.
        if (fit.width() < std::min(MinShortenedExtent, contentSize.width())
            || fit.height() < std::min(MinShortenedExtent, contentSize.height()))
            continue;
        // The share is a fraction of the area: 400 by 300 cut to 200 by 300 scores 0.5. The
        // divisor is at least 1, which avoids dividing by a zero extent.
        const qreal share = (fit.width() / std::max<qreal>(1, contentSize.width()))
                            * (fit.height() / std::max<qreal>(1, contentSize.height()));
        if (share > bestShare) {
            best = side;
            bestContent = fit;
            bestShare = share;
        }
    }
    // bestShare is still -1 when each side was skipped, since an accepted side scores 0 or more.
    if (bestShare < 0)
        return Placement{preferred, movedIntoVisible(preferred, anchor, contentSize, visible), false, contentSize};
    // The frame is built again from the shortened content, then slid, because centring on the
    // anchor may still push it past an end of the visible frame.
    const QRectF frame = slideAlongSide(frameForEdge(best, anchor, bestContent), best, visible);
    return Placement{best, frame, false, bestContent};
}

ArrowBase arrowBase(qreal mid, qreal upperLimit, bool horizontalSide)
{
    const qreal half = ArrowBaseWidth * 0.5;
    // A tip at 50 gives a base from 32 to 67. A tip at 20 gives lo 2, which is 3 short of the
    // margin, so the base becomes 5 to 34.
    const qreal lo = std::floor(mid - half);
    const qreal hi = std::floor(mid + half);
    // Near the low end the base shrinks by twice the overshoot, near the far end by the overshoot;
    // the top and bottom sides look at the far end first, the left and right sides at the low end.
    auto clampLow = [&]() { return ArrowBase{ArrowEndMargin, ArrowEndMargin + ArrowBaseWidth - 2 * (ArrowEndMargin - lo)}; };
    // With a limit of 95 and a tip at 85, hi is 102 and overshoots by 7. The base becomes 67 to
    // 95: the far end is cut off and the near end stays put.
    auto clampHigh = [&]() { return ArrowBase{upperLimit - (ArrowBaseWidth - (hi - upperLimit)), upperLimit}; };
    if (horizontalSide) {
        if (hi > upperLimit)
            return clampHigh();
        if (lo < ArrowEndMargin)
            return clampLow();
        return ArrowBase{lo, hi};
    }
    if (lo < ArrowEndMargin)
        return clampLow();
    if (hi > upperLimit)
        return clampHigh();
    return ArrowBase{lo, hi};
}

QPainterPath outline(quint32 edge, const QRectF &frame, quint32 viewEdge, const QRectF &anchorInView)
{
    const OutlineParts p = outlineParts(edge, frame, viewEdge, anchorInView);
    const LocalFlip flip{frame.top() + frame.bottom()};
    const QRectF &r = p.content; // y-up: top() is the lower edge, bottom() the upper one
    const qreal lo = p.base.lo;
    const qreal hi = p.base.hi;
    const qreal radius = CornerRadius;

    QPainterPath path;
    // Points are worked out in y-up and flipped only as they enter the path.
    auto to = [&](qreal x, qreal yUp) { path.lineTo(x, flip.y(yUp)); };
    // Corner arcs, clockwise on screen; angles in Qt's counter-clockwise degrees.
    auto corner = [&](qreal cx, qreal cyUp, qreal startDegrees) {
        const qreal cy = flip.y(cyUp);
        // arcTo() first draws a line from the current point to the start of the arc. The straight
        // sides, and the stretches after an arrow, come from that line.
        path.arcTo(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), startDegrees, -90);
    };

    // Starts just above the lower left corner and goes up the left side. The arrow's base
    // therefore runs from lo to hi on the left and top sides, and from hi to lo on the right and
    // bottom ones.
    path.moveTo(r.left(), flip.y(std::floor(r.top() + radius)));
    if (p.arrowSide == KWTPopoverEdgeLeft) {
        to(r.left(), lo);
        to(std::floor(r.left() - ArrowHeight), p.midY);
        to(r.left(), hi);
    }
    corner(std::floor(r.left() + radius), std::floor(r.bottom() - radius), 180);
    if (p.arrowSide == KWTPopoverEdgeAbove) {
        to(lo, r.bottom());
        to(p.midX, std::floor(r.bottom() + ArrowHeight));
        to(hi, r.bottom());
    }
    corner(std::floor(r.right() - radius), std::floor(r.bottom() - radius), 90);
    if (p.arrowSide == KWTPopoverEdgeRight) {
        to(r.right(), hi);
        to(std::floor(r.right() + ArrowHeight), p.midY);
        to(r.right(), lo);
    }
    corner(std::floor(r.right() - radius), std::floor(r.top() + radius), 0);
    if (p.arrowSide == KWTPopoverEdgeBelow) {
        to(hi, r.top());
        to(p.midX, std::floor(r.top() - ArrowHeight));
        to(lo, r.top());
    }
    // With whole-number coordinates this arc ends at the starting point, which closes the shape
    // without a further line.
    corner(std::floor(r.left() + radius), std::floor(r.top() + radius), 270);
    return path;
}

QPointF arrowTip(quint32 edge, const QRectF &frame, quint32 viewEdge, const QRectF &anchorInView)
{
    const OutlineParts p = outlineParts(edge, frame, viewEdge, anchorInView);
    const LocalFlip flip{frame.top() + frame.bottom()};
    const QRectF &r = p.content;
    switch (p.arrowSide) {
    case KWTPopoverEdgeLeft:
        // These tip formulas repeat the ones in outline(); a change to the arrow's depth or
        // rounding there has to be made here as well.
        return QPointF(std::floor(r.left() - ArrowHeight), flip.y(p.midY));
    case KWTPopoverEdgeRight:
        return QPointF(std::floor(r.right() + ArrowHeight), flip.y(p.midY));
    case KWTPopoverEdgeAbove:
        return QPointF(p.midX, flip.y(std::floor(r.bottom() + ArrowHeight)));
    default:
        return QPointF(p.midX, flip.y(std::floor(r.top() - ArrowHeight)));
    }
}

} // namespace KWTPopoverGeometry
