// The arrow outline of the connector backgrounds.

#include "TestSupport.h"
#include "Views/ZRDrawingUtilities.h"

#include <QtTest>

namespace {

// Compares the points in order, so the same outline begun at another corner or traced the other
// way counts as different. The size check comes first because the loop indexes both lists by the
// length of a.
bool fuzzyEqual(const QList<QPointF> &a, const QList<QPointF> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (qAbs(a[i].x() - b[i].x()) > 1e-4 || qAbs(a[i].y() - b[i].y()) > 1e-4)
            return false;
    return true;
}

// Maps (x, y) to (-y, x) and keeps the order fuzzyEqual relies on: the tip (100, 0) lands on (0,
// 100).
QList<QPointF> turnedQuarter(const QList<QPointF> &points)
{
    QList<QPointF> turned;
    for (const QPointF &p : points)
        turned.append(QPointF(-p.y(), p.x()));
    return turned;
}

} // namespace

class DrawingUtilitiesTest : public QObject
{
    Q_OBJECT

private slots:
    void arrowAlongX()
    {
        // Width 10 puts the tail at y = 5 and -5, head width 20 reaches 10 and -10, and head
        // length 30 starts the head at 100 - 30 = 70.
        const QList<QPointF> expected = {{0, 5}, {70, 5}, {70, 10}, {100, 0}, {70, -10}, {70, -5}, {0, -5}};
        QVERIFY(fuzzyEqual(zrdraw::arrowOutlinePoints({0, 0}, {100, 0}, 10, 20, 30), expected));

        // Pointing along y: the same outline turned a quarter turn about the start.
        QVERIFY(fuzzyEqual(zrdraw::arrowOutlinePoints({0, 0}, {0, 100}, 10, 20, 30), turnedQuarter(expected)));

        // Moved: the tail is centred on the start and the tip touches the end.
        const QList<QPointF> moved = zrdraw::arrowOutlinePoints({10, 20}, {40, 60}, 4, 12, 10);
        // A wrong count ends the test here, before indexes 3 (the tip) and 6 (the last tail
        // corner) are read.
        QCOMPARE(moved.size(), 7);
        QVERIFY(qAbs(moved[3].x() - 40) < 1e-4 && qAbs(moved[3].y() - 60) < 1e-4);
        const QPointF tailMiddle = (moved[0] + moved[6]) / 2;
        QVERIFY(qAbs(tailMiddle.x() - 10) < 1e-4 && qAbs(tailMiddle.y() - 20) < 1e-4);
    }

    void pathIsTheClosedOutline()
    {
        const QPainterPath path = zrdraw::bezierPathWithArrowFromPoint({0, 0}, {100, 0}, 10, 20, 30);
        QCOMPARE(path.elementCount(), 8); // move, six lines, closing line
        QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);
        QCOMPARE(QPointF(path.elementAt(7)), QPointF(0, 5));
        QCOMPARE(path.boundingRect(), QRectF(0, -10, 100, 20));
        QVERIFY(path.contains(QPointF(90, 0)));
        // Inside the bounding box, whose y reaches 10, but beside the tail, which stops at 5.
        QVERIFY(!path.contains(QPointF(20, 8)));
    }

    void noDirectionNoArrow()
    {
        QVERIFY(zrdraw::arrowOutlinePoints({5, 5}, {5, 5}, 10, 20, 30).isEmpty());
        QVERIFY(zrdraw::bezierPathWithArrowFromPoint({5, 5}, {5, 5}, 10, 20, 30).isEmpty());
    }
};

KAVLO_TEST_GUILESS_MAIN(DrawingUtilitiesTest)
#include "tst_DrawingUtilities.moc"
