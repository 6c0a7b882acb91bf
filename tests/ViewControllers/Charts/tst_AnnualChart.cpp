// The annual chart on a store of its own: yearly bars with trend years and a goal line, the
// trend controls and their settings, the bar details, small values, and the store's refresh.

#include "DefaultLocale.h"
#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Charts/AnnualViewController.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/ZRBarChartView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using kavlo::test::makeSnapshot;
using kavlo::test::saveShot;

// Drives AnnualViewController through its public controls and reads the result back from its chart
// view, QSettings, the clipboard and the popover. Each test starts from init, which clears the
// settings, fixes the clock and fills the store with 2009 to 2020; tests that need other data
// replace the snapshots before they show the chart. Settings also have to be stored before the
// chart is made, because it takes them up then. Bars are addressed by slot index, real years first
// and predicted years after them, and clicks are aimed through the view's own value-to-position
// mapping. Cleanup waits until no popover is left before the next test begins.
class TestAnnualChart : public kavlo::test::ScreenTest
{
    Q_OBJECT

    // One snapshot in March and one in November of each year, net values rising by 10,000.
    void fillStore(int firstYear, int lastYear)
    {
        // A failed check here leaves only this helper, not the test that called it.
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/kavlo")));
        QList<ZRM_ZRLogPtr> logs;
        // With the default range 2009 has a November net of 100,000 and 2020 one of 210,000. March
        // lies 5,000 lower, so a bar built from the wrong snapshot shows a different value. Assets
        // carry an extra 2,000 that the liabilities take away again.
        for (int year = firstYear; year <= lastYear; ++year) {
            const double net = 100000 + (year - firstYear) * 10000;
            logs.append(makeSnapshot(year, 3, net - 5000 + 2000, 2000));
            logs.append(makeSnapshot(year, 11, net + 2000, 2000));
        }
        // The list handed over becomes the store's whole set of snapshots; nothing of an earlier
        // fill stays beside it.
        m_store->sortZRArray(logs);
    }

    // Gives the chart at a fixed size, with its bars up to date. The result can be null, so
    // callers check it before use.
    std::unique_ptr<AnnualViewController> shownChart()
    {
        auto chart = kavlo::test::shownScreen<AnnualViewController>(QSize(900, 520), *m_store);
        if (chart)
            chart->updateChart();
        return chart;
    }

    // Predicted years are listed too, after the real ones, so the last entry depends on the trend
    // settings.
    static QStringList years(const AnnualViewController &chart)
    {
        QStringList result;
        for (const ZRAnnualLog &bar : chart.visibleDataArray())
            result.append(QString::number(bar.year));
        return result;
    }

    // Halfway between the bar's value and zero lies inside the bar whether the value is positive
    // or negative. The bar must have a value, as it is dereferenced unchecked.
    static QPoint barCentre(AnnualViewController &chart, int index)
    {
        const double value = *chart.hostView->bars().at(index).value;
        const QPointF top = chart.hostView->viewPositionOf(index, value);
        const QPointF base = chart.hostView->viewPositionOf(index, 0);
        return ((top + base) / 2).toPoint();
    }

