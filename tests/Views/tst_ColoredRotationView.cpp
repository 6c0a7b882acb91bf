// The rotation views: each rotate step is added up and posted under the member's name with the
// step (not the sum) as the object; swipes and two-finger sideways travel go back or forward by
// their direction; the pie's background says when it was first drawn and when it was resized.

#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRColoredRotationView.h"

#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QtTest>

namespace {

class SwipeCounter : public ZRColoredRotationView
{
public:
    int forward = 0;
    int back = 0;
    void goForward() override { ++forward; }
    void goBack() override { ++back; }
    using ZRColoredRotationView::event;
};

} // namespace

class ColoredRotationViewTest : public QObject
{
    Q_OBJECT

private slots:
    void rotationStepsArePostedUnderEachMembersName_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("notification");
        QTest::newRow("base") << "" << "PieRotation";
        QTest::newRow("ZR") << "ZR" << "PieRotation_ZR";
        QTest::newRow("A") << "A" << "PieRotation_A";
        QTest::newRow("L") << "L" << "PieRotation_L";
    }
    void rotationStepsArePostedUnderEachMembersName()
    {
        QFETCH(QString, member);
        QFETCH(QString, notification);
        std::unique_ptr<ZRColoredRotationView> view;
        if (member.isEmpty())
            view = std::make_unique<ZRColoredRotationView>();
        else if (member == QLatin1String("ZR"))
            view = std::make_unique<ZRColoredRotationView_ZR>();
        else if (member == QLatin1String("A"))
            view = std::make_unique<ZRColoredRotationView_A>();
        else
            view = std::make_unique<ZRColoredRotationView_L>();
        kavlo::test::PostRecorder posts;
        // The gesture arrives as Qt's native rotate event, whose step grows clockwise (as a touch
        // screen's pinch): a turn of 5 degrees to the left, then 2 to the right.
        for (const double step : {-5.0, 2.0}) {
            QNativeGestureEvent event(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(),
                                      QPointF(), QPointF(), step, QPointF());
            QCoreApplication::sendEvent(view.get(), &event);
        }
        QCOMPARE(posts.names(), (QStringList{notification, notification}));
        QCOMPARE(posts.object(0).toDouble(), 5.0);
        QCOMPARE(posts.object(1).toDouble(), -2.0);
        QCOMPARE(view->rotationAngle(), 3.0);
    }

    void aTouchScreensTwistTurnsCounterClockwisePositive()
    {
        ZRColoredRotationView_A view;
        kavlo::test::PostRecorder posts;
        // Qt's pinch angle grows clockwise on screen; each event posts the step since the last.
        QPinchGesture pinch;
        for (const double angle : {10.0, 30.0}) {
            pinch.setRotationAngle(angle);
            pinch.setChangeFlags(QPinchGesture::RotationAngleChanged);
            QGestureEvent event({&pinch});
            QCoreApplication::sendEvent(&view, &event);
        }
        QCOMPARE(posts.names(), (QStringList{"PieRotation_A", "PieRotation_A"}));
        QCOMPARE(posts.object(0).toDouble(), -10.0);
        QCOMPARE(posts.object(1).toDouble(), -20.0);
        QCOMPARE(view.rotationAngle(), -30.0);
        // A scale alone turns nothing.
        pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        QGestureEvent scale({&pinch});
        QCoreApplication::sendEvent(&view, &scale);
        QCOMPARE(posts.size(), 2);
    }

    void aTouchpadsTouchesBeginAndEndTheGestureATouchScreensPassBy()
    {
        const QPointingDevice touchpad(QStringLiteral("test touchpad"), 9101, QInputDevice::DeviceType::TouchPad,
                                       QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 0);
        const QPointingDevice touchScreen(QStringLiteral("test touch screen"), 9102,
                                          QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                                          QInputDevice::Capability::Position, 5, 0);
        // Straight to the view: the application would not pass on the end of a touch whose
        // beginning no one took.
        auto send = [](SwipeCounter &view, QEvent::Type type, const QPointingDevice &device, QEventPoint::State state) {
            QTouchEvent event(type, &device, Qt::NoModifier,
                              {QEventPoint(1, state, QPointF(10, 10), QPointF(10, 10)),
                               QEventPoint(2, state, QPointF(30, 10), QPointF(30, 10))});
            event.setAccepted(false);
            const bool taken = view.event(&event);
            return taken && event.isAccepted();
        };

        SwipeCounter view;
        QVERIFY(send(view, QEvent::TouchBegin, touchpad, QEventPoint::State::Pressed));
        QVERIFY(view.hasTwoFingersTouches());
        QVERIFY(send(view, QEvent::TouchEnd, touchpad, QEventPoint::State::Released));
        QVERIFY(!view.hasTwoFingersTouches());

        // A touch screen's touches are left to the views below, and start no gesture here.
        QVERIFY(!send(view, QEvent::TouchBegin, touchScreen, QEventPoint::State::Pressed));
        QVERIFY(!view.hasTwoFingersTouches());
        view.beginGestureWithEvent({{1, QPointF(0.2, 0.5)}, {2, QPointF(0.4, 0.5)}});
        QVERIFY(!send(view, QEvent::TouchEnd, touchScreen, QEventPoint::State::Released));
        QVERIFY(view.hasTwoFingersTouches());
    }

    void swipesGoBackOrForward()
    {
        SwipeCounter view;
        view.swipeWithEvent(1.5);
        view.swipeWithEvent(-0.5);
        view.swipeWithEvent(-2);
        view.swipeWithEvent(0);
        QCOMPARE(view.back, 1);
        QCOMPARE(view.forward, 2);
    }

    void twoFingerTravelGoesForwardOrBackPastAThreshold()
    {
        struct Case
        {
            QHash<int, QPointF> end;
            bool natural;
            int forward;
            int back;
        };
        const QHash<int, QPointF> begin{{1, QPointF(0.2, 0.5)}, {2, QPointF(0.4, 0.5)}};
        const Case cases[] = {
            {{{1, QPointF(0.3, 0.5)}, {2, QPointF(0.5, 0.5)}}, false, 0, 0}, // 0.1 + 0.1: too short
            {{{1, QPointF(0.4, 0.1)}, {2, QPointF(0.6, 0.9)}}, false, 1, 0},
            {{{1, QPointF(0.4, 0.5)}, {2, QPointF(0.6, 0.5)}}, true, 0, 1},  // natural scrolling turns it round
            {{{1, QPointF(0.0, 0.5)}, {2, QPointF(0.2, 0.5)}}, false, 0, 1},
            {{{1, QPointF(0.9, 0.5)}, {3, QPointF(0.9, 0.5)}}, false, 0, 0}, // one finger of the start only
        };
        for (const Case &c : cases) {
            SwipeCounter view;
            view.beginGestureWithEvent(begin);
            QVERIFY(view.hasTwoFingersTouches());
            view.endGestureWithEvent(c.end, c.natural);
            QVERIFY(!view.hasTwoFingersTouches());
            QCOMPARE(view.forward, c.forward);
            QCOMPARE(view.back, c.back);
        }
        // An end without a beginning does nothing.
        SwipeCounter view;
        view.endGestureWithEvent({{1, QPointF(0.9, 0.5)}, {2, QPointF(0.9, 0.5)}});
        QCOMPARE(view.forward + view.back, 0);
    }

    void pieBackgroundTellsOfItsFirstDrawingAndOfResizes()
    {
        kavlo::test::PostRecorder posts;
        BigPieChartView view;
        view.resize(300, 200);
        QVERIFY(view.initialDraw());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        KAVLO_TRY_VERIFY(!view.initialDraw());
        QCOMPARE(posts.names().count("BigPieChartViewResized"), 1);
        view.update();
        QTest::qWait(0); // the queued paint runs: it must post nothing
        view.repaint();
        QCOMPARE(posts.names().count("BigPieChartViewResized"), 1); // redrawing alone says nothing
        view.resize(400, 250);
        KAVLO_TRY_COMPARE(posts.names().count("BigPieChartViewResized"), 2);
    }
};

KAVLO_TEST_MAIN(ColoredRotationViewTest)

#include "tst_ColoredRotationView.moc"
