/*
 * Checks buttons, boxes and a link at three depths: geometry from static functions, colours of
 * single pixels in a grabbed image, and behaviour under sent or simulated events. The geometry of
 * MRSubtleButton and HHRoundedBox can be tested without a widget, as the functions take plain
 * sizes. HHRoundedBox notes its title's shape while painting, so a test must grab the box before
 * asking for that shape. Tests that depend on focus or an active window show one first and wait
 * for it. The last test follows an error label through two refused fields.
 */
#include "Views/DXHoverButton.h"
#include "Views/HHRoundedBox.h"
#include "Views/MRSubtleButton.h"
#include "Views/WindowButton.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRTrackedHyperlinkView.h"
#include "Views/ZRViewDrawing.h"

#include "TestImages.h"
#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using kavlo::test::grabbedRgb;

// The limits are wide so that a red edge softened by smoothing still counts, while the greys of an
// ordinary button face do not.
bool reddish(const QColor &c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

// Counts the presses that reach it, as a title bar that drags the window would.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // A mouse event that a child ignores goes on to its parent, so this count shows which presses
    // a button let through.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class ButtonsAndBoxesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cornerArcsAreTangentToBothEdges();

    void subtleButtonTitleOrigin_data();
    void subtleButtonTitleOrigin();
    void subtleButtonDefaultsToTheSansSerifAt17();
    void subtleButtonReportsPressThenRelease();
    void subtleButtonShowsMoreBorderAtTheTop();
    void subtleButtonPressedFaceUsesTheHighlightGradient();

    void roundedBoxTitleShape_data();
    void roundedBoxTitleShape();
    void roundedBoxOutlineAndTitleColours_data();
    void roundedBoxOutlineAndTitleColours();
    void roundedBoxGradientLightensTowardsTheBottom();
    void roundedBoxKeepsItsContentBelowTheTitle();

    void hoverButtonOutlinesOnlyWhileEnabledAndHovered();
    void flatHoverButtonShowsItHasTheKeyboard();
    void hyperlinkShowsThePointingHandInTheActiveWindow();
    void windowButtonPressNeverReachesTheAreaBelow();

    void aMendedRefusalLeavesTheNextOneShown();
};

void ButtonsAndBoxesTest::cornerArcsAreTangentToBothEdges()
{
    QPainterPath path;
    path.moveTo(0, 0);
    // The arc starts from the path's current point, so a moveTo must come first. Radius 2 at the
    // corner (10, 0) touches the first edge at (8, 0) and ends on the second at (10, 2).
    zrdraw::arcThrough(path, {10, 0}, {10, 10}, 2);
    QCOMPARE(path.currentPosition(), QPointF(10, 2));
    // A move and one straight line make two elements, so more than two means that a curve was
    // added.
    QVERIFY(path.elementCount() > 2);
    // The corner is cut: the curve passes inside the sharp corner.
    const QPointF onCurve = path.pointAtPercent(0.9);
    // The straight part is 8 long and the arc about 3.1, so 90 % of the way (about 10) lies on the
    // arc.
    QVERIFY(onCurve.x() < 10 && onCurve.y() > 0);

    // Collinear points and a zero radius leave a sharp corner.
    QPainterPath straight;
    straight.moveTo(0, 0);
    zrdraw::arcThrough(straight, {10, 0}, {20, 0}, 4);
    // The path goes to the corner point itself and not on to (20, 0), so the caller can carry on
    // from there in either case.
    QCOMPARE(straight.currentPosition(), QPointF(10, 0));
    QPainterPath sharp;
    sharp.moveTo(0, 0);
    zrdraw::arcThrough(sharp, {10, 0}, {10, 10}, 0);
    QCOMPARE(sharp.currentPosition(), QPointF(10, 0));

    const QPainterPath rounded = zrdraw::roundedRectPath(QRectF(0, 0, 100, 50), 8);
    QCOMPARE(rounded.boundingRect(), QRectF(0, 0, 100, 50));
    QVERIFY(rounded.contains(QPointF(50, 25)));
    QVERIFY(rounded.contains(QPointF(8, 0.5)));
    // (0.5, 0.5) is about 10.6 from the corner circle's centre (8, 8), more than the radius of 8,
    // so it lies in the part cut away.
    QVERIFY(!rounded.contains(QPointF(0.5, 0.5)));
    QVERIFY(!rounded.contains(QPointF(99.5, 49.5)));
}

