// Value snapshots: creating one, the one-per-month test, and the chart series built from them.

#include "Model/ZRData.h"
#include "Model/ZRMoney.h"
#include "Model/ZRStoreMatching.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

using zrstore::containsText;
using zrstore::sameText;

namespace {

// Diagnostics of the summed series; off unless enabled (QT_LOGGING_RULES="kavlo.store.series.debug=true").
Q_LOGGING_CATEGORY(lcSeries, "kavlo.store.series", QtInfoMsg)

// The snapshots' sum of the member items' values, one point per snapshot, oldest first.
QList<ZRChartLog> summedSeries(const ZRM_Model *model, const QSet<QString> &members,
                               const std::function<void(const ZRChartLog &)> &log = {})
{
    QList<ZRChartLog> points;
    if (!model)
        return points;
    const auto &snapshots = model->zrLogArray;
    // Walks from the last snapshot to the first, so the points come in the reverse of the stored
    // order: March, February, January becomes January, February, March.
    for (qsizetype i = snapshots.size() - 1; i >= 0; --i) {
        const auto &snapshot = snapshots.at(i);
        if (!snapshot)
            continue;
        // Starts anew for each snapshot. One that holds no member's value still gives a point,
        // with a total of 0, so the series has no gaps where a snapshot exists.
        ZRMoneySum sum;
        for (const auto &value : snapshot->assetLogs)
            if (value && !value->categoryID.isNull() && members.contains(value->categoryID))
                sum += value->value.toDouble();
        ZRChartLog point;
        point.year = static_cast<qint32>(snapshot->year.toInt());
        point.month = static_cast<qint32>(snapshot->month.toInt());
        point.assets = sum.total();
        // Only item values are summed, so liabilities are 0 and `zr` equals the assets.
        point.liabilities = 0;
        point.zr = point.assets - point.liabilities;
        // The default `log` is an empty std::function, and calling that would throw.
        if (log)
            log(point);
        points.append(point);
    }
    return points;
}

// Collects the IDs of the items `match` accepts. `match` is called only with an existing item that
// has an ID, so it needs no null tests of its own.
template<class Match>
QSet<QString> memberIDs(const ZRM_Model *model, Match match)
{
    QSet<QString> IDs;
    if (!model)
        return IDs;
    for (const auto &item : model->assetscat)
        if (item && !item->ID.isNull() && match(*item))
            IDs.insert(item->ID);
    return IDs;
}

} // namespace

// Unlike the other inserts, this gives the snapshot no ID and doesn't make a missing list: with a
// null list the snapshot is returned but not stored. The caller sets year and month.
ZRM_ZRLogPtr ZRData::insertNewZRLog()
{
    auto snapshot = std::make_shared<ZRM_ZRLog>();
    if (appData && !appData->zrLogArray.isNull())
        appData->zrLogArray.append(snapshot);
    return snapshot;
}

// Year and month must match in the same snapshot: with only March 2023 stored, March 2024 is still
// free.
bool ZRData::haveZRLogWithYear(int year, int month) const
{
    if (!appData)
        return false;
    for (const auto &snapshot : appData->zrLogArray)
        if (snapshot && snapshot->year.toInt() == year && snapshot->month.toInt() == month)
            return true;
    return false;
}

// Gives at most one record per snapshot, in stored order. Snapshots without a value for the item
// add nothing, so positions here don't line up with those in `zrLogArray`.
QList<ZRM_CategoryLogPtr> ZRData::recordsForAssetCategoryLogs(const QString &itemID) const
{
    QList<ZRM_CategoryLogPtr> records;
    if (!appData || itemID.isNull())
        return records;
    for (const auto &snapshot : appData->zrLogArray) {
        if (!snapshot)
            continue;
        for (const auto &value : snapshot->assetLogs) {
            if (value && sameText(value->categoryID, itemID)) {
                records.append(value);
                // Leaves only the inner loop: a second value for the item in this snapshot is
                // ignored, and the next snapshot follows.
                break;
            }
        }
    }
    return records;
}

// The same points as arrayOfSortedAssetLogsFor in the opposite order.
QList<ZRChartLog> ZRData::arrayOfAssetLogsFor(const QString &itemID) const
{
    QList<ZRChartLog> points = arrayOfSortedAssetLogsFor(itemID);
    std::reverse(points.begin(), points.end());
    return points;
}

QList<ZRChartLog> ZRData::arrayOfSortedAssetLogsFor(const QString &itemID) const
{
    QList<ZRChartLog> points;
    // The records are never null, as recordsForAssetCategoryLogs leaves null values out.
    for (const auto &record : recordsForAssetCategoryLogs(itemID))
        points.append(ZRChartLog::initWithAssetLog(*record));
    return points;
}

QList<ZRChartLog> ZRData::arrayOfCollectionItemLogs(const QString &collectionID) const
{
    // Membership is read from the items as they are now. An item moved into the collection today
    // brings its values from all earlier snapshots with it.
    const auto members = memberIDs(appData.get(), [&collectionID](const QV_InventoryItem &item) {
        return sameText(item.collectionID, collectionID);
    });
    return summedSeries(appData.get(), members, [](const ZRChartLog &point) {
        qCDebug(lcSeries, "COLL: %f for %d/%d", point.zr, point.month, point.year);
    });
}

QList<ZRChartLog> ZRData::arrayOfLocationItemLogs(const QString &locationID) const
{
    const auto members = memberIDs(appData.get(), [&locationID](const QV_InventoryItem &item) {
        return sameText(item.locationID, locationID);
    });
    // Looked up for the log line only; the series depends on the items' `locationID`, not on the
    // location record.
    const auto location = getLocationFromID(locationID);
    qCDebug(lcSeries, "------ LOC ------ %s-%s", qUtf8Printable(locationID),
            qUtf8Printable(location ? location->name : QString()));
    qCDebug(lcSeries, "    Count=%d", static_cast<int>(members.size()));
    return summedSeries(appData.get(), members, [](const ZRChartLog &point) {
        qCDebug(lcSeries, "LOC: %f for %d/%d", point.zr, point.month, point.year);
    });
}

QList<ZRChartLog> ZRData::arrayOfTaggedCategoryLogs() const
{
    const QStringList &selected = selectedTagIDs;
    // One selected tag is enough, and an item with several is still counted once because the IDs
    // form a set. With no tag selected there are no members, and each point is 0.
    const auto members = memberIDs(appData.get(), [&selected](const QV_InventoryItem &item) {
        for (const QString &tagID : item.tags)
            if (containsText(selected, tagID))
                return true;
        return false;
    });
    return summedSeries(appData.get(), members);
}

bool ZRData::isCategoryTagged(const QString &itemID, const QList<QString> &tagIDs) const
{
    if (!appData)
        return false;
    for (const auto &item : appData->assetscat) {
        // The search goes on past a matching item whose tags don't fit, so another item with the
        // same ID can still give true.
        if (!item || !sameText(item->ID, itemID))
            continue;
        for (const QString &tagID : item->tags)
            if (containsText(tagIDs, tagID))
                return true;
    }
    return false;
}