    // Null stands both for no popover and for one that exists but is not shown, so one check
    // covers the two.
    static KWTPopover *shownPopover(AnnualViewController &chart)
    {
        return chart.pointAnnotationPopover && chart.pointAnnotationPopover->isShown() ? chart.pointAnnotationPopover
                                                                                       : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // Stored choices outlive a chart, so without this a trend or goal set by one test would
        // change the number of bars in the next.
        QSettings().clear();
        ZRClock::setNow(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
        fillStore(2009, 2020);
    }

    void cleanup()
    {
        // A closed popover may take a moment to go, so this waits instead of checking once.
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        ZRClock::reset();
    }

    void latestTenYearsWithTrendYearsAndAGoal()
    {
        // No period is stored, so the trend runs with its default of three future years.
        QSettings settings;
        settings.setValue(QStringLiteral("TrendLine"), true);
        settings.setValue(QStringLiteral("zrShowGoal"), true);
        settings.setValue(QStringLiteral("zrGoalAmount"), 300000.0);
        auto chart = shownChart();
        QVERIFY(chart);

        // Twelve years: the latest ten, then three predicted ones, in 13 slots.
        QCOMPARE(chart->numberOfBarsDisplayed(), 13);
        // The data keeps all 12 years and the 3 predicted ones; only the visible part drops 2009
        // and 2010, which makes 2011 the first bar.
        QCOMPARE(chart->dataArray().size(), 15);
        QCOMPARE(years(*chart).first(), QString("2011"));
        QCOMPARE(chart->hostView->slotLabels().mid(10), (QStringList{"2021", "2022", "2023"}));
        // Each year shows its November snapshot, whatever the order.
        QCOMPARE(*chart->hostView->bars().at(9).value, 210000.0);
        // The net values lie on a straight line, so the prediction is exact: 210,000 for 2020 plus
        // 10,000 a year gives 220,000 for 2021 and 240,000 for 2023.
        QCOMPARE(*chart->hostView->bars().at(10).value, 220000.0);
        QCOMPARE(*chart->hostView->bars().at(12).value, 240000.0);

        // Slots 0 to 9 hold 2011 to 2020, so slot 11 is the predicted 2022.
        const ZRBarChartView::Bar &real = chart->hostView->bars().at(0);
        const ZRBarChartView::Bar &trend = chart->hostView->bars().at(11);
        QCOMPARE(real.fill.style(), Qt::SolidPattern);
        QCOMPARE(trend.fill.style(), Qt::TexturePattern);
        QCOMPARE(trend.outline.widthF(), 1.5);
        // Names are compared because they round each channel to 8 bits, which the fractional
        // components need not match exactly.
        QCOMPARE(trend.outline.color().name(), QColor::fromRgbF(1.0f, 0.645f, 0.082f).name());

        // The goal line spans every slot, and lifts the range to 1.2 × the goal.
        QVERIFY(chart->hostView->goalLineShown());
        // One point for each slot, with the slot index as x, so the last of 13 points has x = 12.
        QCOMPARE(chart->hostView->goalLine()->count(), 13);
        QCOMPARE(chart->hostView->goalLine()->at(12), QPointF(12, 300000));
        // The goal decides the range here: 1.2 × 300,000 = 360,000, well above the highest bar of
        // 240,000.
        QVERIFY(std::abs(chart->hostView->valueMax() - 360000) < 1);
        // The first label is 60,000, a sixth of the range's top, and not zero.
        QCOMPARE(chart->hostView->valueLabels().first(), ZRCurrencyFormatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat).stringFromNumber(60000));
        saveShot(chart.get(), QStringLiteral("annual-trend-goal.png"));
    }

    void fewYearsStandAtTheLeftAndTheGoalSpansTheSlots()
    {
        // Replaces the twelve years from init with three, fewer than the ten slots.
        fillStore(2018, 2020);
        QSettings().setValue(QStringLiteral("zrShowGoal"), true);
        auto chart = shownChart();
        QVERIFY(chart);
        // Ten slots are kept even for three years with the trend off; the bars and labels number
        // only three.
        QCOMPARE(chart->numberOfBarsDisplayed(), 10);
        QCOMPARE(chart->hostView->bars().size(), 3);
        QCOMPARE(chart->hostView->goalLine()->count(), 10);
        QCOMPARE(chart->hostView->slotLabels(), (QStringList{"2018", "2019", "2020"}));
        // The slots are widened by 1.2 about their middle.
        const double length = 9 + 0.7;
        // Slot middles lie at 0 to 9, hence the 9 in the length. The expected width is 1.2 × 9.7 =
        // 11.64.
        QVERIFY(std::abs((chart->hostView->slotMax() - chart->hostView->slotMin()) - 1.2 * length) < 1e-6);
    }

    void trendControlsStoreTheirChoices()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        // Nothing is stored, so the trend starts switched off and only the latest ten of the
        // twelve years show.
        QVERIFY(!chart->futurePeriodCtl->isVisible());
        QCOMPARE(chart->numberOfBarsDisplayed(), 10);

