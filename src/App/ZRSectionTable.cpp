#include "ZRSectionTable.h"

#include "InventoryViewController.h"
#include "ReportsViewController.h"
#include "ZRData.h"

namespace ZRSectionTable {

double currentNetValue(ZRData &store)
{
    QMutexLocker locker(&store.storeLock());
    if (!store.appData)
        return 0;
    const ZRM_ZRLogPtr newest = store.appData->currentLog();
    return newest ? newest->zr.toDouble() : 0;
}

ZRSectionTableMap defaultTable()
{
    using P = ZRSectionPlaceholder;
    return {
        {Dashboard, plain(placeholder(Dashboard, QStringLiteral("Dashboard")))},
        {Inventory, items<InventoryViewController>(make<InventoryViewController>())},
        {Rooms, sortableList<P>(placeholder(Rooms, QStringLiteral("Categories")))},
        {Tags, plain(placeholder(Tags, QStringLiteral("Tags")))},
        {Album, plain(placeholder(Album, QStringLiteral("Photo & Document Album")))},
        {Packing, plain(placeholder(Packing, QStringLiteral("Packing List")))},
        {Locations, plain(placeholder(Locations, QStringLiteral("Asset Locations")))},
        {Reports, plain(make<ReportsViewController>())},
        {Collections, sortableList<P>(placeholder(Collections, QStringLiteral("Collections")))},
        {Contacts, sortableList<P>(placeholder(Contacts, QStringLiteral("Contacts Manager")))},
        {LineChart, lineChart<P>(placeholder(LineChart, QStringLiteral("Value History")))},
        {PieChart, plain(placeholder(PieChart, QStringLiteral("Item Values")))},
        {AnnualChart, annualChart<P>(placeholder(AnnualChart, QStringLiteral("Annual Values")))},
        {CompareChart, compareChart<P>(placeholder(CompareChart, QStringLiteral("Comparison")))},
    };
}

} // namespace ZRSectionTable
