// The numbers behind the value charts: axis steps and ranges, month labels, the month window,
// panning limits and symbol sizes.

#include "EndsWithin.h"
#include "HugeValueAxes.h"
#include "Model/ZRChartMath.h"
#include "StoreOperationsSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the arithmetic a value chart is drawn from by calling the zrchart functions with inputs
// whose results can be worked out by hand. Two helpers supply the points: at builds one log, and
// consecutiveMonths calls it for a run of months. The axis tests start with the rounding of a
// step, go on to labels and range, and end with values near the limit of a double. Later tests
// cover month labels, the visible window, panning, symbol sizes and overlapping labels. The month
// label test sets the process-wide default locale.
ZRChartLog at(int year, int month, double zr = 0, double assets = 0, double liabilities = 0)
{
    // The order changes here: at takes the net value first so that a test can give it alone, while
    // point wants it last.
    return storeops::point(year, month, assets, liabilities, zr);
}

QList<ZRChartLog> consecutiveMonths(int year, int month, int count)
{
    QList<ZRChartLog> points;
    for (int i = 0; i < count; ++i) {
        // Counts months from zero so that division carries into the year. From March 2020, i = 10
        // gives index 12, which is month 1 of 2021.
        const int index = (month - 1) + i;
        points.append(at(year + index / 12, index % 12 + 1));
    }
    return points;
}

TEST(ChartMath, LeadingDigitSteps)
{
    // The step keeps the leading digit and turns the rest to zeros, cutting off rather than
    // rounding: 678 gives 600. Zero and negative input give 0, meaning no step. 736025 is a
    // quarter of 2944100, a maximum in the bar axis test below.
    const std::pair<double, double> cases[] = {{12345, 10000}, {678, 600}, {15000, 10000}, {3000, 3000},
                                               {9, 9}, {0, 0}, {-5, 0}, {736025, 700000}};
    for (const auto &[value, step] : cases)
        EXPECT_EQ(zrchart::leadingDigitStep(value), step) << value;
}

TEST(ChartMath, LineValueAxisOfPositiveAndOfNegativeValues)
{
    const auto positive = zrchart::lineValueAxis(45000, 0);
    ASSERT_TRUE(positive);
    // A third of 45000 is 15000, which is cut to its leading digit, 10000.
    EXPECT_EQ(positive->step, 10000);
    // Labels may pass the maximum by a tenth at most: 50000 is left out because 1.1 * 45000 is
    // 49500.
    EXPECT_EQ(positive->labels, QList<double>({10000, 20000, 30000, 40000}));
    EXPECT_DOUBLE_EQ(positive->low, -1200);
    // The top leaves a fifth of headroom, 1.2 * 45000.
    EXPECT_DOUBLE_EQ(positive->high(), 54000);

    // Only negative values: the maximum is raised to 450.
    const auto negative = zrchart::lineValueAxis(-500, -9000);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->step, 3000);
    // With no positive values the labels run downwards from zero and include the minimum itself.
    EXPECT_EQ(negative->labels, QList<double>({-3000, -6000, -9000}));
    // Both ends get the factor 1.2 here: -9000 becomes -10800, and the raised maximum of 450
    // becomes 540.
    EXPECT_DOUBLE_EQ(negative->low, -10800);
    EXPECT_DOUBLE_EQ(negative->high(), 540);
}

TEST(ChartMath, TinyValuesGiveNoAxisAndNeverLoop)
{
    // base / 3 below 1: no step; values of 1 to 9 end at once.
    for (double value = 0; value < 3; value += 0.5)
        EXPECT_FALSE(zrchart::lineValueAxis(value, 0)) << value;
    for (int value = 1; value <= 9; ++value) {
        const auto axis = zrchart::barValueAxis(value, 0);
        EXPECT_LE(axis.labels.size(), 10) << value;
    }
    // 9 / 3 is exactly 3, so this small value still gets an axis. The next label, 12, lies above
    // 1.1 * 9.
    const auto three = zrchart::lineValueAxis(9, 0);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->step, 3);
    EXPECT_EQ(three->labels, QList<double>({3, 6, 9}));
}