        // A check box reacts only on its box and text, not on empty space to their right, so the
        // click goes near the left edge.
        QTest::mouseClick(chart->anualTrendCtl, Qt::LeftButton, {}, QPoint(8, chart->anualTrendCtl->height() / 2));
        QVERIFY(chart->anualTrendCtl->isChecked());
        QVERIFY(chart->futurePeriodCtl->isVisible());
        QVERIFY(chart->trendLabel3->isVisible());
        QCOMPARE(chart->numberOfBarsDisplayed(), 13);
        QCOMPARE(QSettings().value("TrendLine").toBool(), true);

        // Two steps down: 5 future years.
        chart->futurePeriodCtl->setFocus();
        // Each key press on the closed pop-up moves one entry and announces it: 3, 4, then 5. Ten
        // real years and five predicted ones make 15 bars, ending at 2020 + 5 = 2025.
        QTest::keyClick(chart->futurePeriodCtl, Qt::Key_Down);
        QTest::keyClick(chart->futurePeriodCtl, Qt::Key_Down);
        QCOMPARE(chart->settings().trendLinePeriod, 5);
        QCOMPARE(QSettings().value("TrendPeriod").toInt(), 5);
        QCOMPARE(chart->numberOfBarsDisplayed(), 15);
        QCOMPARE(years(*chart).last(), QString("2025"));
        // The past period is stored under a key of its own; one step down makes it 4.
        QTest::keyClick(chart->pastPeriodCtl, Qt::Key_Down);
        QCOMPARE(QSettings().value("TrendPeriodPreKey").toInt(), 4);

        // Off and on again: the chosen numbers stay.
        QTest::mouseClick(chart->anualTrendCtl, Qt::LeftButton, {}, QPoint(8, chart->anualTrendCtl->height() / 2));
        QVERIFY(!chart->futurePeriodCtl->isVisible());
        QCOMPARE(chart->numberOfBarsDisplayed(), 10);
        QTest::mouseClick(chart->anualTrendCtl, Qt::LeftButton, {}, QPoint(8, chart->anualTrendCtl->height() / 2));
        QCOMPARE(chart->settings().trendLinePeriod, 5);
        QCOMPARE(chart->settings().trendLinePeriodPre, 4);

