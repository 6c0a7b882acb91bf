/*
 * Checks the painted backgrounds in two ways: by the numbers that zrConnectorShapes and
 * zrArrowOutline return, and by single pixels of a view drawn into an image through grabbedRgb.
 * Connector levels count upward from the bottom of the view while image rows count downward, so a
 * pixel test finds its row by taking the level from the view's height. The later tests cover what
 * fills a view: an image, a named image, a plain colour or noise. Views are built inside the test
 * that needs them; the noise image is shared, because ZRNoiseTexture hands out the same one
 * throughout the process.
 */
#include "Views/ZRColoredView.h"
#include "Views/ZRFlatBackgrounds.h"
#include "Views/ZRImages.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRNoiseTexture.h"

#include "TestImages.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using kavlo::test::colorNear;
using kavlo::test::grabbedRgb;

// The connector's translucent orange over the near-white background.
QColor overBackground(const QColor &fill)
{
    // Blends each channel by the fill's alpha over 254, the grey behind the connector. For (236,
    // 176, 88, 96) alpha is 96 / 255 = 0.376, so red becomes 254 - 18 * 0.376 = 247, green 225 and
    // blue 192.
    const double a = fill.alphaF();
    auto mix = [a](int over) { return qRound(254 + (over - 254) * a); };
    return QColor(mix(fill.red()), mix(fill.green()), mix(fill.blue()));
}


} // namespace

// Qt Test runs the private slots in the order they are declared. It finds the rows for a test by
// that test's name plus _data, so the two must be renamed together.
class BackgroundViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectorLevels_data();
    void connectorLevels();
    void connectorShapesLieOnTheirLevels();
    void arrowOutlineTurnsWithItsDirection();
    void membersCarryTheirOwnNumbers();
    void connectorIsDrawnOnlyWhileARecordIsSelected();
    void connectorIsPaintedWithYGrowingUp();
    void flatBackgroundsFillWithTheirColour();
    void coloredViewPrefersTheImageOverTheName();
    void coloredViewReadsANameThroughTheImageLoader();
    void coloredViewTilesFromItsOwnOrigin();
    void sidebarNoiseIsFaintAndOptional();
    void sidebarImageNameReplacesTheNoise();
    void noiseImageIsMadeOncePerProcess();
    void noiseHasAGrainForEveryDevicePixel_data();
    void noiseHasAGrainForEveryDevicePixel();
};

// In every row panelLevel is the height less the style's offset (80, 90 or 70), and rowLevel is
// height - 95 - position cut to a whole number. The join runs between the two levels and reaches
// half a bar thickness past each. The f suffixes are needed because Qt Test insists that a value
// has exactly its column's type.
void BackgroundViewsTest::connectorLevels_data()
{
    QTest::addColumn<int>("member"); // 0 standard, 1 locations, 2 album
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("position");
    QTest::addColumn<float>("panelLevel");
    QTest::addColumn<int>("rowLevel");
    QTest::addColumn<float>("joinFrom");
    QTest::addColumn<float>("joinTo");

    // 600 - 95 - 0 = 505 and 600 - 80 = 520. With a bar 9 thick the join goes from 505 - 4.5 to
    // 520 + 4.5.
    QTest::newRow("first visible row") << 0 << 600.f << 0.f << 520.f << 505 << 500.5f << 524.5f;
    QTest::newRow("fraction truncated") << 0 << 600.f << 30.7f << 520.f << 474 << 469.5f << 524.5f;
    QTest::newRow("row at the visible height") << 0 << 600.f << 505.f << 520.f << 0 << -4.5f << 524.5f;
    // Here the row (545) lies higher than the panel (520), so both half thicknesses change sign:
    // 545 + 4.5 and 520 - 4.5. Without that the join would stop short of the outer edges of both
    // bars.
    QTest::newRow("row above the panel") << 0 << 600.f << -40.f << 520.f << 545 << 549.5f << 515.5f;
    // Toward zero, not down: -45.5 becomes -45.
    QTest::newRow("negative level truncated toward zero") << 0 << 50.f << 0.5f << -30.f << -45 << -49.5f << -25.5f;
    // Locations has a bar 7 thick, so the ends move by 3.5 instead of 4.5: 505 - 3.5 and 510 +
    // 3.5.
    QTest::newRow("locations") << 1 << 600.f << 0.f << 510.f << 505 << 501.5f << 513.5f;
    QTest::newRow("album") << 2 << 600.f << 0.f << 530.f << 505 << 500.5f << 534.5f;
}

