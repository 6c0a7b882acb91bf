/*
 * Shows slides from a QStackedWidget and paints a strip of page dots in the margin below it. Dot
 * clicks, arrow keys and the wheel all end in setCurrentIndex, whose range check stops paging at
 * both ends. The stack alone holds the current page; its change signal repaints the dots and is
 * passed on as currentIndexChanged. Painting and hit testing both use dotRect, which keeps the
 * clickable areas over the drawn dots.
 */
#include "Views/ZRSlideShowView.h"

#include "Views/ZRViewDrawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr qreal kDotSpacing = 16.0;
constexpr qreal kDotSize = 8.0;

} // namespace

ZRSlideShowView::ZRSlideShowView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("slides"));
    auto *layout = new QVBoxLayout(this);
    // Keeps the slides off the strip: a child widget reaching into it would cover the dots and
    // take their clicks.
    layout->setContentsMargins(0, 0, 0, kDotStripHeight);
    layout->addWidget(m_stack);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
        update();
        Q_EMIT currentIndexChanged(index);
    });
}

void ZRSlideShowView::addSlide(QWidget *view)
{
    if (!view)
        return;
    m_stack->addWidget(view);
    // Adding a later slide leaves the current index alone, so no change signal repaints the row
    // for its new dot.
    update();
}

int ZRSlideShowView::slideCount() const
{
    return m_stack->count();
}

QWidget *ZRSlideShowView::slide(int index) const
{
    return m_stack->widget(index);
}

int ZRSlideShowView::currentIndex() const
{
    return m_stack->currentIndex();
}

void ZRSlideShowView::setCurrentIndex(int index)
{
    // Out-of-range requests are dropped, so showNext on the last slide and showPrevious on the
    // first do nothing.
    if (index >= 0 && index < slideCount())
        m_stack->setCurrentIndex(index);
}

void ZRSlideShowView::showNext()
{
    setCurrentIndex(currentIndex() + 1);
}

void ZRSlideShowView::showPrevious()
{
    setCurrentIndex(currentIndex() - 1);
}

void ZRSlideShowView::setDotImages(const QPixmap &normal, const QPixmap &highlighted)
{
    m_normalDot = normal;
    m_highlightedDot = highlighted;
    update();
}

QRectF ZRSlideShowView::dotRect(int index, int count, qreal stripWidth, qreal stripHeight)
{
    // Measured between the outer centres: 3 dots in a 200-wide strip span 32, so the centres are
    // at 84, 100 and 116.
    const qreal rowWidth = (count - 1) * kDotSpacing;
    const qreal centreX = (stripWidth - rowWidth) / 2.0 + index * kDotSpacing;
    return QRectF(centreX - kDotSize / 2.0, (stripHeight - kDotSize) / 2.0, kDotSize, kDotSize);
}

QRectF ZRSlideShowView::dotStrip() const
{
    return QRectF(0, height() - kDotStripHeight, width(), kDotStripHeight);
}

void ZRSlideShowView::paintEvent(QPaintEvent *)
{
    const int count = slideCount();
    if (count == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip = dotStrip();
    for (int i = 0; i < count; ++i) {
        const QRectF dot = dotRect(i, count, strip.width(), strip.height()).translated(strip.topLeft());
        const bool current = i == currentIndex();
        const QPixmap &image = current ? m_highlightedDot : m_normalDot;
        if (!image.isNull()) {
            painter.drawPixmap(dot.toRect(), image);
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(current ? QColor(0xf5, 0xa6, 0x23) : QColor(0xc8, 0xcc, 0xd0));
        painter.drawEllipse(dot);
    }
    // The arrow keys page through the dots: with the keyboard here, a frame goes round them.
    if (hasFocus()) {
        const QRectF dots = dotRect(0, count, strip.width(), strip.height())
                                .united(dotRect(count - 1, count, strip.width(), strip.height()))
                                .translated(strip.topLeft());
        // For 3 dots the union is 40 by 8 and the frame 54 by 18, which still fits the 22-high
        // strip.
        zrdraw::drawFocusFrame(painter, *this, dots.adjusted(-7, -5, 7, 5), 7);
    }
}

void ZRSlideShowView::mousePressEvent(QMouseEvent *event)
{
    const QRectF strip = dotStrip();
    if (event->button() == Qt::LeftButton && strip.contains(event->position())) {
        const int count = slideCount();
        for (int i = 0; i < count; ++i) {
            // A little wider than the dot, so it is easy to hit.
            const QRectF hit = dotRect(i, count, strip.width(), strip.height())
                                   .translated(strip.topLeft())
                                   .adjusted(-4, -6, 4, 6);
            // The widened areas are 16 across, the same as the spacing, so neighbours meet without
            // a gap; on a shared edge the lower index wins.
            if (hit.contains(event->position())) {
                setCurrentIndex(i);
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void ZRSlideShowView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        showNext();
        return;
    case Qt::Key_Left:
        showPrevious();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZRSlideShowView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int travel = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    // Small touchpad steps add up: -50, -50, -50 reaches -150, shows the next slide and drops the
    // surplus 30. One event turns at most one page.
    m_wheelTravel += travel;
    // One page per notch of a wheel, or per notch's worth of touchpad travel.
    if (m_wheelTravel <= -120) {
        m_wheelTravel = 0;
        showNext();
    } else if (m_wheelTravel >= 120) {
        m_wheelTravel = 0;
        showPrevious();
    }
    // Accepted even at the first or last slide, so a scrolling parent does not move instead.
    event->accept();
}
