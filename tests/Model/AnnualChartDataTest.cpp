// The annual chart's bars (one per year, the trend years after them, the window in sight), its
// settings, and its value axis, including values too small for a tenth of a step.

#include "EndsWithin.h"
#include "HugeValueAxes.h"
#include "Model/ZRAnnualChartData.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

ZRM_ZRLogPtr snapshot(int year, int month, double assets, double liabilities = 0)
{
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = year;
    log->month = month;
    log->assets = assets;
    log->liabilities = liabilities;
    log->zr = 1; // stale on purpose: the bars work out assets minus liabilities
    return log;
}

QList<int> years(const QList<ZRAnnualLog> &bars)
{
    QList<int> result;
    for (const ZRAnnualLog &bar : bars)
        result.append(bar.year);
    return result;
}

QList<double> netValues(const QList<ZRAnnualLog> &bars)
{
    QList<double> result;
    for (const ZRAnnualLog &bar : bars)
        result.append(bar.netValue());
    return result;
}

} // namespace

TEST(AnnualChartData, EachYearShowsItsLatestMonthOldestFirst)
{
    // Any order of the snapshot list: November wins over March, whichever comes first.
    const QList<ZRM_ZRLogPtr> logs{snapshot(2018, 3, 500), snapshot(2015, 11, 300, 100), snapshot(2015, 3, 900),
                                   snapshot(2018, 7, 700), nullptr};
    const QList<ZRAnnualLog> series = zrannual::yearlySeries(logs);
    EXPECT_EQ(years(series), (QList<int>{2015, 2018}));
    EXPECT_EQ(netValues(series), (QList<double>{200, 700}));
    EXPECT_EQ(series.first().liabilities, 100);
    EXPECT_FALSE(series.first().isTrendPoint);
    EXPECT_TRUE(zrannual::yearlySeries({}).isEmpty());
}

TEST(AnnualChartData, TrendYearsFollowTheLastRealYear)
{
    QList<ZRM_ZRLogPtr> logs;
    for (int year = 2016; year <= 2020; ++year)
        logs.append(snapshot(year, 12, 100000 + (year - 2016) * 10000));
    const zrannual::Series series = zrannual::loadYoYData(logs, {true, 3, 3, 10});
    EXPECT_EQ(series.slotCount, 13);
    EXPECT_EQ(years(series.visible), (QList<int>{2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023}));
    const QList<double> values = netValues(series.visible);
    EXPECT_NEAR(values.at(5), 150000, 1e-6);
    EXPECT_NEAR(values.at(6), 160000, 1e-6);
    EXPECT_NEAR(values.at(7), 170000, 1e-6);
    for (int i = 5; i < 8; ++i) {
        EXPECT_TRUE(series.visible.at(i).isTrendPoint);
        EXPECT_EQ(series.visible.at(i).liabilities, 0);
    }

    // Years with gaps count as neighbours: 2015 and 2018 fit a line through positions 0 and 1.
    const zrannual::Series gaps = zrannual::loadYoYData({snapshot(2015, 1, 100), snapshot(2018, 1, 200)}, {true, 2, 3, 10});
    EXPECT_EQ(years(gaps.visible), (QList<int>{2015, 2018, 2019, 2020}));
    EXPECT_EQ(netValues(gaps.visible), (QList<double>{100, 200, 300, 400}));

    // One year has no slope: the trend bars are NaN, and so are not drawn.
    const zrannual::Series single = zrannual::loadYoYData({snapshot(2020, 5, 100)}, {true, 3, 3, 10});
    ASSERT_EQ(single.visible.size(), 4);
    EXPECT_TRUE(std::isnan(single.visible.at(1).netValue()));

    // No trend years with a period of 0; no snapshot, nothing to predict from.
    EXPECT_EQ(zrannual::loadYoYData(logs, {true, 0, 3, 10}).dataArray.size(), 5);
    EXPECT_TRUE(zrannual::loadYoYData({}, {true, 3, 3, 10}).visible.isEmpty());
}

