#pragma once
// Small builders for the tests of the store's lookups, deletes and series.

#include "Model/ZRData.h"
#include "SnapshotRecords.h"

#include <QStringList>

#include <memory>

namespace storeops {

inline QV_InventoryItemPtr item(const QString &ID, const QString &name = QString())
{
    auto record = std::make_shared<QV_InventoryItem>();
    record->ID = ID;
    record->Name = name.isNull() ? ID : name;
    record->tags = ZRTextList::emptyList();
    record->documentList = ZRTextList::emptyList();
    return record;
}

inline ZRM_CategoryLogPtr value(const QString &itemID, const ZRNumber &amount, int year = 0, int month = 0)
{
    return kavlo::test::itemValue(itemID, amount, year, month);
}

inline ZRM_ZRLogPtr snapshot(int year, int month, const ZRNumber &assets = ZRNumber(), const ZRNumber &zr = ZRNumber(),
                             QList<ZRM_CategoryLogPtr> values = {})
{
    auto record = std::make_shared<ZRM_ZRLog>();
    record->year = year;
    record->month = month;
    record->TS = year * 12 + month; // orders like the real day count
    record->assets = assets;
    record->liabilities = 0;
    record->zr = zr;
    record->assetLogs = ZRRecordList<ZRM_CategoryLog>(values);
    return record;
}

template<class R>
std::shared_ptr<R> withID(const QString &ID)
{
    auto record = std::make_shared<R>();
    record->ID = ID;
    return record;
}

template<class R>
std::shared_ptr<R> ofItem(const QString &ID, const QString &itemID)
{
    auto record = withID<R>(ID);
    record->itemID = itemID;
    return record;
}

// A chart point of the month, as the charts read a snapshot.
inline ZRChartLog point(int year, int month, double assets, double liabilities, double zr)
{
    return ZRChartLog{year, month, assets, liabilities, zr};
}

} // namespace storeops
