// The crop selection's arithmetic: where the handles sit (numbered from the bottom row up, in a
// view whose y grows downward), which press moves and which resizes, a handle dragged across the
// opposite edges turning into its mirror, the view limit, and the locked ratio. All in a view of
// 800 x 600 with the selection (100, 100, 200 x 100) unless a case says otherwise.

#include "TestSupport.h"
#include "Views/SCSelectionBorder.h"

#include <QtTest>

using namespace SCCropGeometry;

namespace {

// Checks the crop arithmetic in two ways: through the free functions of SCCropGeometry, which take
// a rectangle and return a new one, and through SCSelectionBorder, which keeps the rectangle and
// the current handle between mouse calls. A press decides between moving and resizing and passes
// in the view size, drags then change selectedRect, and a release ends the gesture. Most cases are
// tables whose expected rectangles can be worked out by hand from the shared view and selection.
const QSizeF kView(800, 600);
// Its edges are left 100, right 300, top 100 and bottom 200; the expected values below are
// reckoned from these.
const QRectF kRect(100, 100, 200, 100);

// The limits for kView; passing true lets the selection leave the view.
Limits inView(bool offView = false)
{
    return {kView, offView};
}

} // namespace

class TestSelectionBorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handlesSitBottomRowFirst_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("1 bottom-left") << 1 << QPointF(100, 200);
        QTest::newRow("2 bottom-middle") << 2 << QPointF(200, 200);
        QTest::newRow("3 bottom-right") << 3 << QPointF(300, 200);
        QTest::newRow("4 left-middle") << 4 << QPointF(100, 150);
        QTest::newRow("5 right-middle") << 5 << QPointF(300, 150);
        QTest::newRow("6 top-left") << 6 << QPointF(100, 100);
        QTest::newRow("7 top-middle") << 7 << QPointF(200, 100);
        QTest::newRow("8 top-right") << 8 << QPointF(300, 100);
    }
    void handlesSitBottomRowFirst()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, position);
        QCOMPARE(locationOfHandle(handle, kRect), position);
        // The way back: the point of a handle must find the same handle again.
        QCOMPARE(handleAtPoint(position, kRect), handle);
    }

    void anUnknownHandleIsTheZeroPoint()
    {
        // The numbers just outside the valid range of 1 to 8.
        for (int handle : {0, 9}) {
            // Each announced message covers one warning, so it is repeated for each handle. The
            // test also fails if the warning does not come.
            QTest::ignoreMessage(QtWarningMsg, "Unknown handle");
            QCOMPARE(locationOfHandle(handle, kRect), QPointF(0, 0));
        }
    }

    void aPressNearAHandleResizesElsewhereInsideItMoves_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("handle");
        // The enum values go through a plain int column, so they are cast here and again at the
        // compare.
        const int moving = int(SCSelectionBorder::Drag::Moving);
        const int resizing = int(SCSelectionBorder::Drag::Resizing);
        QTest::newRow("4 points in from the bottom-left corner") << QPointF(104, 196) << resizing << 1;
        QTest::newRow("4 points in from the top-right corner") << QPointF(296, 104) << resizing << 8;
        QTest::newRow("below the top middle") << QPointF(202, 103) << resizing << 7;
        // Just out of reach: 4 points in along both axes still takes the handle, 6 points in does
        // not.
        QTest::newRow("6 points in from a corner") << QPointF(106, 194) << moving << 0;
        QTest::newRow("the middle") << QPointF(200, 150) << moving << 0;
        // Handle 0 means none. The press counts as a resize that has nothing to pull.
        QTest::newRow("outside, off the handles") << QPointF(50, 50) << resizing << 0;
    }
    void aPressNearAHandleResizesElsewhereInsideItMoves()
    {
        QFETCH(QPointF, press);
        QFETCH(int, drag);
        QFETCH(int, handle);
        SCSelectionBorder border;
        border.selectedRect = kRect;
        QCOMPARE(int(border.mousePressed(press, kView)), drag);
        QCOMPARE(border.currentHandle(), handle);
        // The handles are hidden during a move and stay drawn during a resize.
        QCOMPARE(border.drawingHandles, drag != int(SCSelectionBorder::Drag::Moving));
        // A resize with no handle moves no edge.
        if (drag == int(SCSelectionBorder::Drag::Resizing) && handle == 0) {
            QVERIFY(!border.mouseDragged(QPointF(10, 500)));
            QCOMPARE(border.selectedRect, kRect);
        }
        border.mouseReleased();
        // After the release the handles are drawn again, whichever kind of drag it was.
        QVERIFY(border.drawingHandles);
    }

    void draggingAHandle_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("offView");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("handleAfter");
        // The top-left corner stays at (100, 100), so the size is 350 - 100 by 250 - 100.
        QTest::newRow("bottom-right out") << 3 << QPointF(350, 250) << false << QRectF(100, 100, 250, 150) << 3;
        QTest::newRow("top middle ignores x") << 7 << QPointF(999, 80) << false << QRectF(100, 80, 200, 120) << 7;
        // The top edge at 100 stays and becomes the bottom one: the result runs from y = 60 to
        // 100, and the pointer now holds the top middle handle.
        QTest::newRow("bottom middle above the top") << 2 << QPointF(200, 60) << false << QRectF(100, 60, 200, 40) << 7;
        QTest::newRow("left past the right edge") << 4 << QPointF(320, 999) << false << QRectF(300, 100, 20, 100) << 5;
        QTest::newRow("bottom-left past both edges") << 1 << QPointF(350, 50) << false << QRectF(300, 50, 50, 50) << 8;
        // The corner opposite handle 8, at (100, 200), stays. The pointer at (40, 260) is left of
        // it and below it, so the result spans 40 to 100 and 200 to 260, held by the bottom-left
        // handle.
        QTest::newRow("top-right past both edges") << 8 << QPointF(40, 260) << false << QRectF(40, 200, 60, 60) << 1;
        // The pointer counts as (800, 0), the view's corner. With the left edge at 100 and the
        // bottom at 200 that gives 700 by 200.
        QTest::newRow("clamped into the view") << 8 << QPointF(900, -50) << false << QRectF(100, 0, 700, 200) << 8;
        QTest::newRow("off the view allowed") << 8 << QPointF(900, -50) << true << QRectF(100, -50, 800, 250) << 8;
    }
    void draggingAHandle()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(bool, offView);
        QFETCH(QRectF, rect);
        QFETCH(int, handleAfter);
        // The ratio is not locked, so the 1:1 passed here must have no effect on the result.
        const ResizeStep step = resizeByMovingHandle(kRect, handle, to, inView(offView), false, QSizeF(1, 1));
        QCOMPARE(step.rect, rect);
        QCOMPARE(step.handle, handleAfter);
    }

    void aDragCarriesOnWithTheMirroredHandle()
    {
        SCSelectionBorder border;
        border.selectedRect = kRect;
        // A press exactly on the bottom-left handle. It also passes in the view size, which the
        // drags do not.
        border.mousePressed(QPointF(100, 200), kView);
        QCOMPARE(border.currentHandle(), 1);
        QVERIFY(border.mouseDragged(QPointF(350, 50)));
        QCOMPARE(border.currentHandle(), 8);
        QCOMPARE(border.selectedRect, QRectF(300, 50, 50, 50));
        // Handle 8 now: the top-right corner follows the pointer, the bottom-left stays.
        border.mouseDragged(QPointF(400, 20));
        // The corner at (300, 100) stays, so the result is 400 - 300 wide and 100 - 20 high. Still
        // using handle 1 would give another rectangle.
        QCOMPARE(border.selectedRect, QRectF(300, 20, 100, 80));
    }

    void movingStaysInsideTheView_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<bool>("offView");
        QTest::addColumn<QRectF>("result");
        QTest::newRow("inside") << kRect << QPointF(30, -20) << false << QRectF(130, 80, 200, 100);
        // The size is kept and the position gives way: 800 - 200 puts the left edge at 600.
        QTest::newRow("past the right edge") << kRect << QPointF(700, 0) << false << QRectF(600, 100, 200, 100);
        QTest::newRow("past the left edge") << kRect << QPointF(-500, 0) << false << QRectF(0, 100, 200, 100);
        QTest::newRow("past the top") << kRect << QPointF(0, -500) << false << QRectF(100, 0, 200, 100);
        QTest::newRow("past the bottom") << kRect << QPointF(0, 900) << false << QRectF(100, 500, 200, 100);
        QTest::newRow("off the view allowed") << kRect << QPointF(700, 900) << true << QRectF(800, 1000, 200, 100);
        // No position fits, so one edge wins on each axis. Across, the right edge is aligned, 800
        // - 900 = -100; down, the top edge is, which gives 0.
        QTest::newRow("larger than the view") << QRectF(0, 0, 900, 700) << QPointF(10, 10) << false
                                              << QRectF(-100, 0, 900, 700);
    }
    void movingStaysInsideTheView()
    {
        QFETCH(QRectF, rect);
        QFETCH(QPointF, by);
        QFETCH(bool, offView);
        QFETCH(QRectF, result);
        QCOMPARE(translated(rect, by.x(), by.y(), inView(offView)), result);

        SCSelectionBorder border;
        border.selectedRect = rect;
        border.drawingOffView = offView;
        // The centre is away from the handles, so the press starts a move. Dragging to press + by
        // then shifts by exactly the amount given to translated above.
        const QPointF press = rect.center();
        if (border.mousePressed(press, kView) == SCSelectionBorder::Drag::Moving) {
            border.mouseDragged(press + by);
            QCOMPARE(border.selectedRect, result);
        }
    }

    void theLockedRatio_data()
    {
        QTest::addColumn<QSizeF>("ratio");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("rect");
        const QSizeF twoToOne(2, 1);
        // The middle handles still answer: the top one sets the height and the width follows.
        QTest::newRow("top middle") << twoToOne << 7 << QPointF(0, 50) << QRectF(100, 50, 300, 150);
        // The height becomes 250 - 100 = 150 and the width twice that, 300, with the left edge
        // kept.
        QTest::newRow("bottom middle") << twoToOne << 2 << QPointF(0, 250) << QRectF(100, 100, 300, 150);
        // The right one changes nothing while the pointer stays right of the left edge.
        QTest::newRow("right middle") << twoToOne << 5 << QPointF(500, 150) << kRect;
        // The left one moves the left edge and keeps the width: the selection shifts.
        QTest::newRow("left middle") << twoToOne << 4 << QPointF(50, 150) << QRectF(50, 100, 200, 100);
        // Bottom-left keeps the top edge, top-left the bottom one.
        QTest::newRow("bottom-left") << twoToOne << 1 << QPointF(50, 300) << QRectF(50, 100, 250, 125);
        // The width is 300 - 50 = 250, so the height is 125 whatever the pointer's y. With the
        // bottom kept at 200 the top lands at 75, not at the pointer's 50.
        QTest::newRow("top-left") << twoToOne << 6 << QPointF(50, 50) << QRectF(50, 75, 250, 125);
        // Too wide for the view: narrowed at the right edge, the bottom edge kept.
        QTest::newRow("narrowed at the view's edge") << QSizeF(4, 1) << 8 << QPointF(700, -100)
                                                    << QRectF(100, 25, 700, 175);
    }
    void theLockedRatio()
    {
        QFETCH(QSizeF, ratio);
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(QRectF, rect);
        // In the 4:1 case the room from the left edge to the view's right edge is 700, which
        // allows a height of 175; with the bottom at 200 that puts the top at 25.
        QCOMPARE(resizeByMovingHandle(kRect, handle, to, inView(), true, ratio).rect, rect);
    }

    void theDefaultsAndLocking()
    {
        SCSelectionBorder border;
        QCOMPARE(border.selectedRect, QRectF());
        QCOMPARE(border.borderWidth, 1.0);
        QCOMPARE(border.fillColor.alphaF(), 0.2f);
        // At this point there is neither a selection nor a ratio set by the test.
        QVERIFY(!border.canLockAspectRatio());
        border.selectedRect = QRectF(10, 10, 200, 200);
        border.aspectRatio = QSizeF(2, 1);
        border.setLockAspectRatio(true);
        // Locking reshapes the selection at once, without a drag: the height of 200 stays and the
        // width becomes 2 * 200, with the top-left corner in place.
        QCOMPARE(border.selectedRect, QRectF(10, 10, 400, 200));
    }

    void gridLines_data()
    {
        QTest::addColumn<unsigned>("count");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::newRow("none") << 0u << QList<QLineF>();
        // Two lines cut the side of 300 into three parts of 100. Each step gives the horizontal
        // line first and then the vertical one, and the lines end at 299, one short of the far
        // edge.
        QTest::newRow("two") << 2u
                             << QList<QLineF>{QLineF(0, 100, 299, 100), QLineF(100, 0, 100, 299),
                                              QLineF(0, 200, 299, 200), QLineF(200, 0, 200, 299)};
    }
    void gridLines()
    {
        QFETCH(unsigned, count);
        QFETCH(QList<QLineF>, lines);
        // Qualified because this test method has the same name and would hide the function that
        // the using directive brings in.
        QCOMPARE(SCCropGeometry::gridLines(QRectF(0, 0, 300, 300), count), lines);
    }
};

KAVLO_TEST_MAIN(TestSelectionBorder)
#include "tst_SelectionBorder.moc"