TEST(ChartMath, HugeValuesGiveFewLabelsAndEnd)
{
    // A value of ten billion billion (a pasted serial number, say) once made the label loops run
    // past the 64-bit range and never end, growing the label list until memory ran out.
    endsWithin(
        20,
        [] {
            struct Case
            {
                double maximum, minimum;
                double step;
            };
            // The step comes from a third of the larger magnitude, not of the span. For 1e200 and
            // -1e200 that is 3.3e199, cut to 3e199; the span of 2e200 would have given 6e199.
            const Case cases[] = {
                {1.2345678901234567e19, 0, 4e18}, {1e19, 0, 3e18},       {2.5e19, 0, 8e18},
                {1e20, 0, 3e19},                  {1e300, -5, 3e299},    {-500, -1e19, 3e18},
                {5e18, -1e19, 3e18},              {1e200, -1e200, 3e199},
            };
            for (const Case &c : cases) {
                const auto axis = zrchart::lineValueAxis(c.maximum, c.minimum);
                // A failed ASSERT leaves only the lambda, which therefore has to return void. It
                // also guards the dereferences of axis that follow.
                ASSERT_TRUE(axis) << c.maximum;
                // Compared with a tolerance of a few units in the last place, since large powers
                // of ten have no exact double.
                EXPECT_DOUBLE_EQ(axis->step, c.step) << c.maximum;
                EXPECT_GE(axis->labels.size(), 2) << c.maximum;
                EXPECT_LE(axis->labels.size(), 12) << c.maximum;
                for (double label : axis->labels) {
                    // The floor of 20 matters for the case with maximum -500, where 1.1 times the
                    // maximum would be a negative bound. There the bound is 22.
                    EXPECT_LE(label, 1.1 * std::max(c.maximum, 20.0)) << c.maximum;
                    EXPECT_GE(label, c.minimum) << c.maximum;
                }
                // Zero must stay on the axis even when the values are positive.
                EXPECT_LE(axis->low, 0);
                EXPECT_GT(axis->length, 0);
            }
            for (double maximum : {1e19, 1.2345678901234567e19, 4e19, 1e300}) {
                const auto bars = zrchart::barValueAxis(maximum, 0);
                EXPECT_GT(bars.step, 0) << maximum;
                EXPECT_GE(bars.labels.size(), 2) << maximum;
                EXPECT_LE(bars.labels.size(), 12) << maximum;
            }
            // Near the largest double, where 1.1 and 1.2 times the value have no end: a few
            // labels and a range of finite length, the values drawn at the largest drawn size.
            for (const auto &[maximum, minimum] : kavlo::test::kNearTheLargestDouble) {
                kavlo::test::expectFiniteAxisCovering(zrchart::barValueAxis(maximum, minimum), maximum, minimum, 12);
                // The value history's line chart alike.
                const auto line = zrchart::lineValueAxis(maximum, minimum);
                ASSERT_TRUE(line) << maximum;
                kavlo::test::expectFiniteAxisCovering(*line, maximum, minimum, 12);
            }
            const double most = std::numeric_limits<double>::max();
            // Values are limited to 1e307 in either direction. That leaves room for the later
            // factors: a range from -1.2e307 to 1.2e307 is 2.4e307 long, still finite, whereas 1.2
            // times the largest double overflows to infinity.
            EXPECT_EQ(zrchart::drawnValue(most), 1e307);
            EXPECT_EQ(zrchart::drawnValue(-1.7e308), -1e307);
            // Values inside the limit pass through unchanged, fractions included.
            EXPECT_EQ(zrchart::drawnValue(-567122.5), -567122.5);
            // Endless values (a broken data file) give no labels at all.
            const double inf = std::numeric_limits<double>::infinity();
            const double nan = std::numeric_limits<double>::quiet_NaN();
            EXPECT_FALSE(zrchart::lineValueAxis(inf, 0));
            EXPECT_FALSE(zrchart::lineValueAxis(nan, 0));
            EXPECT_FALSE(zrchart::lineValueAxis(0, -inf));
            // The bar axis is returned directly, not as an optional, so an empty label list is how
            // it reports unusable input.
            EXPECT_TRUE(zrchart::barValueAxis(inf, 0).labels.isEmpty());
            EXPECT_TRUE(zrchart::barValueAxis(nan, 0).labels.isEmpty());
        },
        "the value labels of huge values");
}

TEST(ChartMath, BarValueAxisOfTheComparisonCharts)
{
    struct Case
    {
        double maximum, minimum;
        double step;
        QList<double> labels;
        double low, high;
    };
    // Bars aim at quarters where the line chart uses thirds: 2944100 / 4 is 736025, giving 700000.
    // With no negative values the low end is 0.6 of a step below zero, here -420000. A minimum of
    // -200000 moves it to 1.2 * -200000 but adds no negative labels. For 3.5 the quarter is below
    // 1, so step, labels and low end stay empty or zero while the top is still 1.2 * 3.5.
    const Case cases[] = {
        {1000000, 0, 200000, {200000, 400000, 600000, 800000, 1000000}, -120000, 1200000},
        {2944100, 0, 700000, {700000, 1400000, 2100000, 2800000}, -420000, 3532920},
        {567122, -200000, 100000, {100000, 200000, 300000, 400000, 500000, 600000}, -240000, 1.2 * 567122},
        {3.5, 0, 0, {}, 0, 4.2},
    };
    for (const Case &c : cases) {
        const auto axis = zrchart::barValueAxis(c.maximum, c.minimum);
        EXPECT_EQ(axis.step, c.step) << c.maximum;
        EXPECT_EQ(axis.labels, c.labels) << c.maximum;
        // The ends are products with fractions such as 1.2 and may differ in the last bits. Steps
        // and labels are whole numbers and are compared exactly.
        EXPECT_NEAR(axis.low, c.low, 1e-6) << c.maximum;
        EXPECT_NEAR(axis.high(), c.high, 1e-6) << c.maximum;
    }
}

