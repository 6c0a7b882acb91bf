/*
 * Moves, resizes and draws a selection rectangle from a stream of mouse positions. A press chooses
 * between a move and a resize and stores the view size that limits the whole drag; each drag step
 * then replaces the rectangle with what the geometry functions return, and the release clears the
 * drag state. Those functions keep no state: they mirror their input into a frame with y upward,
 * apply the rules there and mirror the result back. A resize step also returns the handle to use
 * next, which the caller must keep.
 */
#include "Views/SCSelectionBorder.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace SCCropGeometry {

namespace {

// The resize and clamp rules are stated with y growing upward, where the handle rows run from
// the bottom edge (handles 1 to 3) to the top one (6 to 8). They are worked out in that frame,
// mirrored inside the view's height, so the rules read as they are and the handles land where the
// user sees them.
QRectF flipped(const QRectF &rect, double height)
{
    // The far edge becomes the new origin: y 10 and height 20 in a view of 100 give y 70, and a
    // second call gives 10 again.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

QPointF flipped(const QPointF &point, double height)
{
    return QPointF(point.x(), height - point.y());
}

// A corner handle answers to one X test and one Y test, a middle handle to just one of the four;
// handle 0 answers to none, so it moves no edge.
bool movesMinX(int handle) { return handle == 1 || handle == 4 || handle == 6; }
bool movesMaxX(int handle) { return handle == 3 || handle == 5 || handle == 8; }
bool movesMinYUp(int handle) { return handle == 1 || handle == 2 || handle == 3; }
bool movesMaxYUp(int handle) { return handle == 6 || handle == 7 || handle == 8; }

// One axis of a resize: the edge the handle holds follows the pointer. An edge dragged past the
// opposite one turns the span over (it keeps a positive length); says whether it did, so the
// handle can turn with it.
bool followPointer(double &origin, double &length, double pointer, bool movesMin, bool movesMax)
{
    // With the span 10 to 30 and its lower edge pulled to 40, the length becomes -10 and the
    // origin 40; the turn below makes that 30 to 40 and returns true. A length of exactly 0 does
    // not count as turned.
    if (movesMin) {
        length = (origin + length) - pointer;
        origin = pointer;
    } else if (movesMax) {
        length = pointer - origin;
    }
    if (length >= 0)
        return false;
    length = -length;
    origin = origin - length;
    return true;
}

// Works with y upward, so r.y() is the visible bottom edge and moveTop() sets that edge without
// changing the size. The ratio is used both as a factor and as a divisor, so neither of its sides
// may be zero.
QRectF lockedAspectUp(QRectF r, const QRectF &beforeUp, int handle, const QSizeF &aspectRatio,
                      const Limits &limits)
{
    const double q = aspectRatio.width() / aspectRatio.height();
    if (handle == 6) {
        r.setHeight(r.width() / q);
    } else if (handle == 1) {
        r.setHeight(r.width() / q);
        r.moveTop(beforeUp.y() + beforeUp.height() - r.height());
    } else {
        r.setWidth(q * r.height());
    }
    if (!limits.drawingOffView) {
        const QSizeF bounds = limits.bounds;
        // With ratio 2 and a view 100 high, a 60 by 30 rectangle at y 80 reaches 110: the height
        // drops to 20 and the width follows to 40.
        if (r.y() + r.height() > bounds.height()) {
            r.setHeight(r.height() - (r.y() + r.height() - bounds.height()));
            r.setWidth(r.height() * q);
        }
        if (r.y() < 0)
            r.moveTop(0);
        if (r.x() + r.width() > bounds.width()) {
            r.setWidth(r.width() - (r.x() + r.width() - bounds.width()));
            r.setHeight(r.width() / q);
        }
    }
    return r;
}

} // namespace

QPointF locationOfHandle(int handle, const QRectF &rect)
{
    const double left = rect.x();
    const double right = rect.x() + rect.width();
    const double top = rect.y();
    const double bottom = rect.y() + rect.height();
    const double midX = left + rect.width() / 2;
    const double midY = top + rect.height() / 2;
    switch (handle) {
    case 1: return {left, bottom};
    case 2: return {midX, bottom};
    case 3: return {right, bottom};
    case 4: return {left, midY};
    case 5: return {right, midY};
    case 6: return {left, top};
    case 7: return {midX, top};
    case 8: return {right, top};
    default:
        qWarning("Unknown handle");
        return {0, 0};
    }
}

// The half-open edges keep two touching squares from both claiming a point: a handle at x 50 takes
// 45 up to, but not including, 55.
bool isPointWithinHandleAtPoint(const QPointF &point, const QPointF &handlePosition)
{
    const double half = kHandleSize / 2;
    return point.x() >= handlePosition.x() - half && point.x() < handlePosition.x() + half
           && point.y() <= handlePosition.y() + half && point.y() > handlePosition.y() - half;
}

bool isPointWithinHandle(const QPointF &point, int handle, const QRectF &rect)
{
    return isPointWithinHandleAtPoint(point, locationOfHandle(handle, rect));
}

// On a small selection the squares overlap, and the lowest number wins.
int handleAtPoint(const QPointF &point, const QRectF &rect)
{
    for (int handle = 1; handle <= 8; ++handle)
        if (isPointWithinHandle(point, handle, rect))
            return handle;
    return kNoHandle;
}

bool pointInRect(const QPointF &point, const QRectF &rect)
{
    return point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() > rect.y()
           && point.y() <= rect.y() + rect.height();
}

int horizontalMirror(int handle)
{
    switch (handle) {
    case 1: return 3;
    case 3: return 1;
    case 4: return 5;
    case 5: return 4;
    case 6: return 8;
    case 8: return 6;
    default: return handle;
    }
}

int verticalMirror(int handle)
{
    switch (handle) {
    case 1: return 6;
    case 6: return 1;
    case 2: return 7;
    case 7: return 2;
    case 3: return 8;
    case 8: return 3;
    default: return handle;
    }
}

// Only the position changes, never the size. The left and bottom limits come first, so the right
// and top ones prevail when both cannot hold: 120 wide in a view of 100 goes to x 0, then to -20.
QRectF translated(const QRectF &rect, double dx, double dy, const Limits &limits)
{
    const double height = limits.bounds.height();
    QRectF r = flipped(rect, height).translated(dx, -dy);
    if (!limits.drawingOffView) {
        if (r.x() < 0)
            r.moveLeft(0);
        if (r.y() < 0)
            r.moveTop(0);
        if (r.x() + r.width() > limits.bounds.width())
            r.moveLeft(r.x() - (r.x() + r.width() - limits.bounds.width()));
        if (r.y() + r.height() > height)
            r.moveTop(r.y() - (r.y() + r.height() - height));
    }
    return flipped(r, height);
}

ResizeStep resizeByMovingHandle(const QRectF &rect, int handle, const QPointF &point, const Limits &limits,
                                bool lockAspect, const QSizeF &aspectRatio)
{
    const double height = limits.bounds.height();
    const QRectF before = flipped(rect, height);
    QPointF p = flipped(point, height);
    if (!limits.drawingOffView) {
        // std::clamp needs an upper bound no lower than 0, so the view size must not be negative.
        p.setX(std::clamp(p.x(), 0.0, limits.bounds.width()));
        p.setY(std::clamp(p.y(), 0.0, height));
    }
    // Kept as origin and size: QRectF's setters would move the opposite edge.
    double x = before.x(), y = before.y(), w = before.width(), h = before.height();
    int now = handle;
    // The edge tests use the handle as it was at the start of the step, while the mirrors add up:
    // handle 1 pulled across both opposite edges becomes 3, then 8.
    if (followPointer(x, w, p.x(), movesMinX(handle), movesMaxX(handle)))
        now = horizontalMirror(now);
    if (followPointer(y, h, p.y(), movesMinYUp(handle), movesMaxYUp(handle)))
        now = verticalMirror(now);
    QRectF r(x, y, w, h);
    // The ratio rule goes by the handle after any turn, since that decides which edge stays put.
    if (lockAspect)
        r = lockedAspectUp(r, before, now, aspectRatio, limits);
    return {flipped(r, height), now};
}

QRectF lockedAspect(const QRectF &resized, const QRectF &before, int handle, const QSizeF &aspectRatio,
                    const Limits &limits)
{
    const double height = limits.bounds.height();
    return flipped(lockedAspectUp(flipped(resized, height), flipped(before, height), handle, aspectRatio, limits),
                   height);
}

// Keeps the origin and height and checks no bounds.
QRectF lockedAspect(const QRectF &rect, const QSizeF &aspectRatio)
{
    QRectF r = rect;
    r.setWidth(aspectRatio.width() / aspectRatio.height() * rect.height());
    return r;
}

QList<QLineF> gridLines(const QRectF &rect, unsigned lineNumber)
{
    QList<QLineF> lines;
    if (lineNumber == 0)
        return lines;
    // n lines make n + 1 equal gaps: two lines over a width of 90 are 30 apart.
    const float sx = float(rect.width()) / float(lineNumber + 1);
    const float sy = float(rect.height()) / float(lineNumber + 1);
    for (unsigned i = 1; i <= lineNumber; ++i) {
        lines << QLineF(rect.x(), i * sy, rect.width() - 1, i * sy);
        lines << QLineF(i * sx, rect.y(), i * sx, rect.height() - 1);
    }
    return lines;
}

} // namespace SCCropGeometry

