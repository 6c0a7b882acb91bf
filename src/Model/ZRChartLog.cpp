/*
 * Builds chart points from stored records: a snapshot fills assets, liabilities and their
 * difference, while a single item, asset or liability alike, fills only zr.
 */
#include "Model/ZRChartLog.h"

ZRChartLog ZRChartLog::initWithZRLog(const ZRM_ZRLog &log)
{
    ZRChartLog point;
    point.year = static_cast<qint32>(log.year.toInt());
    point.month = static_cast<qint32>(log.month.toInt());
    point.assets = log.assets.toDouble();
    point.liabilities = log.liabilities.toDouble();
    point.zr = point.assets - point.liabilities;
    return point;
}

ZRChartLog ZRChartLog::initWithAssetLog(const ZRM_CategoryLog &log)
{
    ZRChartLog point;
    point.year = static_cast<qint32>(log.year.toInt());
    point.month = static_cast<qint32>(log.month.toInt());
    point.zr = log.value.toDouble();
    return point;
}

ZRChartLog ZRChartLog::initWithLiabilityLog(const ZRM_CategoryLog &log)
{
    // The sign is left alone: a liability stored as 500 is charted as 500.
    return initWithAssetLog(log);
}
