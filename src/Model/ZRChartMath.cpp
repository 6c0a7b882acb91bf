/*
 * Works out chart geometry from plain numbers and point lists and keeps no state between calls.
 * Both value axes cap their extremes with drawnValue, take a step from leadingDigitStep and
 * collect labels at its multiples, so a step of 0 must be caught before either loop. The month
 * functions work on month indexes: monthWindow places a window and pannedStart moves it.
 */
#include "Model/ZRChartMath.h"

#include "Model/ZRDateUtilities.h"
#include "Model/ZRStringUtilities.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zrchart {

double leadingDigitStep(double value)
{
    if (!std::isfinite(value) || value < 1)
        return 0;
    // The decimal digits of the whole part: the first kept, every further one made 0.
    const QString digits = QString::number(std::trunc(value), 'f', 0);
    // Working on the text avoids an integer overflow: 678.9 becomes "678", then "6" and "00",
    // giving 600.
    return QString(digits.at(0) + QString(digits.size() - 1, QLatin1Char('0'))).toDouble();
}

std::optional<ValueAxis> lineValueAxis(double maximum, double minimum)
{
    // An endless value (a broken data file) has no step.
    if (!std::isfinite(maximum) || !std::isfinite(minimum))
        return std::nullopt;
    maximum = drawnValue(maximum);
    minimum = drawnValue(minimum);
    double base = 0;
    // With a maximum of 9000 and a minimum of -3000 the base is 9000, the step 3000, and the
    // labels 3000, 6000, 9000 and -3000.
    if (std::abs(maximum) > std::abs(minimum)) {
        base = std::abs(maximum);
    } else {
        // With a minimum of -4000 and a maximum of 0, the maximum is raised to 200, a twentieth of
        // 4000; 20 is the floor.
        base = std::abs(minimum);
        // A chart of only negative or zero values keeps a band above 0.
        maximum = std::max({20.0, std::abs(minimum) / 20.0, maximum});
    }
    // The step is at least a tenth of a third of the largest size, so there are few labels, however
    // large the values (in doubles: beyond the 64-bit range as well).
    const double step = leadingDigitStep(base / 3.0);
    const double increment = step / 10.0;
    // The step is either 0 or at least 1, so this turns away just a base below 3. With a step of 0
    // the label loop would not end.
    if (increment < 0.01)
        return std::nullopt;

    ValueAxis axis;
    axis.step = step;
    // Labels stand at the multiples of the step above 0 up to 1.1 × the maximum and down to the
    // minimum; counting multiples keeps the loop exact and finite.
    for (qint64 k = 1; double(k) * step <= 1.1 * maximum; ++k)
        axis.labels.append(double(k) * step);
    if (minimum <= -increment)
        for (qint64 k = 1; -double(k) * step >= minimum; ++k)
            axis.labels.append(-double(k) * step);
    // Without negative values a tenth of a step stays visible below 0. For 9000 and 0 that is
    // -300, so the axis starts at -360 and its length of 11160 takes it up to 10800, which is 1.2
    // times the maximum.
    const double low = minimum < 0 ? minimum : -increment;
    axis.low = 1.2 * low;
    axis.length = 1.2 * (maximum - low);
    return axis;
}

ValueAxis barValueAxis(double maximum, double minimum)
{
    maximum = drawnValue(maximum);
    minimum = drawnValue(minimum);
    // A step of a quarter of the largest bar: a handful of labels however large it is; none for
    // an endless value.
    const double step = leadingDigitStep(0.25 * maximum);
    // Half a step is the band below 0 when no bar is negative. A largest bar of 1000 gives a step
    // of 200 and a band of 100, so the axis runs from -120 to 1200.
    const double halfStep = std::trunc(step / 2);
    ValueAxis axis;
    axis.step = step;
    const double top = double(1.1f) * maximum;
    // A step of 0, from a maximum below 4 or one that is not finite, must skip the loop, which
    // would otherwise never pass the top.
    if (step > 0)
        for (qint64 k = 1; double(k) * step <= top; ++k)
            axis.labels.append(double(k) * step);
    const double base = minimum < 0 ? minimum : -halfStep;
    axis.low = 1.2 * base;
    axis.length = 1.2 * (maximum - base);
    return axis;
}

ValueExtent lineValueExtent(const QList<ZRChartLog> &points, bool showAssets, bool stacked)
{
    ValueExtent extent;
    // The running value is the first argument on purpose: a NaN compares false, so std::max and
    // std::min keep what they had.
    auto take = [&extent](double value) {
        extent.maximum = std::max(extent.maximum, value);
        extent.minimum = std::min(extent.minimum, value);
    };
    for (const ZRChartLog &point : points) {
        if (showAssets) {
            take(point.assets);
            take(point.liabilities);
        } else if (stacked) {
            take(point.assets);
            // Stacked liabilities hang below 0, so they widen the minimum; showAssets takes
            // precedence when both flags are set.
            take(-point.liabilities);
        } else {
            take(point.zr);
        }
    }
    return extent;
}

QStringList monthAxisLabels(const QList<ZRChartLog> &points)
{
    QStringList labels;
    const qsizetype count = points.size();
    int lastYear = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const ZRChartLog &point = points.at(i);
        // Each point is compared just with the year last written, so the list must be in time
        // order or years repeat. Twenty points from November 2023 give 2023, empty, 2024, empty,
        // then March's name.
        if (point.year != lastYear) {
            labels.append(QString::number(point.year));
            lastYear = point.year;
        } else if (count <= 16 || (count <= 31 && i % 2 == 0)) {
            labels.append(zrdate::monthLabel(zrdate::dateWithYear(point.year, point.month), QLocale::ShortFormat));
        } else {
            labels.append(QString());
        }
    }
    return labels;
}

