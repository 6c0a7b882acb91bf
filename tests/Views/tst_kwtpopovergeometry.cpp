// Placement of the popover beside its anchor, the content's place inside it, the arrow.
// y grows downward here: a popover below its anchor has its arrow strip (17 + the 1-point margin)
// above the content, so its content sits at (1, 18); one above its anchor has it at (1, 1).

#include "TestSupport.h"
#include "Views/KWTPopoverGeometry.h"

#include <QTest>

using namespace KWTPopoverGeometry;

namespace {
const QSizeF Content(300, 200);
const QRectF Anchor(400, 300, 80, 30); // middle (440, 315)
const QRectF Screen(0, 0, 1400, 900);
} // namespace

class TestKWTPopoverGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameContentAndArrowPerEdge_data();
    void frameContentAndArrowPerEdge();
    void fallbackOrders_data();
    void fallbackOrders();
    void chosenEdge_data();
    void chosenEdge();
    void noEdgeFitsAsItStands_data();
    void noEdgeFitsAsItStands();
    void clampedArrowStillPointsAtAnchor();
    void roomAndSlide();
    void arrowBaseClamping_data();
    void arrowBaseClamping();
    void outlineHugsContentAndArrow();
    void unknownEdge();
};

void TestKWTPopoverGeometry::frameContentAndArrowPerEdge_data()
{
    QTest::addColumn<quint32>("edge");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("content");  // in the background
    QTest::addColumn<QPointF>("arrowTip"); // in the background

    // Below: its top at the anchor's bottom, x = anchor middle - 151, arrow tip 1 below the top.
    QTest::newRow("below") << quint32(KWTPopoverEdgeBelow) << QRectF(289, 330, 302, 219)
                           << QRectF(1, 18, 300, 200) << QPointF(151, 1);
    QTest::newRow("above") << quint32(KWTPopoverEdgeAbove) << QRectF(289, 81, 302, 219)
                           << QRectF(1, 1, 300, 200) << QPointF(151, 218);
    // Beside: 319 x 202, vertically centred on the anchor's middle (315 - 101).
    QTest::newRow("left") << quint32(KWTPopoverEdgeLeft) << QRectF(81, 214, 319, 202)
                          << QRectF(1, 1, 300, 200) << QPointF(318, 101);
    QTest::newRow("right") << quint32(KWTPopoverEdgeRight) << QRectF(480, 214, 319, 202)
                           << QRectF(18, 1, 300, 200) << QPointF(1, 101);
}

void TestKWTPopoverGeometry::frameContentAndArrowPerEdge()
{
    QFETCH(quint32, edge);
    QFETCH(QRectF, frame);
    QFETCH(QRectF, content);
    QFETCH(QPointF, arrowTip);

    const Placement placement = place(Anchor, Content, edge, Screen);
    QVERIFY(placement.fitted);
    QCOMPARE(placement.edge, edge);
    QCOMPARE(placement.frame, frame);
    QCOMPARE(backgroundSize(Content, edge), frame.size());

    const QRectF background(QPointF(0, 0), frame.size());
    QCOMPARE(contentFrame(background, edge), content);

    const QRectF anchorInView = Anchor.translated(-frame.topLeft());
    QCOMPARE(KWTPopoverGeometry::arrowTip(edge, background, edge, anchorInView), arrowTip);
    // The tip, back on the screen, is the anchor's middle on the side facing the popover.
    const QPointF tipOnScreen = arrowTip + frame.topLeft();
    if (edge == KWTPopoverEdgeBelow || edge == KWTPopoverEdgeAbove)
        QCOMPARE(tipOnScreen.x(), Anchor.center().x());
    else
        QCOMPARE(tipOnScreen.y(), Anchor.center().y());
}

