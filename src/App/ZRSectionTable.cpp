/*
 * Builds the table from which section screens are made and driven, and reads the net value that
 * the comparison chart is given before it is shown. Each entry pairs a class name with a factory
 * and, where a template wrapper is used, with the calls that screen supports; plain entries leave
 * the hooks empty. Building the table constructs no screen.
 */
#include "App/ZRSectionTable.h"

#include "Model/ZRData.h"
#include "ViewControllers/Album/AlbumViewController.h"
#include "ViewControllers/Charts/AnnualViewController.h"
#include "ViewControllers/Charts/BigPieChartViewController.h"
#include "ViewControllers/Charts/CompareViewController.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Organisers/CollectionsVC.h"
#include "ViewControllers/Organisers/ContactsVC.h"
#include "ViewControllers/Organisers/LocationsViewController.h"
#include "ViewControllers/Organisers/PackingViewController.h"
#include "ViewControllers/Organisers/RoomsVC.h"
#include "ViewControllers/Organisers/TagsViewController.h"
#include "ViewControllers/Reports/ReportsViewController.h"

namespace ZRSectionTable {

double currentNetValue(ZRData &store)
{
    // The lock covers both finding the log and reading its number, so another thread that takes it
    // cannot change either in between.
    QMutexLocker locker(&store.storeLock());
    if (!store.appData)
        return 0;
    const ZRM_ZRLogPtr newest = store.appData->currentLog();
    return newest ? newest->zr.toDouble() : 0;
}

ZRSectionTableMap defaultTable()
{
    // Where there are hooks the screen type is named twice, for the hook's cast and for the
    // factory. The two must agree, as the static_cast is unchecked.
    return {
        {Dashboard, plain(make<DashboardController2>())},
        {Inventory, items<InventoryViewController>(make<InventoryViewController>())},
        {Rooms, sortableList<RoomsVC>(make<RoomsVC>())},
        {Tags, plain(make<TagsViewController>())},
        {Album, plain(make<AlbumViewController>())},
        {Packing, sortableList<PackingViewController>(make<PackingViewController>())},
        {Locations, plain(make<LocationsViewController>())},
        {Reports, plain(make<ReportsViewController>())},
        {Collections, sortableList<CollectionsVC>(make<CollectionsVC>())},
        {Contacts, sortableList<ContactsVC>(make<ContactsVC>())},
        {LineChart, lineChart<LineChartViewController>(make<LineChartViewController>())},
        {PieChart, plain(make<BigPieChartViewController>())},
        {AnnualChart, annualChart<AnnualViewController>(make<AnnualViewController>())},
        {CompareChart, compareChart<CompareViewController>(make<CompareViewController>())},
    };
}

} // namespace ZRSectionTable
