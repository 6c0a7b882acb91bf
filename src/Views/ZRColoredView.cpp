/*
 * Paints a widget's background: the colour first, then an image tiled over it if there is one. An
 * image set directly wins over a named one, which is looked up at paint time and kept until the
 * name changes. The sidebar variant takes this same path when it has an image name and otherwise
 * lays noise over its fill.
 */
#include "Views/ZRColoredView.h"

#include "Views/ZRImages.h"
#include "Views/ZRNoiseTexture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

ZRColoredView::ZRColoredView(QWidget *parent)
    : QWidget(parent), m_backgroundColor(Qt::white)
{
}

QImage ZRColoredView::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isAbsolute())
        return QImageReader(name).read();
    // A tile repeats at the drawing's own size, not at the loader's sharper double size.
    const QSize natural = ZRImages::naturalSize(name);
    // A name without a valid natural size falls back to the loader's plain image.
    return natural.isValid() ? ZRImages::pixmap(name, natural).toImage() : ZRImages::image(name);
}

void ZRColoredView::drawColoredBackground(QPainter &painter, const QRect &dirty)
{
    painter.fillRect(dirty, m_backgroundColor);
    if (m_backgroundImage.isNull() && m_namedImageKey != m_backgroundImageName) {
        // The key is stored even when the lookup yields nothing, so a missing image is not
        // searched for again at each repaint.
        m_namedImageKey = m_backgroundImageName;
        m_namedImage = imageNamed(m_backgroundImageName);
    }
    const QImage tile = !m_backgroundImage.isNull() ? m_backgroundImage : m_namedImage;
    if (tile.isNull())
        return;
    // Tiles start at the view's own origin, so they move with the view.
    painter.save();
    painter.setBrushOrigin(0, 0);
    painter.fillRect(rect(), QBrush(tile));
    painter.restore();
}

void ZRColoredView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawColoredBackground(painter, event->rect());
}

ZRDashboardSidebarView::ZRDashboardSidebarView(QWidget *parent) : ZRColoredView(parent)
{
    setBackgroundColor(QColor(40, 40, 40, 255));
}

void ZRDashboardSidebarView::drawBackground(QPainter &painter, const QRect &dirty)
{
    painter.fillRect(dirty, backgroundColor());
    // An alpha of zero or less leaves the plain fill.
    if (m_noiseAlpha > 0)
        ZRNoiseTexture::draw(painter, rect(), m_noiseAlpha);
}

void ZRDashboardSidebarView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!backgroundImageName().isEmpty())
        drawColoredBackground(painter, event->rect());
    else
        drawBackground(painter, event->rect());
}
