// The shell with the desktop's font set large (14 to 20 points): texts in rooms of a fixed size,
// and screens whose least size must still fit a small screen (1280×720), or their right-hand part
// (the title strip's buttons, the item's Edit button) lies beyond the screen's edge.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolTip>
#include <QtTest>

#include <optional>

namespace {

const QSize kSmallScreen(1280, 720);

} // namespace

class tst_LargeSystemFont : public QObject, public ShellFixture
{
    Q_OBJECT

    ZRMainWindow *window() const { return m_delegate->window(); }

    // Shows the section of that sidebar button, the window pressed to its least size; returns
    // the section.
    QWidget *showAtLeastSize(const char *button)
    {
        QTest::mouseClick(sectionButton(button), Qt::LeftButton);
        QWidget *section = m_delegate->currentView();
        // The window's least size follows the section's once its layout requests have come
        // through; the window then holds at that size. (The section itself may stay narrower
        // than its own hint: the sidebar and the bars take their share first.) Measured before
        // that, the Reports screen seemed to fit a small screen while it needed 793 pixels of
        // height at 20 points.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window()->resize(300, 200);
        if (!kavlo::test::waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                return window()->size() == window()->minimumSize().expandedTo(QSize(300, 200));
            }))
            qWarning("The window never came to its least size");
        return section;
    }

