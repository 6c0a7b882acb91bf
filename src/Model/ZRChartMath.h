#pragma once
// The numbers behind the value charts, with no drawing: where the value axis puts its labels and
// how far it reaches, which months get a label, the visible month window of a time scale, how far
// a drag may pan it, and how large the point symbols are. x is a month index, year × 12 + month.

#include "Model/ZRChartLog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zrchart {

// A month index: consecutive months are one apart.
inline qint64 monthIndex(int year, int month) { return qint64(year) * 12 + month; }
inline qint64 monthIndex(const ZRChartLog &point) { return monthIndex(point.year, point.month); }

// The first digit of the whole part followed by zeros, also beyond the 64-bit range: 12345 gives
// 10000, 678 gives 600, 4.1e18 gives 4e18, 3.3e299 gives 3e299; 0 for values below 1 and for
// values that are not finite.
double leadingDigitStep(double value);

// The largest size a chart draws and lays its value axis for. The axis reaches 1.2 times past
// its values, and its labels run up to 1.1 times the largest: near the largest double both would
// pass it, the range would have no end and the labels would never stop. Larger values (a number
// typed with some 300 digits) are drawn at this size; values that are not finite stay as they are.
inline constexpr double kMostDrawnValue = 1e307;
inline double drawnValue(double value)
{
    return std::isfinite(value) ? std::clamp(value, -kMostDrawnValue, kMostDrawnValue) : value;
}

// A value axis: labels at multiples of `step`, the visible value range from `low` over `length`.
struct ValueAxis
{
    double step = 0;
    QList<double> labels;
    double low = 0;
    double length = 0;
    double high() const { return low + length; }
};

// The line chart's value axis for the running maximum and minimum (minimum at most 0). None when
// the values are too small for a step (the chart keeps its ranges).
std::optional<ValueAxis> lineValueAxis(double maximum, double minimum);

// The comparison bar charts' value axis for the largest and smallest bar (smallest at most 0).
// A step of 0 gives no labels.
ValueAxis barValueAxis(double maximum, double minimum);

// The running maximum and minimum of the line chart's points: the net value, or with
// `showAssets` assets and liabilities, or with `stacked` the assets and the negated liabilities.
struct ValueExtent
{
    double maximum = -99999999.0;
    double minimum = 0;
};
ValueExtent lineValueExtent(const QList<ZRChartLog> &points, bool showAssets, bool stacked);

// The label of each point on the month axis: the year where a new year starts, else the month's
// short name (every point up to 16 points, every even point up to 31, none beyond); empty text
// for a point without a label.
QStringList monthAxisLabels(const QList<ZRChartLog> &points);

// Which of the month axis's labels fit on it without touching a neighbour: labels at `centres`
// (pixels, ascending) `widths` wide, kept `gap` pixels apart. Year labels (`isYear`) come first,
// the newest first (an older year too close to it is left out); a month label stays only clear of
// the labels kept around it.
QList<bool> fittingLabels(const QList<double> &centres, const QList<double> &widths, const QList<bool> &isYear,
                          double gap);

// The visible month window of a time scale (0 all, 1 five years, 2 twelve months, 3 this year):
// it ends at the newest month and is `length` months long.
struct MonthWindow
{
    double start = 0;
    double length = 0;
};
double windowLength(int timeScale, double first, double last, int currentMonth);
MonthWindow monthWindow(int timeScale, double first, double last, int currentMonth);

// A range widened by `factor` about its middle.
MonthWindow widened(const MonthWindow &range, double factor);

// The window start after a drag of `dx` view points over a view `viewWidth` wide showing
// `globalLength` months: never more than one pixel's worth of months before the first point or
// after the newest.
double pannedStart(double start, double dx, double viewWidth, double globalLength, double first, double last,
                   double length);

// Points in sight for a time scale, and the symbol size for that many: 11 up to `low`, 7 up to
// `medium`, 4 up to `high`, else 0 (not drawn).
int visiblePointCount(int pointCount, int timeScale, int currentMonth);
int symbolSize(int visibleCount, int low = 30, int medium = 60, int high = 190);
// The size used before the first data load, from the point count alone.
int initialSymbolSize(int pointCount);
int pixelsPerPoint(int plotWidth, int visibleCount);

// Calendar months from `from` to `to`; 0 when `to` is earlier.
int numberOfMonthBetween(const ZRChartLog &from, const ZRChartLog &to);

// The title's tag list "(A,B)", cut to `maximumLength` characters and closed with " ...)".
QString tagListText(const QString &names, int maximumLength);

} // namespace zrchart
