// The image editor's picture view over pictures larger than itself: at a slider step it draws what
// the whole picture, turned and fitted, looks like at its size; while a drag on the window's edge
// changes its size, the right picture at the right angle and place; once the size rests, after a
// new picture or another angle it draws exactly what a view made afresh in that state draws; and
// the scale its copy of the picture is made at serves every angle the slider can take.

#include "TestSupport.h"
#include "ViewControllers/Documents/ZREditorImageView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// A graded ground, fine stripes on the left, rings on the right and a dark disc off the centre:
// detail a few pixels wide once fitted into a view, and nothing symmetric, so a picture drawn too
// small, shifted, turned the wrong way or mirrored looks different.
QImage detailedPicture(const QSize &size, const QColor &tint)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, tint);
    ground.setColorAt(1, QColor(240, 230, 200));
    painter.fillRect(image.rect(), ground);
    const int period = size.width() / 100;
    for (int x = 0; x < size.width() / 2; x += period)
        painter.fillRect(QRect(x, size.height() / 8, period / 2, size.height() * 3 / 4), QColor(20, 40, 60));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 30, 30), period / 3.0));
    const QPoint centre(size.width() * 3 / 4, size.height() / 2);
    for (int radius = period; radius < size.height() / 3; radius += period)
        painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 10, 10));
    painter.drawEllipse(QPoint(size.width() / 3, size.height() / 4), size.height() / 8, size.height() / 8);
    return image;
}

const QImage &bigPicture()
{
    static const QImage picture = detailedPicture(QSize(2400, 1600), QColor(40, 90, 170));
    return picture;
}

// `view` at `size` over `picture` turned by `radians`, as a view made afresh.
void setUp(ZREditorImageView &view, const QSize &size, const QImage &picture, double radians)
{
    view.resize(size);
    view.setImage(picture);
    view.setRotationAngle(radians);
}

