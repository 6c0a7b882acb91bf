// The value-history line chart on a store of its own: chart types and titles, the settings that
// take effect at once, the month window and panning, the point annotation and the editor it
// opens, the settings and tag filter popovers, and copying and printing the chart.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "PrintDialogs.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "ViewControllers/Charts/LnChartMenuViewController.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/TagsFilterController.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "ViewControllers/Dashboard/ZREntryViewController.h"
#include "Views/CustomizableTabView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRViewBasedTableView.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using kavlo::test::PostRecorder;
using zrlinechart::Plot;

using kavlo::test::makeSnapshot;
using kavlo::test::named;
using kavlo::test::saveShot;

class TestLineChart : public kavlo::test::ScreenTest
{
    Q_OBJECT

    // Two items of one name (one in a collection, one at a location, one tagged) and a value
    // snapshot per month from March 2015 on.
    void fillStore(int months)
    {
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/kavlo")));
        auto &data = *store().appData;
        auto lamp = store().insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        lamp->collectionID = QStringLiteral("COLL");
        lamp->tags = {QStringLiteral("TAG")};
        auto otherLamp = store().insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        otherLamp->locationID = QStringLiteral("LOC");
        data.collections = {named<ZRM_Collections>(QStringLiteral("COLL"), QStringLiteral("Stamps"))};
        data.locationsArray = {named<ZRMAssetLocation>(QStringLiteral("LOC"), QStringLiteral("Attic"))};
        auto tag = named<ZRM_Tags>(QStringLiteral("TAG"), QStringLiteral("Red"));
        tag->hexColorString = QStringLiteral("RED");
        data.tags = {tag};
        QList<ZRM_ZRLogPtr> logs;
        for (int i = 0; i < months; ++i) {
            const int year = 2015 + (2 + i) / 12;
            const int month = (2 + i) % 12 + 1;
            logs.append(makeSnapshot(year, month, 1000 + 100 * i, 200, {{lamp->ID, 10.0 + i}, {otherLamp->ID, 50.0 + i}}));
        }
        store().sortZRArray(logs);
    }

    QString lampID(int index) { return store().appData->assetscat.at(index)->ID; }

    // A chart of the given type, of the fixture's records: the second of the two lamps (chosen by
    // its ID), collection COLL, location LOC, or tag TAG.
    void chooseChartOfTheFixture(int type)
    {
        QSettings settings;
        settings.setValue(QStringLiteral("LnChartType"), type);
        settings.setValue(QStringLiteral("LnChartAssetCategory"), lampID(1));
        settings.setValue(QStringLiteral("LnChartCollectionKey"), QStringLiteral("COLL"));
        settings.setValue(QStringLiteral("LnChartLocationKey"), QStringLiteral("LOC"));
        settings.setValue(QStringLiteral("ZRFilterIDArrayKey"), QStringList{QStringLiteral("TAG")});
        store().selectedTagIDs = {QStringLiteral("TAG")};
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
    }

    static QList<QPointF> points(LineChartViewController &chart, Plot plot)
    {
        return chart.lineSeries(plot)->points();
    }

    // A chart shown in a window of its own, its data loaded.
    std::unique_ptr<LineChartViewController> shownChart()
    {
        auto chart = kavlo::test::shownScreen<LineChartViewController>(QSize(900, 520), store());
        if (!chart)
            return nullptr;
        chart->refreshView();
        // The plots' fade-in has ended.
        QLineSeries *line = chart->lineSeries(Plot::Tarnel);
        if (!kavlo::test::waitUntil([line] { return line->opacity() == 1.0; }))
            return nullptr;
        return chart;
    }