TEST(ChartMath, ValueExtentFollowsWhatIsDrawn)
{
    // The arguments after the month are net value, assets and liabilities, so the first point has
    // a net value of -300, assets of 500 and liabilities of 800.
    const QList<ZRChartLog> points = {at(2020, 1, -300, 500, 800), at(2020, 2, 900, 1000, 100)};
    auto net = zrchart::lineValueExtent(points, false, false);
    EXPECT_EQ(net.maximum, 900);
    EXPECT_EQ(net.minimum, -300);
    // With only the second flag set, liabilities count downwards: the 800 of January becomes the
    // minimum, and the net values are ignored.
    auto stacked = zrchart::lineValueExtent(points, false, true);
    EXPECT_EQ(stacked.maximum, 1000);
    EXPECT_EQ(stacked.minimum, -800);
    // With both flags set nothing goes below zero: the liabilities are no longer negated and the
    // net value of -300 does not count.
    auto both = zrchart::lineValueExtent(points, true, true);
    EXPECT_EQ(both.maximum, 1000);
    EXPECT_EQ(both.minimum, 0);
}

TEST(ChartMath, MonthLabelsByPointCount)
{
    // Month names depend on the locale, so it is fixed before the labels are made; "Apr" and "Dec"
    // would fail under another language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList sixteen = zrchart::monthAxisLabels(consecutiveMonths(2020, 3, 16));
    // The first point shows its year instead of its month, and so does each January: index 10 is
    // January 2021.
    EXPECT_EQ(sixteen.first(), QStringLiteral("2020"));
    EXPECT_EQ(sixteen.at(1), QStringLiteral("Apr"));
    EXPECT_EQ(sixteen.at(9), QStringLiteral("Dec"));
    EXPECT_EQ(sixteen.at(10), QStringLiteral("2021"));
    EXPECT_EQ(sixteen.at(11), QStringLiteral("Feb"));
    EXPECT_EQ(sixteen.last(), QStringLiteral("Jun"));

    const QStringList twenty = zrchart::monthAxisLabels(consecutiveMonths(2020, 3, 20));
    // Twenty points are too many for a name at each one, so every second month is blank. January
    // 2021 falls on the even index 10.
    EXPECT_EQ(twenty.at(1), QString());
    EXPECT_EQ(twenty.at(2), QStringLiteral("May"));
    EXPECT_EQ(twenty.at(10), QStringLiteral("2021"));

    const QStringList many = zrchart::monthAxisLabels(consecutiveMonths(2020, 3, 40));
    QStringList shown;
    for (const QString &label : many)
        if (!label.isEmpty())
            shown << label;
    // Forty points keep only the years. The run ends in June 2023, so four labels remain.
    EXPECT_EQ(shown, QStringList({"2020", "2021", "2022", "2023"}));
    EXPECT_EQ(zrchart::monthAxisLabels({at(2019, 7)}), QStringList({"2019"}));
}

TEST(ChartMath, TheMonthWindowEndsAtTheNewestMonth)
{
    const double first = zrchart::monthIndex(2024, 1);
    // Lengths count the steps between months, not the months: five months span 4.
    const double last = first + 4; // five consecutive months
    auto twelve = zrchart::monthWindow(2, first, last, 6);
    EXPECT_EQ(twelve.length, 12);
    // The window is longer than the data and reaches back before the first month: last - 12 equals
    // first - 8.
    EXPECT_EQ(twelve.start, first - 8);
    // Choice 3 takes its length from the final argument; choice 2 above ignored it.
    EXPECT_EQ(zrchart::monthWindow(3, first, last, 3).length, 3);
    EXPECT_EQ(zrchart::monthWindow(3, first, last, 3).start, last - 3);
    auto all = zrchart::monthWindow(0, first, last, 6);
    EXPECT_EQ(all.start, first);
    EXPECT_EQ(all.length, 4);
    auto wide = zrchart::widened({10, 100}, 1.03);
    // The extra length is shared by both sides: 3 more in all, so the start moves back by 1.5.
    EXPECT_DOUBLE_EQ(wide.start, 8.5);
    EXPECT_DOUBLE_EQ(wide.length, 103);
}

