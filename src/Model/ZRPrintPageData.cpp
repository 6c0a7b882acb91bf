/*
 * Turns the stored chart settings and the store's value history into the numbers and the title of
 * the printed page. The settings are read once into a PageSettings, and the visibility, points,
 * plot values and title are all worked out from that struct, so they agree as long as the caller
 * passes the same one. Points run from pagePoints through displayedPoints, which may put changes
 * in place of values, to plotValue, which picks one number per plot. pagePoints and the group
 * titles take the store lock themselves.
 */
#include "Model/ZRPrintPageData.h"

#include "Model/ZRChartMath.h"
#include "Model/ZRData.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSettings>

namespace zrprintpage {

using zrlinechart::ChartType;

QList<ChangesItem> getChanges(const QList<ZRChartLog> &points)
{
    QList<ChangesItem> changes;
    changes.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        ChangesItem item;
        if (i > 0) {
            const ZRChartLog &now = points.at(i);
            const ZRChartLog &before = points.at(i - 1);
            item.valueZR = now.zr - before.zr;
            item.valueA = now.assets - before.assets;
            item.valueL = now.liabilities - before.liabilities;
            // The divisor is the newer value: a rise from 200 to 250 gives 50 * 100 / 250 = 20
            // percent, not 25. The check against 1 also keeps zero and negative values out of the
            // division.
            item.pZR = now.zr >= 1.0 ? item.valueZR * 100 / now.zr : 0;
            item.pA = now.assets >= 1.0 ? item.valueA * 100 / now.assets : 0;
            item.pL = now.liabilities >= 1.0 ? item.valueL * 100 / now.liabilities : 0;
        }
        changes.append(item);
    }
    return changes;
}

PageSettings readPageSettings(const QSettings &settings)
{
    namespace keys = zrlinechart::keys;
    PageSettings page;
    page.chartType = zrlinechart::readChartTypeSettings(settings);
    page.displayChanges = settings.value(keys::displayChanges, false).toBool();
    page.displayPercent = settings.value(keys::displayPercent, false).toBool();
    page.showGoal = settings.value(QStringLiteral("zrShowGoal"), false).toBool();
    // Only a stored 1 selects the plain amount; an absent key, text that is no number or another
    // value selects the age-based one.
    const bool amountGoal = settings.value(QStringLiteral("ZRGoalTypeKey"), 0).toInt() == 1;
    page.goalAmount =
        settings.value(amountGoal ? QStringLiteral("zrGoalAmount") : QStringLiteral("zrGoalAgeAmount"), 0.0).toDouble();
    page.lineWidth = zrlinechart::lineWidthSetting(settings, 3.0);
    page.showArea = settings.value(keys::showArea, true).toBool();
    return page;
}

PlotVisibility plotVisibility(const PageSettings &settings)
{
    PlotVisibility shown;
    switch (settings.chartType.chartType) {
    case int(ChartType::AllItems):
        // The stacked setting shows assets and liabilities as lines: the page draws no bars.
        shown.net = true;
        shown.assets = shown.liabilities = settings.chartType.stacked;
        // The goal is an absolute amount, so it has no place on a page whose points carry changes.
        shown.goal = settings.showGoal && !settings.displayChanges;
        break;
    case int(ChartType::OneItem):
        shown.assets = true;
        break;
    case int(ChartType::Tags):
    case int(ChartType::Collection):
    case int(ChartType::Location):
        shown.net = true;
        break;
    default:
        break;
    }
    return shown;
}

QList<ZRChartLog> pagePoints(ZRData &store, const PageSettings &settings)
{
    // Held until the return, so the points are gathered from one state of the store.
    QMutexLocker locker(&store.storeLock());
    return zrlinechart::shownPoints(store, settings.chartType);
}

QList<ZRChartLog> displayedPoints(const QList<ZRChartLog> &points, const PageSettings &settings)
{
    if (!settings.displayChanges)
        return points;
    const QList<ChangesItem> changes = getChanges(points);
    QList<ZRChartLog> shown;
    shown.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        // getChanges gives exactly one entry per point, which makes the shared index valid.
        const ChangesItem &change = changes.at(i);
        ZRChartLog point;
        point.year = points.at(i).year;
        point.month = points.at(i).month;
        point.zr = settings.displayPercent ? change.pZR : change.valueZR;
        point.assets = settings.displayPercent ? change.pA : change.valueA;
        point.liabilities = settings.displayPercent ? change.pL : change.valueL;
        shown.append(point);
    }
    return shown;
}

// One item's value is still found in zr after displayedPoints, which writes the change of zr back
// into zr.
static double rawPlotValue(Plot plot, const PageSettings &settings, const ZRChartLog &point)
{
    switch (plot) {
    case Plot::Net:
        return point.zr;
    case Plot::Goal:
        return settings.goalAmount;
    case Plot::Assets:
        // One item's points carry its value in zr.
        return settings.chartType.chartType == int(ChartType::OneItem) ? point.zr : point.assets;
    case Plot::Liabilities:
        return point.liabilities;
    }
    return 0;
}

double plotValue(Plot plot, const PageSettings &settings, const ZRChartLog &point)
{
    // Drawn at most at the size the value axis reaches, as on screen.
    return zrchart::drawnValue(rawPlotValue(plot, settings, point));
}

QString pageTitle(ZRData &store, const PageSettings &settings)
{
    const auto &type = settings.chartType;
    switch (type.chartType) {
    case int(ChartType::AllItems):
        return type.stacked ? zrText("Assets/Liabilities History")
                            : zrText("Inventory Value History");
    case int(ChartType::OneItem):
        return zrText("Asset Category History - %1")
            .arg(store.getInventoryItemNameFromID(type.assetCategoryID));
    default: {
        // Tags, collections and locations share this branch. The lock covers the name lookup, and
        // a type without a title gives an empty string.
        QMutexLocker locker(&store.storeLock());
        const zrlinechart::TitleNames names = zrlinechart::titleNames(store, type, store.selectedTagIDs);
        return zrlinechart::titleAfterLoad(type.chartType, names).value_or(QString());
    }
    }
}

} // namespace zrprintpage
