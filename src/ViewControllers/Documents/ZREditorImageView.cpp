#include "ViewControllers/Documents/ZREditorImageView.h"

#include "Imaging/ZRImageScaling.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Room around the picture, so the crop handles on its edges stay within reach.
constexpr double kMargin = 12;
// How long the view's size stays unchanged before a drag on the window's edge counts as ended.
constexpr int kSizeRestMs = 100;

QTransform turning(double radians)
{
    // Counter-clockwise on screen for a positive angle: y grows downward here.
    QTransform transform;
    transform.rotateRadians(-radians);
    return transform;
}

} // namespace

const QImage &ZRScaledPictureCopy::of(const QImage &picture, const QSize &size)
{
    if (m_copy.isNull() || m_copy.size() != size || m_pictureKey != picture.cacheKey()) {
        m_copy = ZRImage::scaledInFullColour(picture, size);
        m_pictureKey = picture.cacheKey();
    }
    return m_copy;
}

QImage ZRScaledPictureCopy::madeOf(const QImage &picture) const
{
    return m_pictureKey == picture.cacheKey() ? m_copy : QImage();
}

bool ZRScaledPictureCopy::holds(const QImage &picture, const QSize &size) const
{
    return !m_copy.isNull() && m_copy.size() == size && m_pictureKey == picture.cacheKey();
}

ZREditorImageView::ZREditorImageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IKV"));
    setMinimumSize(200, 150);
    setMouseTracking(false);
    cropMarker.selectedRect = QRectF(10, 10, 200, 200);
    m_sizeRest.setSingleShot(true);
    m_sizeRest.setInterval(kSizeRestMs);
    // The copy drawn last may have been made for an earlier size.
    connect(&m_sizeRest, &QTimer::timeout, this, [this] {
        if (hasImage() && !copySize().isEmpty() && !m_shownCopy.holds(m_image, copySize()))
            update();
    });
}

void ZREditorImageView::setImage(const QImage &image)
{
    m_image = image;
    m_shownCopy.drop();
    m_rotation = 0;
    update();
    Q_EMIT imageDidChange();
}

