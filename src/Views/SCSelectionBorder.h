#pragma once
// A rectangular selection dragged and resized over a picture: a dashed border, a dimmed surround
// and eight square handles. The numbers live in SCCropGeometry (pure functions); the selection
// keeps its state, draws itself and turns a press, drags and a release into moves or resizes.
//
// Positions are in the coordinates of the view the selection is drawn in, y growing downward.
// The handles are numbered from the bottom row up, as a picture editor's crop handles usually are:
//
//     6 --- 7 --- 8
//     |           |
//     4           5
//     |           |
//     1 --- 2 --- 3
//
// so handle 1 is the bottom-left corner (min x, max y) and 8 the top-right one (max x, min y).
// 0 is no handle.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace SCCropGeometry {

inline constexpr int kNoHandle = 0;
inline constexpr double kHandleSize = 10.0;

// A handle's position on `rect`; for a number outside 1 to 8 the zero point, after logging
// "Unknown handle".
QPointF locationOfHandle(int handle, const QRectF &rect);
// Whether `point` lies in the 10 by 10 square centred on `handlePosition`: the edges nearer the
// rectangle's origin in the handle numbering (left, bottom) inside, the others outside.
bool isPointWithinHandleAtPoint(const QPointF &point, const QPointF &handlePosition);
bool isPointWithinHandle(const QPointF &point, int handle, const QRectF &rect);
// The first handle of 1 to 8 whose square holds the point; 0 when none does.
int handleAtPoint(const QPointF &point, const QRectF &rect);
// Whether the point lies in the rectangle (left and bottom edges inside, right and top outside).
bool pointInRect(const QPointF &point, const QRectF &rect);

// The horizontal mirror of a handle (1<->3, 4<->5, 6<->8) and the vertical one (1<->6, 2<->7, 3<->8).
int horizontalMirror(int handle);
int verticalMirror(int handle);

struct Limits
{
    QSizeF bounds;          // the view's size; its origin is 0, 0
    bool drawingOffView = false; // false: moves and resizes stay inside the bounds
};

// `rect` moved by dx, dy; kept inside the bounds unless drawing off the view is allowed (a
// selection larger than the view then sticks out to the left and below).
QRectF translated(const QRectF &rect, double dx, double dy, const Limits &limits);

struct ResizeStep
{
    QRectF rect;
    int handle = kNoHandle; // the handle being dragged after the step
};
// One step of dragging `handle` of `rect` to `point`: the dragged edges follow the point; an edge
// pulled across its opposite turns the handle into its mirror, so the drag carries on with the
// handle now under the pointer. With `lockAspect` the ratio width : height is kept at
// `aspectRatio` (see lockedAspect).
ResizeStep resizeByMovingHandle(const QRectF &rect, int handle, const QPointF &point, const Limits &limits,
                                bool lockAspect, const QSizeF &aspectRatio);

// The locked-ratio correction of a resize step. `resized` is the rectangle after the step, `before`
// the selection before it. The bottom-left handle keeps the top edge of `before` and the top-left
// one the bottom edge of `resized`; every other handle sets the width from the height. Inside the
// bounds the rectangle is then shortened at the top, pushed up from below and narrowed at the right.
QRectF lockedAspect(const QRectF &resized, const QRectF &before, int handle, const QSizeF &aspectRatio,
                    const Limits &limits);
// The plain correction: the width becomes ratio x height.
QRectF lockedAspect(const QRectF &rect, const QSizeF &aspectRatio);

// Grid lines across `rect`, n in each direction at equal spacing; each as a pair of points.
QList<QLineF> gridLines(const QRectF &rect, unsigned lineNumber);

} // namespace SCCropGeometry

class SCSelectionBorder
{
public:
    enum class DashStyle : qint64 { Solid = 0, Dashed = 1, LongDashed = 2 };
    enum class Drag { None, Moving, Resizing };

    SCSelectionBorder();

    QRectF selectedRect;
    QColor borderColor;
    QColor fillColor;
    double borderWidth = 1.0;
    DashStyle dashStyle = DashStyle::Dashed;
    bool drawingFill = true;
    bool drawingHandles = true;
    bool drawingGrids = true; // for owners: the selection itself draws no grid
    unsigned gridLineNumber = 2;
    bool drawingOffView = false;
    QSizeF aspectRatio{1, 1};
    QSizeF minSize{100, 100}; // for owners: no operation enforces it

    bool canLockAspectRatio() const { return m_lockAspectRatio; }
    // Locking brings the selection to the ratio at once.
    void setLockAspectRatio(bool lock);

    // The border colour, and the fill as the same colour at alpha 0.2.
    void setColors(const QColor &colour);

    // Draws the surround, the border and (when shown) the handles over a view of `bounds`.
    void drawContentInView(QPainter &painter, const QRectF &bounds) const;
    void drawHandlesInView(QPainter &painter) const;

    // The mouse: a press inside the selection and off the handles starts a move; any other press
    // a resize with the handle under it (none outside the handles, which changes no edge).
    Drag mousePressed(const QPointF &point, const QSizeF &viewSize);
    // Returns whether the selection changed.
    bool mouseDragged(const QPointF &point);
    void mouseReleased();

    Drag drag() const { return m_drag; }
    int currentHandle() const { return m_handle; }

private:
    SCCropGeometry::Limits limits() const { return {m_viewSize, drawingOffView}; }

    bool m_lockAspectRatio = false;
    Drag m_drag = Drag::None;
    int m_handle = SCCropGeometry::kNoHandle;
    QPointF m_lastPoint;
    QSizeF m_viewSize;
};
