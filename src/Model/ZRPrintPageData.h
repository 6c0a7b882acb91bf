#pragma once
// What the printable chart page shows, with no drawing: the value history of the line chart's
// chart type (as its settings popover stores it), oldest first, each point's changes against the
// point before it, and the page's title and plots.

#include "Model/ZRChartLog.h"
#include "Model/ZRLineChartData.h"

#include <QList>
#include <QString>

class QSettings;
class ZRData;

namespace zrprintpage {

// The changes of a point against the one before it; the percentages are of this point's own
// value, 0 when that is below 1.
struct ChangesItem
{
    double valueZR = 0;
    double valueA = 0;
    double valueL = 0;
    double pZR = 0;
    double pA = 0;
    double pL = 0;
    bool operator==(const ChangesItem &) const = default;
};

// One per point, in the same order (oldest first): the first all 0.
QList<ChangesItem> getChanges(const QList<ZRChartLog> &points);

// The page's settings, read once when it loads.
struct PageSettings
{
    zrlinechart::ChartTypeSettings chartType;
    bool displayChanges = false;
    bool displayPercent = false;
    bool showGoal = false;
    double goalAmount = 0;
    double lineWidth = 3.0;
    bool showArea = true;
};
PageSettings readPageSettings(const QSettings &settings);

// The four line plots of the page.
enum class Plot { Net, Goal, Assets, Liabilities };

struct PlotVisibility
{
    bool net = false;
    bool goal = false;
    bool assets = false;
    bool liabilities = false;
};
PlotVisibility plotVisibility(const PageSettings &settings);

// The points the page plots, oldest first: the values, or with changes displayed each point's
// changes (or percentages) in place of its values, under its own year and month.
QList<ZRChartLog> pagePoints(ZRData &store, const PageSettings &settings);
QList<ZRChartLog> displayedPoints(const QList<ZRChartLog> &points, const PageSettings &settings);

// The value a plot takes from a point (net value, assets, liabilities; the goal's amount).
double plotValue(Plot plot, const PageSettings &settings, const ZRChartLog &point);

// The title, naming the charted item, tags, collection or location by name.
QString pageTitle(ZRData &store, const PageSettings &settings);

} // namespace zrprintpage
