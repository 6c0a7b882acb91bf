/*
 * Paints a framed box with a title tab and keeps its layout margins in step with the frame. The
 * setters store a value and then ask for a repaint, recompute the contents margins, or both,
 * depending on what the value affects. The static geometry functions work only from their
 * arguments, each feeding the next: the outline and title rectangles become paths, which
 * paintEvent fills and strokes. Title metrics are shared by the margins and the painting, so the
 * two agree on where the title bar ends.
 */
#include "Views/HHRoundedBox.h"

#include "Views/ZRNoiseTexture.h"
#include "Views/ZRViewDrawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <QtMath>

#include <cmath>

namespace {
// An unbordered text cell pads its text by two points on each side.
constexpr qreal CellPadding = 2;
} // namespace

HHRoundedBox::HHRoundedBox(QWidget *parent) : QWidget(parent)
{
    m_borderColor = QColor(128, 128, 128);
    m_titleColor = Qt::white;
    m_gradientStartColor = QColor::fromRgbF(0.92f, 0.92f, 0.92f);
    m_gradientEndColor = QColor::fromRgbF(0.82f, 0.82f, 0.82f);
    m_backgroundColor = QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    // Needed here because the margins are otherwise computed only when the border width or the
    // title switch is set.
    updateContentsMargins();
}

void HHRoundedBox::updateContentsMargins()
{
    // Like the content view of a box: a little room inside the outline, and below the title
    // bar, whose lower edge lies th + 3.5 w below the top.
    const int side = qCeil(m_borderWidth) + 5;
    // Only the cell's height is used, so the huge bounds merely keep the width clamp out of play.
    // With border 2 and a 14-point cell the side margin is 2 + 5 = 7 and the top one 14 + 7 + 5 =
    // 26.
    const int top = m_drawsTitle ? qCeil(titleCellSize(QRectF(0, 0, 1e6, 1e6)).height() + 3.5 * m_borderWidth) + 5 : side;
    setContentsMargins(side, top, side, side);
}

void HHRoundedBox::setDrawsTitle(bool draws)
{
    // Only the layout follows at once; the drawing changes with the next redraw.
    m_drawsTitle = draws;
    updateContentsMargins();
}

// Lets a fill colour be stored while the other fill mode is active without a pointless repaint;
// setDrawsGradientBackground repaints on a switch, so the stored colour shows then.
void HHRoundedBox::redrawIf(bool condition)
{
    if (condition)
        update();
}

void HHRoundedBox::setBorderWidth(double width)
{
    m_borderWidth = width;
    // The side margin and the title bar's depth both depend on the border width, unlike the
    // radius, which needs only a repaint.
    updateContentsMargins();
    update();
}

void HHRoundedBox::setBorderRadius(double radius)
{
    m_borderRadius = radius;
    update();
}

void HHRoundedBox::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void HHRoundedBox::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void HHRoundedBox::setGradientStartColor(const QColor &color)
{
    m_gradientStartColor = color.isValid() ? color.toRgb() : QColor();
    redrawIf(m_drawsGradientBackground);
}

void HHRoundedBox::setGradientEndColor(const QColor &color)
{
    m_gradientEndColor = color.isValid() ? color.toRgb() : QColor();
    redrawIf(m_drawsGradientBackground);
}

void HHRoundedBox::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    redrawIf(!m_drawsGradientBackground);
}

void HHRoundedBox::setDrawsFullTitleBar(bool draws)
{
    m_drawsFullTitleBar = draws;
    update();
}

void HHRoundedBox::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void HHRoundedBox::setDrawsGradientBackground(bool draws)
{
    m_drawsGradientBackground = draws;
    update();
}

void HHRoundedBox::setNoiseOpacity(double opacity)
{
    m_noiseOpacity = opacity;
    update();
}

void HHRoundedBox::setTitle(const QString &title)
{
    m_title = title;
    // The margins stay valid because the title cell's height comes from the font, not from the
    // text.
    update();
}

QFont HHRoundedBox::titleFont() const
{
    return zrdraw::sansFont(11, QFont::Bold);
}

QSizeF HHRoundedBox::titleCellSize(const QRectF &bounds) const
{
    const QFontMetricsF metrics(titleFont());
    const qreal width = std::ceil(metrics.horizontalAdvance(m_title)) + 2 * CellPadding;
    // Only the width is limited: text 36.2 wide gives 37 + 4 = 41, or 30 in a box 30 wide.
    return QSizeF(qMin(width, bounds.width()), std::ceil(metrics.height()));
}

QRectF HHRoundedBox::outlineRect(const QRectF &bounds, double border)
{
    // A stroke is centred on its path, so half the border width keeps it inside the widget: with
    // border 2 and width 100 the path runs from 1 to 99 and the stroke covers 0 to 100.
    const double inset = border * 0.5;
    return bounds.adjusted(inset, inset, -inset, -inset);
}

QPainterPath HHRoundedBox::boxPath(const QRectF &r, double radius)
{
    // With y up, QRectF's top() is the lower edge and bottom() the upper one.
    const qreal minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    const QPointF mid = r.center();
    QPainterPath path;
    // Starting in the middle of an edge lets all four corners be rounded alike; closeSubpath draws
    // the rest of this edge.
    path.moveTo(mid.x(), minY);
    zrdraw::arcThrough(path, {maxX, minY}, {maxX, mid.y()}, radius);
    zrdraw::arcThrough(path, {maxX, maxY}, {mid.x(), maxY}, radius);
    zrdraw::arcThrough(path, {minX, maxY}, {minX, mid.y()}, radius);
    zrdraw::arcThrough(path, {minX, minY}, {mid.x(), minY}, radius);
    path.closeSubpath();
    return path;
}