TEST(AnnualChartData, TheWindowShowsTheLatestYearsThenTheTrend)
{
    QList<ZRM_ZRLogPtr> logs;
    for (int year = 2009; year <= 2020; ++year)
        logs.append(snapshot(year, 6, 1000 * (year - 2000)));
    const zrannual::Series off = zrannual::loadYoYData(logs, {false, 3, 3, 10});
    EXPECT_EQ(off.slotCount, 10);
    EXPECT_EQ(off.visible.first().year, 2011);
    EXPECT_EQ(off.visible.last().year, 2020);

    const zrannual::Series on = zrannual::loadYoYData(logs, {true, 3, 3, 10});
    EXPECT_EQ(on.slotCount, 13);
    EXPECT_EQ(on.visible.size(), 13);
    EXPECT_EQ(on.visible.first().year, 2011);
    EXPECT_EQ(years(on.visible.mid(10)), (QList<int>{2021, 2022, 2023}));

    // Three years in ten slotCount: they stand at the left, the rest stay empty.
    const zrannual::Series few = zrannual::loadYoYData(logs.mid(0, 3), {false, 3, 3, 10});
    EXPECT_EQ(few.visible.size(), 3);
    EXPECT_EQ(few.slotCount, 10);
}

TEST(AnnualChartData, SettingsAreReadBoundedAndPeriodsMapToItems)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KavloTest"),
                       QStringLiteral("annual-settings"));
    settings.clear();
    const zrannual::Settings defaults = zrannual::readSettings(settings);
    EXPECT_FALSE(defaults.useTrendLine);
    EXPECT_EQ(defaults.trendLinePeriod, 3);
    EXPECT_EQ(defaults.trendLinePeriodPre, 3);
    EXPECT_EQ(defaults.numberOfVisibleBars, 10);

    settings.setValue(zrannual::keys::maxAnnualYears, 0);
    settings.setValue(zrannual::keys::trendPeriod, -4);
    settings.setValue(zrannual::keys::trendPeriodPre, 100000);
    const zrannual::Settings bounded = zrannual::readSettings(settings);
    EXPECT_EQ(bounded.numberOfVisibleBars, 1);
    EXPECT_EQ(bounded.trendLinePeriod, 0);
    EXPECT_EQ(bounded.trendLinePeriodPre, 100);

    zrannual::writeTrendSettings(settings, {true, 5, 7, 10});
    const zrannual::Settings back = zrannual::readSettings(settings);
    EXPECT_TRUE(back.useTrendLine);
    EXPECT_EQ(back.trendLinePeriod, 5);
    EXPECT_EQ(back.trendLinePeriodPre, 7);

    settings.setValue(zrannual::keys::showGoal, true);
    settings.setValue(zrannual::keys::goalAmount, QStringLiteral("250000"));
    const zrannual::Goal goal = zrannual::readGoal(settings);
    EXPECT_TRUE(goal.shown);
    EXPECT_EQ(goal.amount, 250000);
    settings.clear();

    struct Case { int period, item, corrected; };
    for (const Case c : {Case{3, 0, 3}, Case{5, 2, 5}, Case{10, 7, 10}, Case{11, 0, 3}, Case{1, 0, 1}}) {
        const zrannual::PeriodChoice choice = zrannual::periodChoice(c.period);
        EXPECT_EQ(choice.item, c.item) << c.period;
        EXPECT_EQ(choice.period, c.corrected) << c.period;
    }
}

TEST(AnnualChartData, YearLabelsAndTheExtentTheAxisCovers)
{
    QList<ZRAnnualLog> bars(3);
    bars[0].year = 2019;
    bars[0].assets = 500;
    bars[1].year = 2020;
    bars[1].assets = 100;
    bars[1].liabilities = 400;
    bars[2].year = 2021;
    bars[2].isTrendPoint = true;
    bars[2].assets = std::nan("");
    zrannual::YearAxis axis = zrannual::yearAxis(bars, {});
    EXPECT_EQ(axis.labels, (QStringList{QStringLiteral("2019"), QStringLiteral("2020"), QStringLiteral("2021")}));
    EXPECT_EQ(axis.largest, 500);
    EXPECT_EQ(axis.smallest, -300);

    // A goal above every bar raises the top, never lowers the bottom; a goal hidden does nothing.
    EXPECT_EQ(zrannual::yearAxis(bars, {true, 800}).largest, 800);
    EXPECT_EQ(zrannual::yearAxis(bars, {false, 800}).largest, 500);
    EXPECT_EQ(zrannual::yearAxis(bars, {true, -900}).smallest, -300);
    EXPECT_EQ(zrannual::yearAxis({}, {true, 1000}).largest, 1000);
}