SCSelectionBorder::SCSelectionBorder()
{
    setColors(QGuiApplication::palette().color(QPalette::Highlight));
}

// Set aspectRatio before locking: assigning it later does not reshape the selection until the next
// resize. Unlocking leaves the rectangle as it is.
void SCSelectionBorder::setLockAspectRatio(bool lock)
{
    m_lockAspectRatio = lock;
    if (lock)
        selectedRect = SCCropGeometry::lockedAspect(selectedRect, aspectRatio);
}

void SCSelectionBorder::setColors(const QColor &colour)
{
    borderColor = colour;
    fillColor = colour;
    fillColor.setAlphaF(0.2f);
}

void SCSelectionBorder::drawContentInView(QPainter &painter, const QRectF &bounds) const
{
    painter.save();
    if (drawingFill && !selectedRect.isEmpty()) {
        QPainterPath surround;
        // Under the odd-even rule the selection, covered by both rectangles, stays unfilled and
        // only the surround is tinted.
        surround.setFillRule(Qt::OddEvenFill);
        surround.addRect(bounds.adjusted(1, 1, -1, -1));
        surround.addRect(selectedRect);
        painter.fillPath(surround, fillColor);
        painter.setPen(QPen(fillColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selectedRect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QPen border(borderColor, borderWidth);
    switch (dashStyle) {
    case DashStyle::Dashed:
        // Qt counts dashes in pen widths, so dividing keeps them 5 units long: at width 2 the
        // pattern holds 2.5. The width must not be zero here.
        border.setDashPattern({5 / borderWidth, 5 / borderWidth});
        break;
    case DashStyle::LongDashed:
        border.setDashPattern({8 / borderWidth, 3 / borderWidth, 8 / borderWidth, 3 / borderWidth});
        break;
    case DashStyle::Solid:
        break;
    }
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(selectedRect);
    painter.restore();
    if (drawingHandles)
        drawHandlesInView(painter);
}

void SCSelectionBorder::drawHandlesInView(QPainter &painter) const
{
    const QPalette palette = QGuiApplication::palette();
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int handle = 1; handle <= 8; ++handle) {
        // With the ratio locked only the corners show; the middle handles still answer.
        if (m_lockAspectRatio && handle != 1 && handle != 3 && handle != 6 && handle != 8)
            continue;
        const QPointF at = SCCropGeometry::locationOfHandle(handle, selectedRect);
        const double half = SCCropGeometry::kHandleSize / 2;
        // Rounding puts the squares on whole coordinates, so their edges stay sharp.
        const QRectF square = QRectF(std::round(at.x() - half), std::round(at.y() - half),
                                     SCCropGeometry::kHandleSize, SCCropGeometry::kHandleSize);
        painter.setBrush(palette.color(QPalette::Shadow));
        painter.drawRect(square.translated(1, 1));
        painter.setBrush(palette.color(QPalette::Button));
        painter.drawRect(square);
    }
    painter.restore();
}

SCSelectionBorder::Drag SCSelectionBorder::mousePressed(const QPointF &point, const QSizeF &viewSize)
{
    m_viewSize = viewSize;
    m_lastPoint = point;
    const int handle = SCCropGeometry::handleAtPoint(point, selectedRect);
    // The handle squares reach into the selection, so being inside it is not enough to start a
    // move.
    if (SCCropGeometry::pointInRect(point, selectedRect) && handle == SCCropGeometry::kNoHandle) {
        m_drag = Drag::Moving;
        drawingHandles = false;
    } else {
        m_drag = Drag::Resizing;
        m_handle = handle;
    }
    return m_drag;
}

bool SCSelectionBorder::mouseDragged(const QPointF &point)
{
    const QRectF before = selectedRect;
    if (m_drag == Drag::Moving) {
        if (point == m_lastPoint)
            return false;
        // The step is measured from the previous pointer position, even when the limits held the
        // selection back; once the pointer turns round, the selection follows at once.
        selectedRect = SCCropGeometry::translated(selectedRect, point.x() - m_lastPoint.x(),
                                                  point.y() - m_lastPoint.y(), limits());
        m_lastPoint = point;
    } else if (m_drag == Drag::Resizing) {
        const SCCropGeometry::ResizeStep step = SCCropGeometry::resizeByMovingHandle(
            selectedRect, m_handle, point, limits(), m_lockAspectRatio, aspectRatio);
        selectedRect = step.rect;
        // Without this, the next step would pull the wrong edge: handle 3 dragged past the left
        // side is now 1.
        m_handle = step.handle;
    }
    return selectedRect != before;
}

void SCSelectionBorder::mouseReleased()
{
    // Only a move hides the handles, so a resize leaves the flag as it was.
    if (m_drag == Drag::Moving)
        drawingHandles = true;
    m_drag = Drag::None;
    m_handle = SCCropGeometry::kNoHandle;
}
