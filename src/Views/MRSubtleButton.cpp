/*
 * Paints a rounded two-tone button and passes left-button presses and releases on through one
 * signal. Both mouse handlers change the selected flag, ask for a repaint and then emit; painting
 * picks the normal or the highlight colours by that flag. Measuring and drawing the title share
 * one font choice, so the size hint and the drawn text agree. The static geometry helpers depend
 * on their arguments alone.
 */
#include "Views/MRSubtleButton.h"

#include "Views/ZRViewDrawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct DefaultGradient
{
    QColor start, end, highlightStart, highlightEnd;
};

// Made once, on first use of the class.
const DefaultGradient &defaultGradient()
{
    static const DefaultGradient colors{QColor(233, 233, 233), QColor(246, 246, 246),
                                        QColor(184, 184, 184), QColor(228, 228, 228)};
    return colors;
}

// A vertical gradient with `bottom` at the lower edge of `rect` and `top` at its upper edge.
QLinearGradient upwardGradient(const QRectF &rect, const QColor &bottom, const QColor &top)
{
    // The gradient line runs from the lower edge up, so stop 0 is the bottom colour; y grows
    // downward here, which makes bottom() the larger value.
    QLinearGradient gradient(rect.left(), rect.bottom(), rect.left(), rect.top());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    return gradient;
}

} // namespace

MRSubtleButton::MRSubtleButton(QWidget *parent) : QWidget(parent)
{
    const DefaultGradient &d = defaultGradient();
    m_startColor = d.start;
    m_endColor = d.end;
    m_highlightStartColor = d.highlightStart;
    m_highlightEndColor = d.highlightEnd;
}

void MRSubtleButton::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void MRSubtleButton::setGradientWithStartColor(const QColor &start, const QColor &end)
{
    m_startColor = start;
    m_endColor = end;
    update();
}

void MRSubtleButton::setHighlightGradientWithStartColor(const QColor &start, const QColor &end)
{
    m_highlightStartColor = start;
    m_highlightEndColor = end;
}

void MRSubtleButton::setFontAttributesWithFont(const std::optional<QFont> &font, const QColor &color,
                                               const QColor &shadowColor)
{
    m_font = font;
    m_fontColor = color;
    // update() only schedules a paint, so the shadow colour stored after it is in place by the
    // time the title is drawn.
    update();
    m_fontShadowColor = shadowColor;
}

void MRSubtleButton::resetGradient()
{
    const DefaultGradient &d = defaultGradient();
    m_startColor = d.start;
    m_endColor = d.end;
    m_highlightStartColor = d.highlightStart;
    m_highlightEndColor = d.highlightEnd;
    update();
}

QFont MRSubtleButton::titleFont() const
{
    return m_font ? *m_font : zrdraw::sansFont(17);
}

// A 40 by 20 title in a 100 by 30 button gets y = 5, with x = 15 on the left, 30 centred and 45 on
// the right. A value outside the enum falls to the left case.
QPointF MRSubtleButton::titleOrigin(int alignment, const QSizeF &buttonSize, const QSizeF &titleSize)
{
    const qreal y = buttonSize.height() * 0.5 - titleSize.height() * 0.5;
    switch (alignment) {
    case AlignRight:
        return {buttonSize.width() - titleSize.width() - 15, y};
    case AlignCenter:
        return {buttonSize.width() * 0.5 - titleSize.width() * 0.5, y};
    default:
        return {15, y};
    }
}

QRectF MRSubtleButton::faceRect(const QRectF &bounds)
{
    return bounds.adjusted(1, 2, -1, -1);
}

QSize MRSubtleButton::sizeHint() const
{
    // The 30 is titleOrigin's inset of 15 on both sides; fractional text sizes are rounded up so
    // that the title still fits.
    const QFontMetricsF metrics(titleFont());
    return QSize(qCeil(metrics.horizontalAdvance(m_title)) + 30, qCeil(metrics.height()) + 12);
}

void MRSubtleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();

    const QColor &faceStart = m_selected ? m_highlightStartColor : m_startColor;
    const QColor &faceEnd = m_selected ? m_highlightEndColor : m_endColor;

    // The border is a full rounded rectangle; the smaller face painted over it leaves just the rim
    // in sight.
    QPainterPath border;
    border.addRoundedRect(bounds, 5, 5);
    painter.fillPath(border, upwardGradient(bounds, QColor(195, 195, 195), QColor(210, 210, 210)));

    const QRectF face = faceRect(bounds);
    QPainterPath facePath;
    facePath.addRoundedRect(face, 4, 4);
    painter.fillPath(facePath, upwardGradient(face, faceStart, faceEnd));

    if (m_title.isEmpty())
        return;
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const QSizeF titleSize(metrics.horizontalAdvance(m_title), metrics.height());
    const QPointF origin = titleOrigin(m_alignment, bounds.size(), titleSize);
    // drawText takes a baseline while titleOrigin gives the top-left corner, so the ascent is
    // added.
    const QPointF baseline = origin + QPointF(0, metrics.ascent());
    painter.setFont(font);
    if (m_fontColor.isValid() && m_fontShadowColor.isValid()) {
        // A hard shadow half a point below the text.
        painter.setPen(m_fontShadowColor);
        painter.drawText(baseline + QPointF(0, 0.5), m_title);
    }
    painter.setPen(m_fontColor.isValid() ? m_fontColor : QColor(Qt::black));
    painter.drawText(baseline, m_title);
}

void MRSubtleButton::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to QWidget, whose handler ignores the event so that the parent can have it.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The flag changes before the signal goes out, so a directly connected receiver already reads
    // selected() as true.
    m_selected = true;
    update();
    emit subtleButtonEvent(event, this);
}

void MRSubtleButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_selected = false;
    update();
    emit subtleButtonEvent(event, this);
}