void TestKWTPopoverGeometry::fallbackOrders_data()
{
    QTest::addColumn<quint32>("preferred");
    QTest::addColumn<QList<quint32>>("order");
    QTest::newRow("left") << 0u << QList<quint32>{0, 2, 3, 1, 3};
    QTest::newRow("below") << 1u << QList<quint32>{1, 3, 2, 0, 2};
    QTest::newRow("right") << 2u << QList<quint32>{2, 0, 3, 1, 3};
    QTest::newRow("above") << 3u << QList<quint32>{3, 1, 2, 0, 2};
}

void TestKWTPopoverGeometry::fallbackOrders()
{
    QFETCH(quint32, preferred);
    QFETCH(QList<quint32>, order);
    QList<quint32> tried{preferred};
    while (tried.size() < 5)
        tried.append(nextEdge(tried.last(), preferred));
    QCOMPARE(tried, order);
}

void TestKWTPopoverGeometry::chosenEdge_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QRectF>("visible");
    QTest::addColumn<quint32>("preferred");
    QTest::addColumn<quint32>("chosen");

    // No room above, room below: opens below, arrow on top.
    QTest::newRow("above falls back to below") << QRectF(400, 20, 80, 30) << Screen << 3u << 1u;
    QTest::newRow("below falls back to above") << QRectF(400, 800, 80, 30) << Screen << 1u << 3u;
    QTest::newRow("left falls back to right") << QRectF(10, 300, 80, 30) << Screen << 0u << 2u;
    QTest::newRow("right falls back to left") << QRectF(1300, 300, 80, 30) << Screen << 2u << 0u;
    // Neither side fits a wide anchor on a narrow screen: the third trial, above.
    QTest::newRow("left, then right, then above") << QRectF(10, 500, 480, 30) << QRectF(0, 0, 500, 900) << 0u << 3u;
    // Not above, not below, not right: left is the fourth.
    QTest::newRow("above, below, right, then left")
        << QRectF(380, 100, 20, 700) << QRectF(0, 0, 700, 900) << 3u << 0u;
    QTest::newRow("a screen's offset is honoured")
        << QRectF(1600, 40, 80, 30) << QRectF(1400, 30, 1000, 800) << 3u << 1u;
}

void TestKWTPopoverGeometry::chosenEdge()
{
    QFETCH(QRectF, anchor);
    QFETCH(QRectF, visible);
    QFETCH(quint32, preferred);
    QFETCH(quint32, chosen);
    const Placement placement = place(anchor, Content, preferred, visible);
    QVERIFY(placement.fitted);
    QCOMPARE(placement.edge, chosen);
    QCOMPARE(placement.frame, frameForEdge(chosen, anchor, Content));
    QVERIFY(fits(placement.frame, visible));
}

void TestKWTPopoverGeometry::noEdgeFitsAsItStands_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QRectF>("visible");
    QTest::addColumn<QSizeF>("wanted");
    QTest::addColumn<quint32>("preferred");
    QTest::addColumn<quint32>("edge");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QSizeF>("content"); // the room the content gets
    QTest::addColumn<bool>("coversAnchor");

    // A button in the top right corner: below, slid left so its right side touches the screen's.
    QTest::newRow("slid along the side") << QRectF(1370, 20, 30, 30) << QRectF(0, 0, 1400, 900) << Content << 1u << 1u
                                         << QRectF(1098, 50, 302, 219) << Content << false;
    // A tall editor from a button near the top right: no side takes it centred on the button,
    // the left side does once it is slid down into the screen.
    QTest::newRow("tall editor slid down on the left")
        << QRectF(1300, 120, 60, 24) << QRectF(0, 0, 1440, 900) << QSizeF(560, 820) << 3u << 0u
        << QRectF(721, 0, 579, 822)
        << QSizeF(560, 820) << false;
    // No side takes it whole: the right shows the largest part (131 of 300 wide, all 200 high;
    // below would show only 81 of 200 high), shortened to the room there.
    QTest::newRow("shortened on the side with most room")
        << QRectF(150, 100, 100, 100) << QRectF(0, 0, 400, 300) << Content << 1u << 2u << QRectF(250, 49, 150, 202)
        << QSizeF(131, 200) << false;
    // Larger than the screen: the right, shortened both ways and slid down to the screen's top;
    // the sides with less than 60 points for the content do not count.
    QTest::newRow("larger than the screen") << QRectF(50, 50, 20, 20) << QRectF(0, 0, 200, 150) << Content << 1u << 2u
                                            << QRectF(70, 0, 130, 150) << QSizeF(111, 148) << false;
    // An anchor as large as the screen leaves no room: the preferred frame moved into the screen.
    QTest::newRow("no room beside the anchor") << QRectF(0, 0, 400, 300) << QRectF(0, 0, 400, 300) << Content << 1u << 1u
                                               << QRectF(49, 81, 302, 219) << Content << true;
    // No screen at all (an empty visible frame): nothing fits, nothing moves.
    QTest::newRow("no screen") << QRectF(50, 50, 20, 20) << QRectF() << Content << 2u << 2u << QRectF(70, -41, 319, 202)
                               << Content << false;
}

