#pragma once
// The section screens the shell shows, by class name: how each is made on first use and what the
// shell calls on it. A test puts a screen of its own in place of one by changing that entry.

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class ZRData;

struct ZRSectionKind
{
    // Makes the screen (the first time its section is shown) on the shell's store.
    std::function<QWidget *(ZRData &)> make;
    // Settings given once, right after it is made, before it is first shown.
    std::function<void(QWidget *)> configureOnFirstUse;
    // The Items screen only: the item to select when it is next shown.
    std::function<void(QWidget *, const QString &)> setPreselectedItemID;
    // Called before and after each swap into the content area (the chart screens).
    std::function<void(QWidget *, ZRData &)> beforeShow;
    std::function<void(QWidget *)> afterShow;
};

using ZRSectionTableMap = QHash<QString, ZRSectionKind>;

namespace ZRSectionTable {

// The class names of the sections, as the shell names them.
inline const QString Dashboard = QStringLiteral("DashboardController2");
inline const QString Inventory = QStringLiteral("InventoryViewController");
inline const QString Rooms = QStringLiteral("RoomsVC");
inline const QString Tags = QStringLiteral("TagsViewController");
inline const QString Album = QStringLiteral("AlbumViewController");
inline const QString Packing = QStringLiteral("PackingViewController");
inline const QString Locations = QStringLiteral("LocationsViewController");
inline const QString Reports = QStringLiteral("ReportsViewController");
inline const QString Collections = QStringLiteral("CollectionsVC");
inline const QString Contacts = QStringLiteral("ContactsVC");
inline const QString LineChart = QStringLiteral("LineChartViewController");
inline const QString PieChart = QStringLiteral("BigPieChartViewController");
inline const QString AnnualChart = QStringLiteral("AnnualViewController");
inline const QString CompareChart = QStringLiteral("CompareViewController");

// The net value of the newest value snapshot, 0 when there is none.
double currentNetValue(ZRData &store);

template<class Screen>
std::function<QWidget *(ZRData &)> make()
{
    return [](ZRData &store) { return new Screen(store); };
}

inline ZRSectionKind plain(std::function<QWidget *(ZRData &)> create)
{
    return ZRSectionKind{std::move(create), {}, {}, {}, {}};
}

// Categories, collections and contacts: sorting on, reordering off, before the view loads.
template<class Screen>
ZRSectionKind sortableList(std::function<QWidget *(ZRData &)> create)
{
    ZRSectionKind kind = plain(std::move(create));
    kind.configureOnFirstUse = [](QWidget *screen) {
        auto *list = static_cast<Screen *>(screen);
        list->setCanSort(true);
        list->setCanReorder(false);
    };
    return kind;
}

template<class Screen>
ZRSectionKind items(std::function<QWidget *(ZRData &)> create)
{
    ZRSectionKind kind = plain(std::move(create));
    kind.setPreselectedItemID = [](QWidget *screen, const QString &itemID) {
        static_cast<Screen *>(screen)->setPreselectedItemID(itemID);
    };
    return kind;
}

template<class Screen>
ZRSectionKind lineChart(std::function<QWidget *(ZRData &)> create)
{
    ZRSectionKind kind = plain(std::move(create));
    kind.afterShow = [](QWidget *screen) { static_cast<Screen *>(screen)->refreshView(); };
    return kind;
}

template<class Screen>
ZRSectionKind annualChart(std::function<QWidget *(ZRData &)> create)
{
    ZRSectionKind kind = plain(std::move(create));
    kind.afterShow = [](QWidget *screen) { static_cast<Screen *>(screen)->updateChart(); };
    return kind;
}

template<class Screen>
ZRSectionKind compareChart(std::function<QWidget *(ZRData &)> create)
{
    ZRSectionKind kind = plain(std::move(create));
    kind.beforeShow = [](QWidget *screen, ZRData &store) {
        auto *chart = static_cast<Screen *>(screen);
        chart->setMyCurrentZR(currentNetValue(store));
        chart->redrawCountryComparison();
    };
    return kind;
}

// Every section of the program.
ZRSectionTableMap defaultTable();

} // namespace ZRSectionTable
