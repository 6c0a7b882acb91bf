#include "Views/DXHoverButton.h"

#include "Views/ZRViewDrawing.h"

#include <QPainter>
#include <QPainterPath>

DXHoverButton::DXHoverButton(QWidget *parent) : QPushButton(parent) {}

DXHoverButton::DXHoverButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

void DXHoverButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    if (!isEnabled())
        return;
    m_hovered = true;
    update();
}

void DXHoverButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void DXHoverButton::showEvent(QShowEvent *event)
{
    // The mouse may have left while the button was hidden.
    QPushButton::showEvent(event);
    m_hovered = false;
    update();
}

void DXHoverButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The style frames only a button with a face; a flat one shows the keyboard's place itself.
    if (isFlat() && hasFocus())
        zrdraw::drawFocusFrame(painter, *this, rect(), 5);
    if (!m_hovered || m_lineWidth <= 0 || !m_lineColor.isValid())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_lineColor, static_cast<qreal>(m_lineWidth)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outlineRect(QRectF(rect())), 5, 5);
}
