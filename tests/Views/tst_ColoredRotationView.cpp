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
#include <QtTest>

namespace {

class SwipeCounter : public ZRColoredRotationView
{
public:
    int forward = 0;
    int back = 0;
    void goForward() override { ++forward; }
    void goBack() override { ++back; }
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
