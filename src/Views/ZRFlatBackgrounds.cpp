/*
 * The base class does all the painting; the two subclasses only hand its constructor an opaque
 * grey, 254 per channel or the darker 240.
 */
#include "Views/ZRFlatBackgrounds.h"

#include <QPaintEvent>
#include <QPainter>

ZRFlatBgView::ZRFlatBgView(const QColor &fill, QWidget *parent)
    : QWidget(parent), m_fill(fill)
{
}

void ZRFlatBgView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_fill);
}

ACatBGView::ACatBGView(QWidget *parent) : ZRFlatBgView(QColor(254, 254, 254, 255), parent) {}

EventsBgView::EventsBgView(QWidget *parent) : ZRFlatBgView(QColor(240, 240, 240, 255), parent) {}