    static void clickAt(LineChartViewController &chart, const QPointF &at)
    {
        QTest::mouseClick(chart.hostView->viewport(), Qt::LeftButton, {}, at.toPoint());
    }

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        ZRClock::setNow(QDateTime(QDate(2016, 3, 15), QTime(12, 0)));
        fillStore(14); // March 2015 to April 2016
    }

    void cleanup()
    {
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        ZRClock::reset();
    }

    void eachChartTypeDrawsItsPointsWithItsTitle_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("firstValue");
        QTest::addColumn<bool>("tarnelShown");
        QTest::newRow("all items") << 0 << "Inventory value history" << 800.0 << true;
        QTest::newRow("one item") << 1 << "Inventory item history - Lamp" << 50.0 << false;
        QTest::newRow("tags") << 2 << "Tags value history: (Red)" << 10.0 << true;
        QTest::newRow("collection") << 3 << "Collection value history - Stamps" << 10.0 << true;
        QTest::newRow("location") << 4 << "Location value history - Attic" << 50.0 << true;
    }

    void eachChartTypeDrawsItsPointsWithItsTitle()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(double, firstValue);
        QFETCH(bool, tarnelShown);
        auto chart = shownChart();
        QVERIFY(chart);
        QCOMPARE(chart->title(), QStringLiteral("Inventory value history"));
        QCOMPARE(points(*chart, Plot::Tarnel).size(), 14);

        chooseChartOfTheFixture(type);
        QSettings settings;

        QCOMPARE(chart->title(), title);
        QCOMPARE(chart->dataArray().size(), 14);
        QCOMPARE(chart->isPlotVisible(Plot::Tarnel), tarnelShown);
        QCOMPARE(chart->isPlotVisible(Plot::Assets), type == 1 || type == 3 || type == 4);
        QCOMPARE(chart->isPlotVisible(Plot::Goal), type == 0);
        const Plot drawn = tarnelShown ? Plot::Tarnel : Plot::Assets;
        QCOMPARE(points(*chart, drawn).first(), QPointF(2015 * 12 + 3, firstValue));
        if (type == 1)
            QVERIFY(points(*chart, Plot::Tarnel).isEmpty());
        if (type == 3 || type == 4)
            QCOMPARE(points(*chart, Plot::Assets).first().y(), 0.0);
        // The tag chart's line is orange; back to all items it is blue again.
        const QColor orange = QColor::fromRgbF(0.98f, 0.57f, 0.12f);
        QCOMPARE(chart->lineSeries(Plot::Tarnel)->pen().color() == orange, type == 2);
        settings.setValue(QStringLiteral("LnChartType"), 0);
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
        QCOMPARE(chart->lineSeries(Plot::Tarnel)->pen().color(), QColor::fromRgbF(0.28f, 0.66f, 0.99f));

        // After a data load the one-item and tag titles take their other wording.
        settings.setValue(QStringLiteral("LnChartType"), type);
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        if (type == 1)
            QCOMPARE(chart->title(), QStringLiteral("Item value history- Lamp"));
        if (type == 2)
            QCOMPARE(chart->title(), QStringLiteral("Tags history: (Red)"));
    }

    // The item, collection or location a chart shows, deleted on its own screen: the chart went on
    // drawing the history of a record that was gone, under a title with no name (a deleted
    // collection's items keep its ID, so its old total went on showing). It goes back to the value
    // of all items, and the settings say so, so the chart menu offers a record that exists.
    void aChartOfADeletedRecordGoesBackToAllItems_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("one item") << 1 << "LnChartAssetCategory";
        QTest::newRow("collection") << 3 << "LnChartCollectionKey";
        QTest::newRow("location") << 4 << "LnChartLocationKey";
        QTest::newRow("tags") << 2 << "ZRFilterIDArrayKey";
    }

    void aChartOfADeletedRecordGoesBackToAllItems()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        auto chart = shownChart();
        QVERIFY(chart);
        chooseChartOfTheFixture(type);
        QVERIFY(chart->title() != QStringLiteral("Inventory value history"));

        // Deleted as its screen deletes it; the screen then posts "dataReFetched".
        if (type == 2)
            store().deleteTagRecord(store().getTagFromID(QStringLiteral("TAG")));
        else if (type == 1)
            store().deleteInventoryItem(store().appData->assetscat.at(1));
        else if (type == 3)
            store().deleteCollection(store().getCollectionFromID(QStringLiteral("COLL")));
        else
            store().deleteLocationRecord(store().getLocationFromID(QStringLiteral("LOC")));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);

        QCOMPARE(chart->title(), QStringLiteral("Inventory value history"));
        QCOMPARE(QSettings().value(QStringLiteral("LnChartType")).toInt(), 0);
        QVERIFY(!QSettings().contains(key));
        QVERIFY(chart->isPlotVisible(Plot::Tarnel));
        QVERIFY(chart->isPlotVisible(Plot::Goal));
        QVERIFY(!chart->isPlotVisible(Plot::Assets));
        QCOMPARE(chart->dataArray().size(), 14);
        QCOMPARE(points(*chart, Plot::Tarnel).size(), 14);
        if (type == 2)
            QVERIFY(store().selectedTagIDs.isEmpty());
    }

    // A tag chart keeps its tags that are left; with none chosen it stays a tag chart.
    void aTagChartKeepsItsTagsThatAreLeft()
    {
        auto other = named<ZRM_Tags>(QStringLiteral("OTHER"), QStringLiteral("Blue"));
        store().appData->tags.append(other);
        auto chart = shownChart();
        QVERIFY(chart);
        QSettings().setValue(QStringLiteral("LnChartType"), 2);
        QSettings().setValue(QStringLiteral("ZRFilterIDArrayKey"), QStringList{QStringLiteral("TAG"), QStringLiteral("OTHER")});
        store().selectedTagIDs = {QStringLiteral("TAG"), QStringLiteral("OTHER")};
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
        store().deleteTagRecord(other);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(QSettings().value(QStringLiteral("LnChartType")).toInt(), 2);
        QCOMPARE(chart->title(), QStringLiteral("Tags history: (Red)"));

        store().selectedTagIDs.clear();
        QSettings().remove(QStringLiteral("ZRFilterIDArrayKey"));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(QSettings().value(QStringLiteral("LnChartType")).toInt(), 2);
    }

    // A stored chart type that is none of the five (a settings file edited by hand) drew nothing,
    // not even the axes, at every start, and the chart menu showed a tab it was not on; the chart
    // shows all items instead, and the setting says so.
    void aStoredChartTypeNoneOfTheFiveShowsAllItems_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("past the last") << 5;
        QTest::newRow("far past") << 42;
        QTest::newRow("below the first") << -1;
    }

    void aStoredChartTypeNoneOfTheFiveShowsAllItems()
    {
        QFETCH(int, type);
        QSettings().setValue(QStringLiteral("LnChartType"), type);
        QSettings().setValue(QStringLiteral("LnChartAssetCategory"), lampID(1));
        auto chart = shownChart();
        QVERIFY(chart);
        QCOMPARE(chart->title(), QStringLiteral("Inventory value history"));
        QCOMPARE(QSettings().value(QStringLiteral("LnChartType")).toInt(), 0);
        QVERIFY(chart->isPlotVisible(Plot::Tarnel));
        QVERIFY(chart->isPlotVisible(Plot::Goal));
        QCOMPARE(points(*chart, Plot::Tarnel).size(), 14);
        QVERIFY(!chart->xAxis()->categoriesLabels().isEmpty());
        // The other stored choices stay for their own chart types.
        QCOMPARE(QSettings().value(QStringLiteral("LnChartAssetCategory")).toString(), lampID(1));
    }

    void stackedBarsAndTheGoalLineInTheAllItemsChart()
    {
        QSettings().setValue(QStringLiteral("zrStackedChart"), true);
        auto chart = shownChart();
        QVERIFY(chart);
        QVERIFY(chart->isPlotVisible(Plot::StackedAssets));
        QVERIFY(chart->isPlotVisible(Plot::Goal));
        // Each bar is a 0.75-month column at the point, up to the assets and down to the liabilities.
        const QList<QPointF> up = chart->areaSeries(Plot::StackedAssets)->upperSeries()->points();
        const double x = 2015 * 12 + 3;
        QCOMPARE(up.mid(0, 4), (QList<QPointF>{{x - 0.375, 0}, {x - 0.375, 1000}, {x + 0.375, 1000}, {x + 0.375, 0}}));
        QCOMPARE(chart->areaSeries(Plot::StackedLiabilities)->upperSeries()->points().at(1).y(), -200.0);
        for (const QPointF &p : points(*chart, Plot::Goal))
            QCOMPARE(p.y(), 0.0);

        // The bars belong to the all-items chart: one item's chart keeps a value axis for its line.
        QSettings().setValue(QStringLiteral("LnChartType"), 1);
        QSettings().setValue(QStringLiteral("LnChartAssetCategory"), lampID(1));
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
        QVERIFY(!chart->isPlotVisible(Plot::StackedAssets));
        QCOMPARE(chart->yAxis()->categoriesLabels().size(), 3); // 20, 40 and 60 for values 50 to 63
        QCOMPARE(chart->yAxis()->max(), 1.2 * (63 + 2) - 2.4);
    }

    void withNoSnapshotLeftThePlotsAreCleared()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QCOMPARE(points(*chart, Plot::Tarnel).size(), 14);
        store().sortZRArray(QList<ZRM_ZRLogPtr>());
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QVERIFY(chart->dataArray().isEmpty());
        QVERIFY(points(*chart, Plot::Tarnel).isEmpty());
        QVERIFY(chart->areaSeries(Plot::Tarnel)->upperSeries()->points().isEmpty());
        QVERIFY(chart->xAxis()->categoriesLabels().isEmpty());
        QVERIFY(chart->yAxis()->categoriesLabels().isEmpty());
        // Nothing is drawn inside the plot area: no grid line of the amounts that were labelled.
        QCoreApplication::processEvents();
        const QImage shown = chart->hostView->viewport()->grab().toImage();
        const QRect area = chart->hostView->mapFromScene(chart->hostView->chart()->mapToScene(chart->hostView->chart()->plotArea()))
                               .boundingRect()
                               .adjusted(3, 3, -3, -3);
        const qreal ratio = shown.devicePixelRatio();
        int marked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shown.pixelColor(QPoint(x, y) * ratio).lightness() < 250)
                    ++marked;
        QCOMPARE(marked, 0);
        // A new snapshot brings its amounts and their grid lines back.
        store().sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2016, 5, 4500, 0, {{lampID(0), 4500.0}})});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QVERIFY(!chart->yAxis()->categoriesLabels().isEmpty());
        QVERIFY(chart->yAxis()->isGridLineVisible());
    }

    void valuesNearTheLargestNumberAreDrawnInsideTheValueAxis()
    {
        // A data file or the phone can bring a snapshot worth near the largest number. The value
        // axis stops at the largest drawn size; the points once stayed at their own values, far
        // above it, and the plot area showed no line at all.
        store().sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2016, 2, 1.7e308, 0, {{lampID(0), 1.7e308}}),
                                                makeSnapshot(2016, 3, 1000, 0, {{lampID(0), 1000.0}}),
                                                makeSnapshot(2016, 4, -1.7e308, 0, {{lampID(0), -1.7e308}})});
        QSettings().setValue(QStringLiteral("zrStackedChart"), true);
        auto chart = shownChart();
        QVERIFY(chart);
        const QList<QPointF> line = points(*chart, Plot::Tarnel);
        QCOMPARE(line.size(), 3);
        const QList<QPointF> bars = chart->areaSeries(Plot::StackedAssets)->upperSeries()->points();
        QVERIFY(!bars.isEmpty());
        for (const QPointF &p : line + bars) {
            QVERIFY2(p.y() <= chart->yAxis()->max() && p.y() >= chart->yAxis()->min(), qPrintable(QString::number(p.y())));
        }
        QCOMPARE(line.at(1).y(), 1000.0);
        QVERIFY(line.at(0).y() > line.at(1).y() && line.at(2).y() < line.at(1).y());
    }

    void valuesTooSmallForAStepLeaveNoValueLabelsButKeepTheTimeScale()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QVERIFY(!chart->yAxis()->categoriesLabels().isEmpty());
        // No tag chosen: the tag chart sums nothing, 0 in every month. The amounts labelled for the
        // all-items chart must not stay beside it.
        QSettings().setValue(QStringLiteral("LnChartType"), 2);
        store().selectedTagIDs.clear();
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
        QCOMPARE(points(*chart, Plot::Tarnel).first().y(), 0.0);
        QCOMPARE(chart->yAxis()->categoriesLabels(), QStringList());
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(chart->yAxis()->categoriesLabels(), QStringList());

        // The time scale still chooses the months in sight: twelve, ending at the newest.
        chart->timeScaleCtl->setSelectedSegment(2);
        chart->timeScaleChanged(2);
        const double last = 2016 * 12 + 4;
        QCOMPARE(chart->xStartLocation(), last - 12);
        QCOMPARE(chart->xAxis()->max() - chart->xAxis()->min(), 12 * 1.03);
        QVERIFY(chart->yAxis()->min() < 0 && chart->yAxis()->max() > 0);
    }

    void bothInstancesFollowTheStore()
    {
        auto section = shownChart();
        QVERIFY(section);
        LineChartViewController embedded(store()); // as the dashboard holds it: never refreshed
        QVERIFY(!embedded.wasRefetchCalled());
        // Made after the store's load and never refreshed: its first showing loads the data.
        embedded.resize(500, 300);
        embedded.show();
        QCOMPARE(embedded.dataArray().size(), 14);
        store().sortZRArray(QList<ZRM_ZRLogPtr>{store().appData->zrLogArray.mid(0, 3)});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(section->dataArray().size(), 3);
        QCOMPARE(embedded.dataArray().size(), 3);
        QVERIFY(embedded.wasRefetchCalled());
    }

    void settingsTakeEffectAtOnce()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QLineSeries *line = chart->lineSeries(Plot::Tarnel);
        // No width stored: 3 at loading, 2 after a change.
        QCOMPARE(line->pen().widthF(), 3.0);
        ZRNotificationCenter::postNotification(ZRNotification::LineWidth);
        QCOMPARE(line->pen().widthF(), 2.0);
        QSettings().setValue(QStringLiteral("zrLineWidth"), 2);
        ZRNotificationCenter::postNotification(ZRNotification::LineWidth);
        QCOMPARE(line->pen().widthF(), 3.0);
        QCOMPARE(chart->lineSeries(Plot::Assets)->pen().widthF(), 3.0);
        // The width chosen stays when the chart type changes and the line takes its new colour.
        QSettings().setValue(QStringLiteral("zrLineWidth"), 0);
        ZRNotificationCenter::postNotification(ZRNotification::LineWidth);
        QCOMPARE(line->pen().widthF(), 1.0);
        for (const int type : {2, 0}) {
            QSettings().setValue(QStringLiteral("LnChartType"), type);
            ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
            QCOMPARE(line->pen().widthF(), 1.0);
        }

        QVERIFY(chart->areaSeries(Plot::Tarnel)->brush().gradient());
        QSettings().setValue(QStringLiteral("zrShowArea"), false);
        ZRNotificationCenter::postNotification(ZRNotification::AreaChart);
        QCOMPARE(chart->areaSeries(Plot::Tarnel)->brush().style(), Qt::NoBrush);

        QVERIFY(line->pointsVisible());
        QCOMPARE(line->markerSize(), 11.0);
        QSettings().setValue(QStringLiteral("zrShowSymbols"), false);
        ZRNotificationCenter::postNotification(ZRNotification::PlotSymbol);
        QVERIFY(!line->pointsVisible());
    }

    void theTimeScaleSetsTheMonthWindowAndPanningStopsAtTheEnds()
    {
        QSettings().setValue(QStringLiteral("dateRange"), 2);
        auto chart = shownChart();
        QVERIFY(chart);
        QCOMPARE(chart->timeScaleCtl->selectedSegment(), 2);
        const double last = 2016 * 12 + 4;
        // Twelve months ending at the newest, widened by 3 %.
        QCOMPARE(chart->xStartLocation(), last - 12);
        QCOMPARE(chart->xAxis()->min(), last - 12 - 0.18);
        QCOMPARE(chart->xAxis()->max(), last + 0.18);

        // Dragging far to the right stops one pixel's worth of months before the first point.
        chart->panBy(100000);
        QVERIFY(chart->xStartLocation() < 2015 * 12 + 3);
        QVERIFY(chart->xStartLocation() > 2015 * 12 + 3 - 0.1);
        chart->panBy(-100000);
        QVERIFY(chart->xStartLocation() + 12 > last);
        QVERIFY(chart->xStartLocation() + 12 < last + 0.1);

        // This year in March: three months, three points in sight, written back as chosen.
        chart->timeScaleCtl->setSelectedSegment(3);
        chart->timeScaleChanged(3);
        QCOMPARE(QSettings().value(QStringLiteral("dateRange")).toInt(), 3);
        QCOMPARE(chart->xStartLocation(), last - 3);
        QCOMPARE(chart->symbolSizeShown(), 11);
    }

    // Fifty years of months: twelve months in sight label every year, all months in sight only
    // some. Going from one window to the other, the labels of the last one never come into sight
    // over the new range, where they crowded into one smear that could stay on the screen.
    void aTimeScaleChangeNeverShowsTheLastWindowsMonthLabels()
    {
        fillStore(600);
        auto chart = kavlo::test::shownScreen<LineChartViewController>(QSize(420, 330), store());
        QVERIFY(chart);
        chart->refreshView();
        QGraphicsScene *scene = chart->hostView->scene();
        const QRegularExpression year(QStringLiteral("^\\d{4}$"));
        const auto yearsInSight = [scene, &year] {
            int count = 0;
            for (QGraphicsItem *item : scene->items())
                if (auto *text = dynamic_cast<QGraphicsTextItem *>(item);
                    text && text->isVisible() && year.match(text->toPlainText()).hasMatch())
                    ++count;
            return count;
        };
        for (const int scale : {2, 0, 1, 0, 3, 0}) {
            chart->timeScaleChanged(scale);
            // At once, before the chart lays itself out again (a paint may come first).
            QVERIFY2(yearsInSight() <= chart->xAxis()->categoriesLabels().size(), qPrintable(QString::number(scale)));
            QCoreApplication::processEvents();
            QVERIFY2(yearsInSight() <= chart->xAxis()->categoriesLabels().size(), qPrintable(QString::number(scale)));
        }
        // All months: a handful of years labelled, not all fifty.
        QVERIFY(chart->xAxis()->categoriesLabels().size() < 20);
    }

    void aDragPansTheMonthsOnlyAndManyPointsDrawNoSymbols()
    {
        fillStore(200);
        QSettings().setValue(QStringLiteral("dateRange"), 2);
        auto chart = shownChart();
        QVERIFY(chart);
        // 12 of 200 points in sight: full-size symbols.
        QCOMPARE(chart->symbolSizeShown(), 11);
        const double start = chart->xStartLocation();
        QWidget *viewport = chart->hostView->viewport();
        auto send = [viewport](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
            QCoreApplication::sendEvent(viewport, &event);
        };
        // Dragging to the right shows earlier months; the vertical part moves nothing.
        send(QEvent::MouseButtonPress, QPoint(400, 200), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(420, 260), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(520, 300), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(520, 300), Qt::NoButton);
        QVERIFY(chart->xStartLocation() < start);
        QCOMPARE(chart->xAxis()->max() - chart->xAxis()->min(), 12 * 1.03);
        QVERIFY(!chart->pointAnnotationPopover); // a drag is no click

        // All 200 in sight: too many for symbols.
        chart->timeScaleChanged(0);
        QCOMPARE(chart->symbolSizeShown(), 0);
        QLineSeries *line = chart->lineSeries(Plot::Tarnel);
        QVERIFY(!line->pointsVisible());

        // A point clicked among them is the only one drawn with a symbol, until its details close.
        chart->symbolClicked(Plot::Tarnel, 100);
        QVERIFY(line->pointsVisible());
        QCOMPARE(line->selectedPoints(), QList<int>{100});
        const auto shown = [line](int index) {
            return line->pointsConfiguration().value(index).value(QXYSeries::PointConfiguration::Visibility, true).toBool();
        };
        QVERIFY(shown(100));
        QVERIFY(!shown(0) && !shown(99) && !shown(101) && !shown(199));
        chart->closeChartInfoViewWithReloadData(true);
        QVERIFY(!line->pointsVisible());
        QCOMPARE(chart->selectedIndex(), -1);
    }

    // A quick double click on a symbol shows its amount, as one click does (and as the pie's
    // slices do): the second click did not close what the first had opened.
    void aDoubleClickOnASymbolShowsItsAmount()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QWidget *window = chart->window();
        const QPoint at = chart->hostView->viewport()->mapTo(window, chart->viewPositionOf(Plot::Tarnel, 3).toPoint());
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::qWait(600); // every fade over
        QVERIFY(chart->pointAnnotationPopover);
        QVERIFY(chart->pointAnnotationPopover->isShown());
        QCOMPARE(chart->selectedIndex(), 3);
    }

    void aClickOnASymbolShowsItsAmountAndOnlyThatChartOpensTheEditor()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        LineChartViewController other(store());
        other.setGeometry(chart->geometry().translated(0, chart->height() + 40));
        other.show();
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);

        clickAt(*chart, chart->viewPositionOf(Plot::Tarnel, 0));
        QVERIFY(chart->pointAnnotationPopover);
        KAVLO_TRY_VERIFY(chart->pointAnnotationPopover->isShown());
        QCOMPARE(chart->selectedIndex(), 0);
        auto *annotation =
            qobject_cast<NSPLotPointAnnotationController *>(chart->pointAnnotationPopover->contentViewController());
        QVERIFY(annotation);
        QCOMPARE(annotation->amountCtl->text(),
                 ZRCurrencyFormatter::currencyFormattedString(800, false) + QLatin1Char(' '));
        QCOMPARE(annotation->monthCtl->text(), QStringLiteral("Mar 2015"));
        QCOMPARE(annotation->amountCtl->palette().color(QPalette::WindowText), QColor::fromRgbF(0.28f, 0.66f, 0.99f));
        QVERIFY(chart->lineSeries(Plot::Tarnel)->selectedPoints() == QList<int>{0});
        saveShot(chart.get(), chart->pointAnnotationPopover, QStringLiteral("linechart-annotation.png"));

        QVERIFY(annotation->infoABoutButton);
        QTest::mouseClick(annotation->infoABoutButton, Qt::LeftButton);
        QVERIFY(chart->KWTEditZRRecordPopover);
        KAVLO_TRY_VERIFY(chart->KWTEditZRRecordPopover->isShown());
        QVERIFY(!other.KWTEditZRRecordPopover);
        auto *editor = qobject_cast<ZREntryViewController *>(chart->KWTEditZRRecordPopover->contentViewController());
        QVERIFY(editor);
        QCOMPARE(editor->zrLogRecord->year.toInt(), 2015);
        QCOMPARE(editor->zrLogRecord->month.toInt(), 3);
        KAVLO_TRY_VERIFY(!chart->pointAnnotationPopover || !chart->pointAnnotationPopover->isShown());

        // The editor's save closes it.
        ZRNotificationCenter::postNotification(ZRNotification::zrRecordSave);
        KAVLO_TRY_VERIFY(!chart->KWTEditZRRecordPopover->isShown());
    }

    void aClickOnABarOrOnEmptyPlotArea()
    {
        QSettings().setValue(QStringLiteral("zrStackedChart"), true);
        QSettings().setValue(QStringLiteral("zrShowSymbols"), false);
        auto chart = shownChart();
        QVERIFY(chart);
        // Half way down the liabilities bar of the second month.
        const QPointF base = chart->viewPositionOf(Plot::Goal, 1);
        const QPointF tip = chart->viewPositionOf(Plot::StackedLiabilities, 1);
        clickAt(*chart, (base + tip) / 2);
        KAVLO_TRY_VERIFY(chart->pointAnnotationPopover && chart->pointAnnotationPopover->isShown());
        auto *annotation =
            qobject_cast<NSPLotPointAnnotationController *>(chart->pointAnnotationPopover->contentViewController());
        QCOMPARE(annotation->amountCtl->text(),
                 ZRCurrencyFormatter::currencyFormattedString(200, false) + QLatin1Char(' '));
        QCOMPARE(annotation->monthCtl->text(), QStringLiteral("Apr 2015"));

        // High above every line: the annotation closes and nothing stays selected.
        const QPointF top = chart->viewPositionOf(Plot::Tarnel, 13);
        clickAt(*chart, QPointF(top.x() - 40, top.y() - 40 > 40 ? 40 : top.y() - 40));
        KAVLO_TRY_VERIFY(!chart->pointAnnotationPopover);
        QCOMPARE(chart->selectedIndex(), -1);
    }

    void aMonthOutsideTheTimeScalesWindowCannotBeClicked()
    {
        // Twelve months in sight: March 2015 lies left of the plot area, under the amounts.
        QSettings().setValue(QStringLiteral("dateRange"), 2);
        QSettings().setValue(QStringLiteral("zrStackedChart"), true);
        auto chart = shownChart();
        QVERIFY(chart);
        const QRectF area = chart->hostView->mapFromScene(chart->hostView->chart()->plotArea()).boundingRect();
        const QPointF hidden = chart->viewPositionOf(Plot::Tarnel, 0);
        QVERIFY(hidden.x() < area.left());
        clickAt(*chart, hidden);
        // Its assets bar, hidden as well.
        clickAt(*chart, (chart->viewPositionOf(Plot::Goal, 0) + chart->viewPositionOf(Plot::StackedAssets, 0)) / 2);
        QVERIFY(!chart->pointAnnotationPopover);
        QCOMPARE(chart->selectedIndex(), -1);

        // April, the first month in sight, is still there to click.
        clickAt(*chart, chart->viewPositionOf(Plot::Tarnel, 1));
        KAVLO_TRY_VERIFY(chart->pointAnnotationPopover && chart->pointAnnotationPopover->isShown());
        QCOMPARE(chart->selectedIndex(), 1);
        KWTPopover::release(chart->pointAnnotationPopover);
    }

    void theSettingsPopoverStoresEachChoiceAndAnnouncesIt()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        PostRecorder posts;
        QTest::mouseClick(chart->menuButton, Qt::LeftButton);
        QVERIFY(chart->menuPopover);
        KAVLO_TRY_VERIFY(chart->menuPopover->isShown());
        auto *menu = qobject_cast<LnChartMenuViewController *>(chart->menuPopover->contentViewController());
        QVERIFY(menu);
        // First opening: the first item's and collection's IDs and segment 1 are stored.
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("LnChartAssetCategory")).toString(), lampID(0));
        QCOMPARE(settings.value(QStringLiteral("LnChartCollectionKey")).toString(), QStringLiteral("COLL"));
        QVERIFY(!settings.contains(QStringLiteral("LnChartLocationKey")));
        QCOMPARE(settings.value(QStringLiteral("zrLineWidth")).toInt(), 1);
        QCOMPARE(menu->lineWidth->selectedSegment(), 1);
        QVERIFY(menu->showPlotSymbols->isChecked() && menu->showAreaChart->isChecked());
        QVERIFY(!menu->stackedChartCtl->isChecked() && menu->stackedChartCtl->isVisible());
        QVERIFY(posts.isEmpty());
        saveShot(chart.get(), chart->menuPopover, QStringLiteral("linechart-settings.png"));

        // The one-item tab: the item table is lit, and the chart follows while the popover stays.
        menu->tabView->segmentedControl()->setSelectedSegment(1);
        emit menu->tabView->selectedTabChanged(1);
        QCOMPARE(settings.value(QStringLiteral("LnChartType")).toInt(), 1);
        QVERIFY(menu->assetsTableView->isEnabled());
        QVERIFY(!menu->stackedChartCtl->isVisible());
        QCOMPARE(chart->chartDisplayType(), 1);
        QVERIFY(chart->menuPopover->isShown());
        QCOMPARE(menu->indexOfSelectedAssetCategory(), 0);

        // The second of two items named alike is chosen by its row's ID.
        posts.clear();
        menu->assetsTableView->selectRowAlone(1);
        QCOMPARE(settings.value(QStringLiteral("LnChartAssetCategory")).toString(), lampID(1));
        QCOMPARE(posts.names(), QStringList{ZRNotification::LineChartSettingsChange});
        QCOMPARE(chart->selectedAssetCategoryID(), lampID(1));
        QCOMPARE(points(*chart, Plot::Assets).first().y(), 50.0);
        auto *cell = qobject_cast<LnChartSettCellView *>(menu->assetsTableView->viewAtColumn(0, 1, true));
        QCOMPARE(cell->categorySelected->text(), LnChartSettCellView::checkMark);
        // The row that already carries the mark: nothing stored or posted.
        posts.clear();
        menu->assetsTableView->clearSelection();
        menu->assetsTableView->selectRowAlone(1);
        QVERIFY(posts.isEmpty());

        // Each look setting with its notification.
        posts.clear();
        QTest::mouseClick(menu->showAreaChart, Qt::LeftButton);
        QTest::mouseClick(menu->showPlotSymbols, Qt::LeftButton);
        menu->lineWidthChanged(3);
        QCOMPARE(posts.names(), (QStringList{ZRNotification::AreaChart, ZRNotification::PlotSymbol,
                                             ZRNotification::LineWidth}));
        QCOMPARE(settings.value(QStringLiteral("zrShowArea")).toBool(), false);
        QCOMPARE(chart->lineSeries(Plot::Assets)->pen().widthF(), 4.0);

        // A tag tick changes the store's selection and its setting.
        posts.clear();
        menu->tagRowCheckHandler(0, true);
        QCOMPARE(store().selectedTagIDs, QStringList{QStringLiteral("TAG")});
        QCOMPARE(settings.value(QStringLiteral("ZRFilterIDArrayKey")).toStringList(), QStringList{QStringLiteral("TAG")});
        menu->tagRowCheckHandler(5, true); // no such row
        QCOMPARE(posts.names(), QStringList{ZRNotification::TagFilterChanged});

        // A second click on either button closes the popover.
        QTest::mouseClick(chart->tagMenuBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(!chart->menuPopover);
    }

    // Each table lists its own records, whichever tab the popover opens on: more tags than items,
    // and more items than collections or locations.
    void eachTableOfTheSettingsPopoverListsItsOwnRecords_data()
    {
        QTest::addColumn<int>("openOn");
        for (int type = 0; type <= 4; ++type)
            QTest::addRow("opened on tab %d", type) << type;
    }

    void eachTableOfTheSettingsPopoverListsItsOwnRecords()
    {
        QFETCH(int, openOn);
        auto &data = *store().appData;
        store().insertNewAssetCategory(QStringLiteral("Clock"), QString());
        for (const char *name : {"Blue", "Green", "Old", "Gift"}) {
            auto tag = named<ZRM_Tags>(QStringLiteral("TAG-%1").arg(QLatin1String(name)), QLatin1String(name));
            tag->hexColorString = QStringLiteral("BLUE");
            data.tags.append(tag);
        }
        QSettings().setValue(QStringLiteral("LnChartType"), openOn);
        QSettings().setValue(QStringLiteral("LnChartCollectionKey"), QStringLiteral("COLL"));
        QSettings().setValue(QStringLiteral("LnChartLocationKey"), QStringLiteral("LOC"));
        auto chart = shownChart();
        QVERIFY(chart);
        QTest::mouseClick(chart->menuButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(chart->menuPopover && chart->menuPopover->isShown());
        auto *menu = qobject_cast<LnChartMenuViewController *>(chart->menuPopover->contentViewController());
        QVERIFY(menu);

        auto recordName = [](ZRViewBasedTableView *table, int row) {
            auto *cell = qobject_cast<LnChartSettCellView *>(table->viewAtColumn(0, row, true));
            return cell ? cell->categoryNameLabel->text() : QStringLiteral("(no cell)");
        };
        QCOMPARE(menu->assetsTableView->numberOfRows(), 3);
        QCOMPARE(recordName(menu->assetsTableView, 2), QStringLiteral("Clock"));
        QCOMPARE(menu->collectionsTableView->numberOfRows(), 1);
        QCOMPARE(recordName(menu->collectionsTableView, 0), QStringLiteral("Stamps"));
        QCOMPARE(menu->locationsTableView->numberOfRows(), 1);
        QCOMPARE(recordName(menu->locationsTableView, 0), QStringLiteral("Attic"));
        QCOMPARE(menu->tagTableView->numberOfRows(), 5);
        auto *lastTag = qobject_cast<ZRTagSelectionCellView *>(menu->tagTableView->viewAtColumn(0, 4, true));
        QVERIFY(lastTag);
        QCOMPARE(lastTag->tagNameLabel->text(), QStringLiteral("Gift"));
        chart->menuPopover->close();
    }

    void theTagFilterAnnouncesTicksOnlyWithTheSwitchOn()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QTest::mouseClick(chart->tagMenuBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(chart->menuPopover && chart->menuPopover->isShown());
        auto *filter = qobject_cast<TagsFilterController *>(chart->menuPopover->contentViewController());
        QVERIFY(filter);
        QVERIFY(!filter->filterAllCtl->isChecked());
        auto *row = qobject_cast<ZRTagSelectionCellView *>(filter->tableView->viewAtColumn(0, 0, true));
        QVERIFY(row);
        QCOMPARE(row->tagNameLabel->text(), QStringLiteral("Red"));
        saveShot(chart.get(), chart->menuPopover, QStringLiteral("linechart-tag-filter.png"));

        PostRecorder posts;
        QTest::mouseClick(row->tagCheckBox, Qt::LeftButton);
        QCOMPARE(store().selectedTagIDs, QStringList{QStringLiteral("TAG")});
        QCOMPARE(QSettings().value(QStringLiteral("ZRFilterIDArrayKey")).toStringList(), QStringList{QStringLiteral("TAG")});
        QVERIFY(posts.isEmpty());
        QCOMPARE(filter->tableView->selectionMode(), QAbstractItemView::NoSelection);

        QTest::mouseClick(filter->filterAllCtl, Qt::LeftButton);
        QCOMPARE(posts.names(), QStringList{ZRNotification::TagFilterChanged});
        QTest::mouseClick(row->tagCheckBox, Qt::LeftButton);
        QVERIFY(store().selectedTagIDs.isEmpty());
        QCOMPARE(posts.countOf(ZRNotification::TagFilterChanged), 2);
        QTest::mouseClick(filter->filterAllCtl, Qt::LeftButton);
        QCOMPARE(posts.countOf(ZRNotification::TagFilterChanged), 3);

        // Reopened, the switch is off again.
        QTest::mouseClick(chart->tagMenuBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QTest::mouseClick(chart->tagMenuBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(chart->menuPopover && chart->menuPopover->isShown());
        filter = qobject_cast<TagsFilterController *>(chart->menuPopover->contentViewController());
        QVERIFY(!filter->filterAllCtl->isChecked());
        chart->menuPopover->close();
    }

    // A tag or a location deleted while a popover stays open (a restore, a phone's sync) moved the
    // records after it up a row, while the popover went on showing the old rows: ticking "Blue"
    // ticked the tag after it, and choosing "Cellar" charted "Garage".
    void aRecordDeletedWhileAPopoverIsOpenNeverTurnsAChoiceIntoAnother()
    {
        auto &data = *store().appData;
        for (const char *name : {"Blue", "Green"})
            data.tags.append(named<ZRM_Tags>(QStringLiteral("TAG-%1").arg(QLatin1String(name)), QLatin1String(name)));
        data.locationsArray.append(named<ZRMAssetLocation>(QStringLiteral("LOC-C"), QStringLiteral("Cellar")));
        data.locationsArray.append(named<ZRMAssetLocation>(QStringLiteral("LOC-G"), QStringLiteral("Garage")));
        QSettings().setValue(QStringLiteral("LnChartType"), 4);
        QSettings().setValue(QStringLiteral("LnChartLocationKey"), QStringLiteral("LOC-G"));
        auto chart = shownChart();
        QVERIFY(chart);

        auto rowNamed = [](ZRViewBasedTableView *table, const QString &name) -> int {
            for (int row = 0; row < table->numberOfRows(); ++row) {
                QWidget *cell = table->viewAtColumn(0, row, true);
                if (auto *tag = qobject_cast<ZRTagSelectionCellView *>(cell); tag && tag->tagNameLabel->text() == name)
                    return row;
                if (auto *record = qobject_cast<LnChartSettCellView *>(cell);
                    record && record->categoryNameLabel->text() == name)
                    return row;
            }
            return -1;
        };
        auto tickTag = [&](ZRViewBasedTableView *table, const QString &name) {
            const int row = rowNamed(table, name);
            auto *cell = qobject_cast<ZRTagSelectionCellView *>(table->viewAtColumn(0, row, true));
            QVERIFY(cell);
            QTest::mouseClick(cell->tagCheckBox, Qt::LeftButton);
        };
        const auto deleteTag = [this](const QString &ID) {
            store().deleteTagRecord(store().getTagFromID(ID));
            ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        };

        // The tag filter.
        QTest::mouseClick(chart->tagMenuBtn, Qt::LeftButton);
        KAVLO_TRY_VERIFY(chart->menuPopover && chart->menuPopover->isShown());
        auto *filter = qobject_cast<TagsFilterController *>(chart->menuPopover->contentViewController());
        QVERIFY(filter);
        QCOMPARE(filter->tableView->numberOfRows(), 3);
        deleteTag(QStringLiteral("TAG"));
        QCOMPARE(rowNamed(filter->tableView, QStringLiteral("Red")), -1);
        tickTag(filter->tableView, QStringLiteral("Blue"));
        QCOMPARE(store().selectedTagIDs, QStringList{QStringLiteral("TAG-Blue")});
        chart->menuPopover->close();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        // The settings popover's tags and locations.
        QTest::mouseClick(chart->menuButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(chart->menuPopover && chart->menuPopover->isShown());
        auto *menu = qobject_cast<LnChartMenuViewController *>(chart->menuPopover->contentViewController());
        QVERIFY(menu);
        QCOMPARE(menu->indexOfSelectedLocation(), 2);
        deleteTag(QStringLiteral("TAG-Blue"));
        tickTag(menu->tagTableView, QStringLiteral("Green"));
        QCOMPARE(store().selectedTagIDs, (QStringList{QStringLiteral("TAG-Blue"), QStringLiteral("TAG-Green")}));

        store().deleteLocationRecord(store().getLocationFromID(QStringLiteral("LOC")));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(menu->locationsTableView->numberOfRows(), 2);
        // The mark stays on the chosen location, now a row higher.
        const int garage = rowNamed(menu->locationsTableView, QStringLiteral("Garage"));
        QCOMPARE(garage, 1);
        QCOMPARE(menu->indexOfSelectedLocation(), garage);
        menu->locationsTableView->selectRowAlone(rowNamed(menu->locationsTableView, QStringLiteral("Cellar")));
        QCOMPARE(QSettings().value(QStringLiteral("LnChartLocationKey")).toString(), QStringLiteral("LOC-C"));
        QCOMPARE(chart->title(), QStringLiteral("Location value history - Cellar"));
        chart->menuPopover->close();
    }

    void copyingPutsAPictureOfTheChartsSizeOnTheClipboard()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QVERIFY(chart->copyChartToClipboard());
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), chart->hostView->size() * chart->devicePixelRatioF());
        // Not blank: the line's blue is in it.
        bool blue = false;
        for (int y = 0; y < copied.height() && !blue; y += 2)
            for (int x = 0; x < copied.width() && !blue; x += 2) {
                const QColor c = copied.pixelColor(x, y);
                blue = c.alpha() > 200 && c.blue() > 200 && c.red() < 120;
            }
        QVERIFY(blue);
    }

    void printingGivesALandscapePageWithTheChartInsideTheMargins()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        // A common printer resolution, without the 100 megapixels of a 1200 dpi page: the page is
        // looked at in points.
        setUpChartPdfPrinter(printer, pdf, 600);
        QVERIFY(ZRPrintViewController::printView(chart->hostView, printer));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))), qPrintable(text));

        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
        QVERIFY(render.waitForFinished(30000));
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QCOMPARE(page.size(), QSize(792, 612));
        // Ink only inside the print rectangle (10 points left and right, 40 top, 200 bottom).
        QRect inked;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y).lightness() < 240)
                    inked |= QRect(x, y, 1, 1);
        QVERIFY(!inked.isEmpty());
        QVERIFY2(QRect(10, 40, 772, 372).contains(inked), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(inked.x()).arg(inked.y())
                                                                       .arg(inked.width()).arg(inked.height())));
        QFile::copy(dir.filePath(QStringLiteral("page.png")),
                    QDir(kavlo::test::screenshotFolder()).filePath(QStringLiteral("linechart-print.png")));
    }

    void screenshotsWithTheSampleData()
    {
        m_store = std::make_unique<ZRData>(m_root.path() + QStringLiteral("/sample"));
        QVERIFY(!store().getTrialApplicationData().has_value());
        auto chart = shownChart();
        QVERIFY(chart);
        QVERIFY(!chart->dataArray().isEmpty());
        saveShot(chart.get(), nullptr, QStringLiteral("linechart-all-items.png"));
        const auto collection = store().appData->collections.first();
        QSettings().setValue(QStringLiteral("LnChartType"), 3);
        QSettings().setValue(QStringLiteral("LnChartCollectionKey"), collection->ID);
        ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
        QCOMPARE(chart->title(), QStringLiteral("Collection value history - %1").arg(collection->name));
        saveShot(chart.get(), nullptr, QStringLiteral("linechart-collection.png"));

        // Every chart type at every time scale, each with points in sight.
        QSettings settings;
        settings.setValue(QStringLiteral("LnChartAssetCategory"), store().appData->assetscat.first()->ID);
        settings.setValue(QStringLiteral("LnChartLocationKey"), store().appData->locationsArray.first()->ID);
        settings.setValue(QStringLiteral("zrStackedChart"), true);
        store().selectedTagIDs = {store().appData->tags.first()->ID};
        settings.setValue(QStringLiteral("ZRFilterIDArrayKey"), store().selectedTagIDs);
        for (int type = 0; type <= 4; ++type) {
            settings.setValue(QStringLiteral("LnChartType"), type);
            ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
            for (int scale = 0; scale <= 3; ++scale) {
                chart->timeScaleCtl->setSelectedSegment(scale);
                chart->timeScaleChanged(scale);
                QVERIFY(!chart->dataArray().isEmpty());
                QVERIFY(chart->xAxis()->max() > chart->xAxis()->min());
                KAVLO_TRY_COMPARE(chart->lineSeries(Plot::Assets)->opacity(), 1.0);
                KAVLO_TRY_COMPARE(chart->lineSeries(Plot::Tarnel)->opacity(), 1.0);
                saveShot(chart.get(), nullptr, QStringLiteral("linechart-type%1-scale%2.png").arg(type).arg(scale));
            }
        }
    }
};

KAVLO_TEST_MAIN(TestLineChart)
#include "tst_LineChart.moc"
