/*
 * Paints a widget in three layers: a vertical gradient, a line one unit high on top and the noise
 * tile. The noise comes last because it blends with what is already painted.
 */
#include "Views/ZRNoiseGradientView.h"

#include "Views/ZRNoiseTexture.h"

#include <QLinearGradient>

ZRNoiseGradientView::ZRNoiseGradientView(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the widget before painting, so paintEvent() has to fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPainter::CompositionMode ZRNoiseGradientView::compositionModeFor(int blendMode)
{
    switch (blendMode) {
    case 1:
        return QPainter::CompositionMode_Multiply;
    case 2:
        return QPainter::CompositionMode_Screen;
    case 3:
        return QPainter::CompositionMode_Overlay;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

void ZRNoiseGradientView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_backgroundColor);
    gradient.setColorAt(1, m_alternateBackgroundColor);
    painter.fillRect(rect(), gradient);
    // A hairline on top parts the bar from the list above it.
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 40));
    if (m_noiseOpacity > 0) {
        painter.setCompositionMode(compositionModeFor(m_noiseBlendMode));
        // An opacity above 1 counts as 1.
        painter.setOpacity(qMin(m_noiseOpacity, 1.0));
        painter.fillRect(rect(), QBrush(ZRNoiseTexture::image(devicePixelRatio())));
    }
}