void ButtonsAndBoxesTest::subtleButtonTitleOrigin_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPointF>("origin");
    // For a title 100 x 20 in a button 300 x 40 the margin is 15: left gives 15, right 300 - 100 -
    // 15 = 185, and centred (300 - 100) / 2 = 100. The height is always centred, (40 - 20) / 2 =
    // 10.
    QTest::newRow("left") << 0 << QPointF(15, 10);
    QTest::newRow("right") << 1 << QPointF(185, 10);
    QTest::newRow("centred") << 2 << QPointF(100, 10);
}

void ButtonsAndBoxesTest::subtleButtonTitleOrigin()
{
    QFETCH(int, alignment);
    QTEST(MRSubtleButton::titleOrigin(alignment, QSizeF(300, 40), QSizeF(100, 20)), "origin");
}

void ButtonsAndBoxesTest::subtleButtonDefaultsToTheSansSerifAt17()
{
    MRSubtleButton button;
    QCOMPARE(button.title(), QStringLiteral(""));
    QCOMPARE(button.alignment(), 0);
    // The button keeps no font of its own until one is set; until then titleFont builds one from
    // the application's family at 17 pixels.
    QVERIFY(!button.font().has_value());
    QCOMPARE(button.titleFont().family(), QApplication::font().family());
    QCOMPARE(button.titleFont().pixelSize(), 17);

    QFont chosen = QApplication::font();
    chosen.setPixelSize(12);
    // The two colours after the font are the title's and its shadow's, in that order.
    button.setFontAttributesWithFont(chosen, Qt::white, Qt::gray);
    QCOMPARE(button.titleFont().pixelSize(), 12);
    QCOMPARE(button.fontShadowColor(), QColor(Qt::gray));
}

void ButtonsAndBoxesTest::subtleButtonReportsPressThenRelease()
{
    MRSubtleButton button;
    button.resize(200, 40);
    QList<QEvent::Type> events;
    QList<bool> selectedDuring;
    // The selected state is noted inside the handler, because the order matters: a receiver must
    // find the button already selected on press and already cleared on release. A QCOMPARE that
    // fails here leaves only the lambda, but the test still counts as failed.
    connect(&button, &MRSubtleButton::subtleButtonEvent, this, [&](QMouseEvent *event, MRSubtleButton *from) {
        QCOMPARE(from, &button);
        events << event->type();
        selectedDuring << from->selected();
    });

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 20));
    QVERIFY(button.selected());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 20));
    QVERIFY(!button.selected());
    QCOMPARE(events, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    QCOMPARE(selectedDuring, (QList<bool>{true, false}));

    // Only the primary button presses it.
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(50, 20));
    // Still the two events from the left button, so the right click reported neither its press nor
    // its release.
    QCOMPARE(events.size(), 2);
}

void ButtonsAndBoxesTest::subtleButtonShowsMoreBorderAtTheTop()
{
    // The face leaves 1 point at the left, right and bottom but 2 at the top: 300 - 2 = 298 wide
    // and 40 - 3 = 37 high.
    QCOMPARE(MRSubtleButton::faceRect(QRectF(0, 0, 300, 40)), QRectF(1, 2, 298, 37));

    MRSubtleButton button;
    button.resize(120, 30);
    // Giving both ends the same red makes the gradient flat, so the face can be told from the
    // border at any height.
    button.setGradientWithStartColor(Qt::red, Qt::red);
    const QImage image = grabbedRgb(button);
    const int x = 60;
    QVERIFY(!reddish(image.pixelColor(x, 0)));
    QVERIFY(!reddish(image.pixelColor(x, 1)));
    QVERIFY(reddish(image.pixelColor(x, 2)));
    // In a button 30 high the face covers rows 2 to 28, which leaves row 29 to the border.
    QVERIFY(reddish(image.pixelColor(x, 28)));
    QVERIFY(!reddish(image.pixelColor(x, 29)));
    QVERIFY(!reddish(image.pixelColor(0, 15)));
    QVERIFY(reddish(image.pixelColor(1, 15)));
}

void ButtonsAndBoxesTest::subtleButtonPressedFaceUsesTheHighlightGradient()
{
    MRSubtleButton button;
    button.resize(120, 40);
    const QImage normal = grabbedRgb(button);
    button.setSelected(true);
    const QImage pressed = grabbedRgb(button);
    // Start colours lie at the bottom, end colours at the top.
    QVERIFY(qAbs(normal.pixelColor(60, 37).red() - 233) <= 2);
    // Rows 3 and 37 lie just inside the face, which covers rows 2 to 38. The gradient has moved
    // slightly from its end colours there, so a small margin is allowed.
    QVERIFY(qAbs(normal.pixelColor(60, 3).red() - 246) <= 2);
    QVERIFY(qAbs(pressed.pixelColor(60, 37).red() - 184) <= 3);
    QVERIFY(qAbs(pressed.pixelColor(60, 3).red() - 228) <= 3);
}

