// Renders every custom-painted view, checks what it drew (its size, the pixels that tell its
// states apart) and saves it as a PNG to be looked at by eye: to $KAVLO_SCREENSHOT_DIR when it is
// set, else to a folder removed afterwards.

#include "Views/CustomizableTabView.h"
#include "Views/DXHoverButton.h"
#include "Views/HHRoundedBox.h"
#include "Views/MRSubtleButton.h"
#include "Views/WindowButton.h"
#include "Views/ZRColoredView.h"
#include "Views/ZRFlatBackgrounds.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRTrackedHyperlinkView.h"

#include "TestImages.h"
#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using kavlo::test::colorNear;
using kavlo::test::showsColour;

// The colours seen in `area` of `image`, counted up to `enough`.
int colourCount(const QImage &image, const QRect &area, int enough = 64)
{
    // Both loops use inclusive bounds because QRect::bottom() and right() name the last row and
    // column inside the area. Once `enough` colours are found the inner loop stops at once on each
    // row left, so the result is never above `enough`. A result of 1 means the area is a single
    // flat colour.
    QSet<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right() && seen.size() < enough; ++x)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// The columns of `area` holding dark ink (text), as the first and last x; -1 when none.
QPair<int, int> inkColumns(const QImage &image, const QRect &area)
{
    // Both ends start at -1, which no column of a picture can have, so an area without ink returns
    // {-1, -1}. Callers have to test for that before measuring distances from it.
    int first = -1, last = -1;
    // Scanning column by column lets one dark pixel settle a column, hence the break. As x only
    // grows, `first` is set once and `last` is overwritten by each later inked column.
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixelColor(x, y).lightness() < 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// HSL lightness, from 0 for black to 255 for white. The tests compare two such values with a
// margin, so they hold without knowing the exact shades.
int lightness(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point).lightness();
}

// mapTo() needs `ancestor` to be a parent, direct or not, of `child`. The result is in widget
// pixels and is used to index the picture, which lines up one to one at a device pixel ratio of 1.
QRect frameIn(const QWidget *child, const QWidget *ancestor)
{
    return QRect(child->mapTo(ancestor, QPoint(0, 0)), child->size());
}

} // namespace

// The tests share one path: build the widgets, pass the top one to shoot(), then read pixels of
// the picture it returns. Places to read come from frameIn() or from geometry the test set itself,
// and must be taken after shoot() where a layout positions the widgets. The tests share no state
// but the folder, so they can run singly or in another order.
class ViewScreenshotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tabView();
    void subtleButtons();
    void roundedBoxes();
    void smallControls();
    void sidebar();
    void masterDetailBackgrounds();
    void coloredAndFlatBackgrounds();

private:
    // Shows and renders `widget`, checks the picture is the widget's size, saves it as `name`.
    [[nodiscard]] bool shoot(QWidget &widget, const QString &name, QImage &picture);

    // The directory is made on construction and deleted with the test object, so pictures saved
    // there last no longer than the run.
    QTemporaryDir m_temporary;
    // Set in initTestCase(), which Qt Test runs before the other slots; shoot() builds its file
    // paths from it.
    QString m_folder;
};

void ViewScreenshotsTest::initTestCase()
{
    // A variable that is set but empty counts as not set, since isEmpty() is true for both.
    m_folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
    if (m_folder.isEmpty())
        m_folder = m_temporary.path();
    // QImage::save() does not create folders, so the path is made here, parents included. mkpath()
    // also succeeds when the folder already exists. If this check fails, Qt Test runs none of the
    // tests.
    QVERIFY(QDir().mkpath(m_folder));
}

