/*
 * Turns value snapshots and stored settings into the numbers an annual bar chart is drawn from.
 * loadYoYData runs the first half: snapshots become one bar per year, trend bars are added behind
 * them, and the tail of that list becomes the visible bars. The second half starts from those
 * visible bars: yearAxis finds their labels and extremes, and valueAxis turns the extremes into
 * steps and a range. Nothing is kept between calls, so a changed setting shows only after the
 * settings are read and the series built again.
 */
#include "Model/ZRAnnualChartData.h"

#include "Model/CurveFit.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <map>

namespace zrannual {

namespace {

constexpr int kMostYears = 100;
// Beyond this many labels below 0 the negative labels take a coarser step of their own.
constexpr double kMostNegativeLabels = 20;

// A missing or non-numeric value gives the fallback, while a number out of range goes to the
// nearest bound: with 1 to 100, a stored 250 reads as 100 and "abc" as the fallback.
int boundedInt(const QSettings &settings, const QString &key, int fallback, int low, int high)
{
    if (!settings.contains(key))
        return fallback;
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

} // namespace

Settings readSettings(const QSettings &settings)
{
    Settings values;
    if (settings.contains(keys::trendLine))
        values.useTrendLine = settings.value(keys::trendLine).toBool();
    values.trendLinePeriod = boundedInt(settings, keys::trendPeriod, 3, 0, kMostYears);
    values.trendLinePeriodPre = boundedInt(settings, keys::trendPeriodPre, 3, 0, kMostYears);
    values.numberOfVisibleBars = boundedInt(settings, keys::maxAnnualYears, 10, 1, kMostYears);
    return values;
}

void writeTrendSettings(QSettings &settings, const Settings &values)
{
    settings.setValue(keys::trendLine, values.useTrendLine);
    settings.setValue(keys::trendPeriod, values.trendLinePeriod);
    settings.setValue(keys::trendPeriodPre, values.trendLinePeriodPre);
    settings.sync();
}

Goal readGoal(const QSettings &settings)
{
    Goal goal;
    if (settings.contains(keys::showGoal))
        goal.shown = settings.value(keys::showGoal).toBool();
    if (settings.contains(keys::goalAmount)) {
        bool ok = false;
        const double amount = settings.value(keys::goalAmount).toDouble(&ok);
        // Texts such as "nan" and "inf" convert with ok set, so finiteness is tested separately; a
        // rejected amount stays 0.
        if (ok && std::isfinite(amount))
            goal.amount = amount;
    }
    return goal;
}

PeriodChoice periodChoice(int period, int itemCount)
{
    if (period < kFirstPeriod)
        return {0, period};
    // With 8 items, period 10 selects item 7, while 11 has no item and becomes item 0 with period
    // 3.
    if (period - kFirstPeriod >= itemCount)
        return {0, kFirstPeriod};
    return {period - kFirstPeriod, period};
}

QList<ZRAnnualLog> yearlySeries(const QList<ZRM_ZRLogPtr> &snapshots)
{
    // The first snapshot of a year stays unless a later one has a greater month.
    std::map<qint64, ZRM_ZRLogPtr> byYear;
    for (const ZRM_ZRLogPtr &log : snapshots) {
        if (!log)
            continue;
        auto [at, inserted] = byYear.try_emplace(log->year.toInt(), log);
        if (!inserted && log->month.toDouble() > at->second->month.toDouble())
            at->second = log;
    }
    QList<ZRAnnualLog> series;
    series.reserve(qsizetype(byYear.size()));
    // The map walks its years in ascending order however the snapshots came; appendTrend reads the
    // last year from the end, and visibleWindow cuts from there.
    for (const auto &[year, log] : byYear) {
        ZRAnnualLog bar;
        bar.year = qint32(year);
        bar.assets = log->assets.toDouble();
        bar.liabilities = log->liabilities.toDouble();
        series.append(bar);
    }
    return series;
}

void appendTrend(QList<ZRAnnualLog> &series, int pastYears, int futureYears)
{
    QList<double> xd, yd;
    for (qsizetype i = 0; i < series.size(); ++i) {
        xd.append(double(i));
        yd.append(series.at(i).netValue());
    }
    CurveFit fit;
    fit.calculateTrend(xd, yd, pastYears);
    // Both are taken before the loop because each append changes them. Four bars ending in 2023
    // hold x 0 to 3, so the first trend bar is x 4, year 2024.
    const qsizetype n = series.size();
    const qint32 lastYear = series.isEmpty() ? 0 : series.last().year;
    for (int k = 0; k < futureYears; ++k) {
        ZRAnnualLog bar;
        bar.isTrendPoint = true;
        bar.assets = fit.getYValueForX(double(n + k));
        bar.year = lastYear + 1 + k;
        series.append(bar);
    }
}

int barSlots(const Settings &settings)
{
    return settings.numberOfVisibleBars + (settings.useTrendLine ? settings.trendLinePeriod : 0);
}

QList<ZRAnnualLog> visibleWindow(const QList<ZRAnnualLog> &series, int slotCount)
{
    // With 20 real years, 3 trend years and 13 slots, the window starts at 10 and shows 10 real
    // years and all 3 trend years.
    const qsizetype start = std::max<qsizetype>(0, series.size() - slotCount);
    return series.mid(start, std::max(0, slotCount));
}

Series loadYoYData(const QList<ZRM_ZRLogPtr> &snapshots, const Settings &settings)
{
    Series result;
    result.dataArray = yearlySeries(snapshots);
    // No year, nothing to predict from: the chart stays empty.
    if (settings.useTrendLine && !result.dataArray.isEmpty())
        appendTrend(result.dataArray, settings.trendLinePeriodPre, settings.trendLinePeriod);
    // Counted from the settings alone, so a short series leaves slotCount above the number of
    // visible bars.
    result.slotCount = barSlots(settings);
    result.visible = visibleWindow(result.dataArray, result.slotCount);
    return result;
}

YearAxis yearAxis(const QList<ZRAnnualLog> &visible, const Goal &goal)
{
    YearAxis axis;
    for (const ZRAnnualLog &bar : visible) {
        // Added before the finite test, so the labels stay one per bar even where a bar has no
        // value.
        axis.labels.append(QString::number(bar.year));
        // A value that is not a number, or a trend past the largest double, has no bar.
        const double value = bar.netValue();
        if (!std::isfinite(value))
            continue;
        axis.largest = std::max(axis.largest, value);
        axis.smallest = std::min(axis.smallest, value);
    }
    if (goal.shown && goal.amount > axis.largest)
        axis.largest = goal.amount;
    return axis;
}

// For 4700 and 0, the fifth is 940 and the step 900, giving labels 900 to 4500. The low bound is a
// tenth of a step below 0, -90, so the range runs from about -108 to 5640.
zrchart::ValueAxis valueAxis(double largest, double smallest)
{
    // An endless value (a broken data file) would never end the labels.
    if (!std::isfinite(largest))
        largest = 0;
    if (!std::isfinite(smallest))
        smallest = 0;
    largest = zrchart::drawnValue(largest);
    smallest = zrchart::drawnValue(smallest);
    const double fifth = std::trunc(largest / 5.0);
    const double interval = zrchart::leadingDigitStep(fifth);
    // Steps of 1 to 9 (largest values below 50) have no whole tenth: a fraction of one serves.
    const double tenth = interval >= 10 ? std::trunc(interval / 10) : interval / 10.0;

    zrchart::ValueAxis axis;
    axis.step = interval;
    // A step of 0 would never carry the label loops past their ends.
    if (interval > 0) {
        // The extra tenth can admit a label above the largest value: 4950 also has step 900, and
        // 5400 fits under 5445.
        const double top = double(1.1f) * largest;
        for (qint64 k = 1; double(k) * interval <= top; ++k)
            axis.labels.append(double(k) * interval);
        if (smallest <= -tenth) {
            double step = interval;
            // For 100 and -5000 the step of 20 would make 250 negative labels; a fifth of 5000
            // gives steps of 1000 and five labels instead.
            if (-smallest / step > kMostNegativeLabels)
                step = zrchart::leadingDigitStep(-smallest / 5.0);
            for (qint64 k = 1; -double(k) * step >= smallest; ++k)
                axis.labels.append(-double(k) * step);
        }
    }
    const double low = smallest < 0 ? smallest : -tenth;
    // Bars stand on 0: the range always reaches it, and never has no length.
    const double high = std::max(largest, 0.0);
    axis.low = 1.2f * low;
    axis.length = 1.2f * (high - low);
    // Written as a negated comparison so that a length that is not a number also takes the 0 to 1
    // range.
    if (!(axis.length > 0)) {
        axis.low = 0;
        axis.length = 1;
    }
    return axis;
}

} // namespace zrannual
