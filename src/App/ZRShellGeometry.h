#pragma once
// Numbers of the main window's layout, kept in pure functions so that they can be checked on
// known examples. Qt's y grows downward from the top of a view.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

namespace ZRShellGeometry {

inline constexpr int kTitleBarHeight = 40;
// The section views leave this much free on the left, where the sidebar lies.
inline constexpr int kSectionLeftInset = 72;

// The text form of a rectangle, "{{x, y}, {w, h}}", as the window frame setting holds it.
QString stringFromRect(const QRect &rect);
// Reads that text leniently: numbers are taken in order and missing ones count as 0, so a damaged
// setting gives an empty rectangle rather than a failure.
QRect rectFromString(const QString &text);

// The top of a box `height` high whose bottom lies `y` above the bottom of a container.
int flippedY(int y, int height, int containerHeight);

// A title-bar frame given bottom-up in a bar `barHeight` high, turned into the bar's top-down frame.
QRect titleBarFrame(int x, int y, int width, int height, int barHeight = kTitleBarHeight);

// A layout constant cut towards zero, as the section pinning takes it.
int truncatedConstant(double value);

// The frame of a view pinned inside `container` with the given distances from its edges.
QRect pinnedFrame(const QRect &container, const QMargins &insets);

// Where a stored window frame may be put back: an empty stored frame gives none (keep the
// default). A frame smaller than `leastSize` is grown to it (the window's layout would do so).
// One that the screens show whole, also across screens side by side, stays exactly where it is;
// one shown in part is moved the shortest way until the screens show it whole, and one that no
// move shows whole (larger than its screen) is cut to the size of the screen that shows most of it,
// not below `leastSize`, and moved onto it from its top left. One that lies on no screen any more
// is centred on the first screen and fitted to it.
QRect restorableFrame(const QRect &stored, const QList<QRect> &screens, const QSize &leastSize = QSize());

// A window frame that fits `available`: unchanged when it is no larger, otherwise cut to its size
// and moved inside it, so no part of the title strip lies beyond the screen's edge.
QRect fittedFrame(const QRect &frame, const QRect &available);

// Where a window (`inner`, its own geometry) goes so that its frame with the window manager's
// decoration (`framed`) fits `available`: unchanged when it already does, otherwise the framed
// window is fitted by fittedFrame and the decoration taken off again.
QRect fittedFramedWindow(const QRect &framed, const QRect &inner, const QRect &available);

} // namespace ZRShellGeometry
