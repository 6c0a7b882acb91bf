#pragma once
// Coloured background views that pass the touchpad's rotate gesture on as a notification a chart
// can follow. The members differ only in the name they post: each rotation step posts the step in
// degrees (counter-clockwise positive) as the object. Rotation arrives as Qt's native rotate
// gesture where the platform delivers one, or as the rotation of a pinch gesture on a touch
// screen. Swipes, and a two-finger sideways travel on a touchpad, call goForward()/goBack(), which
// do nothing here; a subclass may fill them.

#include "Views/ZRColoredView.h"

#include <QHash>
#include <QPointF>
#include <QString>

#include <optional>

class ZRColoredRotationView : public ZRColoredView
{
    Q_OBJECT

public:
    explicit ZRColoredRotationView(QWidget *parent = nullptr);

    // The sum of every rotation step received, in degrees.
    double rotationAngle() const { return m_rotationAngle; }
    QString rotationNotificationName() const { return m_notificationName; }

    // One rotation step of `degrees`: added to rotationAngle, posted under the view's name.
    void rotateWithEvent(double degrees);
    // A swipe: positive horizontal travel goes back, negative forward, none does nothing.
    void swipeWithEvent(double deltaX);
    bool recognizeTwoFingerGestures() const { return true; }

    // A two-finger touchpad gesture: the touches' normalised positions by touch ID when it begins
    // and when it ends. Two or more fingers that travelled 0.3 of the pad sideways together go
    // forward (rightwards) or back; natural scrolling turns the direction round.
    void beginGestureWithEvent(const QHash<int, QPointF> &touches);
    void endGestureWithEvent(const QHash<int, QPointF> &touches, bool naturalScrolling = false);
    bool hasTwoFingersTouches() const { return m_twoFingersTouches.has_value(); }

    virtual void goForward() {}
    virtual void goBack() {}

protected:
    ZRColoredRotationView(const QString &notificationName, QWidget *parent);
    bool event(QEvent *event) override;

private:
    QString m_notificationName;
    double m_rotationAngle = 0;
    std::optional<QHash<int, QPointF>> m_twoFingersTouches;
    double m_lastPinchRotation = 0;
};

// The pie chart's background: also says when its size has changed (at its first drawing and at
// each resize) by "BigPieChartViewResized", so the pie keeps its share of the height.
class BigPieChartView : public ZRColoredRotationView
{
    Q_OBJECT
public:
    explicit BigPieChartView(QWidget *parent = nullptr);
    bool initialDraw() const { return m_initialDraw; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_initialDraw = true;
};

class ZRColoredRotationView_ZR : public ZRColoredRotationView
{
    Q_OBJECT
public:
    explicit ZRColoredRotationView_ZR(QWidget *parent = nullptr);
};

class ZRColoredRotationView_A : public ZRColoredRotationView
{
    Q_OBJECT
public:
    explicit ZRColoredRotationView_A(QWidget *parent = nullptr);
};

class ZRColoredRotationView_L : public ZRColoredRotationView
{
    Q_OBJECT
public:
    explicit ZRColoredRotationView_L(QWidget *parent = nullptr);
};
