/*
 * Shows a picture cut to a rounded shape, a circle by default when the view is square, with an
 * optional border. setAVImage() keeps the picture as a layer, and paintEvent() scales it into a
 * pixmap that later paints reuse. A new picture or size throws the pixmap away, while radius and
 * border are applied afresh at each paint. A click or the Space key goes out as clickAction, a
 * drop as dropComplete.
 */
#include "Views/DXAvatarImageView.h"

#include "Views/ZRImages.h"
#include "Views/ZRViewDrawing.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws `image` filling `target`, keeping its proportions and cutting what overhangs.
void drawCovering(QPainter &painter, const QImage &image, const QRectF &target)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QSizeF source = image.size();
    // The larger ratio fills both directions: a 400 by 200 image in a 100 by 100 target gives
    // scale 0.5, so the middle 200 by 200 is cut out, starting at (100, 0).
    const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF shown = target.size() / scale;
    const QRectF cut(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    painter.drawImage(target, image, cut);
}

} // namespace

DXAvatarImageView::DXAvatarImageView(QWidget *parent)
    : ZRDragDropImageBase<QWidget>(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void DXAvatarImageView::setAVImage(const QImage &image, bool clear)
{
    // `clear` empties only the stored picture; the image passed is still the one shown.
    m_avImage = clear ? QImage() : image;
    const QImage shown = image.isNull() ? ZRImages::image(QStringLiteral("EmptyImage")) : image;
    // The new picture replaces the one shown: a see-through one must not show the last one
    // through it, and a cell filled again and again must not pile up pictures.
    m_layers = {shown};
    m_composed = QPixmap();
    update();
}

void DXAvatarImageView::setBorderRadius(float radius)
{
    // With zero or less, cornerRadius() falls back to half the width.
    m_radius = radius;
    m_cornerRadius = radius;
    update();
}

qreal DXAvatarImageView::cornerRadius() const
{
    // Half the current width rather than at creation: views built in code get their size later.
    return m_cornerRadius > 0 ? m_cornerRadius : width() * 0.5;
}

void DXAvatarImageView::setBorderWidth(float width)
{
    m_borderWidth = width;
    update();
}

void DXAvatarImageView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void DXAvatarImageView::resizeEvent(QResizeEvent *)
{
    m_composed = QPixmap();
}

void DXAvatarImageView::paintEvent(QPaintEvent *)
{
    const QRectF bounds(rect());
    // Limited to half the shorter side: by default a view of 100 by 40 asks for 50 and gets 20.
    const qreal radius = std::min(cornerRadius(), std::min(bounds.width(), bounds.height()) * 0.5);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    if (m_composed.isNull() && !m_layers.isEmpty() && !size().isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        m_composed = QPixmap((QSizeF(size()) * ratio).toSize());
        m_composed.setDevicePixelRatio(ratio);
        m_composed.fill(Qt::transparent);
        QPainter layers(&m_composed);
        layers.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const QImage &layer : std::as_const(m_layers))
            drawCovering(layers, layer, bounds);
    }

    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    if (!m_composed.isNull()) {
        painter.setClipPath(shape);
        painter.drawPixmap(0, 0, m_composed);
        painter.setClipping(false);
    }
    if (m_borderWidth > 0) {
        // Drawn inside the bounds, along the rounding, as a layer's border is.
        const qreal half = m_borderWidth * 0.5;
        QPainterPath border;
        // A stroke lies half on either side of its path: a border of 4 is drawn 2 inside with the
        // radius 2 less, so its outer edge meets the bounds.
        border.addRoundedRect(bounds.adjusted(half, half, -half, -half), std::max(radius - half, 0.0),
                              std::max(radius - half, 0.0));
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }
    paintHighlight(painter);
    if (hasFocus())
        zrdraw::drawFocusFrame(painter, *this, bounds, radius);
}

void DXAvatarImageView::mousePressEvent(QMouseEvent *event)
{
    const bool wantsClick = isSignalConnected(QMetaMethod::fromSignal(&DXAvatarImageView::clickAction));
    if (event->button() != Qt::LeftButton || (!allowDrag() && !wantsClick)) {
        event->ignore(); // the click belongs to whatever holds the view, a table row for one
        return;
    }
    beginPress(event);
    event->accept();
}

void DXAvatarImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !endPress()) {
        event->ignore();
        return;
    }
    // A press let go outside the view ends without a click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clickAction(this);
}

void DXAvatarImageView::keyPressEvent(QKeyEvent *event)
{
    const bool wantsClick = isSignalConnected(QMetaMethod::fromSignal(&DXAvatarImageView::clickAction));
    if (wantsClick && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Q_EMIT clickAction(this);
        return;
    }
    // Other keys, and Space while nothing is connected to clickAction, get QWidget's own handling.
    QWidget::keyPressEvent(event);
}

void DXAvatarImageView::imageDropped(const ZRDropReader::Dropped &dropped)
{
    // Both pictures are stored before the signal, so its handlers find them in place. A drop that
    // is not a picture empties m_droppedPicture, or the one before would linger. The layers stay
    // as they are until setAVImage() is called.
    m_image = dropped.image;
    m_droppedPicture = dropped.isPicture ? dropped.image : QImage();
    Q_EMIT dropComplete(dropped.path);
}
