#include "App/ZRShellGeometry.h"

#include <QRegion>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace ZRShellGeometry {

QString stringFromRect(const QRect &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRect rectFromString(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[4] = {0, 0, 0, 0};
    int found = 0;
    for (auto it = number.globalMatch(text); it.hasNext() && found < 4;) {
        bool ok = false;
        const double value = it.next().captured(0).toDouble(&ok);
        values[found++] = ok && std::isfinite(value) ? value : 0.0;
    }
    auto whole = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
    };
    return QRect(whole(values[0]), whole(values[1]), std::max(0, whole(values[2])), std::max(0, whole(values[3])));
}

int flippedY(int y, int height, int containerHeight)
{
    return containerHeight - y - height;
}

QRect titleBarFrame(int x, int y, int width, int height, int barHeight)
{
    return QRect(x, flippedY(y, height, barHeight), width, height);
}

int truncatedConstant(double value)
{
    return static_cast<int>(std::trunc(value));
}

QRect pinnedFrame(const QRect &container, const QMargins &insets)
{
    return container.marginsRemoved(insets);
}

namespace {

// Whether the screens together show the whole frame (screens side by side each show a part).
bool shownWhole(const QRect &frame, const QList<QRect> &screens)
{
    QRegion shown;
    for (const QRect &screen : screens)
        shown += screen;
    return QRegion(frame).subtracted(shown).isEmpty();
}

// Where a span `length` long starting at `start` lies inside [low, low + room): moved in the least
// way; one longer than the room starts at `low`, so the title strip and the left edge show.
int spanInside(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

QRect movedInto(const QRect &frame, const QRect &screen, Qt::Orientations directions)
{
    QRect moved = frame;
    if (directions & Qt::Horizontal)
        moved.moveLeft(spanInside(frame.left(), frame.width(), screen.left(), screen.width()));
    if (directions & Qt::Vertical)
        moved.moveTop(spanInside(frame.top(), frame.height(), screen.top(), screen.height()));
    return moved;
}

// The frame cut to the screen's size, but never below the least size, and moved onto it.
QRect placedOn(const QRect &frame, const QRect &screen, const QSize &leastSize)
{
    const QRect sized(frame.topLeft(), frame.size().boundedTo(screen.size()).expandedTo(leastSize));
    return movedInto(sized, screen, Qt::Horizontal | Qt::Vertical);
}

} // namespace

QRect restorableFrame(const QRect &stored, const QList<QRect> &screens, const QSize &leastSize)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return QRect();
    // The layout holds the window to its least size anyway: placed at that size, it grows nowhere.
    const QRect frame(stored.topLeft(), stored.size().expandedTo(leastSize));
    if (screens.isEmpty() || shownWhole(frame, screens))
        return frame;
    // The screens that show part of it, the one that shows most first.
    QList<std::pair<qint64, QRect>> showing;
    for (const QRect &screen : screens)
        if (const QRect shown = screen.intersected(frame); !shown.isEmpty())
            showing.append({qint64(shown.width()) * shown.height(), screen});
    std::stable_sort(showing.begin(), showing.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (showing.isEmpty()) {
        QRect moved = frame;
        moved.moveCenter(screens.first().center());
        return placedOn(moved, screens.first(), leastSize);
    }
    // Moved the shortest way until the screens show it whole: up or down onto one of its
    // screens, sideways onto one, or both; so a window across two screens side by side stays
    // across them when it can.
    QRect best;
    qint64 shortest = std::numeric_limits<qint64>::max();
    for (const auto &[area, screen] : showing) {
        for (const Qt::Orientations directions : {Qt::Orientations(Qt::Vertical), Qt::Orientations(Qt::Horizontal),
                                                  Qt::Horizontal | Qt::Vertical}) {
            const QRect moved = movedInto(frame, screen, directions);
            const qint64 distance = std::abs(qint64(moved.left()) - frame.left()) + std::abs(qint64(moved.top()) - frame.top());
            if (distance < shortest && shownWhole(moved, screens)) {
                best = moved;
                shortest = distance;
            }
        }
    }
    // Larger than its screens can show whole: fitted to the screen that shows most of it.
    return best.isValid() ? best : placedOn(frame, showing.first().second, leastSize);
}

QRect fittedFrame(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || (frame.width() <= available.width() && frame.height() <= available.height()))
        return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

QRect fittedFramedWindow(const QRect &framed, const QRect &inner, const QRect &available)
{
    const QRect fitted = fittedFrame(framed, available);
    if (fitted == framed)
        return inner;
    const QMargins decoration(inner.left() - framed.left(), inner.top() - framed.top(),
                              framed.right() - inner.right(), framed.bottom() - inner.bottom());
    return fitted.marginsRemoved(decoration);
}

} // namespace ZRShellGeometry