QImage ZREditorImageView::turnedPicture(const QImage &picture, double radians)
{
    if (picture.isNull() || std::fmod(radians, 2 * M_PI) == 0)
        return picture;
    QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSizeF size = turnedSize(picture.size(), radians);
    QImage turned(QSize(qCeil(size.width() - 1e-6), qCeil(size.height() - 1e-6)),
                  QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(turned.width() / 2.0, turned.height() / 2.0);
    painter.setTransform(turning(radians), true);
    painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    painter.end();
    return turned;
}

void ZREditorImageView::setRotationAngle(double radians)
{
    m_rotation = radians;
    // A selection stays where it is on the screen while the picture turns under it.
    m_selectionFrame = displayedImageRect();
    update();
}

void ZREditorImageView::zoomImageToFit()
{
    update();
}

QSizeF ZREditorImageView::turnedSize() const
{
    return turnedSize(m_image.size(), m_rotation);
}

QSizeF ZREditorImageView::turnedSize(const QSize &size, double radians)
{
    return turning(radians).mapRect(QRectF(QPointF(0, 0), QSizeF(size))).size();
}

QRectF ZREditorImageView::room() const
{
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QRectF ZREditorImageView::displayedImageRect() const
{
    if (m_image.isNull())
        return QRectF();
    const QRectF room = this->room();
    const QSizeF turned = turnedSize();
    if (room.isEmpty() || turned.isEmpty())
        return QRectF();
    const QSizeF fitted = turned.scaled(room.size(), Qt::KeepAspectRatio);
    return QRectF(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

double ZREditorImageView::largestFittedScale(const QSize &size, const QSizeF &room)
{
    if (size.isEmpty() || room.isEmpty())
        return 0;
    const double width = size.width();
    const double height = size.height();
    // Turned by a (up to a quarter turn; the other quarters repeat it), the picture's box is
    // width cos a + height sin a across and width sin a + height cos a down.
    const auto fittedAt = [&](double cosine, double sine) {
        return std::min(room.width() / (width * cosine + height * sine),
                        room.height() / (width * sine + height * cosine));
    };
    // Either side alone is shortest unturned or at a quarter turn, so the scale peaks there or at
    // the angle where both sides fill the room at once: tan a = sidePart / acrossPart.
    double largest = std::max(fittedAt(1, 0), fittedAt(0, 1));
    const double acrossPart = room.width() * width - room.height() * height;
    const double sidePart = room.height() * width - room.width() * height;
    if ((acrossPart > 0 && sidePart > 0) || (acrossPart < 0 && sidePart < 0)) {
        const double angle = std::atan2(std::abs(sidePart), std::abs(acrossPart));
        largest = std::max(largest, fittedAt(std::cos(angle), std::sin(angle)));
    }
    return largest;
}

void ZREditorImageView::setToolMode(ToolMode mode)
{
    if (mode == ToolMode::Crop && m_toolMode != ToolMode::Crop) {
        const QRectF shown = displayedImageRect().intersected(QRectF(rect()));
        if (!shown.isEmpty())
            cropMarker.selectedRect = shown;
        m_selectionFrame = displayedImageRect();
    }
    m_toolMode = mode;
    update();
}

QRect ZREditorImageView::selectionInImage() const
{
    const QRectF shown = displayedImageRect();
    if (shown.isEmpty())
        return QRect();
    const QSizeF turned = turnedSize();
    const double scaleX = turned.width() / shown.width();
    const double scaleY = turned.height() / shown.height();
    const QRectF selection = cropMarker.selectedRect.intersected(shown);
    if (selection.isEmpty())
        return QRect();
    const QRectF inImage((selection.x() - shown.x()) * scaleX, (selection.y() - shown.y()) * scaleY,
                         selection.width() * scaleX, selection.height() * scaleY);
    const QSize whole(qCeil(turned.width() - 1e-6), qCeil(turned.height() - 1e-6));
    // Each edge to the nearest pixel boundary. A selection across less than one pixel of the
    // picture (a tiny picture shown large) keeps the pixel under its middle: what the user framed
    // is on the picture, so the crop keeps some of it.
    const auto span = [](double from, double to, int pixels) {
        int first = qRound(from);
        int end = qRound(to);
        if (end <= first) {
            first = std::clamp(int(std::floor((from + to) / 2)), 0, std::max(pixels - 1, 0));
            end = first + 1;
        }
        return std::pair<int, int>(first, end);
    };
    const auto [left, right] = span(inImage.left(), inImage.right(), whole.width());
    const auto [top, bottom] = span(inImage.top(), inImage.bottom(), whole.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect(QPoint(0, 0), whole));
}

QSize ZREditorImageView::copySize() const
{
    const double scale = largestFittedScale(m_image.size(), room().size()) * devicePixelRatioF();
    if (scale >= 1)
        return QSize();
    return QSize(std::max(1, qCeil(m_image.width() * scale)), std::max(1, qCeil(m_image.height() * scale)));
}

QImage ZREditorImageView::pictureToDraw()
{
    const QSize size = copySize();
    if (size.isEmpty()) {
        m_shownCopy.drop();
        return m_image;
    }
    if (m_sizeRest.isActive()) {
        const QImage earlier = m_shownCopy.madeOf(m_image);
        if (!earlier.isNull())
            return earlier;
    }
    return m_shownCopy.of(m_image, size);
}

void ZREditorImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF shown = displayedImageRect();
    if (!shown.isEmpty()) {
        const double scale = shown.width() / turnedSize().width();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(shown.center());
        painter.scale(scale, scale);
        painter.setTransform(turning(m_rotation), true);
        // The copy spans the picture's own extent, whatever its size in pixels.
        const QRectF extent(QPointF(-m_image.width() / 2.0, -m_image.height() / 2.0), QSizeF(m_image.size()));
        painter.drawImage(extent, pictureToDraw());
        painter.restore();
    }
    if (m_toolMode == ToolMode::Crop)
        cropMarker.drawContentInView(painter, QRectF(rect()));
}

void ZREditorImageView::mousePressEvent(QMouseEvent *event)
{
    if (m_toolMode != ToolMode::Crop || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    cropMarker.mousePressed(event->position(), QSizeF(size()));
    update();
}

void ZREditorImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_toolMode == ToolMode::Crop && cropMarker.drag() != SCSelectionBorder::Drag::None
        && cropMarker.mouseDragged(event->position()))
        update();
}

void ZREditorImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && cropMarker.drag() != SCSelectionBorder::Drag::None) {
        cropMarker.mouseReleased();
        update();
    }
}

void ZREditorImageView::resizeEvent(QResizeEvent *)
{
    // The copy made for the old size is drawn until the size rests, then one for the new size.
    if (size() != m_sizeGiven) {
        m_sizeGiven = size();
        m_sizeRest.start();
    }
    // The picture is fitted again to the new size; a selection left where it was on the screen
    // would frame another part of the picture than the one the user chose. It is scaled and moved
    // with the picture instead, so it keeps the same picture pixels.
    const QRectF now = displayedImageRect();
    if (m_toolMode == ToolMode::Crop && !m_selectionFrame.isEmpty() && !now.isEmpty() && now != m_selectionFrame) {
        const QRectF was = m_selectionFrame;
        const QRectF selection = cropMarker.selectedRect;
        const double scaleX = now.width() / was.width();
        const double scaleY = now.height() / was.height();
        cropMarker.selectedRect = QRectF(now.x() + (selection.x() - was.x()) * scaleX,
                                         now.y() + (selection.y() - was.y()) * scaleY, selection.width() * scaleX,
                                         selection.height() * scaleY)
                                      .intersected(QRectF(rect()));
        update();
    }
    m_selectionFrame = now;
}

void ZREditorImageView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