void ButtonsAndBoxesTest::roundedBoxTitleShape_data()
{
    QTest::addColumn<double>("cellWidth");
    QTest::addColumn<bool>("fullBar");
    QTest::addColumn<QRectF>("bounds"); // y up
    QTest::addColumn<QList<QPointF>>("inside");
    QTest::addColumn<QList<QPointF>>("outside");

    // Box 200 x 100, border 2: outline (1, 1, 198, 98); title 14 high at y 82.
    const QList<QPointF> tabInside{{1.5, 79.5}, {54.5, 98.5}};   // square corners
    // The tab is rounded at its upper left, where it follows the box's outline, and at its lower
    // right, where it ends inside the box. The other two corners stay square.
    const QList<QPointF> tabOutside{{54.7, 79.3}, {1.3, 98.7}};  // rounded corners
    const QList<QPointF> barInside{{1.5, 79.5}, {198.5, 79.5}};  // square lower corners
    const QList<QPointF> barOutside{{1.3, 98.7}, {198.7, 98.7}}; // rounded upper corners

    // The title rectangle is 40 + 4 wide and starts at x 6, so it ends at 50. The tab reaches 5
    // further, to 55, and 3 below the title, to 79.
    QTest::newRow("title leaves room: tab") << 40.0 << false << QRectF(1, 79, 54, 20) << tabInside << tabOutside;
    // 198 - 194 is less than 20.
    QTest::newRow("wide title: full bar") << 190.0 << false << QRectF(1, 79, 198, 20) << barInside << barOutside;
    // The title takes 174 + 4 = 178 of 198, and the 20 left over are just enough for a tab. It
    // ends at 6 + 178 + 5 = 189, hence the width of 188. This row checks the bounds alone, so its
    // point lists are empty.
    QTest::newRow("exactly 20 left: tab") << 174.0 << false << QRectF(1, 79, 188, 20) << QList<QPointF>{} << QList<QPointF>{};
    QTest::newRow("full bar asked for") << 40.0 << true << QRectF(1, 79, 198, 20) << barInside << barOutside;
}

void ButtonsAndBoxesTest::roundedBoxTitleShape()
{
    QFETCH(double, cellWidth);
    QFETCH(bool, fullBar);
    QFETCH(QRectF, bounds);
    QFETCH(QList<QPointF>, inside);
    QFETCH(QList<QPointF>, outside);

    const QRectF box(0, 0, 200, 100);
    const QRectF outline = HHRoundedBox::outlineRect(box, 2);
    QCOMPARE(outline, QRectF(1, 1, 198, 98));
    const QRectF title = HHRoundedBox::titleRect(box, 2, QSizeF(cellWidth, 14));
    QCOMPARE(title, QRectF(6, 82, cellWidth + 4, 14));

    const QPainterPath shape = HHRoundedBox::titlePathWithinRect(outline, 4, title, fullBar);
    QCOMPARE(shape.boundingRect(), bounds);
    for (const QPointF &p : inside)
        QVERIFY2(shape.contains(p), qPrintable(QStringLiteral("(%1, %2) inside").arg(p.x()).arg(p.y())));
    for (const QPointF &p : outside)
        QVERIFY2(!shape.contains(p), qPrintable(QStringLiteral("(%1, %2) outside").arg(p.x()).arg(p.y())));
}

void ButtonsAndBoxesTest::roundedBoxOutlineAndTitleColours_data()
{
    QTest::addColumn<double>("borderWidth");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("outlined");
    QTest::newRow("default border") << 2.0 << false << true;
    // Without a border the outline must vanish, yet the title tab must still be filled with the
    // border colour.
    QTest::newRow("no border") << 0.0 << false << false;
    QTest::newRow("selected") << 2.0 << true << true;
}