// Any number other than 1 and 2 gives the standard style, so a new style needs a case here before
// the data table can use it.
static ZRConnectorStyle styleOf(int member)
{
    switch (member) {
    case 1:
        return ZRConnectorStyle::locations();
    case 2:
        return ZRConnectorStyle::album();
    default:
        return ZRConnectorStyle::standard();
    }
}

void BackgroundViewsTest::connectorLevels()
{
    QFETCH(int, member);
    QFETCH(float, height);
    QFETCH(float, position);
    const ZRConnectorShapes shapes = zrConnectorShapes(styleOf(member), height, position);
    QTEST(shapes.panelLevel, "panelLevel");
    QTEST(shapes.rowLevel, "rowLevel");
    QTEST(shapes.joinFrom, "joinFrom");
    QTEST(shapes.joinTo, "joinTo");
}

void BackgroundViewsTest::connectorShapesLieOnTheirLevels()
{
    // h 600, first row: bar at 505, arrow at 520, both 9 thick.
    const ZRConnectorShapes shapes = zrConnectorShapes(ZRConnectorStyle::standard(), 600, 0);
    // The three parts meet without gaps: the row bar spans x 405 to 466, the join 466 to 475 and
    // the arrow 475 to 545. The arrow is 20 high because its head is wider than its 9 thick shaft.
    QCOMPARE(shapes.rowBar.boundingRect(), QRectF(405, 500.5, 61, 9));
    QCOMPARE(shapes.joinBar.boundingRect(), QRectF(466, 500.5, 9, 24));
    QCOMPARE(shapes.arrow.boundingRect(), QRectF(475, 510, 70, 20));
    QCOMPARE(shapes.arrow.at(3), QPointF(545, 520)); // the tip points at the panel

    // The narrower style puts the join between x 428 and 435, which is why the arrow starts at 435
    // and ends at 475. Its level is 600 - 90 = 510, the middle of 500 to 520.
    const ZRConnectorShapes loc = zrConnectorShapes(ZRConnectorStyle::locations(), 600, 0);
    QCOMPARE(loc.rowBar.boundingRect(), QRectF(405, 501.5, 23, 7));
    QCOMPARE(loc.arrow.boundingRect(), QRectF(435, 500, 40, 20));
}

void BackgroundViewsTest::arrowOutlineTurnsWithItsDirection()
{
    // The last three arguments are shaft width, head width and head length. The shaft therefore
    // lies 5 to either side of the axis, the head 10, and the head begins at 100 - 30 = 70. The
    // points run from the tail along one side to the tip at index 3 and back along the other.
    const QPolygonF right = zrArrowOutline({0, 0}, {100, 0}, 10, 20, 30);
    const QPolygonF expected = {{0, 5}, {70, 5}, {70, 10}, {100, 0}, {70, -10}, {70, -5}, {0, -5}};
    QCOMPARE(right.size(), expected.size());
    const QPolygonF up = zrArrowOutline({0, 0}, {0, 100}, 10, 20, 30);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(right[i], expected[i]);
        // A quarter turn counter-clockwise about the origin.
        const QPointF turned(-expected[i].y(), expected[i].x());
        // Turning (x, y) into (-y, x) takes the head corner (70, 10) to (-10, 70). The small
        // margin allows for rounding in the turned outline.
        QVERIFY2(qAbs(up[i].x() - turned.x()) < 1e-4 && qAbs(up[i].y() - turned.y()) < 1e-4,
                 qPrintable(QStringLiteral("point %1").arg(i)));
    }
}