// Returns false when the window is not exposed in time, when the sizes differ or when the file
// can't be written. `picture` is filled before the size check, so its content counts for something
// only after a true result; callers therefore wrap the call in QVERIFY.
bool ViewScreenshotsTest::shoot(QWidget &widget, const QString &name, QImage &picture)
{
    // Showing makes the layouts place the children, so the frames read by the tests afterwards
    // match what was drawn. For a widget that is already visible the call changes nothing.
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        qWarning("%s was not shown", qPrintable(name));
        return false;
    }
    picture = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    picture.setDevicePixelRatio(1); // checked in widget pixels below
    // The grab is in device pixels and the widget's size in logical ones: at a ratio of 2, a
    // 460x280 widget must give a 920x560 picture.
    if (picture.size() != widget.size() * widget.devicePixelRatio()) {
        qWarning("%s: a picture of %dx%d for a widget of %dx%d", qPrintable(name), picture.width(),
                 picture.height(), widget.width(), widget.height());
        return false;
    }
    return picture.save(m_folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void ViewScreenshotsTest::tabView()
{
    CustomizableTabView view;
    view.resize(460, 280);
    for (const char *label : {"Line", "Axes", "Legend"}) {
        // Created without a parent. The label search further down finds the page's label only if
        // the view has become an ancestor of the page.
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Settings of the %1").arg(QString::fromLatin1(label).toLower())));
        layout->addStretch();
        view.addTabViewItem(page, label);
    }
    // Index 1 is the middle tab, which leaves an unchosen segment on either side to compare with.
    view.selectTabViewItemAtIndex(1);
    QImage shot;
    QVERIFY(shoot(view, QStringLiteral("tabview"), shot));

    // The chosen segment is drawn darker than the others; the page under it shows its text.
    ZRSegmentedControl *strip = view.segmentedControl();
    const QPoint origin = strip->mapTo(&view, QPoint(0, 0));
    // segmentRect() is in the strip's coordinates, so the strip's origin within the view is added.
    // The point lies five pixels in from the segment's corner, off its outline.
    auto segmentPoint = [&](int segment) { return strip->segmentRect(segment).toRect().topLeft() + origin + QPoint(5, 5); };
    QVERIFY(lightness(shot, segmentPoint(1)) + 15 < lightness(shot, segmentPoint(0)));
    // Exact equality is right here: neither segment is chosen, so they should share one fill,
    // while the line above asks for a gap of more than 15.
    QCOMPARE(lightness(shot, segmentPoint(0)), lightness(shot, segmentPoint(2)));
    const auto page = view.findChildren<QLabel *>();
    QVERIFY(!page.isEmpty());
    QVERIFY(inkColumns(shot, frameIn(page.last(), &view)).first >= 0);
}

void ViewScreenshotsTest::subtleButtons()
{
    QWidget panel;
    panel.setStyleSheet(QStringLiteral("background: #3a3a3a"));
    auto *layout = new QVBoxLayout(&panel);
    // The order of the rows matters, because the checks pick buttons by index: 0 at rest, 1
    // pressed, 2 left-aligned, 3 right-aligned. The first two differ in `pressed` alone, so a
    // difference in shade can come from nothing else.
    const struct
    {
        const char *title;
        int alignment;
        bool pressed;
        bool styled;
    } buttons[] = {{"Unlock", 2, false, true}, {"Unlock", 2, true, true}, {"Left aligned", 0, false, false},
                   {"Right aligned", 1, false, false}};
    for (const auto &b : buttons) {
        auto *button = new MRSubtleButton;
        button->setFixedSize(300, 40);
        button->setTitle(QString::fromLatin1(b.title));
        button->setTitleAlignment(b.alignment);
        button->setSelected(b.pressed);
        // The last two buttons keep their default colours; their titles have to be darker than the
        // lightness of 110 at which inkColumns() sees ink.
        if (b.styled)
            button->setFontAttributesWithFont(std::nullopt, QColor(60, 60, 60), QColor(255, 255, 255, 200));
        layout->addWidget(button);
    }
    QImage shot;
    QVERIFY(shoot(panel, QStringLiteral("subtlebuttons"), shot));

    // Pressed is darker than the same button at rest; the titles sit where they are aligned.
    const QList<MRSubtleButton *> drawn = panel.findChildren<MRSubtleButton *>();
    // Guards the indexes 0 to 3 used below. Children are listed in the order in which they joined
    // the panel, which is the order of the table.
    QCOMPARE(drawn.size(), 4);
    const QRect rest = frameIn(drawn[0], &panel), pressed = frameIn(drawn[1], &panel);
    // Read 12 pixels under the centre to miss the title: in a button 40 high that is row 31, still
    // inside the frame.
    QVERIFY(lightness(shot, pressed.center() + QPoint(0, 12)) + 10 < lightness(shot, rest.center() + QPoint(0, 12)));
    // Trimming three pixels from each side keeps a dark edge of the button from being taken for
    // text.
    const QRect left = frameIn(drawn[2], &panel).adjusted(3, 3, -3, -3);
    const QRect right = frameIn(drawn[3], &panel).adjusted(3, 3, -3, -3);
    const auto [leftFrom, leftTo] = inkColumns(shot, left);
    const auto [rightFrom, rightTo] = inkColumns(shot, right);
    // Has to come before the distance checks: a title that was not drawn gives -1, and -1 minus
    // the left edge would pass as less than 30.
    QVERIFY(leftFrom >= 0 && rightFrom >= 0);
    QVERIFY2(leftFrom - left.left() < 30, "the left-aligned title starts at the left");
    QVERIFY2(right.right() - rightTo < 30, "the right-aligned title ends at the right");
    // Besides starting at its edge, each title must stay within its own half, so one stretched
    // across the button fails.
    QVERIFY(leftTo < left.center().x() && rightFrom > right.center().x());
}

void ViewScreenshotsTest::roundedBoxes()
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    auto *grid = new QGridLayout(&panel);
    // The grid puts each box under the panel, which then owns it. Boxes are made row by row, so
    // their index below is row * 2 + column: row 2, column 1 is box 5.
    auto box = [&](const QString &title, int row, int column) {
        auto *b = new HHRoundedBox;
        b->setFixedSize(220, 110);
        b->setTitle(title);
        grid->addWidget(b, row, column);
        return b;
    };
    box(QStringLiteral("Tab title"), 0, 0);
    // This box is there for the saved picture; the pixel checks below read the other five.
    box(QStringLiteral("A title far too long to leave room for a tab"), 0, 1);
    box(QStringLiteral("Full bar"), 1, 0)->setDrawsFullTitleBar(true);
    box(QStringLiteral("Selected"), 1, 1)->setSelected(true);
    HHRoundedBox *flat = box(QStringLiteral("No border, plain fill"), 2, 0);
    flat->setBorderWidth(0);
    flat->setDrawsGradientBackground(false);
    HHRoundedBox *noisy = box(QStringLiteral("Noise 0.3, radius 10"), 2, 1);
    noisy->setNoiseOpacity(0.3);
    noisy->setBorderRadius(10);
    noisy->setBorderColor(QColor(70, 110, 160));
    QImage shot;
    QVERIFY(shoot(panel, QStringLiteral("roundedboxes"), shot));

    const QList<HHRoundedBox *> boxes = panel.findChildren<HHRoundedBox *>();
    QCOMPARE(boxes.size(), 6);
    // Reads one pixel in from the left edge at half height, away from the rounded corners. Where
    // the border width is 0 the same point shows the fill.
    auto leftBorder = [&](int i) {
        const QRect frame = frameIn(boxes[i], &panel);
        return shot.pixelColor(frame.left() + 1, frame.center().y());
    };
    // Grey borders, the selected one blue, the noisy one in its own colour; none where the width is 0.
    QVERIFY(colorNear(leftBorder(0), QColor(128, 128, 128), 20));
    // Grey has equal red and blue, so a lead of 60 for blue proves a coloured border without
    // fixing the exact highlight shade.
    QVERIFY(leftBorder(3).blue() > leftBorder(3).red() + 60);
    QVERIFY(colorNear(leftBorder(5), QColor(70, 110, 160), 20));
    QVERIFY(leftBorder(4).lightness() > 200);
    // A full title bar runs to the right edge; a tab title stops short of it.
    auto topRight = [&](int i) {
        const QRect frame = frameIn(boxes[i], &panel);
        return lightness(shot, QPoint(frame.right() - 12, frame.top() + 8));
    };
    // The point is 12 pixels from the right edge and 8 from the top. The full bar covers it and is
    // darker there by more than 40; beside a short tab it shows the lighter body.
    QVERIFY(topRight(2) + 40 < topRight(0));
    // Along a row, noise makes many colours where a gradient or a plain fill makes one.
    auto row = [&](int i) {
        // One pixel high, because a gradient from top to bottom keeps one colour along a row but
        // would add several over a taller area. With 20 pixels left off each end, 180 of the 220
        // remain to be sampled.
        const QRect frame = frameIn(boxes[i], &panel);
        return QRect(frame.left() + 20, frame.center().y() + 10, frame.width() - 40, 1);
    };
    QVERIFY(colourCount(shot, row(5)) > 4);
    QCOMPARE(colourCount(shot, row(0)), 1);
    QCOMPARE(colourCount(shot, row(4)), 1);
}

