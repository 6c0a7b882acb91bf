/*
 * Turns rotation and swipe input into notifications and virtual calls. event() sorts the input:
 * native rotate gestures and pinch rotation both end in rotateWithEvent(), which adds the step to
 * the sum and posts it, while native swipes go to swipeWithEvent(). Touchpad touches take a longer
 * way: the positions at the start are stored and compared with those at the end, so the begin call
 * must come before the end call. The pie chart background adds a size notification, held back
 * until its first paint.
 */
#include "Views/ZRColoredRotationView.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"

#include <QGestureEvent>
#include <QInputDevice>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QTouchEvent>

#include <cmath>

namespace {

QHash<int, QPointF> normalisedTouches(const QTouchEvent *event)
{
    QHash<int, QPointF> touches;
    for (const QEventPoint &point : event->points())
        touches.insert(point.id(), point.normalizedPosition());
    return touches;
}

bool fromTouchpad(const QTouchEvent *event)
{
    return event->device() && event->device()->type() == QInputDevice::DeviceType::TouchPad;
}

} // namespace

ZRColoredRotationView::ZRColoredRotationView(QWidget *parent)
    : ZRColoredRotationView(ZRNotification::PieRotation, parent)
{
}

ZRColoredRotationView::ZRColoredRotationView(const QString &notificationName, QWidget *parent)
    : ZRColoredView(parent), m_notificationName(notificationName)
{
    // Qt delivers touch events only to widgets with this attribute; the touch cases in event()
    // depend on it.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // A touch screen's two-finger twist.
    grabGesture(Qt::PinchGesture);
}

void ZRColoredRotationView::rotateWithEvent(double degrees)
{
    // The gesture reports single precision; the sum and the post carry that step.
    const double step = static_cast<float>(degrees);
    // The sum is not wrapped at a full turn: steps of 350 and 20 leave 370.
    m_rotationAngle += step;
    ZRNotificationCenter::postNotification(m_notificationName, step);
}

void ZRColoredRotationView::swipeWithEvent(double deltaX)
{
    if (deltaX > 0)
        goBack();
    else if (deltaX < 0)
        goForward();
}

void ZRColoredRotationView::beginGestureWithEvent(const QHash<int, QPointF> &touches)
{
    if (recognizeTwoFingerGestures())
        m_twoFingersTouches = touches;
}

void ZRColoredRotationView::endGestureWithEvent(const QHash<int, QPointF> &touches, bool naturalScrolling)
{
    if (!m_twoFingersTouches)
        return;
    // Copied first, since the reset destroys the stored positions. The reset comes before the
    // returns below, so each beginning serves one end at most.
    const QHash<int, QPointF> began = *m_twoFingersTouches;
    m_twoFingersTouches.reset();
    int fingers = 0;
    double total = 0;
    for (auto it = touches.constBegin(); it != touches.constEnd(); ++it) {
        const auto start = began.constFind(it.key());
        // Fingers pair up by touch ID; one that was not down at the beginning has no start to
        // measure from and does not count.
        if (start == began.constEnd())
            continue;
        ++fingers;
        total += it.value().x() - start->x();
    }
    if (fingers < 2)
        return;
    if (naturalScrolling)
        total = -total;
    // The limit applies to the sum over the fingers, not to their average: moves from 0.2 to 0.4
    // and from 0.5 to 0.7 give 0.4 and go forward, while 0.1 each gives 0.2 and does nothing.
    if (std::abs(total) < 0.3)
        return;
    if (total > 0)
        goForward();
    else
        goBack();
}

bool ZRColoredRotationView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchEnd: {
        // A touch screen's touches stay pointer events for the views below.
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (!fromTouchpad(touch)) {
            event->ignore();
            return false;
        }
        if (event->type() == QEvent::TouchBegin)
            beginGestureWithEvent(normalisedTouches(touch));
        else
            endGestureWithEvent(normalisedTouches(touch));
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // Drops the stored start, so an end that still arrives finds nothing to compare.
        m_twoFingersTouches.reset();
        break;
    case QEvent::Gesture: {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted)
                m_lastPinchRotation = 0;
            // The step is the difference from the last angle seen: readings of 10 and then 25 send
            // -10 and -15.
            if (pinch->changeFlags() & QPinchGesture::RotationAngleChanged) {
                // Qt's pinch turns clockwise on screen for a positive angle.
                const double step = -(pinch->rotationAngle() - m_lastPinchRotation);
                m_lastPinchRotation = pinch->rotationAngle();
                if (step != 0)
                    rotateWithEvent(step);
            }
            gestures->accept(pinch);
            return true;
        }
        break;
    }
    default:
        break;
    }
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        // Taken here: Qt offers a gesture no one accepted to the views around it as well.
        case Qt::RotateNativeGesture:
            // Qt's step grows clockwise, as its pinch does (every platform plugin turns the
            // system's step so); ours grows counter-clockwise.
            rotateWithEvent(-gesture->value());
            event->accept();
            return true;
        case Qt::SwipeNativeGesture:
            swipeWithEvent(gesture->delta().x());
            event->accept();
            return true;
        default:
            break;
        }
    }
    return ZRColoredView::event(event);
}

BigPieChartView::BigPieChartView(QWidget *parent) : ZRColoredRotationView(parent)
{
}

void BigPieChartView::paintEvent(QPaintEvent *event)
{
    ZRColoredRotationView::paintEvent(event);
    if (m_initialDraw) {
        // Cleared before the post, so code that runs during it already reads initialDraw() as
        // false.
        m_initialDraw = false;
        ZRNotificationCenter::postNotification(ZRNotification::BigPieChartViewResized);
    }
}

void BigPieChartView::resizeEvent(QResizeEvent *event)
{
    ZRColoredRotationView::resizeEvent(event);
    // Before the first drawing the drawing itself tells.
    if (!m_initialDraw)
        ZRNotificationCenter::postNotification(ZRNotification::BigPieChartViewResized);
}

// The name goes through the protected constructor because the public one fixes PieRotation; the
// class has no setter for it.
ZRColoredRotationView_ZR::ZRColoredRotationView_ZR(QWidget *parent)
    : ZRColoredRotationView(ZRNotification::PieRotation_ZR, parent)
{
}

ZRColoredRotationView_A::ZRColoredRotationView_A(QWidget *parent)
    : ZRColoredRotationView(ZRNotification::PieRotation_A, parent)
{
}

ZRColoredRotationView_L::ZRColoredRotationView_L(QWidget *parent)
    : ZRColoredRotationView(ZRNotification::PieRotation_L, parent)
{
}