void TestKWTPopoverGeometry::noEdgeFitsAsItStands()
{
    QFETCH(QRectF, anchor);
    QFETCH(QRectF, visible);
    QFETCH(QSizeF, wanted);
    QFETCH(quint32, preferred);
    QFETCH(quint32, edge);
    QFETCH(QRectF, frame);
    QFETCH(QSizeF, content);
    QFETCH(bool, coversAnchor);
    const Placement placement = place(anchor, wanted, preferred, visible);
    QVERIFY(!placement.fitted);
    QCOMPARE(placement.edge, edge);
    QCOMPARE(placement.frame, frame);
    QCOMPARE(placement.contentSize, content);
    QCOMPARE(placement.shortened(wanted), content != wanted);
    QCOMPARE(placement.frame.size(), backgroundSize(placement.contentSize, edge));
    QCOMPARE(placement.frame.intersects(anchor), coversAnchor);
    if (!visible.isEmpty())
        QVERIFY(fits(placement.frame, visible));
}

void TestKWTPopoverGeometry::clampedArrowStillPointsAtAnchor()
{
    // A popover slid left against the screen's right side: its arrow still points at the
    // anchor's middle, its base clamped near the corner.
    const QRectF anchor(1370, 20, 30, 30); // middle x 1385
    const QRectF visible(0, 0, 1400, 900);
    const Placement placement = place(anchor, QSizeF(300, 500), KWTPopoverEdgeBelow, visible);
    QVERIFY(!placement.fitted);
    QCOMPARE(placement.edge, quint32(KWTPopoverEdgeBelow));
    QCOMPARE(placement.frame.right(), visible.right());
    const QRectF background(QPointF(0, 0), placement.frame.size());
    const QRectF anchorInView = anchor.translated(-placement.frame.topLeft());
    const QPointF tip = arrowTip(KWTPopoverEdgeBelow, background, KWTPopoverEdgeBelow, anchorInView);
    QCOMPARE(tip.x() + placement.frame.left(), 1385.0);
    QCOMPARE(tip.y() + placement.frame.top(), anchor.bottom() + 1);
    // The base ends 5 points before the content's right edge (x 301), narrowed by the overshoot.
    const ArrowBase base = arrowBase(tip.x(), 301 - ArrowEndMargin, true);
    QCOMPARE(base.hi, 296.0);
    QVERIFY(base.lo < tip.x() && base.hi - base.lo < ArrowBaseWidth);
}