void BackgroundViewsTest::membersCarryTheirOwnNumbers()
{
    struct Case
    {
        ZRMasterDetailBgView *view;
        float panelOffset, tailWidth, stubEnd, arrowEnd;
        QColor color;
    };
    const QColor orange(236, 176, 88, 96);
    const Case cases[] = {
        {new RoomsBgView, 80, 9, 466, 545, orange},       {new CollectionsBgView, 80, 9, 466, 545, orange},
        {new ContactsBgView, 80, 9, 466, 545, orange},    {new ZR_TagBgView, 80, 9, 466, 545, orange},
        {new PackingBgView, 80, 9, 466, 545, orange},     {new GenericSelBgView, 80, 9, 466, 545, orange},
        {new ZR_LocBgView, 90, 7, 428, 475, orange},      {new AlbumBgView, 70, 9, 466, 545, QColor(254, 167, 29, 48)},
    };
    // The numbers are small whole values that a float holds exactly, so they can be compared with
    // ==. The class name tells which view failed, as all of them share one check.
    for (const Case &c : cases) {
        const ZRConnectorStyle &s = c.view->connectorStyle();
        const char *name = c.view->metaObject()->className();
        QVERIFY2(s.panelOffset == c.panelOffset && s.tailWidth == c.tailWidth && s.stubEnd == c.stubEnd
                     && s.arrowEnd == c.arrowEnd && s.color == c.color,
                 name);
        // A fresh view must start without a selected record, or it would draw a connector before
        // anything was chosen.
        QVERIFY2(!c.view->RecordSelected(), name);
        delete c.view;
    }
}

void BackgroundViewsTest::connectorIsDrawnOnlyWhileARecordIsSelected()
{
    RoomsBgView view;
    view.resize(700, 600);
    view.setRecordPosition(0);
    const QColor background(254, 254, 254);

    QImage image = grabbedRgb(view);
    // These points lie on the row bar, the arrow and the join, so a connector drawn too early
    // would show in at least one of them.
    for (const QPoint p : {QPoint(430, 95), QPoint(500, 80), QPoint(470, 90)})
        QCOMPARE(image.pixelColor(p), background);

    // The level 505 in a view 600 high is image row 95, and the arrow's 520 is row 80.
    view.setRecordSelected(true);
    image = grabbedRgb(view);
    const QColor connector = overBackground(QColor(236, 176, 88, 96));
    QVERIFY(colorNear(image.pixelColor(430, 95), connector, 2)); // row bar
    QVERIFY(colorNear(image.pixelColor(500, 80), connector, 2)); // arrow shaft
    // Where the bars overlap the colour is the same, not darker.
    QVERIFY(colorNear(image.pixelColor(470, 95), connector, 2));
    // The connector covers x 405 to 545, so 400 and 550 are just past its ends and must keep the
    // exact background.
    QCOMPARE(image.pixelColor(400, 95), background); // left of the stub
    QCOMPARE(image.pixelColor(550, 80), background); // beyond the tip
}

void BackgroundViewsTest::connectorIsPaintedWithYGrowingUp()
{
    // With y up the row bar sits 95 + position below the top, whatever the height.
    ContactsBgView view;
    view.resize(700, 400);
    view.setRecordSelected(true);
    // The row level is 400 - 95 - 100 = 205, which is image row 400 - 205 = 195.
    view.setRecordPosition(100);
    const QImage image = grabbedRgb(view);
    const QColor connector = overBackground(QColor(236, 176, 88, 96));
    QVERIFY(colorNear(image.pixelColor(430, 195), connector, 2));
    // Row 95 is where the bar would be if the position were ignored.
    QCOMPARE(image.pixelColor(430, 95), QColor(254, 254, 254));
    // The vertical bar joins the row (y 195) to the arrow (y 80).
    QVERIFY(colorNear(image.pixelColor(470, 140), connector, 2));
}