// The view as drawn, in its device pixels.
QImage drawn(ZREditorImageView &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What the view last painted on its screen (in the screen's own pixels: a scaled screen gives
// fewer than the view's device pixels).
QImage onScreen(ZREditorImageView &view)
{
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The whole picture turned as a save turns it, then scaled smoothly into where the view shows it,
// in the view's device pixels; clear where the view shows no picture.
QImage wholePictureFitted(const ZREditorImageView &view, const QImage &picture, double angle)
{
    const double ratio = view.devicePixelRatioF();
    const QRectF shown = view.displayedImageRect();
    const QRectF target(shown.topLeft() * ratio, shown.size() * ratio);
    const QImage fitted = ZREditorImageView::turnedPicture(picture, angle)
                              .scaled(target.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage canvas((QSizeF(view.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, fitted);
    return canvas;
}

struct Difference
{
    double mean = 0;     // over the channels of the pixels compared
    double farShare = 0; // the share of those pixels with a channel off by more than 48
    // How much the colour changes from pixel to pixel, against the expected picture: below 1 when
    // blurred, above when jagged.
    double sharpness = 0;
    int compared = 0;
};

// `actual` against `expected` where `expected` is wholly picture, two pixels in from its edges.
Difference differenceWithin(const QImage &actual, const QImage &expected)
{
    const auto opaque = [&expected](int x, int y) {
        return expected.rect().contains(x, y) && qAlpha(expected.pixel(x, y)) == 255;
    };
    const auto change = [](const QImage &image, int x, int y) {
        const auto step = [](QRgb from, QRgb to) {
            return std::abs(qRed(from) - qRed(to)) + std::abs(qGreen(from) - qGreen(to))
                + std::abs(qBlue(from) - qBlue(to));
        };
        return step(image.pixel(x, y), image.pixel(x + 1, y)) + step(image.pixel(x, y), image.pixel(x, y + 1));
    };
    Difference difference;
    double sum = 0;
    int far = 0;
    double actualChange = 0;
    double expectedChange = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (!opaque(x - 2, y - 2) || !opaque(x + 2, y - 2) || !opaque(x - 2, y + 2) || !opaque(x + 2, y + 2))
                continue;
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int channels[] = {std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                    std::abs(qBlue(a) - qBlue(e))};
            sum += channels[0] + channels[1] + channels[2];
            far += *std::max_element(std::begin(channels), std::end(channels)) > 48;
            actualChange += change(actual, x, y);
            expectedChange += change(expected, x, y);
            ++difference.compared;
        }
    if (difference.compared > 0) {
        difference.mean = sum / (3.0 * difference.compared);
        difference.farShare = double(far) / difference.compared;
        difference.sharpness = expectedChange > 0 ? actualChange / expectedChange : 1;
    }
    return difference;
}

// Two smooth scalings of the same picture differ a little along the stripes and rings; a picture
// drawn blurred from too small a copy, jagged from too large a one, or a little off, differs along
// all of them.
bool looksAlike(const Difference &difference, double meanBound, double farShareBound = 0.01)
{
    return difference.mean < meanBound && difference.farShare < farShareBound && difference.sharpness > 0.9
        && difference.sharpness < 1.3;
}

QByteArray described(const Difference &difference)
{
    return QStringLiteral("mean %1, far %2, sharpness %3")
        .arg(difference.mean)
        .arg(difference.farShare)
        .arg(difference.sharpness)
        .toUtf8();
}

} // namespace

class TestEditorImageView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStepDrawsTheWholePictureAsItLooksAtTheViewsSize_data()
    {
        // Unturned, the view shows the picture scaled smoothly to its size, as the reference does;
        // turned, the two take different ways to the same look.
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("meanBound");
        QTest::newRow("at rest") << QSize(600, 400) << 0.0 << 2.0;
        QTest::newRow("a little") << QSize(600, 400) << 7.0 << 7.0;
        QTest::newRow("a twelfth") << QSize(600, 400) << 30.0 << 7.0;
        QTest::newRow("a quarter") << QSize(600, 400) << 90.0 << 7.0;
        QTest::newRow("backwards") << QSize(600, 400) << -135.0 << 7.0;
        QTest::newRow("upright view") << QSize(400, 600) << 60.0 << 7.0;
    }
    void aStepDrawsTheWholePictureAsItLooksAtTheViewsSize()
    {
        QFETCH(QSize, viewSize);
        QFETCH(double, degrees);
        QFETCH(double, meanBound);
        ZREditorImageView view;
        setUp(view, viewSize, bigPicture(), qDegreesToRadians(degrees));
        const QImage expected = wholePictureFitted(view, bigPicture(), qDegreesToRadians(degrees));
        const QImage actual = drawn(view);
        QCOMPARE(actual.size(), expected.size());
        const Difference difference = differenceWithin(actual, expected);
        QVERIFY(difference.compared > expected.width() * expected.height() / 5);
        QVERIFY2(looksAlike(difference, meanBound), described(difference).constData());
    }

    // One view taken through sizes, pictures and angles draws, at each (once its size rests), what
    // a view made afresh draws: nothing made for an earlier size or picture shows.
    void aViewDrawsNothingMadeForAnEarlierSizeOrPicture()
    {
        const QImage other = detailedPicture(QSize(2400, 1600), QColor(170, 60, 40));
        const QImage small = detailedPicture(QSize(300, 200), QColor(60, 150, 60));
        struct State
        {
            const char *what;
            QSize size;
            const QImage *picture;
            double degrees;
        };
        const State states[] = {
            {"first drawn", QSize(600, 400), &bigPicture(), 30},
            {"smaller", QSize(300, 200), &bigPicture(), 30},
            {"larger again", QSize(600, 400), &bigPicture(), 30},
            {"another picture of the same size", QSize(600, 400), &other, 30},
            {"another angle", QSize(600, 400), &other, -45},
            {"a picture smaller than the view", QSize(600, 400), &small, -45},
            {"the large one again", QSize(600, 400), &bigPicture(), -45},
            {"taller", QSize(600, 700), &bigPicture(), -45},
        };
        ZREditorImageView view;
        for (const State &state : states) {
            view.resize(state.size);
            if (!view.hasImage() || view.unturnedImage().cacheKey() != state.picture->cacheKey())
                view.setImage(*state.picture);
            view.setRotationAngle(qDegreesToRadians(state.degrees));
            ZREditorImageView fresh;
            setUp(fresh, state.size, *state.picture, qDegreesToRadians(state.degrees));
            const QImage expected = drawn(fresh);
            QTRY_VERIFY2(drawn(view) == expected, state.what);
        }
    }

    // A drag on the window's edge, painted at each of its sizes, the picture turned or replaced on
    // the way: each painting shows the picture of that moment at its angle, where the view shows
    // it, and once the size rests the view draws what a view made afresh draws.
    void aDragOnTheEdgeShowsTheRightPictureAndEndsAsAFreshView_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("onTheWay");
        QTest::newRow("unturned, narrower") << QSize(600, 400) << QSize(420, 400) << 0.0 << QString();
        QTest::newRow("unturned, half as large again") << QSize(600, 400) << QSize(900, 600) << 0.0 << QString();
        QTest::newRow("narrower") << QSize(600, 400) << QSize(420, 400) << 30.0 << QString();
        QTest::newRow("wider") << QSize(600, 400) << QSize(900, 420) << 30.0 << QString();
        QTest::newRow("taller") << QSize(600, 400) << QSize(600, 640) << 30.0 << QString();
        QTest::newRow("turned on the way") << QSize(600, 400) << QSize(800, 460) << 30.0 << QStringLiteral("turn");
        QTest::newRow("another picture on the way")
            << QSize(600, 400) << QSize(480, 400) << 30.0 << QStringLiteral("replace");
    }
    void aDragOnTheEdgeShowsTheRightPictureAndEndsAsAFreshView()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(double, degrees);
        QFETCH(QString, onTheWay);
        static const QImage other = detailedPicture(QSize(2400, 1600), QColor(170, 60, 40));
        const QImage *picture = &bigPicture();
        double angle = qDegreesToRadians(degrees);
        ZREditorImageView view;
        setUp(view, from, *picture, angle);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // No events are handled between the steps: the size never rests until the end.
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            view.resize(from + (to - from) * step / kSteps);
            if (step == kSteps / 2 && onTheWay == QLatin1String("turn")) {
                angle = qDegreesToRadians(-50.0);
                view.setRotationAngle(angle);
            }
            if (step == kSteps / 2 && onTheWay == QLatin1String("replace")) {
                picture = &other;
                view.setImage(*picture);
                view.setRotationAngle(angle);
            }
            const QImage expected = wholePictureFitted(view, *picture, angle);
            const Difference difference = differenceWithin(drawn(view), expected);
            QVERIFY(difference.compared > expected.width() * expected.height() / 5);
            // A copy made for another size is scaled a second time as it is drawn: the mean stays
            // as low as at rest (6.5 at most here), but where the picture is unturned the stripes'
            // sharp edges fall a fraction of a pixel otherwise, a few per cent of the pixels on a
            // dense screen. The other picture, or this one turned 1.7 degrees further, is 25 or
            // more off on average, with a third of the pixels far off.
            QVERIFY2(looksAlike(difference, 8, 0.05),
                     (QByteArray::number(step) + ": " + described(difference)).constData());
        }
        ZREditorImageView fresh;
        setUp(fresh, to, *picture, angle);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // Painted again by itself: the drag's last painting, from a copy made for another size,
        // does not stay on the screen.
        QTRY_VERIFY(onScreen(view) == onScreen(fresh));
        QVERIFY(drawn(view) == drawn(fresh));
    }

    // Against the scale found by trying every tenth of a degree: a copy made smaller would show
    // blurred at some angle, a much larger one would cost time at every step.
    void theCopysScaleServesEveryAngle_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("room");
        QTest::newRow("wide photo, wide room") << QSize(6000, 4000) << QSizeF(1200, 800);
        QTest::newRow("wide photo, tall room") << QSize(6000, 4000) << QSizeF(500, 900);
        QTest::newRow("tall photo, wide room") << QSize(3000, 4000) << QSizeF(1200, 700);
        QTest::newRow("panorama") << QSize(12000, 2000) << QSizeF(1000, 600);
        QTest::newRow("square photo, square room") << QSize(4000, 4000) << QSizeF(700, 700);
        QTest::newRow("square photo, wide room") << QSize(4000, 4000) << QSizeF(1300, 600);
        QTest::newRow("a strip of one pixel") << QSize(5000, 1) << QSizeF(800, 600);
    }
    void theCopysScaleServesEveryAngle()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, room);
        double tried = 0;
        for (int tenth = 0; tenth <= 3600; ++tenth) {
            const QSizeF turned = QTransform().rotate(tenth / 10.0).mapRect(QRectF(QPointF(), QSizeF(picture))).size();
            tried = std::max(tried, std::min(room.width() / turned.width(), room.height() / turned.height()));
        }
        const double largest = ZREditorImageView::largestFittedScale(picture, room);
        QVERIFY2(largest >= tried * (1 - 1e-9) && largest <= tried * 1.001,
                 qPrintable(QStringLiteral("%1 against %2").arg(largest).arg(tried)));
    }

    void noPictureOrNoRoomHasNoScale()
    {
        QCOMPARE(ZREditorImageView::largestFittedScale(QSize(), QSizeF(800, 600)), 0.0);
        QCOMPARE(ZREditorImageView::largestFittedScale(QSize(600, 400), QSizeF(0, 600)), 0.0);
    }
};

KAVLO_TEST_MAIN(TestEditorImageView)
#include "tst_EditorImageView.moc"
