#pragma once
// What the annual chart shows, with no drawing: one bar per calendar year from the value
// snapshots (the year's latest month), the trend years predicted by a straight line, the window
// of bars in sight, the year labels, and the value axis with its labels and range.

#include "Model/ZRChartLog.h"
#include "Model/ZRChartMath.h"
#include "Model/ZRM_ZRLog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

namespace zrannual {

namespace keys {
inline const QString trendLine = QStringLiteral("TrendLine");
inline const QString trendPeriod = QStringLiteral("TrendPeriod");
inline const QString trendPeriodPre = QStringLiteral("TrendPeriodPreKey");
inline const QString maxAnnualYears = QStringLiteral("MaxAnnualYears");
inline const QString showGoal = QStringLiteral("zrShowGoal");
inline const QString goalAmount = QStringLiteral("zrGoalAmount");
} // namespace keys

// The combo boxes' item i means i + 3 years.
inline constexpr int kFirstPeriod = 3;
inline constexpr int kPeriodChoices = 8; // 3 to 10 years

// The trend and window settings, bounded: at least one real year in sight (at most 100), future
// and past periods of 0 to 100 years.
struct Settings
{
    bool useTrendLine = false;
    int trendLinePeriod = 3;    // future years predicted
    int trendLinePeriodPre = 3; // latest years the line is fitted to
    int numberOfVisibleBars = 10;
};
Settings readSettings(const QSettings &settings);
void writeTrendSettings(QSettings &settings, const Settings &values);

// The goal line: shown, and where.
struct Goal
{
    bool shown = false;
    double amount = 0;
};
Goal readGoal(const QSettings &settings);

// The combo box item for a period, and the period corrected for it: below 3 keeps the period and
// selects item 0; beyond the last item falls back to 3.
struct PeriodChoice
{
    int item = 0;
    int period = 3;
};
PeriodChoice periodChoice(int period, int itemCount = kPeriodChoices);

// One bar per year that has a snapshot, oldest first: the snapshot of the year's latest month.
QList<ZRAnnualLog> yearlySeries(const QList<ZRM_ZRLogPtr> &snapshots);

// Appends `futureYears` trend years after the real ones, predicted by a line fitted to the net
// values of the latest `pastYears` (x = the position in the series, so gaps between years do
// not count). A fit to one year predicts NaN.
void appendTrend(QList<ZRAnnualLog> &series, int pastYears, int futureYears);

// The bar slots: the real years in sight, plus the trend years when the trend is on.
int barSlots(const Settings &settings);
// The latest `slotCount` elements of the series, in order.
QList<ZRAnnualLog> visibleWindow(const QList<ZRAnnualLog> &series, int slotCount);

// Every bar of the chart from the snapshots and the settings: the series, then the window.
struct Series
{
    QList<ZRAnnualLog> dataArray;
    QList<ZRAnnualLog> visible;
    int slotCount = 0;
};
Series loadYoYData(const QList<ZRM_ZRLogPtr> &snapshots, const Settings &settings);

// The year labels of the visible bars, and the largest and smallest value the value axis covers
// (the smallest at most 0; values that are not finite count for neither; a shown goal above every
// bar raises the largest).
struct YearAxis
{
    QStringList labels;
    double largest = -99999999.0;
    double smallest = 0;
};
YearAxis yearAxis(const QList<ZRAnnualLog> &visible, const Goal &goal);

// The value axis: labels at multiples of the largest value's fifth cut to its first digit, up to
// 1.1 × the largest and down to the smallest; the range from 1.2 × the lower bound to 1.2 × the
// largest. The step is at least 1, so any value ends the labels; no bar and no goal show 0 to 1.
zrchart::ValueAxis valueAxis(double largest, double smallest);

} // namespace zrannual