QList<bool> fittingLabels(const QList<double> &centres, const QList<double> &widths, const QList<bool> &isYear,
                          double gap)
{
    const qsizetype count = std::min({centres.size(), widths.size(), isYear.size()});
    QList<bool> kept(count, false);
    auto apart = [&](qsizetype a, qsizetype b) {
        // Centres must be half of both widths plus the gap apart: widths 30 and 20 with a gap of 4
        // need 29 pixels.
        return std::abs(centres.at(a) - centres.at(b)) >= (widths.at(a) + widths.at(b)) / 2 + gap;
    };
    // Years first, from the newest: a year too close to the next one kept gives way to it.
    qsizetype nextKept = -1;
    // With years at 0, 25 and 60, each 30 wide, and a gap of 4, the needed distance is 34: 60 and
    // 25 stay, 0 is dropped.
    for (qsizetype i = count - 1; i >= 0; --i)
        if (isYear.at(i) && (nextKept < 0 || apart(i, nextKept))) {
            kept[i] = true;
            nextKept = i;
        }
    qsizetype previous = -1; // the last label kept left of i
    for (qsizetype i = 0; i < count; ++i) {
        if (kept.at(i)) {
            previous = i;
            continue;
        }
        qsizetype nextYear = i + 1;
        while (nextYear < count && !kept.at(nextYear))
            ++nextYear;
        // To the right of i only years are kept so far, so a month never pushes out a year. A year
        // dropped in the first pass fails again here, against the same neighbour.
        if ((previous < 0 || apart(previous, i)) && (nextYear >= count || apart(i, nextYear))) {
            kept[i] = true;
            previous = i;
        }
    }
    return kept;
}

double windowLength(int timeScale, double first, double last, int currentMonth)
{
    switch (timeScale) {
    case 3:
        return currentMonth;
    case 2:
        return 12;
    case 1:
        return 60;
    default:
        return last - first;
    }
}

MonthWindow monthWindow(int timeScale, double first, double last, int currentMonth)
{
    const double length = windowLength(timeScale, first, last, currentMonth);
    double start = last - length;
    if (timeScale == 3)
        start = std::trunc(start);
    if (start < first)
        start = first;
    // This must follow the clamp to the first point. With points from 100 to 110 and a length of
    // 12, the start goes 98, 100 and back to 98: a short history keeps the full length and ends at
    // the newest month.
    if (start + length > last)
        start = last - length;
    return {start, length};
}

MonthWindow widened(const MonthWindow &range, double factor)
{
    const double middle = range.start + range.length / 2.0;
    const double length = range.length * factor;
    return {middle - length / 2.0, length};
}

double pannedStart(double start, double dx, double viewWidth, double globalLength, double first, double last,
                   double length)
{
    if (viewWidth <= 0 || globalLength <= 0)
        return start;
    // Dragging right shows earlier months: 12 months over 600 pixels make 50 pixels a month, so a
    // dx of 100 moves the start back by 2.
    const double monthsMoved = dx / (viewWidth / globalLength);
    const double onePixel = globalLength / viewWidth;
    double next = start - monthsMoved;
    if (next < first)
        next = first - onePixel;
    // Checked last, so when the window is longer than the history, the newest end decides the
    // position.
    if (next + length > last)
        next = last - length + onePixel;
    return next;
}

int visiblePointCount(int pointCount, int timeScale, int currentMonth)
{
    // Counts one point per month, so with months missing from the data it can exceed the points
    // really in the window.
    switch (timeScale) {
    case 3:
        return std::min(currentMonth, pointCount);
    case 2:
        return std::min(12, pointCount);
    case 1:
        return std::min(60, pointCount);
    default:
        return pointCount;
    }
}

int symbolSize(int visibleCount, int low, int medium, int high)
{
    if (visibleCount >= 1 && visibleCount <= low)
        return 11;
    if (visibleCount > low && visibleCount <= medium)
        return 7;
    if (visibleCount > medium && visibleCount <= high)
        return 4;
    // A count of 0 or less matches no range and ends here as well.
    return 0;
}

int initialSymbolSize(int pointCount)
{
    // The limits are tighter than symbolSize's defaults: 55 points give 4 here and 7 there.
    if (pointCount <= 30)
        return 11;
    if (pointCount <= 50)
        return 7;
    if (pointCount <= 90)
        return 4;
    return 0;
}

int pixelsPerPoint(int plotWidth, int visibleCount)
{
    if (visibleCount < 1)
        return 1;
    // Whole pixels, rounded down: 800 over 60 points gives 13, and 500 over 900 is raised from 0
    // to 1.
    return std::max(1, plotWidth / visibleCount);
}

int numberOfMonthBetween(const ZRChartLog &from, const ZRChartLog &to)
{
    if (from.year > to.year)
        return 0;
    if (from.year == to.year)
        return std::max(0, to.month - from.month);
    // November 2023 to February 2024 is 12 + 2 - 11 = 3.
    return 12 * (to.year - from.year) + to.month - from.month;
}

QString tagListText(const QString &names, int maximumLength)
{
    if (names.size() <= maximumLength)
        return names;
    // The closing text comes on top of maximumLength, so a cut result can be up to five characters
    // longer than the limit.
    return zrstring::leftWhole(names, maximumLength) + QStringLiteral(" ...)");
}

} // namespace zrchart
