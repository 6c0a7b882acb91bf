/*
 * Turns the stored history of an inventory into what a line chart draws: the points, the value of
 * a plot at a point, which plots show, titles, and the label for a picked point. Saved settings
 * are read first into a ChartTypeSettings, whose chart type then decides which logs shownPoints
 * fetches from the store. The other functions take that same type as a plain int, so a number that
 * matches no ChartType can reach them and falls to their defaults. Nothing here keeps state
 * between calls; the store and the settings are only read.
 */
#include "Model/ZRLineChartData.h"

#include "Model/ZRChartMath.h"
#include "Model/ZRData.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace zrlinechart {

// A Plot value outside the listed cases gives a null string, from the return after the switch.
QString plotIdentifier(Plot plot)
{
    switch (plot) {
    case Plot::StackedAssets:
        return QStringLiteral("ZRSTACKED_ASSETS");
    case Plot::StackedLiabilities:
        return QStringLiteral("ZRSTACKED_LIAB");
    case Plot::Tarnel:
        return QStringLiteral("TARNEL");
    case Plot::Goal:
        return QStringLiteral("GOAL");
    case Plot::Assets:
        return QStringLiteral("ASSETS");
    case Plot::Liabilities:
        return QStringLiteral("LIABILITIES");
    }
    return QString();
}

ChartTypeSettings readChartTypeSettings(const QSettings &settings)
{
    ChartTypeSettings read;
    // An absent value and one that doesn't convert to a number both give 0. No range check
    // follows, so the functions that take the type must cope with an unknown one.
    read.chartType = settings.value(keys::chartType, 0).toInt();
    read.assetCategoryID = settings.value(keys::assetCategory).toString();
    read.collectionID = settings.value(keys::collection).toString();
    read.locationID = settings.value(keys::location).toString();
    read.stacked = settings.value(keys::stacked, false).toBool();
    return read;
}

// Gives a segment from 0 to kLineWidthSegments - 1, pulling a stored number outside that range to
// the nearer end. An absent or unreadable setting gives -1, which the clamp can never produce, so
// callers can tell it from segment 0.
int lineWidthSegment(const QSettings &settings)
{
    bool ok = false;
    const int segment = settings.value(keys::lineWidth).toInt(&ok);
    return ok ? std::clamp(segment, 0, kLineWidthSegments - 1) : -1;
}

double lineWidthSetting(const QSettings &settings, double absentWidth)
{
    const int segment = lineWidthSegment(settings);
    // Segments count from 0 and widths from 1: a stored 0 draws at width 1.0, a stored 2 at 3.0 if
    // there are that many segments.
    return segment < 0 ? absentWidth : double(segment + 1);
}

QList<ZRChartLog> allItemsPoints(const ZRData &store)
{
    QList<ZRChartLog> points;
    points.reserve(store.chartZrLogArray.size());
    // Null entries are skipped, so an index into the result need not match one into
    // chartZrLogArray.
    for (const auto &log : store.chartZrLogArray)
        if (log)
            points.append(ZRChartLog::initWithZRLog(*log));
    return points;
}

// The two IDs matter only for their own chart type. OneItem has no case here and would get the
// points of all items, so shownPoints handles it before calling.
QList<ZRChartLog> requeryData(const ZRData &store, int chartType, const QString &collectionID,
                              const QString &locationID)
{
    switch (chartType) {
    case int(ChartType::Location):
        return store.arrayOfLocationItemLogs(locationID);
    case int(ChartType::Collection):
        return store.arrayOfCollectionItemLogs(collectionID);
    case int(ChartType::Tags):
        return store.arrayOfTaggedCategoryLogs();
    default:
        return allItemsPoints(store);
    }
}

QList<ZRChartLog> shownPoints(const ZRData &store, const ChartTypeSettings &settings)
{
    if (settings.chartType == int(ChartType::OneItem))
        return store.arrayOfAssetLogsFor(settings.assetCategoryID);
    return requeryData(store, settings.chartType, settings.collectionID, settings.locationID);
}

// None means the plot has no point for this chart type, while 0.0 is a real point on the zero
// line; merging the two would draw lines that should be absent.
static std::optional<double> rawPlotValue(Plot plot, int chartType, bool stacked, const ZRChartLog &point)
{
    const bool summed = chartType == int(ChartType::AllItems) || chartType == int(ChartType::Tags) ||
                        chartType == int(ChartType::Collection) || chartType == int(ChartType::Location);
    switch (plot) {
    case Plot::Tarnel:
        if (summed)
            return point.zr;
        return std::nullopt;
    case Plot::StackedAssets:
        if (chartType == int(ChartType::AllItems) && stacked)
            return point.assets;
        return std::nullopt;
    case Plot::StackedLiabilities:
        // Negated so that liabilities are plotted on the other side of zero from assets: 300 owed
        // is plotted at -300. annotationFor gives the same amount without the minus.
        if (chartType == int(ChartType::AllItems) && stacked)
            return -point.liabilities;
        return std::nullopt;
    case Plot::Assets:
        // Only a single item's chart puts the item's value on this plot; with another type the
        // line stays flat at 0.
        return chartType == int(ChartType::OneItem) ? point.zr : 0.0;
    case Plot::Liabilities:
    case Plot::Goal:
        return 0.0;
    }
    return std::nullopt;
}