void BackgroundViewsTest::flatBackgroundsFillWithTheirColour()
{
    ACatBGView cat;
    EventsBgView events;
    for (auto [view, color] : {std::pair<QWidget *, QColor>{&cat, QColor(254, 254, 254)},
                               std::pair<QWidget *, QColor>{&events, QColor(240, 240, 240)}}) {
        view->resize(40, 30);
        const QImage image = grabbedRgb(*view);
        // Opposite corners are read, so a fill that misses an edge of the 40 x 30 view is noticed.
        QCOMPARE(image.pixelColor(0, 0), color);
        QCOMPARE(image.pixelColor(39, 29), color);
    }
}

void BackgroundViewsTest::coloredViewPrefersTheImageOverTheName()
{
    QTemporaryDir dir;
    QImage blue(3, 3, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString bluePath = dir.filePath(QStringLiteral("tile.png"));
    QVERIFY(blue.save(bluePath));
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(Qt::red);

    ZRColoredView view;
    view.resize(20, 20);
    QCOMPARE(grabbedRgb(view).pixelColor(10, 10), QColor(Qt::white)); // neither: the plain fill

    // The picture goes through a file because the name may be a path. PNG keeps colours exactly,
    // so plain blue must come back.
    view.setBackgroundImageName(bluePath);
    QCOMPARE(grabbedRgb(view).pixelColor(10, 10), QColor(Qt::blue));

    // The name is still set at this point, so red shows that the image wins over it.
    view.setBackgroundImage(red);
    QCOMPARE(grabbedRgb(view).pixelColor(10, 10), QColor(Qt::red));

    // A null image takes the first choice away, and a path with no file behind it gives no picture
    // either. Only then does the background colour show.
    view.setBackgroundImage(QImage());
    view.setBackgroundImageName(dir.filePath(QStringLiteral("missing.png")));
    view.setBackgroundColor(QColor(10, 20, 30));
    QCOMPARE(grabbedRgb(view).pixelColor(10, 10), QColor(10, 20, 30));
}

void BackgroundViewsTest::coloredViewReadsANameThroughTheImageLoader()
{
    // A resource name is the loader's picture at the drawing's own size; an unknown one is none.
    const QImage named = ZRColoredView::imageNamed(QStringLiteral("UnknownContact"));
    QCOMPARE(named.size(), ZRImages::naturalSize(QStringLiteral("UnknownContact")));
    QCOMPARE(named, ZRImages::pixmap(QStringLiteral("UnknownContact"), named.size()).toImage());
    QVERIFY(ZRColoredView::imageNamed(QStringLiteral("NoSuchPicture")).isNull());

    ZRColoredView view;
    // The 10 extra points leave room for the start of a second tile, which the check at width + 1
    // reads.
    view.resize(named.width() + 10, named.height() + 10);
    view.setBackgroundImageName(QStringLiteral("UnknownContact"));
    const QImage drawn = grabbedRgb(view);
    const QImage opaque = named.convertToFormat(QImage::Format_RGB32);
    // The (opaque) picture as it stands from the view's origin, and again after its own width.
    const QPoint middle(named.width() / 2, named.height() / 2);
    QCOMPARE(drawn.pixelColor(middle), opaque.pixelColor(middle));
    QCOMPARE(drawn.pixelColor(1, 1), opaque.pixelColor(1, 1));
    QCOMPARE(drawn.pixelColor(named.width() + 1, 1), opaque.pixelColor(1, 1));
    // Guards the checks above: if the picture had one colour throughout, they would pass wherever
    // it was drawn.
    QVERIFY(opaque.pixelColor(middle) != opaque.pixelColor(1, 1));
}

void BackgroundViewsTest::coloredViewTilesFromItsOwnOrigin()
{
    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixelColor(0, 0, Qt::red);
    tile.setPixelColor(1, 0, Qt::green);
    QWidget window;
    window.resize(60, 40);
    auto *view = new ZRColoredView(&window);
    // With columns red, green, red from the view's own edge, column 0 is red. Counted from the
    // window's edge it would be column 7, which is green.
    view->setGeometry(7, 5, 20, 10); // an odd offset inside its window
    view->setBackgroundImage(tile);
    const QImage image = grabbedRgb(*view);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(1, 3), QColor(Qt::green));
    QCOMPARE(image.pixelColor(2, 9), QColor(Qt::red));
}

