#include "App/ZRShellGeometry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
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

// The window's top is its title strip, the only place of the menu and the title-bar commands:
// above the screen or in its last lines, it could neither be used nor grabbed to move the window.
QRect withTitleStripOn(QRect frame, const QRect &screen)
{
    const int lowestTop = std::max(screen.top(), screen.bottom() + 1 - kTitleBarHeight);
    frame.moveTop(std::clamp(frame.top(), screen.top(), lowestTop));
    return frame;
}

// Whether the title strip lies whole on a screen, in height, beside or below other screens.
bool titleStripOnAScreen(const QRect &frame, const QList<QRect> &screens)
{
    const QRect strip(frame.left(), frame.top(), frame.width(), kTitleBarHeight);
    return std::any_of(screens.cbegin(), screens.cend(), [&](const QRect &screen) {
        return screen.top() <= strip.top() && strip.bottom() <= screen.bottom() && screen.left() <= strip.right()
            && strip.left() <= screen.right();
    });
}

// How much of the frame's width the screens show together (screens side by side each show a part).
int shownWidth(const QRect &frame, const QList<QRect> &screens)
{
    QList<std::pair<int, int>> spans;
    for (const QRect &screen : screens)
        if (const QRect shown = screen.intersected(frame); !shown.isEmpty())
            spans.append({shown.left(), shown.right() + 1});
    std::sort(spans.begin(), spans.end());
    int width = 0;
    int end = std::numeric_limits<int>::min();
    for (const auto &[left, right] : spans) {
        width += std::max(0, right - std::max(left, end));
        end = std::max(end, right);
    }
    return width;
}

} // namespace

QRect restorableFrame(const QRect &stored, const QList<QRect> &screens)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return QRect();
    if (screens.isEmpty())
        return stored;
    // The screen that shows most of it.
    const QRect *home = nullptr;
    qint64 mostShown = 0;
    for (const QRect &screen : screens) {
        const QRect shown = screen.intersected(stored);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (!shown.isEmpty() && area > mostShown) {
            home = &screen;
            mostShown = area;
        }
    }
    if (home) {
        QRect frame = fittedFrame(stored, *home);
        // A strip on the screen above (a window across two stacked screens) stays where it is.
        if (!titleStripOnAScreen(frame, screens))
            frame = withTitleStripOn(frame, *home);
        // Less than half of it on the screens (kept from a wider one, where it stood whole): the
        // rest, with the lock's password field in the middle, could not be reached, so it is
        // moved in sideways until it lies whole on its screen. A window merely nudged past an
        // edge, or across two screens side by side, keeps its place.
        if (qint64(shownWidth(frame, screens)) * 2 < frame.width())
            frame.moveLeft(std::clamp(frame.left(), home->left(), home->right() + 1 - frame.width()));
        return frame;
    }
    QRect moved = stored;
    moved.moveCenter(screens.first().center());
    return fittedFrame(moved, screens.first());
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
