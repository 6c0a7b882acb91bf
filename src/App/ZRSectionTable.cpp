#include "ZRSectionTable.h"

#include "AlbumViewController.h"
#include "CollectionsVC.h"
#include "InventoryViewController.h"
#include "LineChartViewController.h"
#include "LocationsViewController.h"
#include "RoomsVC.h"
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
        {Rooms, sortableList<RoomsVC>(make<RoomsVC>())},
        {Tags, plain(placeholder(Tags, QStringLiteral("Tags")))},
        {Album, plain(make<AlbumViewController>())},
        {Packing, plain(placeholder(Packing, QStringLiteral("Packing List")))},
        {Locations, plain(make<LocationsViewController>())},
        {Reports, plain(placeholder(Reports, QStringLiteral("Reports")))},
        {Collections, sortableList<CollectionsVC>(make<CollectionsVC>())},
        {Contacts, sortableList<P>(placeholder(Contacts, QStringLiteral("Contacts Manager")))},
        {LineChart, lineChart<LineChartViewController>(make<LineChartViewController>())},
        {PieChart, plain(placeholder(PieChart, QStringLiteral("Item Values")))},
        {AnnualChart, annualChart<P>(placeholder(AnnualChart, QStringLiteral("Annual Values")))},
        {CompareChart, compareChart<P>(placeholder(CompareChart, QStringLiteral("Comparison")))},
    };
}

} // namespace ZRSectionTable
