#pragma once
// What the value-history line chart shows, with no drawing: the points of each chart type, the
// value each of its six plots takes from a point, which plots are visible, the titles, and the
// settings that choose all this. The chart widget only hands these to the charting library.

#include "Model/ZRChartLog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QSettings;
class ZRData;

namespace zrlinechart {

// The chart types, as stored under "LnChartType".
enum class ChartType : int { AllItems = 0, OneItem = 1, Tags = 2, Collection = 3, Location = 4 };
inline bool isKnownType(int type) { return type >= 0 && type <= 4; }

// The six plots, in drawing order (later ones over earlier ones).
enum class Plot : int { StackedAssets, StackedLiabilities, Tarnel, Goal, Assets, Liabilities };
inline constexpr std::array<Plot, 6> allPlots{Plot::StackedAssets, Plot::StackedLiabilities, Plot::Tarnel,
                                              Plot::Goal,          Plot::Assets,             Plot::Liabilities};
QString plotIdentifier(Plot plot);
inline bool isBarPlot(Plot plot) { return plot == Plot::StackedAssets || plot == Plot::StackedLiabilities; }

// The settings keys of the line chart and its popovers.
namespace keys {
inline const QString chartType = QStringLiteral("LnChartType");
inline const QString assetCategory = QStringLiteral("LnChartAssetCategory");
inline const QString collection = QStringLiteral("LnChartCollectionKey");
inline const QString location = QStringLiteral("LnChartLocationKey");
inline const QString tagFilter = QStringLiteral("ZRFilterIDArrayKey");
inline const QString displayChanges = QStringLiteral("LnDisplayChanges");
inline const QString displayPercent = QStringLiteral("LnDisplayPercent");
inline const QString showSymbols = QStringLiteral("zrShowSymbols");
inline const QString showArea = QStringLiteral("zrShowArea");
inline const QString lineWidth = QStringLiteral("zrLineWidth");
inline const QString stacked = QStringLiteral("zrStackedChart");
inline const QString dateRange = QStringLiteral("dateRange");
} // namespace keys

// The chart-type settings ("LnChartType", the three IDs and "zrStackedChart").
struct ChartTypeSettings
{
    int chartType = 0;
    QString assetCategoryID;
    QString collectionID;
    QString locationID;
    bool stacked = false;
};
ChartTypeSettings readChartTypeSettings(const QSettings &settings);

// The chart menu's line widths, 1 to 4 points, stored under "zrLineWidth" as a segment index.
inline constexpr int kLineWidthSegments = 4;
// The stored segment index, or -1 when unset or not a number; an index beyond the widths (which
// the menu never writes) is taken as the nearest one.
int lineWidthSegment(const QSettings &settings);
// Line width from "zrLineWidth": index + 1, or `absentWidth` when unset or not a number.
double lineWidthSetting(const QSettings &settings, double absentWidth);

// The all-items points: one per snapshot of the store's oldest-first copy.
QList<ZRChartLog> allItemsPoints(const ZRData &store);
// The points the chart type draws from the store (type 1 draws `itemPoints` instead; its
// tarnel array is the all-items one, as for any type but 2, 3 and 4).
QList<ZRChartLog> requeryData(const ZRData &store, int chartType, const QString &collectionID,
                              const QString &locationID);
// The points a chart type shows: the item's own points for type 1, else requeryData.
QList<ZRChartLog> shownPoints(const ZRData &store, const ChartTypeSettings &settings);

// A point's x: its month index.
inline double xValue(const ZRChartLog &point) { return double(point.year) * 12 + point.month; }
// The y value a plot takes from a point; none where the plot draws nothing.
std::optional<double> plotValue(Plot plot, int chartType, bool stacked, const ZRChartLog &point);

// Which plots show for a chart type.
struct Visibility
{
    bool tarnel = false;
    bool goal = false;
    bool assets = false;
    bool liabilities = false;
    bool stackedAssets = false;
    bool stackedLiabilities = false;
    bool of(Plot plot) const;
};
Visibility visibility(int chartType, bool stacked);

// The names a title carries.
struct TitleNames
{
    QString itemName;
    QString collectionName;
    QString locationName;
    QString tagList; // "(A,B)", already cut
};
// The title after a data load, and after a change of chart type (two wordings, both kept);
// none for an unknown type (the title stays).
std::optional<QString> titleAfterLoad(int chartType, const TitleNames &names);
std::optional<QString> titleAfterSwitch(int chartType, const TitleNames &names);
TitleNames titleNames(const ZRData &store, const ChartTypeSettings &settings, const QStringList &tagIDs);

// Annotation amount of a clicked point: the amount and the colour (r, g, b).
struct Annotation
{
    double amount = 0;
    double red = 1, green = 1, blue = 1;
};
Annotation annotationFor(Plot plot, int chartType, const ZRChartLog &point);

// The index of the point nearest `x` (a month index); -1 for no points.
int nearestIndex(const QList<ZRChartLog> &points, double x);

} // namespace zrlinechart