void ButtonsAndBoxesTest::roundedBoxOutlineAndTitleColours()
{
    QFETCH(double, borderWidth);
    QFETCH(bool, selected);
    QFETCH(bool, outlined);

    HHRoundedBox box;
    box.resize(200, 100);
    box.setTitle(QStringLiteral("Box"));
    box.setBorderColor(Qt::red);
    box.setBorderWidth(borderWidth);
    box.setSelected(selected);
    // Selection replaces the border colour with the palette's active highlight, even though red
    // was set.
    const QColor expected = selected ? box.palette().color(QPalette::Active, QPalette::Highlight) : QColor(Qt::red);
    const QImage image = grabbedRgb(box);

    // The title tab is filled whether or not there is an outline.
    const QColor tab = image.pixelColor(3, 8);
    QCOMPARE(tab, expected);
    const QColor bottomEdge = image.pixelColor(100, 99);
    // Both sides are booleans: row 99 must show the outline colour when there is an outline and
    // must differ from it when there is none.
    QCOMPARE(bottomEdge == expected, outlined);
    QVERIFY(!box.titlePathRect().isEmpty());
    // Read after the grab, since painting records this rectangle. Its left edge is half the border
    // width: 1 for a border of 2, otherwise 0.
    QCOMPARE(box.titlePathRect().left(), borderWidth > 0 ? 1.0 : 0.0);
}

void ButtonsAndBoxesTest::roundedBoxGradientLightensTowardsTheBottom()
{
    HHRoundedBox box;
    box.resize(200, 120);
    // The title is turned off so that its tab cannot cover the pixels read near the top.
    box.setDrawsTitle(false);
    const QImage image = grabbedRgb(box);
    const int top = image.pixelColor(100, 5).red();
    const int bottom = image.pixelColor(100, 115).red();
    QVERIFY2(bottom > top, qPrintable(QStringLiteral("%1 vs %2").arg(bottom).arg(top)));
    // 0.92 * 255 is 234.6 and 0.82 * 255 is 209.1. The rows read are 5 points from the edges, so
    // the values have already moved a little towards each other.
    QVERIFY(qAbs(bottom - 235) <= 3); // 0.92 near the bottom
    QVERIFY(qAbs(top - 211) <= 3);    // 0.82 near the top

    // The plain background colour shows only with the gradient off.
    box.setDrawsGradientBackground(false);
    box.setBackgroundColor(QColor(10, 100, 10));
    QCOMPARE(grabbedRgb(box).pixelColor(100, 60), QColor(10, 100, 10));
}

void ButtonsAndBoxesTest::roundedBoxKeepsItsContentBelowTheTitle()
{
    HHRoundedBox box;
    box.resize(220, 120);
    box.setTitle(QStringLiteral("Colour"));
    auto *layout = new QVBoxLayout(&box);
    auto *content = new QWidget;
    layout->addWidget(content);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.grab(); // paints, which records the title shape
    QVERIFY(content->geometry().top() > box.titlePathRect().bottom());
    QVERIFY(content->geometry().left() >= 2);

    box.setDrawsTitle(false);
    // Applies the new margins at once; otherwise the layout would wait for the event loop and the
    // old geometry would be read.
    layout->activate();
    // The box has not been painted since the title was turned off, so titlePathRect still gives
    // the former title's shape. The content must have moved up into that space.
    QVERIFY(content->geometry().top() < box.titlePathRect().bottom());
}

// A flat button (the Items screen's filter on/off button) drew nothing when Tab reached it, so
// the keyboard's place could not be seen; the framed ones show the style's own focus frame.
void ButtonsAndBoxesTest::flatHoverButtonShowsItHasTheKeyboard()
{
    QWidget window;
    window.resize(200, 80);
    // The field is created before the button, which puts it first in the tab order, so one Tab
    // leads from it to the button.
    auto *field = new QLineEdit(&window);
    field->setGeometry(0, 0, 100, 20);
    auto *button = new DXHoverButton(&window);
    button->setFlat(true);
    button->setGeometry(20, 30, 28, 26);
    QPixmap icon(20, 20);
    icon.fill(Qt::darkGray);
    button->setIcon(QIcon(icon));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QCoreApplication::processEvents();
    // Taken while the field has the focus. Nothing else changes before the second picture, so a
    // difference between them must come from the focus.
    const QImage without = button->grab().toImage();
    QTest::keyClick(field, Qt::Key_Tab);
    // Makes sure that Tab really reached the button; otherwise two equal pictures would tell
    // nothing about its drawing.
    QCOMPARE(QApplication::focusWidget(), button);
    QCoreApplication::processEvents();
    QVERIFY(button->grab().toImage() != without);
}