private slots:
    void init() { resetShell(); }
    void cleanup() { dropShell(); }

    void screensFitASmallScreen_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("points");
        for (int points : {14, 16, 20})
            QTest::addRow("Items, %d points", points) << QByteArray("sbCategoryBtn") << points;
        // Its preview's buttons, in one row, held the window 1362 pixels wide at 16 points.
        for (int points : {16, 20})
            QTest::addRow("Reports, %d points", points) << QByteArray("sbReportBtn") << points;
    }

    void screensFitASmallScreen()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, points);
        const kavlo::test::DesktopFontSize font(points);
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        showAtLeastSize(button.constData());
        const QSize least = window()->minimumSize();
        QVERIFY2(least.width() <= kSmallScreen.width() && least.height() <= kSmallScreen.height(),
                 qPrintable(QStringLiteral("least size %1×%2").arg(least.width()).arg(least.height())));
    }

    // Squeezed by a large font, the report tiles' captions keep to their columns: one too long
    // ends in an ellipsis and reads whole under the pointer ("Photos & Documents" ran into the
    // captions beside it, cut at both ends).
    void reportTileCaptionsTooLongReadWholeUnderThePointer()
    {
        const kavlo::test::DesktopFontSize font(20);
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        QWidget *reports = showAtLeastSize("sbReportBtn");
        auto *bar = reports->findChild<QWidget *>(QStringLiteral("reportBar"));
        QVERIFY(bar);
        const QList<QLabel *> captions = bar->findChildren<QLabel *>();
        QCOMPARE(captions.size(), 7);
        int tooLong = 0;
        for (QLabel *caption : captions) {
            const QString name = caption->text();
            QVERIFY2(caption->geometry().right() < bar->width() && caption->x() >= 0, qPrintable(name));
            if (caption->fontMetrics().horizontalAdvance(name) <= caption->contentsRect().width())
                continue;
            ++tooLong;
            QHelpEvent hover(QEvent::ToolTip, caption->rect().center(), caption->mapToGlobal(caption->rect().center()));
            QCoreApplication::sendEvent(caption, &hover);
            KAVLO_TRY_COMPARE(QToolTip::text(), name);
            QToolTip::hideText();
        }
        QVERIFY(tooLong > 0); // at 20 points "Photos & Documents" is wider than its column
        for (int i = 1; i < captions.size(); ++i)
            QVERIFY(captions[i - 1]->geometry().right() < captions[i]->x());
    }

    // Squeezed by a large font, the Items screen's filter pop-ups share the room there is: a
    // choice too long for its pop-up ends in an ellipsis and is named whole in the tooltip.
    void squeezedFilterPopUpsNameTheirChoiceInTheTooltip()
    {
        const kavlo::test::DesktopFontSize font(20);
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        QWidget *items = showAtLeastSize("sbCategoryBtn");
        auto *filters = items->findChild<ZRInventoryFilterBox *>();
        QVERIFY(filters);
        filters->showFilterBox(true, false);
        QCoreApplication::processEvents();
        QComboBox *collections = filters->collectionNamesPopup;
        QVERIFY(collections->fontMetrics().horizontalAdvance(collections->currentText()) > collections->width());
        QVERIFY(collections->toolTip().contains(QStringLiteral("All Collections")));
        QVERIFY(filters->width() <= items->width());
    }

    // The Documents tab's check box and buttons share a line only where they fit: with a large
    // font "Primary document" and "Show in Folder" were cut, the panel being narrower than both.
    void documentsTabShowsItsTextsWhole_data()
    {
        QTest::addColumn<int>("points");
        for (int points : {16, 20})
            QTest::addRow("%d points", points) << points;
    }

    void documentsTabShowsItsTextsWhole()
    {
        QFETCH(int, points);
        const kavlo::test::DesktopFontSize font(points);
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        QWidget *items = showAtLeastSize("sbCategoryBtn");
        auto *panel = items->findChild<ZRDocumentPanelView *>();
        QVERIFY(panel);
        KAVLO_TRY_VERIFY(panel->isVisible() && panel->openButton->isEnabled());
        QCOMPARE(kavlo::test::cutTexts(panel), QStringList());
        QCOMPARE(kavlo::test::overlappingWidgets(panel), QStringList());
        // Whole across the details' pane too, which scrolls up and down but not sideways.
        auto *pane = items->findChild<QScrollArea *>(QStringLiteral("detailScroller"));
        QVERIFY(pane);
        for (QWidget *control : std::initializer_list<QWidget *>{panel->mainDocumentCeckbox, panel->revealButton, panel->openButton}) {
            const int left = control->mapTo(pane->viewport(), QPoint()).x();
            QVERIFY2(left >= 0 && left + control->width() <= pane->viewport()->width(), qPrintable(control->objectName()));
        }
    }

    // The dashboard's bars keep their texts' pixel size: with a large font "Hide acknowledged" and
    // "Only overdue" were cut, and "Multicolor" left the pie's Name, Amount and Percent only "…".
    void dashboardBarsShowTheirTextsWhole()
    {
        const auto pieModesWidth = [this] {
            auto *modes = m_delegate->currentView()->findChild<QWidget *>(QStringLiteral("amountDisplayMOdeCtl"));
            return modes ? modes->width() : -1;
        };
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        showAtLeastSize("sbDashboardBtn");
        const int usualWidth = pieModesWidth();

        const kavlo::test::DesktopFontSize font(16);
        launch();
        QWidget *dashboard = showAtLeastSize("sbDashboardBtn");
        QCOMPARE(dashboard->objectName(), QStringLiteral("DashboardController2"));
        for (const char *name : {"hideAckedButton", "showOverdueItemsBtn", "multiColorCheck"}) {
            auto *box = dashboard->findChild<QCheckBox *>(QLatin1String(name));
            QVERIFY2(box && box->isVisible(), name);
            QCOMPARE(kavlo::test::cutTexts(box), QStringList());
        }
        QVERIFY2(pieModesWidth() >= usualWidth, qPrintable(QStringLiteral("%1 < %2").arg(pieModesWidth()).arg(usualWidth)));
    }

    // The dashboard's two charts share the room beside the value records: in a window of the
    // first size (1180 wide, as on a 1366×768 screen) the pie's Name, Amount and Percent read
    // "…", "A…" and "P…", the value chart's periods being whole only by chance. At the window's
    // least width neither bar had room for one line of its controls: "5 Ye…", "12 Mon…",
    // "This Y…" and "…", "A…", "P…". A bar now takes a second line there.
    void dashboardChartBarsShowTheirSegmentsWhole_data()
    {
        QTest::addColumn<QSize>("size"); // empty: the window's least size
        QTest::addColumn<int>("points");
        QTest::addRow("least size, usual font") << QSize() << 0;
        QTest::addRow("least size, 16 points") << QSize() << 16;
        QTest::addRow("first size, usual font") << ZRMainWindow::kDefaultSize << 0;
        QTest::addRow("first size, 16 points") << ZRMainWindow::kDefaultSize << 16;
        // Room for the value chart's controls on one line, not for the pie's.
        QTest::addRow("1100 wide, usual font") << QSize(1100, 700) << 0;
        QTest::addRow("1440×900, usual font") << QSize(1440, 900) << 0;
    }

    void dashboardChartBarsShowTheirSegmentsWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, points);
        std::optional<kavlo::test::DesktopFontSize> font;
        if (points > 0)
            font.emplace(points);
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        QWidget *dashboard = size.isEmpty() ? showAtLeastSize("sbDashboardBtn") : nullptr;
        if (size.isEmpty()) {
            QCOMPARE(window()->minimumSize().width(), 960); // the bars hold the window no wider
            size = window()->minimumSize();
        } else {
            QTest::mouseClick(sectionButton("sbDashboardBtn"), Qt::LeftButton);
            dashboard = m_delegate->currentView();
            window()->resize(size);
        }
        KAVLO_TRY_VERIFY(window()->size() == size);
        const QStringList bars{QStringLiteral("chartButtonBar"), QStringLiteral("pieButtonBar")};
        for (const QString &name : bars) {
            auto *bar = dashboard->findChild<QWidget *>(name);
            QVERIFY2(bar && bar->isVisible(), qPrintable(name));
            // Every control inside its bar, every text whole, none over another.
            (void)kavlo::test::waitUntil([&] { return kavlo::test::cutTexts(bar).isEmpty(); });
            const QStringList cut = kavlo::test::cutTexts(bar);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
            QCOMPARE(kavlo::test::overlappingWidgets(bar), QStringList());
            for (const QWidget *control : bar->findChildren<QWidget *>())
                QVERIFY2(bar->rect().contains(control->geometry()),
                         qPrintable(QStringLiteral("%1 outside %2").arg(control->objectName(), name)));
        }
        // Side by side, the bars keep one height: the charts above them end level.
        const auto *lineBar = dashboard->findChild<QWidget *>(bars.first());
        const auto *pieBar = dashboard->findChild<QWidget *>(bars.last());
        KAVLO_TRY_COMPARE(lineBar->height(), pieBar->height());
        QCOMPARE(lineBar->mapTo(dashboard, QPoint()).y(), pieBar->mapTo(dashboard, QPoint()).y());
        // The chart above each bar keeps a usable height.
        for (const char *host : {"hostView", "hostViewA"}) {
            auto *chart = dashboard->findChild<QWidget *>(QLatin1String(host));
            QVERIFY2(chart && chart->height() >= 150, host);
        }
    }
};

QTEST_MAIN(tst_LargeSystemFont)
#include "tst_LargeSystemFont.moc"