void ViewScreenshotsTest::smallControls()
{
    QWidget panel;
    auto *layout = new QVBoxLayout(&panel);
    auto *hovered = new DXHoverButton(QStringLiteral("Hovered filter"));
    auto *plain = new DXHoverButton(QStringLiteral("Filter"));
    // Both buttons get the same line colour and width, so hovering is the one thing that can
    // explain a line on the first and none on the second.
    for (DXHoverButton *b : {hovered, plain}) {
        b->setLineColor(QColor(236, 150, 40));
        b->setLineWidth(2);
        b->setFixedSize(160, 32);
        layout->addWidget(b);
    }
    auto *link = new ZRTrackedHyperlinkView(QStringLiteral("<a href=\"https://example.org\">https://example.org</a>"));
    layout->addWidget(link);
    layout->addWidget(new WindowButton(QStringLiteral("Window button")));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // A made-up enter event, sent straight to the button, spares the test from moving the real
    // pointer. sendEvent() returns after the event is handled, so isHovered() can be asked at
    // once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    QVERIFY(hovered->isHovered());
    QImage shot;
    QVERIFY(shoot(panel, QStringLiteral("smallcontrols"), shot));

    // Only the hovered button draws its orange line.
    const QColor line(236, 150, 40);
    QVERIFY(showsColour(shot, line, 24, frameIn(hovered, &panel)));
    QVERIFY(!showsColour(shot, line, 24, frameIn(plain, &panel)));
    const QRect linkFrame = frameIn(link, &panel);
    bool blueText = false;
    // Looks for one pixel whose blue leads its red by more than 60, which black or grey text can't
    // give, and stops both loops at the first.
    for (int x = linkFrame.left(); x <= linkFrame.right() && !blueText; ++x)
        for (int y = linkFrame.top(); y <= linkFrame.bottom() && !blueText; ++y)
            blueText = shot.pixelColor(x, y).blue() > shot.pixelColor(x, y).red() + 60;
    QVERIFY2(blueText, "the link is drawn in a link colour");
}

