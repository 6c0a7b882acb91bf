/*
 * Spreads a child widget over a window, paints it with a brush and keeps one content widget
 * centred on it. showInWindow() places the overlay through followWindow() and watches the window
 * and title bar through eventFilter(); closeOverlay() hides it at once, without an animation. The
 * push and the shake both animate the content's pos through m_animation, so each stops the one
 * before, and resize handling looks there before it moves the content.
 */
#include "Views/ZRModalOverlay.h"

#include "Views/ZRAnimation.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <iterator>

ZRModalOverlay::ZRModalOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
}

void ZRModalOverlay::setContentViewController(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->hide();
    }
    m_content = content;
    if (m_content) {
        // setParent() hides the widget, hence the show() at the end. The size has to be settled
        // before the position, since restingContentPos() centres by the content's current size.
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->adjustSize();
        m_content->move(restingContentPos());
        m_content->show();
    }
}

void ZRModalOverlay::setBackgroundBrush(const QBrush &brush)
{
    m_background = brush;
    update();
}

void ZRModalOverlay::showInWindow(QWidget *window, QWidget *titleBar)
{
    if (!window)
        return;
    if (parentWidget() != window)
        setParent(window);
    if (!m_shown)
        Q_EMIT willShow();
    m_titleBar = titleBar;
    window->installEventFilter(this);
    if (m_titleBar)
        m_titleBar->installEventFilter(this);
    followWindow();
    show();
    raise();
    m_shown = true;
    if (m_content) {
        m_content->show();
        const QPoint rest = restingContentPos();
        if (m_animation)
            m_animation->stop();
        if (m_animates) {
            QPoint start = rest;
            // The push starts just outside the overlay: with an 800 wide overlay and a 300 wide
            // content resting at x 250, FromRight starts at 800 and FromLeft at -300. An unknown
            // direction counts as FromLeft.
            switch (m_direction) {
            case FromTop: start.setY(-m_content->height()); break;
            case FromBottom: start.setY(height()); break;
            case FromRight: start.setX(width()); break;
            default: start.setX(-m_content->width()); break;
            }
            auto *push = new QPropertyAnimation(m_content, "pos", this);
            push->setDuration(ZRAnimation::durationMs(350));
            push->setStartValue(start);
            push->setEndValue(rest);
            push->setEasingCurve(QEasingCurve::OutCubic);
            m_animation = push;
            // The animation deletes itself when it stops, and m_animation, being a QPointer, then
            // turns null.
            push->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            m_content->move(rest);
        }
    }
    Q_EMIT didShow();
}

void ZRModalOverlay::closeOverlay()
{
    if (!m_shown)
        return;
    Q_EMIT willClose();
    if (m_animation)
        m_animation->stop();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    if (m_titleBar)
        m_titleBar->removeEventFilter(this);
    m_shown = false;
    hide();
    Q_EMIT didClose();
}

void ZRModalOverlay::shake()
{
    if (!m_content || !m_shown)
        return;
    if (m_animation)
        m_animation->stop();
    // The swing is built around the resting place, not the current one, so a shake that cuts a
    // push short still ends in the middle.
    const QPoint rest = restingContentPos();
    auto *shake = new QPropertyAnimation(m_content, "pos", this);
    shake->setDuration(ZRAnimation::durationMs(400));
    const int offsets[] = {0, -14, 14, -10, 10, -6, 6, -2, 0};
    const int steps = int(std::size(offsets)) - 1;
    // Nine offsets make eight equal steps: -14 falls at 1/8 of the time, 14 at 2/8, and the
    // closing 0 exactly at the end.
    for (int i = 0; i <= steps; ++i)
        shake->setKeyValueAt(double(i) / steps, rest + QPoint(offsets[i], 0));
    m_animation = shake;
    shake->start(QAbstractAnimation::DeleteWhenStopped);
}

QPoint ZRModalOverlay::restingContentPos() const
{
    if (!m_content)
        return QPoint();
    return QPoint((width() - m_content->width()) / 2, (height() - m_content->height()) / 2);
}

void ZRModalOverlay::followWindow()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    QRect area = window->rect();
    // setTop() leaves the bottom edge in place: a visible 28 high title bar at the top of a 600
    // high window leaves an area 572 high.
    if (!m_overlayTitleBar && m_titleBar && m_titleBar->isVisible())
        area.setTop(m_titleBar->mapTo(window, QPoint(0, m_titleBar->height())).y());
    setGeometry(area);
}

void ZRModalOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content && !(m_animation && m_animation->state() == QAbstractAnimation::Running))
        m_content->move(restingContentPos());
}

bool ZRModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        // Content that changes its size (a longer message on it) stays in the middle; content
        // still moving in comes to rest there.
        if (event->type() == QEvent::Resize) {
            if (m_animation && m_animation->state() == QAbstractAnimation::Running)
                m_animation->setEndValue(restingContentPos());
            else
                m_content->move(restingContentPos());
        }
        return QWidget::eventFilter(watched, event);
    }
    // Show and Hide matter for the title bar: while it is hidden its strip is covered too, and
    // followWindow() frees it again when the bar returns.
    if (m_shown && (event->type() == QEvent::Resize || event->type() == QEvent::Move
                    || event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        followWindow();
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ZRModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void ZRModalOverlay::mousePressEvent(QMouseEvent *event)
{
    // The background takes every click; it closes the overlay only when allowed.
    event->accept();
    // shouldClose is tested before it is called because calling an empty std::function throws.
    if (m_closeOnBackgroundClick && (!shouldClose || shouldClose()))
        closeOverlay();
}
