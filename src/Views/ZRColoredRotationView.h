#pragma once
// Coloured background views that pass the touchpad's rotate gesture on as a notification a chart
// can follow. The members differ only in the name they post: each rotation step posts the step in
// degrees (counter-clockwise positive) as the object. Swipes call goForward()/goBack(), which do
// nothing here; a subclass may fill them.

#include "Views/ZRColoredView.h"

#include <QString>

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

    virtual void goForward() {}
    virtual void goBack() {}

protected:
    ZRColoredRotationView(const QString &notificationName, QWidget *parent);
    bool event(QEvent *event) override;

private:
    QString m_notificationName;
    double m_rotationAngle = 0;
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