void TestKWTPopoverGeometry::roomAndSlide()
{
    const QRectF visible(0, 0, 1000, 800);
    const QRectF anchor(100, 200, 50, 40);
    QCOMPARE(roomBeside(KWTPopoverEdgeLeft, anchor, visible), 100.0);
    QCOMPARE(roomBeside(KWTPopoverEdgeRight, anchor, visible), 850.0);
    QCOMPARE(roomBeside(KWTPopoverEdgeAbove, anchor, visible), 200.0);
    QCOMPARE(roomBeside(KWTPopoverEdgeBelow, anchor, visible), 560.0);
    QCOMPARE(roomBeside(KWTPopoverEdgeLeft, QRectF(-20, 0, 10, 10), visible), 0.0); // off screen: none
    // Sliding moves along the anchor's side only.
    QCOMPARE(slideAlongSide(QRectF(900, -50, 200, 100), KWTPopoverEdgeBelow, visible), QRectF(800, -50, 200, 100));
    QCOMPARE(slideAlongSide(QRectF(-30, 750, 200, 100), KWTPopoverEdgeRight, visible), QRectF(-30, 700, 200, 100));
    // Longer than the screen: its start stays inside.
    QCOMPARE(slideAlongSide(QRectF(50, 0, 1200, 10), KWTPopoverEdgeAbove, visible), QRectF(0, 0, 1200, 10));
}

void TestKWTPopoverGeometry::arrowBaseClamping_data()
{
    QTest::addColumn<qreal>("mid");
    QTest::addColumn<qreal>("limit");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<qreal>("lo");
    QTest::addColumn<qreal>("hi");

    QTest::newRow("free, top side") << 151.0 << 296.0 << true << 133.0 << 168.0;
    QTest::newRow("far end, once the overshoot") << 290.0 << 296.0 << true << 272.0 << 296.0;
    QTest::newRow("near end, twice the overshoot") << 10.0 << 296.0 << true << 5.0 << 14.0;
    QTest::newRow("free, left side") << 100.0 << 196.0 << false << 82.0 << 117.0;
    QTest::newRow("far end, left side") << 190.0 << 196.0 << false << 172.0 << 196.0;
    // Both ends overshot: top and bottom sides look at the far end first, the others at the near end.
    QTest::newRow("both ends, top side") << 10.0 << 20.0 << true << -8.0 << 20.0;
    QTest::newRow("both ends, left side") << 10.0 << 20.0 << false << 5.0 << 14.0;
}

void TestKWTPopoverGeometry::arrowBaseClamping()
{
    QFETCH(qreal, mid);
    QFETCH(qreal, limit);
    QFETCH(bool, horizontal);
    QFETCH(qreal, lo);
    QFETCH(qreal, hi);
    const ArrowBase base = arrowBase(mid, limit, horizontal);
    QCOMPARE(base.lo, lo);
    QCOMPARE(base.hi, hi);
}

void TestKWTPopoverGeometry::outlineHugsContentAndArrow()
{
    const QRectF background(0, 0, 302, 219);
    const QRectF anchorInView(111, -30, 80, 30); // the anchor right above, middle x 151
    const QPainterPath path = outline(KWTPopoverEdgeBelow, background, KWTPopoverEdgeBelow, anchorInView);

    // The content (1, 18, 300, 200) plus the arrow reaching up to 1 point below the top.
    QCOMPARE(path.boundingRect(), QRectF(1, 1, 300, 217));
    QVERIFY(path.contains(QPointF(151, 3)));      // inside the arrow, near its tip
    QVERIFY(!path.contains(QPointF(120, 10)));    // beside the arrow
    QVERIFY(!path.contains(QPointF(1.4, 18.4)));  // the rounded corner is cut
    QVERIFY(path.contains(QPointF(150, 100)));    // the content
    QVERIFY(!path.contains(QPointF(150, 218.5))); // the 1-point margin stays outside
}

void TestKWTPopoverGeometry::unknownEdge()
{
    QCOMPARE(frameForEdge(7, Anchor, Content), QRectF());
    QCOMPARE(nextEdge(7, 1), 7u);
    QCOMPARE(contentFrame(QRectF(0, 0, 100, 100), 7), QRectF(1, 1, 98, 98));
    QVERIFY(!fits(QRectF(), Screen));
}

KAVLO_TEST_GUILESS_MAIN(TestKWTPopoverGeometry)
#include "tst_kwtpopovergeometry.moc"