QRectF HHRoundedBox::titleRect(const QRectF &bounds, double border, const QSizeF &cell)
{
    const float x = static_cast<float>(bounds.x()) + static_cast<float>(border) + 4.0f;
    return QRectF(x, bounds.y() + bounds.height() - cell.height() - 2 * border,
                  cell.width() + 2 * border, cell.height());
}

QPainterPath HHRoundedBox::titlePathWithinRect(const QRectF &rect, float radius, const QRectF &t, bool fullBar)
{
    using zrdraw::truncated;
    const int top = truncated(rect.y() + rect.height());
    // The gap above the text cell is repeated below it. For height 100, border 2 and a 14-point
    // cell, the cell spans 82 to 96 and the top is 99, so the bottom is 82 - 3 = 79.
    const int bottom = truncated(t.y() - (top - (t.y() + t.height())));
    const int left = truncated(rect.x());
    QPainterPath path;
    path.moveTo(left, bottom);
    if (rect.width() - t.width() >= 20 && !fullBar) {
        // A tab sharing the box's top and left edges, rounded at its lower-right and upper-left.
        const int right = truncated(2 * (t.x() - rect.x()) + t.width() + left);
        zrdraw::arcThrough(path, QPointF(right, bottom), QPointF(right, top), radius);
        path.lineTo(right, top);
        zrdraw::arcThrough(path, QPointF(left, top), QPointF(left, bottom), radius);
    } else {
        // Unlike the tab's, this edge is not truncated, so the bar ends exactly on the outline's
        // right side; both upper corners are rounded and the lower ones stay square.
        const qreal right = rect.x() + rect.width();
        path.lineTo(right, bottom);
        zrdraw::arcThrough(path, QPointF(right, top), QPointF(right - rect.width() * 0.5, top), radius);
        zrdraw::arcThrough(path, QPointF(left, top), QPointF(left, bottom), radius);
    }
    path.closeSubpath();
    return path;
}

QColor HHRoundedBox::currentColor() const
{
    // The Active group keeps the highlight the same when the window loses focus. The result
    // colours both the outline and the title shape, so selection overrides the border colour in
    // both.
    return m_selected ? palette().color(QPalette::Active, QPalette::Highlight) : m_borderColor;
}

void HHRoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    const QRectF bounds(0, 0, width(), h);
    const double w = m_borderWidth;

    painter.save();
    // Maps a height y above the bottom edge to widget coordinate h - y, so the geometry can be
    // used unchanged until the matching restore.
    painter.translate(0, h);
    painter.scale(1, -1);

    const QRectF outline = outlineRect(bounds, w);
    const QPainterPath box = boxPath(outline, m_borderRadius);
    if (m_drawsGradientBackground) {
        // The gradient runs from the bottom of the view to the outline's top edge.
        QLinearGradient gradient(0, 0, 0, outline.bottom());
        gradient.setColorAt(0, m_gradientStartColor.isValid() ? m_gradientStartColor : QColor(Qt::transparent));
        gradient.setColorAt(1, m_gradientEndColor.isValid() ? m_gradientEndColor : QColor(Qt::transparent));
        painter.fillPath(box, gradient);
    } else {
        painter.fillPath(box, m_backgroundColor);
    }
    if (m_noiseOpacity > 0) {
        // The clip keeps the noise inside the rounded corners, and its own save and restore stop
        // it from cutting into the title shape and the outline stroke.
        painter.save();
        painter.setClipPath(box);
        ZRNoiseTexture::draw(painter, bounds, m_noiseOpacity);
        painter.restore();
    }

    const QRectF title = titleRect(bounds, w, titleCellSize(bounds));
    const QColor color = currentColor();
    if (m_drawsTitle) {
        const QPainterPath titleShape =
            titlePathWithinRect(outline, static_cast<float>(m_borderRadius), title, m_drawsFullTitleBar);
        painter.fillPath(titleShape, color);
        m_titlePathRect = zrdraw::flippedRect(titleShape.boundingRect(), h);
    }
    // The test matters because Qt draws a pen of width 0 as a one-pixel line, not as nothing.
    // Stroking after the title fill keeps the outline unbroken along the tab's edges.
    if (m_borderWidth > 0) {
        painter.setPen(QPen(color, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(box);
    }
    painter.restore();

    // Text waits until the flip is undone, or its glyphs would come out mirrored. An empty title
    // skips only this step; its tab is still filled above.
    if (m_drawsTitle && !m_title.isEmpty()) {
        const QRectF textRect = zrdraw::flippedRect(title, h).adjusted(CellPadding, 0, -CellPadding, 0);
        // Long titles are elided before they reach the right border: in a box 100 wide with border
        // 2, the text ends by x = 96.
        const QRectF visible = textRect.intersected(QRectF(0, 0, width() - w - CellPadding, h));
        painter.setFont(titleFont());
        painter.setPen(m_titleColor);
        const QString text = QFontMetricsF(titleFont()).elidedText(m_title, Qt::ElideRight, visible.width());
        painter.drawText(visible, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}