void BackgroundViewsTest::sidebarNoiseIsFaintAndOptional()
{
    ZRDashboardSidebarView sidebar;
    QCOMPARE(sidebar.backgroundColor(), QColor(40, 40, 40));
    QCOMPARE(sidebar.noiseAlpha(), 0.06);
    sidebar.resize(72, 300);

    QImage image = grabbedRgb(sidebar);
    int darkest = 255, lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            QCOMPARE(c.red(), c.green()); // grey noise
            // Finds the range over all pixels, since the place of a dark or light grain is not
            // known beforehand.
            darkest = qMin(darkest, c.red());
            lightest = qMax(lightest, c.red());
        }
    // "Plus lighter" only adds, and at 6 % it adds at most about 15.
    QCOMPARE(darkest, 40);
    // Full white noise adds 0.06 * 255 = 15.3 to 40, hence the limit of 56. The lower limit makes
    // sure that some noise was drawn at all.
    QVERIFY(lightest > 45 && lightest <= 56);

    sidebar.setNoiseAlpha(0);
    image = grabbedRgb(sidebar);
    for (const QPoint p : {QPoint(0, 0), QPoint(35, 150), QPoint(71, 299)})
        QCOMPARE(image.pixelColor(p), QColor(40, 40, 40));
}

void BackgroundViewsTest::sidebarImageNameReplacesTheNoise()
{
    QTemporaryDir dir;
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(200, 10, 10));
    const QString path = dir.filePath(QStringLiteral("sidebar.png"));
    QVERIFY(tile.save(path));

    ZRDashboardSidebarView sidebar;
    sidebar.resize(72, 100);
    sidebar.setBackgroundImageName(path);
    const QImage image = grabbedRgb(sidebar);
    // The tile's colour must come back exactly; noise laid over it would lighten some pixels.
    for (const QPoint p : {QPoint(0, 0), QPoint(35, 50), QPoint(71, 99)})
        QCOMPARE(image.pixelColor(p), QColor(200, 10, 10));
}

void BackgroundViewsTest::noiseImageIsMadeOncePerProcess()
{
    // Copies of a QImage share their cache key while their contents are shared, so an unchanged
    // key after painting means that no second texture was made.
    const qint64 key = ZRNoiseTexture::image().cacheKey();
    QVERIFY(!ZRNoiseTexture::image().isNull());
    ZRDashboardSidebarView first, second;
    first.resize(72, 80);
    second.resize(72, 80);
    const QImage a = grabbedRgb(first);
    QCOMPARE(grabbedRgb(second), a); // the same texture, anchored the same way
    QCOMPARE(ZRNoiseTexture::image().cacheKey(), key);
}

void BackgroundViewsTest::noiseHasAGrainForEveryDevicePixel_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void BackgroundViewsTest::noiseHasAGrainForEveryDevicePixel()
{
    // On a dense screen the grain stays one device pixel fine: not the tile stretched into
    // blocks of equal pixels.
    QFETCH(qreal, ratio);
    // The canvas holds 64, 96 or 128 device pixels a side, while the painter still works in 64 x
    // 64 logical points.
    QImage canvas(QSize(64, 64) * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    // Adding to black at full strength gives the noise's own values, so canvas and tile can be
    // compared directly.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        ZRNoiseTexture::draw(painter, QRectF(0, 0, 64, 64), 1.0);
    }
    const QImage &tile = ZRNoiseTexture::image();
    // At ratio 2 a stretched tile would repeat its pixel (0, 0) at canvas pixel (1, 0), where tile
    // pixel (1, 0) is expected.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(5, 7), QPoint(63, 63)})
        QCOMPARE(canvas.pixelColor(p), tile.pixelColor(p));
}

KAVLO_TEST_MAIN(BackgroundViewsTest)
#include "tst_BackgroundViews.moc"