void ButtonsAndBoxesTest::hoverButtonOutlinesOnlyWhileEnabledAndHovered()
{
    QWidget window;
    window.resize(200, 80);
    auto *button = new DXHoverButton(QStringLiteral("Filter"), &window);
    button->setGeometry(20, 20, 120, 32);
    button->setLineColor(Qt::red);
    button->setLineWidth(2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Enter and leave are sent straight to the button, so the result does not depend on where the
    // real pointer is.
    auto enter = [button] {
        QEnterEvent event(QPointF(10, 10), QPointF(30, 30), QPointF(30, 30));
        QApplication::sendEvent(button, &event);
    };
    auto leave = [button] {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    };
    auto outlined = [button] { return reddish(grabbedRgb(*button).pixelColor(1, 16)); };

    QVERIFY(!outlined());
    enter();
    QVERIFY(button->isHovered());
    QVERIFY(outlined());
    leave();
    QVERIFY(!outlined());

    // A disabled button must not take up the hover at all, rather than merely hide its outline;
    // otherwise the outline would appear as soon as it was enabled.
    button->setEnabled(false);
    enter();
    QVERIFY(!button->isHovered());
    QVERIFY(!outlined());

    button->setEnabled(true);
    enter();
    QVERIFY(button->isHovered());
    // A hidden button may never hear that the mouse has left, so hiding and showing it must clear
    // the hover without a leave event.
    button->hide();
    button->show();
    QVERIFY(!button->isHovered()); // shown again without the mouse having been tracked
}

void ButtonsAndBoxesTest::hyperlinkShowsThePointingHandInTheActiveWindow()
{
    ZRTrackedHyperlinkView link(QStringLiteral("<a href=\"https://example.org\">example.org</a>"));
    link.resize(160, 20);
    link.show();
    link.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&link));
    // Without mouse tracking a widget gets moves only while a button is held, and the cursor could
    // not change on a mere hover.
    QVERIFY(link.hasMouseTracking());

    // The move carries no pressed button, as in a plain hover, and (150, 10) lies within the
    // link's 160 x 20 area.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 10), link.mapToGlobal(QPointF(150, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&link, &move);
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
}

void ButtonsAndBoxesTest::windowButtonPressNeverReachesTheAreaBelow()
{
    PressCounter titleBar;
    titleBar.resize(200, 40);
    auto *plain = new QPushButton(QStringLiteral("Plain"), &titleBar);
    plain->setGeometry(0, 0, 60, 30);
    auto *button = new WindowButton(QStringLiteral("Lock"), &titleBar);
    button->setGeometry(100, 0, 60, 30);
    titleBar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&titleBar));

    // Three mouse buttons in both states make six clicks. The disabled state is included because a
    // title bar must not start a drag through a greyed button either.
    for (bool enabled : {true, false}) {
        button->setEnabled(enabled);
        for (Qt::MouseButton which : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseClick(button, which);
    }
    QCOMPARE(titleBar.presses, 0);

    // An ordinary button ignores the other mouse buttons and lets them through.
    QTest::mouseClick(plain, Qt::RightButton);
    // Also shows that the counter works, so the zero above means that WindowButton kept its
    // presses.
    QCOMPARE(titleBar.presses, 1);
}

// An editor's message about a refused field goes once that field is mended; a refusal of another
// field shown in the same turn (before the first one's watch is gone) stays.
void ButtonsAndBoxesTest::aMendedRefusalLeavesTheNextOneShown()
{
    QWidget editor;
    auto *name = new QLineEdit(&editor);
    auto *price = new QLineEdit(&editor);
    auto *message = new QLabel(&editor);
    auto *layout = new QVBoxLayout(&editor);
    layout->addWidget(name);
    layout->addWidget(price);
    layout->addWidget(message);
    // isVisible is true only when the parents are shown too, so the editor must be on screen
    // before the label can be checked.
    editor.show();

    // Shows the text in the label and watches the given field; the next change to that field hides
    // the label again.
    ZREditorFooter::refuse(message, QStringLiteral("A name cannot be empty!"), name);
    QVERIFY(message->isVisible());
    name->setText(QStringLiteral("Lamp"));
    QVERIFY(!message->isVisible());

    ZREditorFooter::refuse(message, QStringLiteral("The price is no amount of money."), price);
    // No event loop has run since the first refusal. A change to the name must therefore not take
    // away the message about the price, even if the first watch still exists.
    name->setText(QStringLiteral("Desk lamp"));
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("The price is no amount of money."));
    // The price's own change does hide the message, so the second watch works despite the first.
    price->setText(QStringLiteral("12"));
    QVERIFY(!message->isVisible());
}

KAVLO_TEST_MAIN(ButtonsAndBoxesTest)
#include "tst_ButtonsAndBoxes.moc"
