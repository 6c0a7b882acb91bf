// Renders every custom-painted view into a PNG so their look can be checked by eye.
// The pictures go to $KAVLO_SCREENSHOT_DIR when it is set, else to a folder removed afterwards.

#include "CustomizableTabView.h"
#include "DXHoverButton.h"
#include "HHRoundedBox.h"
#include "MRSubtleButton.h"
#include "WindowButton.h"
#include "ZRColoredView.h"
#include "ZRFlatBackgrounds.h"
#include "ZRMasterDetailBgView.h"
#include "ZRTrackedHyperlinkView.h"

#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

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
    void shoot(QWidget &widget, const QString &name);

    QTemporaryDir m_temporary;
    QString m_folder;
};

void ViewScreenshotsTest::initTestCase()
{
    m_folder = qEnvironmentVariable("KAVLO_SCREENSHOT_DIR");
    if (m_folder.isEmpty())
        m_folder = m_temporary.path();
    QVERIFY(QDir().mkpath(m_folder));
}

void ViewScreenshotsTest::shoot(QWidget &widget, const QString &name)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(m_folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void ViewScreenshotsTest::tabView()
{
    CustomizableTabView view;
    view.resize(460, 280);
    for (const char *label : {"Line", "Axes", "Legend"}) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Settings of the %1").arg(QString::fromLatin1(label).toLower())));
        layout->addStretch();
        view.addTabViewItem(page, label);
    }
    view.selectTabViewItemAtIndex(1);
    shoot(view, QStringLiteral("tabview"));
}

void ViewScreenshotsTest::subtleButtons()
{
    QWidget panel;
    panel.setStyleSheet(QStringLiteral("background: #3a3a3a"));
    auto *layout = new QVBoxLayout(&panel);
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
        if (b.styled)
            button->setFontAttributesWithFont(std::nullopt, QColor(60, 60, 60), QColor(255, 255, 255, 200));
        layout->addWidget(button);
    }
    shoot(panel, QStringLiteral("subtlebuttons"));
}

void ViewScreenshotsTest::roundedBoxes()
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    auto *grid = new QGridLayout(&panel);
    auto box = [&](const QString &title, int row, int column) {
        auto *b = new HHRoundedBox;
        b->setFixedSize(220, 110);
        b->setTitle(title);
        grid->addWidget(b, row, column);
        return b;
    };
    box(QStringLiteral("Tab title"), 0, 0);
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
    shoot(panel, QStringLiteral("roundedboxes"));
}

void ViewScreenshotsTest::smallControls()
{
    QWidget panel;
    auto *layout = new QVBoxLayout(&panel);
    auto *hovered = new DXHoverButton(QStringLiteral("Hovered filter"));
    auto *plain = new DXHoverButton(QStringLiteral("Filter"));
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
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    QVERIFY(hovered->isHovered());
    shoot(panel, QStringLiteral("smallcontrols"));
}

void ViewScreenshotsTest::sidebar()
{
    // The sidebar as the main window lays it out: section buttons over the dark background.
    QWidget window;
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
    sections->addStretch();
    auto *content = new ACatBGView(&window);
    content->setGeometry(72, 0, 288, 560);
    shoot(window, QStringLiteral("sidebar"));

    ZRDashboardSidebarView noNoise;
    noNoise.resize(72, 200);
    noNoise.setNoiseAlpha(0);
    shoot(noNoise, QStringLiteral("sidebar-nonoise"));
}

void ViewScreenshotsTest::masterDetailBackgrounds()
{
    const struct
    {
        const char *name;
        ZRMasterDetailBgView *view;
        float position;
    } members[] = {{"connector-rooms", new RoomsBgView, 120}, {"connector-locations", new ZR_LocBgView, 0},
                   {"connector-album", new AlbumBgView, 60}, {"connector-unselected", new ContactsBgView, 40}};
    for (const auto &m : members) {
        std::unique_ptr<ZRMasterDetailBgView> view(m.view);
        view->resize(720, 420);
        view->setRecordPosition(m.position);
        view->setRecordSelected(std::string_view(m.name) != "connector-unselected");
        // A stand-in list and detail panel, where the screens put theirs.
        auto *list = new QLabel(QStringLiteral("list"), view.get());
        list->setGeometry(20, 95 - 12, 380, 300);
        list->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        list->setStyleSheet(QStringLiteral("background: white; border: 1px solid #ccc"));
        auto *panel = new QLabel(QStringLiteral("detail"), view.get());
        panel->setGeometry(550, 40, 150, 340);
        panel->setStyleSheet(QStringLiteral("background: white; border: 1px solid #ccc"));
        shoot(*view, QString::fromLatin1(m.name));
    }
}

void ViewScreenshotsTest::coloredAndFlatBackgrounds()
{
    QImage tile(16, 16, QImage::Format_ARGB32);
    tile.fill(QColor(230, 236, 245));
    {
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
    shoot(panel, QStringLiteral("backgrounds"));
}

KAVLO_TEST_MAIN(ViewScreenshotsTest)
#include "tst_ViewScreenshots.moc"