        // A new screen reads them back.
        AnnualViewController again(*m_store);
        // This second chart is never shown or updated by hand, so what it reports comes from the
        // settings it read when made. Index 2 is the 5 future years, index 1 the 4 past ones.
        QVERIFY(again.anualTrendCtl->isChecked());
        QCOMPARE(again.futurePeriodCtl->currentIndex(), 2);
        QCOMPARE(again.pastPeriodCtl->currentIndex(), 1);
        QCOMPARE(again.numberOfBarsDisplayed(), 15);
    }

    void aClickOnABarShowsItsYearAndAmount()
    {
        QSettings().setValue(QStringLiteral("TrendLine"), true);
        auto chart = shownChart();
        QVERIFY(chart);

        // The view's mouse events arrive at its viewport, and the bar positions are in the same
        // coordinates. Bar 9 is 2020.
        QTest::mouseClick(chart->hostView->viewport(), Qt::LeftButton, {}, barCentre(*chart, 9));
        KWTPopover *popover = shownPopover(*chart);
        QVERIFY(popover);
        auto *content = qobject_cast<NSPLotPointAnnotationController *>(popover->contentViewController());
        // The popover puts a space after the amount, so the expected text needs one too.
        QCOMPARE(content->amountCtl->text(), ZRCurrencyFormatter::currencyFormattedString(210000, false) + " ");
        QVERIFY(content->monthCtl->text().contains("2020"));
        QCOMPARE(content->amountCtl->palette().color(QPalette::WindowText), QColor::fromRgbF(0.28f, 0.66f, 0.99f));

        // A trend bar: its prediction in orange at half opacity; the first popover goes first.
        QTest::mouseClick(chart->hostView->viewport(), Qt::LeftButton, {}, barCentre(*chart, 11));
        // The second popover opens only after the first has gone, so it is waited for, and its
        // content is fetched anew because the old pointer belongs to the first.
        KAVLO_TRY_VERIFY(shownPopover(*chart));
        content = qobject_cast<NSPLotPointAnnotationController *>(chart->pointAnnotationPopover->contentViewController());
        QVERIFY(content->monthCtl->text().contains("2022"));
        QCOMPARE(content->amountCtl->palette().color(QPalette::WindowText), QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.5f));

        // Above a bar, nothing opens.
        const QPointF above = chart->hostView->viewPositionOf(0, chart->hostView->valueMax() * 0.95);
        // Bar 0 is 2011 with 120,000, half of the highest prediction, so a point near the top of
        // the range is far above it.
        QTest::mouseClick(chart->hostView->viewport(), Qt::LeftButton, {}, above.toPoint());
        KAVLO_TRY_VERIFY(!shownPopover(*chart));
    }

    // A quick double click on a bar shows its year and amount, as one click does.
    void aDoubleClickOnABarShowsItsAmount()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        QWidget *window = chart->window();
        // Sent to the window and not to the widget, the clicks take the route of real input, so
        // the position has to be mapped to window coordinates.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           chart->hostView->viewport()->mapTo(window, barCentre(*chart, 9)));
        // Checking sooner could find a popover that the second click is still closing.
        QTest::qWait(600); // every fade over
        KWTPopover *popover = shownPopover(*chart);
        QVERIFY(popover);
        auto *content = qobject_cast<NSPLotPointAnnotationController *>(popover->contentViewController());
        QVERIFY(content->monthCtl->text().contains("2020"));
    }

    // Each row pairs a locale with an amount that is long in its currency format.
    void aLongAmountShowsWholeInThePopover_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("net");
        QTest::newRow("dollars") << QLocale(QLocale::English, QLocale::UnitedStates) << 1e15;
        QTest::newRow("rupiah") << QLocale(QLocale::Indonesian, QLocale::Indonesia) << 45e12;
    }

    void aLongAmountShowsWholeInThePopover()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, net);
        // Has to stay in scope to the end: the popover's text and the expected text below are both
        // formatted under this locale.
        const kavlo::test::DefaultLocale shown(locale);
        // The only snapshot left is 2020's, so its bar is at index 0.
        m_store->sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2020, 11, net, 0)});
        auto chart = shownChart();
        QVERIFY(chart);

        QTest::mouseClick(chart->hostView->viewport(), Qt::LeftButton, {}, barCentre(*chart, 0));
        KWTPopover *popover = shownPopover(*chart);
        QVERIFY(popover);
        auto *content = qobject_cast<NSPLotPointAnnotationController *>(popover->contentViewController());
        QCOMPARE(content->amountCtl->text(), ZRCurrencyFormatter::currencyFormattedString(net, false) + " ");
        // The helper lists the texts that do not fit their labels; an empty list means that
        // everything shows whole.
        QCOMPARE(kavlo::test::cutTexts(content), QStringList());
        // A name as long as the pie's details allow, on the second line.
        content->setValuesWithAmount(content->amountCtl->text(), QString(), "Grandmother's Mahogany Wardrob ...",
                                     Qt::black);
        QCOMPARE(kavlo::test::cutTexts(content), QStringList());
        chart->closeChartInfoView();
    }

    void theCopyButtonCopiesTheChart()
    {
        auto chart = shownChart();
        QVERIFY(chart);
        // Cleared first, so that an image left from before cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(chart->copyButton, Qt::LeftButton);
        const QImage image = QGuiApplication::clipboard()->image();
        QVERIFY(!image.isNull());
        // The image is measured in device pixels: at a ratio of 2, a view of 800 × 400 gives 1600
        // × 800.
        QCOMPARE(image.size(), chart->hostView->size() * image.devicePixelRatio());
    }

    void smallValuesDrawAndEnd()
    {
        // Net values of 1 to 9 give value steps below 10; drawing them must end (the test's
        // time limit would stop a chart that hangs).
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/small")));
        QList<ZRM_ZRLogPtr> logs;
        // One December snapshot a year, from 1 in 2011 to 9 in 2019.
        for (int value = 1; value <= 9; ++value)
            logs.append(makeSnapshot(2010 + value, 12, value, 0));
        m_store->sortZRArray(logs);
        auto chart = shownChart();
        QVERIFY(chart);
        QCOMPARE(chart->hostView->bars().size(), 9);
        QVERIFY(!chart->hostView->valueLabels().isEmpty());
        QVERIFY(chart->hostView->valueLabels().size() <= 10);
        // The range reaches past the highest bar and also below zero, although no value is
        // negative.
        QVERIFY(chart->hostView->valueMax() > 9);
        QVERIFY(chart->hostView->valueMin() < 0);
    }

    // A net value near the largest number (typed with some 300 digits) once made the value
    // labels run for ever: the chart is laid out, its bar reaches past the others and a click
    // on it tells its whole amount.
    void aValueNearTheLargestNumberDraws()
    {
        QSettings().setValue(QStringLiteral("TrendLine"), true);
        // The two extremes are each finite, but their distance of 3.4e308 is beyond the largest
        // double, about 1.8e308, so a plain maximum minus minimum would be infinite.
        m_store->sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2019, 12, 250000, 0), makeSnapshot(2020, 12, 1.7e308, 0),
                                                 makeSnapshot(2021, 12, -1.7e308, 0)});
        auto chart = shownChart();
        QVERIFY(chart);
        ZRBarChartView *host = chart->hostView;
        // Three real years and three predicted ones.
        QCOMPARE(host->bars().size(), 6);
        QVERIFY(std::isfinite(host->valueMin()) && std::isfinite(host->valueMax()));
        QVERIFY(host->valueMax() > host->valueMin());
        QVERIFY(!host->valueLabels().isEmpty());
        // View coordinates grow downwards, so a larger value has the smaller y.
        QVERIFY(host->viewPositionOf(1, 1.7e308).y() < host->viewPositionOf(0, 250000).y());
        QVERIFY(host->viewPositionOf(2, -1.7e308).y() > host->viewPositionOf(0, 0).y());

        QTest::mouseClick(host->viewport(), Qt::LeftButton, {}, barCentre(*chart, 1));
        KWTPopover *popover = shownPopover(*chart);
        QVERIFY(popover);
        auto *content = qobject_cast<NSPLotPointAnnotationController *>(popover->contentViewController());
        QCOMPARE(content->amountCtl->text(), ZRCurrencyFormatter::currencyFormattedString(1.7e308, false) + " ");
        chart->closeChartInfoView();
    }

    void noSnapshotsDrawNoBarsAndARefreshRedraws()
    {
        // A folder not used before gives a store without snapshots, in place of the one init
        // filled.
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/empty")));
        QSettings().setValue(QStringLiteral("TrendLine"), true);
        auto chart = shownChart();
        QVERIFY(chart);
        // The trend is on, yet with no real year to start from no predicted years appear either.
        QVERIFY(chart->visibleDataArray().isEmpty());
        QVERIFY(chart->hostView->slotLabels().isEmpty());
        // Even an empty chart needs a range of some height, since positions are worked out from
        // it.
        QVERIFY(chart->hostView->valueMax() > chart->hostView->valueMin());

        m_store->sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2020, 4, 1000, 0)});
        // The chart is not told directly; posting this is what makes it read the store again.
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(years(*chart).first(), QString("2020"));
        // One year has no trend: the predicted bars are not drawn, their years are labelled.
        QCOMPARE(chart->hostView->slotLabels(), (QStringList{"2020", "2021", "2022", "2023"}));
        QVERIFY(!chart->hostView->barSeries(1));
        // Slot 1 is 2021, and 500 is where the middle of its bar would be if the 1,000 of 2020
        // went on.
        QTest::mouseClick(chart->hostView->viewport(), Qt::LeftButton, {},
                          chart->hostView->viewPositionOf(1, 500).toPoint());
        QVERIFY(!shownPopover(*chart));
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated moc code has to be
// included after it.
KAVLO_TEST_MAIN(TestAnnualChart)
#include "tst_AnnualChart.moc"
