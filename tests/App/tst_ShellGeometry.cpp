// The numbers of the window layout: the stored frame's text both ways (also damaged), the
// bottom-up title-bar frames turned top-down, and where a stored frame may be put back.

#include "App/ZRShellGeometry.h"
#include "TestSupport.h"

#include <QtTest>

using namespace ZRShellGeometry;

class ShellGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameTextRoundTrips()
    {
        for (const QRect &rect : {QRect(0, 0, 0, 0), QRect(120, 80, 1180, 760), QRect(-1600, -20, 900, 600)})
            QCOMPARE(rectFromString(stringFromRect(rect)), rect);
        QCOMPARE(stringFromRect(QRect(10, 20, 300, 400)), QString("{{10, 20}, {300, 400}}"));
    }

    void frameTextIsReadLeniently_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("fractions round") << "{{10.4, 20.6}, {300.5, 400}}" << QRect(10, 21, 301, 400);
        QTest::newRow("missing numbers count as 0") << "{{10, 20}, {300}}" << QRect(10, 20, 300, 0);
        QTest::newRow("nothing readable") << "{{garbage}}" << QRect(0, 0, 0, 0);
        QTest::newRow("empty") << "" << QRect(0, 0, 0, 0);
        QTest::newRow("negative size is no size") << "{{5, 5}, {-300, 200}}" << QRect(5, 5, 0, 200);
        QTest::newRow("absurd values are bounded") << "{{1e300, 0}, {1e300, 10}}" << QRect(1000000, 0, 1000000, 10);
    }

    void frameTextIsReadLeniently()
    {
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        QCOMPARE(rectFromString(text), rect);
    }

    void titleBarFramesTurnTopDown()
    {
        // Lock (y 10), Settings (y 8), About (y 7), the other three (y 9), all 23 high in 40.
        QCOMPARE(titleBarFrame(90, 10, 23, 23), QRect(90, 7, 23, 23));
        QCOMPARE(titleBarFrame(1130, 8, 23, 23), QRect(1130, 9, 23, 23));
        QCOMPARE(titleBarFrame(1095, 7, 23, 23), QRect(1095, 10, 23, 23));
        QCOMPARE(titleBarFrame(1063, 9, 23, 23), QRect(1063, 8, 23, 23));
        QCOMPARE(titleBarFrame(120, 0, 317, 40), QRect(120, 0, 317, 40));
    }

    void pinningCutsTowardsZero()
    {
        QCOMPARE(truncatedConstant(72.9), 72);
        QCOMPARE(truncatedConstant(-0.7), 0);
        QCOMPARE(pinnedFrame(QRect(0, 0, 1180, 720), QMargins(72, 0, 0, 0)), QRect(72, 0, 1108, 720));
    }

    void storedFrameIsPutBackOnAScreen()
    {
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(restorableFrame(QRect(100, 100, 800, 600), screens), QRect(100, 100, 800, 600));
        QCOMPARE(restorableFrame(QRect(2000, 50, 800, 600), screens), QRect(2000, 50, 800, 600));
        QVERIFY(!restorableFrame(QRect(0, 0, 0, 0), screens).isValid());
        // A screen that has gone away: same size, centred on the first screen.
        const QRect moved = restorableFrame(QRect(5000, 3000, 800, 600), screens);
        QCOMPARE(moved.size(), QSize(800, 600));
        QCOMPARE(moved.center(), screens.first().center());
    }

    // A frame kept while another screen stood beside, above or below (or from a bigger screen)
    // may show only in part on the screens there are now: far below the screen's bottom only its
    // title strip showed, the rest out of reach. It comes back whole, moved the shortest way;
    // one the screens already show whole, also across two of them, stays exactly where it was.
    void aFrameShownInPartComesBackWhole_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("restored");
        const QList<QRect> one{QRect(0, 0, 1920, 1080)};
        QTest::newRow("whole on the screen: unchanged") << one << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("filling the screen: unchanged") << one << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080);
        QTest::newRow("far below, only the title strip on it: moved up") << one << QRect(100, 1040, 800, 600)
                                                                          << QRect(100, 480, 800, 600);
        QTest::newRow("only the top line on it: moved up") << one << QRect(100, 1079, 800, 600) << QRect(100, 480, 800, 600);
        QTest::newRow("top above the screen: moved down") << one << QRect(100, -740, 1180, 760) << QRect(100, 0, 1180, 760);
        QTest::newRow("nudged past the left edge: moved in") << one << QRect(-300, 200, 800, 600) << QRect(0, 200, 800, 600);
        QTest::newRow("past the bottom right corner: moved in both ways") << one << QRect(1500, 900, 800, 600)
                                                                            << QRect(1120, 480, 800, 600);

        // Kept from a wider screen.
        const QList<QRect> small{QRect(0, 0, 1024, 600)};
        QTest::newRow("mostly beyond the right edge") << small << QRect(900, 60, 980, 500) << QRect(44, 60, 980, 500);
        QTest::newRow("mostly beyond the left edge") << small << QRect(-700, 60, 800, 500) << QRect(0, 60, 800, 500);
        QTest::newRow("half beyond the right edge") << small << QRect(624, 60, 800, 500) << QRect(224, 60, 800, 500);

        const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QTest::newRow("across two screens side by side: unchanged") << two << QRect(1800, 0, 800, 600)
                                                                    << QRect(1800, 0, 800, 600);
        QTest::newRow("wider than either, across both: unchanged") << two << QRect(1000, 100, 2000, 900)
                                                                   << QRect(1000, 100, 2000, 900);
        QTest::newRow("across both, below the second's bottom: moved up, still across")
            << two << QRect(1800, 600, 800, 600) << QRect(1800, 424, 800, 600);
        QTest::newRow("across both, above their top: moved down, still across") << two << QRect(1800, -100, 800, 600)
                                                                                << QRect(1800, 0, 800, 600);
        QTest::newRow("a strip on the second screen only: moved in there") << two << QRect(3100, 40, 800, 600)
                                                                           << QRect(2400, 40, 800, 600);

        // Side by side, the shorter screen showing the window's lower right part beyond its
        // bottom: moved up rather than off the seam onto the taller one.
        const QList<QRect> uneven{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1366, 768)};
        QTest::newRow("across screens of unequal height, whole: unchanged") << uneven << QRect(1450, 50, 1000, 700)
                                                                            << QRect(1450, 50, 1000, 700);
        QTest::newRow("across screens of unequal height, below the shorter: moved up")
            << uneven << QRect(1450, 300, 1000, 700) << QRect(1450, 68, 1000, 700);

        const QList<QRect> stacked{QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080)};
        QTest::newRow("across two stacked screens: unchanged") << stacked << QRect(100, 900, 800, 600)
                                                               << QRect(100, 900, 800, 600);
        QTest::newRow("the title strip across the seam of stacked screens: unchanged")
            << stacked << QRect(100, 1060, 800, 600) << QRect(100, 1060, 800, 600);
        QTest::newRow("below the lower stacked screen: moved up onto it") << stacked << QRect(100, 2000, 800, 600)
                                                                          << QRect(100, 1560, 800, 600);
    }

    void aFrameShownInPartComesBackWhole()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, stored);
        QFETCH(QRect, restored);
        QCOMPARE(restorableFrame(stored, screens), restored);
        QCOMPARE(restorableFrame(stored, screens, QSize(640, 480)), restored); // a least size it is above
    }

    void aFrameLargerThanItsScreenIsFittedToIt_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        QTest::addColumn<QRect>("restored");
        const QRect small(0, 0, 1024, 576);
        QTest::newRow("fits: unchanged, also partly off the edge (restored whole)")
            << QRect(500, 100, 800, 400) << small << QRect(500, 100, 800, 400) << QRect(224, 100, 800, 400);
        QTest::newRow("the default frame on a small screen") << QRect(0, 0, 1180, 760) << small << small << small;
        QTest::newRow("too wide only: moved in, height kept") << QRect(300, 50, 1300, 500) << small
                                                              << QRect(0, 50, 1024, 500) << QRect(0, 50, 1024, 500);
        QTest::newRow("too tall only: moved up") << QRect(10, 300, 800, 700) << small << QRect(10, 0, 800, 576)
                                                 << QRect(10, 0, 800, 576);
        QTest::newRow("a second screen on the right") << QRect(1900, 0, 1400, 900) << QRect(1920, 24, 1280, 776)
                                                      << QRect(1920, 24, 1280, 776) << QRect(1920, 24, 1280, 776);
    }

    void aFrameLargerThanItsScreenIsFittedToIt()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QFETCH(QRect, restored);
        QCOMPARE(fittedFrame(frame, available), fitted);
        // A stored frame kept from a bigger screen comes back within the one it lies on.
        QCOMPARE(restorableFrame(frame, {available}), restored);
    }

    // The window's layout holds it to a least size: a frame restored smaller (on a small screen,
    // or kept smaller) would grow to the right and down once the content shows, past the screen's
    // edge. It is placed at that size, from the screen's top left when the screen is smaller.
    void aRestoredFrameKeepsTheLeastSize_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("restored");
        const QRect wide(0, 0, 1920, 1080);
        QTest::newRow("smaller than the least size: grown where it stands") << wide << QRect(100, 100, 400, 300)
                                                                           << QRect(100, 100, 960, 634);
        QTest::newRow("grown near the corner: moved in whole") << wide << QRect(1000, 500, 400, 300)
                                                               << QRect(960, 446, 960, 634);
        QTest::newRow("larger than the screen: fitted, above the least size") << QRect(0, 0, 1024, 768)
                                                                              << QRect(100, 100, 1300, 900)
                                                                              << QRect(0, 0, 1024, 768);
        QTest::newRow("a screen smaller than the least size: the least size from its top left")
            << QRect(0, 0, 800, 600) << QRect(40, 50, 1100, 720) << QRect(0, 0, 960, 634);
        QTest::newRow("the same off the screen's corner") << QRect(0, 0, 800, 600) << QRect(500, 400, 700, 500)
                                                          << QRect(0, 0, 960, 634);
    }

    void aRestoredFrameKeepsTheLeastSize()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, stored);
        QFETCH(QRect, restored);
        QCOMPARE(restorableFrame(stored, {screen}, QSize(960, 634)), restored);
    }

    // The window manager's decoration (a title bar of 20, borders of 1 and 4) counts: the default
    // size fits a 1366x768 screen without it, yet with it put the bottom bars below the edge.
    void aFramedWindowIsFittedWithItsDecoration_data()
    {
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("fits with its frame: unchanged") << QRect(1, 20, 1180, 743) << QRect(0, 0, 1366, 768) << QRect(1, 20, 1180, 743);
        QTest::newRow("the default size on a 768-high screen") << QRect(1, 20, 1180, 760) << QRect(0, 0, 1366, 768) << QRect(1, 20, 1180, 743);
        QTest::newRow("below a panel at the top") << QRect(1, 20, 1180, 760) << QRect(0, 32, 1280, 688) << QRect(1, 52, 1180, 663);
    }

    void aFramedWindowIsFittedWithItsDecoration()
    {
        QFETCH(QRect, inner);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        const QRect framed = inner.marginsAdded(QMargins(1, 20, 1, 5));
        QCOMPARE(fittedFramedWindow(framed, inner, available), fitted);
        // The fitted window's frame lies on the screen.
        QVERIFY(available.contains(fitted.marginsAdded(QMargins(1, 20, 1, 5))));
    }
};

KAVLO_TEST_GUILESS_MAIN(ShellGeometryTest)
#include "tst_ShellGeometry.moc"
