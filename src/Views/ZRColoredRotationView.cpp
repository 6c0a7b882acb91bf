#include "Views/ZRColoredRotationView.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"

#include <QNativeGestureEvent>

ZRColoredRotationView::ZRColoredRotationView(QWidget *parent)
    : ZRColoredRotationView(ZRNotification::PieRotation, parent)
{
}

ZRColoredRotationView::ZRColoredRotationView(const QString &notificationName, QWidget *parent)
    : ZRColoredView(parent), m_notificationName(notificationName)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void ZRColoredRotationView::rotateWithEvent(double degrees)
{
    // The gesture reports single precision; the sum and the post carry that step.
    const double step = static_cast<float>(degrees);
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

bool ZRColoredRotationView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::RotateNativeGesture:
            rotateWithEvent(gesture->value());
            return true;
        case Qt::SwipeNativeGesture:
            swipeWithEvent(gesture->delta().x());
            return true;
        default:
            break;
        }
    }
    return ZRColoredView::event(event);
}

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