TEST(AnnualChartData, ValueAxisLabelsAndRange)
{
    const zrchart::ValueAxis plain = zrannual::valueAxis(123456, 0);
    EXPECT_EQ(plain.step, 20000);
    EXPECT_EQ(plain.labels, (QList<double>{20000, 40000, 60000, 80000, 100000, 120000}));
    EXPECT_NEAR(plain.low, -2400, 0.01);
    EXPECT_NEAR(plain.high(), 148147.2, 0.01);

    const zrchart::ValueAxis negative = zrannual::valueAxis(100000, -30000);
    EXPECT_EQ(negative.labels, (QList<double>{20000, 40000, 60000, 80000, 100000, -20000}));
    EXPECT_NEAR(negative.low, -36000, 0.01);
    EXPECT_NEAR(negative.high(), 120000, 0.01);

    // A goal of 200,000 above every bar: the top is 1.2 × the goal.
    EXPECT_NEAR(zrannual::valueAxis(200000, 0).high(), 240000, 0.01);

    // Below 5, or negative: no labels.
    for (double largest : {4.0, 0.0, -50.0, -99999999.0})
        EXPECT_TRUE(zrannual::valueAxis(largest, std::min(largest, 0.0)).labels.isEmpty()) << largest;
    // Only negative bars still show, hanging from 0.
    const zrchart::ValueAxis below = zrannual::valueAxis(-50, -50);
    EXPECT_NEAR(below.low, -60, 0.01);
    EXPECT_NEAR(below.high(), 0, 0.01);
    // Nothing at all: a range that has a length.
    EXPECT_GT(zrannual::valueAxis(-99999999.0, 0).length, 0);

    // A top far beyond the 64-bit range is labelled like any other.
    for (const auto &[largest, step] : {std::pair{1e18, 2e17}, std::pair{1e20, 2e19}, std::pair{3e300, 6e299}}) {
        const zrchart::ValueAxis huge = zrannual::valueAxis(largest, 0);
        EXPECT_EQ(huge.step, step) << largest;
        EXPECT_EQ(huge.labels.size(), 5) << largest;
        EXPECT_NEAR(huge.high(), 1.2 * largest, 1e-6 * largest) << largest;
    }
}

TEST(AnnualChartData, SmallValuesEndTheLabels)
{
    // Largest values of 5 to 49 give steps of 1 to 9, whose tenth is below one: the labels must
    // still end.
    endsWithin(
        20,
        [] {
            for (int value = 1; value <= 60; ++value) {
                for (double smallest : {0.0, -0.5, -3.0, -40.0}) {
                    const zrchart::ValueAxis axis = zrannual::valueAxis(value, smallest);
                    if (axis.step > 0) {
                        EXPECT_GE(axis.step, 1);
                    }
                    EXPECT_LE(axis.labels.size(), 60);
                    EXPECT_GT(axis.length, 0);
                }
            }
        },
        "the value labels of small values");

    const zrchart::ValueAxis seven = zrannual::valueAxis(7, 0);
    EXPECT_EQ(seven.step, 1);
    EXPECT_EQ(seven.labels, (QList<double>{1, 2, 3, 4, 5, 6, 7}));
    const zrchart::ValueAxis fortyNine = zrannual::valueAxis(49, -20);
    EXPECT_EQ(fortyNine.step, 9);
    EXPECT_EQ(fortyNine.labels, (QList<double>{9, 18, 27, 36, 45, -9, -18}));

    // A deep minimum under a small top takes a coarser step below 0 instead of millions of labels.
    endsWithin(
        20, [] { EXPECT_LE(zrannual::valueAxis(7, -1e12).labels.size(), 40); }, "the labels of a deep minimum");
    // Far beyond the 64-bit range as well.
    endsWithin(
        20,
        [] {
            for (double smallest : {-1e19, -1e300}) {
                const zrchart::ValueAxis axis = zrannual::valueAxis(7, smallest);
                EXPECT_GE(axis.labels.size(), 2) << smallest;
                EXPECT_LE(axis.labels.size(), 40) << smallest;
            }
        },
        "the labels of a minimum beyond the 64-bit range");

    // Near the largest double (a value typed with some 300 digits), where 1.1 and 1.2 times the
    // value pass it: the labels end and the range keeps a finite length.
    endsWithin(
        20,
        [] {
            for (const auto &[largest, smallest] : kavlo::test::kNearTheLargestDouble)
                kavlo::test::expectFiniteAxisCovering(zrannual::valueAxis(largest, smallest), largest, smallest, 40);
        },
        "the labels of values near the largest double");
}