TEST(ChartMath, PanningStopsOnePixelPastEitherEnd)
{
    const double first = 100, last = 160, length = 12, global = 60, width = 600; // 0.1 month a pixel
    // The scale is global / width, not length / width. Dragging 50 pixels to the right moves the
    // window 5 months back.
    EXPECT_DOUBLE_EQ(zrchart::pannedStart(130, 50, width, global, first, last, length), 125);
    // Unlimited, this drag would reach 102 - 50 = 52; it stops one pixel, 0.1 month, before the
    // first month.
    EXPECT_DOUBLE_EQ(zrchart::pannedStart(102, 500, width, global, first, last, length), first - 0.1);
    EXPECT_DOUBLE_EQ(zrchart::pannedStart(146, -500, width, global, first, last, length), last - length + 0.1);
}

TEST(ChartMath, SymbolSizesAndVisibleCounts)
{
    const std::pair<int, int> sizes[] = {{0, 0}, {1, 11}, {30, 11}, {31, 7}, {60, 7}, {61, 4}, {190, 4}, {191, 0}};
    for (const auto &[count, size] : sizes)
        EXPECT_EQ(zrchart::symbolSize(count), size) << count;
    // The initial size has its own limits: 0 points give 11 here but 0 above, and 91 points give
    // no symbol where symbolSize still gives 4.
    EXPECT_EQ(zrchart::initialSymbolSize(0), 11);
    EXPECT_EQ(zrchart::initialSymbolSize(50), 7);
    EXPECT_EQ(zrchart::initialSymbolSize(91), 0);
    // The window never shows more points than exist: choice 2 asks for 12, but there are 5.
    EXPECT_EQ(zrchart::visiblePointCount(5, 2, 7), 5);
    EXPECT_EQ(zrchart::visiblePointCount(100, 2, 7), 12);
    EXPECT_EQ(zrchart::visiblePointCount(100, 3, 3), 3);
    EXPECT_EQ(zrchart::visiblePointCount(100, 1, 3), 60);
    EXPECT_EQ(zrchart::visiblePointCount(100, 0, 3), 100);
    // The result is at least 1, also for no points and for more points than pixels, so it can
    // serve as a divisor.
    EXPECT_EQ(zrchart::pixelsPerPoint(600, 0), 1);
    EXPECT_EQ(zrchart::pixelsPerPoint(600, 7), 85);
    EXPECT_EQ(zrchart::pixelsPerPoint(5, 7), 1);
}

TEST(ChartMath, MonthDistancesAndTagTitles)
{
    EXPECT_EQ(zrchart::numberOfMonthBetween(at(2019, 12), at(2020, 1)), 1);
    // The earlier month has to come first; in reverse order the distance is 0, not negative.
    EXPECT_EQ(zrchart::numberOfMonthBetween(at(2020, 3), at(2020, 1)), 0);
    EXPECT_EQ(zrchart::numberOfMonthBetween(at(2021, 1), at(2020, 5)), 0);
    EXPECT_EQ(zrchart::numberOfMonthBetween(at(2018, 11), at(2020, 2)), 15);

    EXPECT_EQ(zrchart::tagListText(QStringLiteral("(Home,Office)"), 40), QStringLiteral("(Home,Office)"));
    const QString longNames = QStringLiteral("(Kitchen,Living room,Garage,Attic,Basement,Garden)");
    // The text has 50 characters. It is cut after 40, in the middle of "Basement", and the ending
    // closes the bracket again.
    EXPECT_EQ(zrchart::tagListText(longNames, 40), longNames.left(40) + QStringLiteral(" ...)"));
}

} // namespace

TEST(ChartMath, MonthLabelsThatWouldTouchAreLeftOut)
{
    // Years apart stay; a month stays only clear of the labels kept around it (6 pixels apart).
    const QList<double> centres{0, 20, 40, 60, 80, 100};
    const QList<double> widths(6, 20);
    const QList<bool> years{true, false, false, false, true, false};
    // Each label reaches 10 to either side of its centre. The one at 20 touches the year at 0 and
    // goes; the one at 40 begins 20 after that year and stays, which in turn removes the one at
    // 60. The last touches the year at 80.
    EXPECT_EQ(zrchart::fittingLabels(centres, widths, years, 6),
              (QList<bool>{true, false, true, false, true, false}));
    // Room enough: everything stays.
    EXPECT_EQ(zrchart::fittingLabels({0, 40, 80}, {20, 20, 20}, {true, false, false}, 6),
              (QList<bool>{true, true, true}));
    // A month just before a year gives way to it.
    EXPECT_EQ(zrchart::fittingLabels({0, 50, 65}, {20, 20, 20}, {true, false, true}, 6),
              (QList<bool>{true, false, true}));
    // Two years side by side: the newer stays.
    EXPECT_EQ(zrchart::fittingLabels({0, 10, 60}, {30, 30, 20}, {true, true, false}, 6),
              (QList<bool>{false, true, true}));
    EXPECT_TRUE(zrchart::fittingLabels({}, {}, {}, 6).isEmpty());
}
