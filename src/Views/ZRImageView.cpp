/*
 * Storing a pixmap schedules a repaint, which draws it where fittedRect puts it, measured in
 * logical pixels.
 */
#include "Views/ZRImageView.h"

#include <QPainter>

ZRImageView::ZRImageView(QWidget *parent) : QWidget(parent)
{
}

void ZRImageView::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

QRectF ZRImageView::fittedRect(const QSizeF &imageSize, const QRectF &bounds)
{
    if (imageSize.isEmpty() || bounds.isEmpty())
        return QRectF();
    // The cap of 1.0 prevents enlarging: 200 x 100 in bounds of 100 x 100 gives 0.5, so 100 x 50,
    // drawn 25 down.
    const qreal scale = qMin(1.0, qMin(bounds.width() / imageSize.width(), bounds.height() / imageSize.height()));
    const QSizeF size = imageSize * scale;
    return QRectF(bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + (bounds.height() - size.height()) / 2,
                  size.width(), size.height());
}

QSize ZRImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(16, 16) : m_image.deviceIndependentSize().toSize();
}

void ZRImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The source rectangle counts the pixmap's own pixels, while the target is in logical ones.
    painter.drawPixmap(fittedRect(m_image.deviceIndependentSize(), rect()), m_image, QRectF(m_image.rect()));
}
