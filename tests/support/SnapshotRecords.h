#pragma once
// Value snapshots made by hand for the chart tests, with the net value and date stamp filled in as
// the store would.

#include "Model/ZRData.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace kavlo::test {

// One item's value as a snapshot holds it, recorded for `month`/`year`.
inline ZRM_CategoryLogPtr itemValue(const QString &itemID, const ZRNumber &amount, const ZRNumber &year,
                                    const ZRNumber &month)
{
    auto record = std::make_shared<ZRM_CategoryLog>();
    record->categoryID = itemID;
    record->year = year;
    record->month = month;
    record->value = amount;
    return record;
}

// Makes `log`'s item values, one per item ID in `values`, for its month.
inline void setItemValues(ZRM_ZRLog &log, const QList<QPair<QString, double>> &values)
{
    log.assetLogs = ZRRecordList<ZRM_CategoryLog>::emptyList();
    for (const auto &[itemID, value] : values)
        log.assetLogs.append(itemValue(itemID, value, log.year, log.month));
}

// The snapshot of `month`/`year`, with one value per item ID in `values`.
inline ZRM_ZRLogPtr makeSnapshot(int year, int month, double assets, double liabilities,
                                 const QList<QPair<QString, double>> &values = {})
{
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = year;
    log->month = month;
    log->assets = assets;
    log->liabilities = liabilities;
    log->zr = assets - liabilities;
    log->TS = QDate(1900, 1, 1).daysTo(QDate(year, month, 1));
    setItemValues(*log, values);
    return log;
}

} // namespace kavlo::test