std::optional<double> plotValue(Plot plot, int chartType, bool stacked, const ZRChartLog &point)
{
    // The value axis reaches no further than the largest drawn size: a point beyond it (a value
    // near the largest number) is drawn at that size, on the chart, not far above the plot area.
    const std::optional<double> value = rawPlotValue(plot, chartType, stacked, point);
    // None is passed on as it is, so a missing point doesn't turn into a drawn zero.
    return value ? std::optional<double>(zrchart::drawnValue(*value)) : std::nullopt;
}

bool Visibility::of(Plot plot) const
{
    switch (plot) {
    case Plot::Tarnel:
        return tarnel;
    case Plot::Goal:
        return goal;
    case Plot::Assets:
        return assets;
    case Plot::Liabilities:
        return liabilities;
    case Plot::StackedAssets:
        return stackedAssets;
    case Plot::StackedLiabilities:
        return stackedLiabilities;
    }
    return false;
}

// The stacked plots follow `stacked` in the summed types, but a single item's chart leaves them as
// Visibility sets them, whatever `stacked` says.
Visibility visibility(int chartType, bool stacked)
{
    Visibility shown;
    switch (chartType) {
    case int(ChartType::AllItems):
    case int(ChartType::Tags):
        shown.tarnel = true;
        shown.stackedAssets = shown.stackedLiabilities = stacked;
        break;
    case int(ChartType::Collection):
    case int(ChartType::Location):
        // The assets line runs along 0 under the sums.
        shown.tarnel = true;
        shown.stackedAssets = shown.stackedLiabilities = stacked;
        shown.assets = true;
        break;
    case int(ChartType::OneItem):
        shown.assets = true;
        break;
    default:
        break;
    }
    // Set after the switch, so it is decided for unknown types too: the goal shows for AllItems
    // alone.
    shown.goal = chartType == int(ChartType::AllItems);
    return shown;
}

// An unknown type gives none rather than an empty title, so the caller can tell "no title for
// this" from a title with an empty name.
std::optional<QString> titleAfterLoad(int chartType, const TitleNames &names)
{
    switch (chartType) {
    case int(ChartType::AllItems):
        return zrText("Inventory value history");
    case int(ChartType::OneItem):
        return zrText("Item value history- %1").arg(names.itemName);
    case int(ChartType::Tags):
        return QStringLiteral("Tags history: %1").arg(names.tagList);
    case int(ChartType::Collection):
        return QStringLiteral("Collection value history - %1").arg(names.collectionName);
    case int(ChartType::Location):
        return QStringLiteral("Location value history - %1").arg(names.locationName);
    default:
        return std::nullopt;
    }
}

// Only the item and tag titles are worded differently after a switch; the other types, unknown
// ones included, get their answer from titleAfterLoad.
std::optional<QString> titleAfterSwitch(int chartType, const TitleNames &names)
{
    switch (chartType) {
    case int(ChartType::OneItem):
        return zrText("Inventory item history - %1").arg(names.itemName);
    case int(ChartType::Tags):
        return QStringLiteral("Tags value history: %1").arg(names.tagList);
    default:
        return titleAfterLoad(chartType, names);
    }
}

TitleNames titleNames(const ZRData &store, const ChartTypeSettings &settings, const QStringList &tagIDs)
{
    TitleNames names;
    names.itemName = store.getInventoryItemNameFromID(settings.assetCategoryID);
    // A collection or location that isn't found leaves its name as TitleNames sets it, and the
    // title is still built around that.
    if (const auto collection = store.getCollectionFromID(settings.collectionID))
        names.collectionName = collection->name;
    if (const auto location = store.getLocationFromID(settings.locationID))
        names.locationName = location->name;
    names.tagList = zrchart::tagListText(store.getTagNames(tagIDs), 40);
    return names;
}

// The first number is the amount to show, the other three its colour. The stacked plots are
// answered before the chart type is looked at, so their amounts don't depend on it; the rest need
// a known type and otherwise get the white zero.
Annotation annotationFor(Plot plot, int chartType, const ZRChartLog &point)
{
    constexpr Annotation white{0, 1, 1, 1};
    const Annotation tarnel{point.zr, 0.28, 0.66, 0.99};
    switch (plot) {
    case Plot::StackedAssets:
        return {point.assets, 0.35, 0.75, 0.2};
    case Plot::StackedLiabilities:
        return {point.liabilities, 1.0, 0.15, 0.32};
    default:
        break;
    }
    if (chartType == int(ChartType::OneItem)) {
        // A single item's amount is in `zr`, so both plots take it from there and differ in colour
        // only.
        if (plot == Plot::Assets)
            return {point.zr, 0.35, 0.75, 0.2};
        if (plot == Plot::Liabilities)
            return {point.zr, 1.0, 0.15, 0.32};
        return white;
    }
    if (!isKnownType(chartType))
        return white;
    switch (plot) {
    case Plot::Tarnel:
        return tarnel;
    case Plot::Assets:
        return {point.assets, 0.35, 0.75, 0.2};
    case Plot::Liabilities:
        return {point.liabilities, 1.0, 0.15, 0.32};
    default:
        return white;
    }
}

// Compares all points, so they need not be sorted by x. Returns -1 for an empty list, which must
// be checked before indexing.
int nearestIndex(const QList<ZRChartLog> &points, double x)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < points.size(); ++i) {
        const double distance = std::abs(xValue(points.at(i)) - x);
        // The strict comparison keeps the earlier of two equally near points: with x values 10 and
        // 20, a pick at 15 gives index 0.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace zrlinechart