void ViewScreenshotsTest::sidebar()
{
    // The sidebar as the main window lays it out: section buttons over the dark background.
    QWidget window;
    // The two views are placed by hand and fill the window: 72 for the sidebar and 288 for the
    // content make 360.
    window.resize(360, 560);
    auto *sidebar = new ZRDashboardSidebarView(&window);
    sidebar->setGeometry(0, 0, 72, 560);
    auto *sections = new QVBoxLayout(sidebar);
    sections->setContentsMargins(12, 16, 12, 16);
    sections->setSpacing(8);
    for (const char *name : {"Dashboard", "Items", "Categories", "Tags", "Album", "Packing", "Locations", "Reports"}) {
        auto *button = new QToolButton;
        button->setText(QString::fromLatin1(name).left(2));
        button->setToolTip(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setFixedSize(48, 48);
        button->setStyleSheet(QStringLiteral("color: #d0d0d0; font-weight: bold"));
        sections->addWidget(button);
    }
    // The stretch takes the spare height, so the buttons keep to the top and leave bare background
    // at the bottom.
    sections->addStretch();
    auto *content = new ACatBGView(&window);
    content->setGeometry(72, 0, 288, 560);
    QImage shot;
    QVERIFY(shoot(window, QStringLiteral("sidebar"), shot));
    // Dark with noise under the buttons, the content's near-white beside it.
    const QRect below(4, 520, 64, 36);
    // The sampled area starts at y 520, clear of the buttons: 16 of margin, eight buttons of 48
    // and seven gaps of 8 end at 456.
    QVERIFY(lightness(shot, below.center()) < 90);
    QVERIFY(colourCount(shot, below) > 1);
    QCOMPARE(shot.pixelColor(200, 300), QColor(254, 254, 254));

    ZRDashboardSidebarView noNoise;
    noNoise.resize(72, 200);
    noNoise.setNoiseAlpha(0);
    QImage plain;
    QVERIFY(shoot(noNoise, QStringLiteral("sidebar-nonoise"), plain));
    // With the noise at 0 the whole picture must be one colour, which shows that the variation
    // found above came from the noise.
    QCOMPARE(colourCount(plain, plain.rect()), 1);
    QVERIFY(lightness(plain, QPoint(36, 100)) < 90);
}

void ViewScreenshotsTest::masterDetailBackgrounds()
{
    // `arrow`: a point on the arrow into the detail panel, at its style's panel level.
    const struct
    {
        // Serves three ends: the picture's file name, the choice of the unselected case and the
        // message when a check fails.
        const char *name;
        ZRMasterDetailBgView *view;
        float position;
        QPoint arrow;
    } members[] = {{"connector-rooms", new RoomsBgView, 120, {500, 80}},
                   {"connector-locations", new ZR_LocBgView, 0, {450, 90}},
                   {"connector-album", new AlbumBgView, 60, {500, 70}},
                   {"connector-unselected", new ContactsBgView, 40, {500, 80}}};
    for (const auto &m : members) {
        // Takes over the view made in the table. The list and the panel below are its children and
        // go with it.
        std::unique_ptr<ZRMasterDetailBgView> view(m.view);
        view->resize(720, 420);
        view->setRecordPosition(m.position);
        // Wrapped in a string_view so that the characters are compared; two `const char *` would
        // compare as addresses.
        view->setRecordSelected(std::string_view(m.name) != "connector-unselected");
        // A stand-in list and detail panel, where the screens put theirs.
        auto *list = new QLabel(QStringLiteral("list"), view.get());
        list->setGeometry(20, 95 - 12, 380, 300);
        list->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        list->setStyleSheet(QStringLiteral("background: white; border: 1px solid #ccc"));
        auto *panel = new QLabel(QStringLiteral("detail"), view.get());
        // The panel starts at x 550 and the list ends at 399, so the `arrow` points, at x 450 or
        // 500, fall in the gap where neither covers the connector.
        panel->setGeometry(550, 40, 150, 340);
        panel->setStyleSheet(QStringLiteral("background: white; border: 1px solid #ccc"));
        QImage shot;
        QVERIFY(shoot(*view, QString::fromLatin1(m.name), shot));
        // The orange connector runs into the panel for a selected record, and only then.
        const QColor arrow = shot.pixelColor(m.arrow);
        // Orange is tested as red leading blue by more than 30, which allows for shading. Without
        // a record the point must be exactly the background colour.
        if (view->RecordSelected())
            QVERIFY2(arrow.red() > arrow.blue() + 30, m.name);
        else
            QCOMPARE(arrow, QColor(254, 254, 254));
        QCOMPARE(shot.pixelColor(10, 10), QColor(254, 254, 254));
    }
}

void ViewScreenshotsTest::coloredAndFlatBackgrounds()
{
    QImage tile(16, 16, QImage::Format_ARGB32);
    tile.fill(QColor(230, 236, 245));
    {
        // The inner block ends the painter before the tile is handed on; an image should not be
        // used elsewhere while a painter is active on it.
        QPainter p(&tile);
        p.setPen(QColor(200, 210, 228));
        p.drawLine(0, 15, 15, 0);
    }
    QWidget panel;
    panel.resize(420, 120);
    auto *colored = new ZRColoredView(&panel);
    colored->setGeometry(0, 0, 140, 120);
    colored->setBackgroundImage(tile);
    auto *cat = new ACatBGView(&panel);
    cat->setGeometry(140, 0, 140, 120);
    auto *events = new EventsBgView(&panel);
    events->setGeometry(280, 0, 140, 120);
    QImage shot;
    QVERIFY(shoot(panel, QStringLiteral("backgrounds"), shot));
    // The tile repeats from the top left, its diagonal included; the flat views are their colours.
    QCOMPARE(shot.pixelColor(2, 2), QColor(230, 236, 245));
    // The line from (0, 15) to (15, 0) covers the pixels where x + y is 15. This one is on it,
    // while (2, 2) above is not.
    QCOMPARE(shot.pixelColor(15, 0), QColor(200, 210, 228));
    // 18 is 16 + 2, so this is pixel (2, 2) of the next tile across and down, and must match the
    // first check.
    QCOMPARE(shot.pixelColor(16 + 2, 16 + 2), QColor(230, 236, 245));
    // The views are 140 wide side by side, so x 210 is the middle of the second and x 350 the
    // middle of the third.
    QCOMPARE(shot.pixelColor(210, 60), QColor(254, 254, 254));
    QCOMPARE(shot.pixelColor(350, 60), QColor(240, 240, 240));
}

KAVLO_TEST_MAIN(ViewScreenshotsTest)
#include "tst_ViewScreenshots.moc"
