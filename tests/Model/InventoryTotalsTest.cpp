// The inventory's value as every screen sums it: the dashboard's total, an organiser record's
// value, the reports' group totals and a new snapshot's total agree for the same items, to the
// cent, whatever order the items stand in.

#include "Model/ZRDashboardRules.h"
#include "Model/ZRMoney.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRReportPageModel.h"
#include "Model/ZRSnapshotEntry.h"
#include "SnapshotRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

namespace {

QV_InventoryItemPtr item(const QString &id, const ZRNumber &price)
{
    auto made = std::make_shared<QV_InventoryItem>();
    made->ID = id;
    made->Name = id;
    made->locationID = QStringLiteral("HOME");
    made->purchasePrice = price;
    return made;
}

// The four sums a user can read for all the items of one location.
struct ShownTotals
{
    double dashboard = 0;
    double location = 0;
    double reportGroup = 0;
    double newSnapshot = 0;
};

// Every digit, so a total a hair off reads as such in a failure.
std::string exactly(double value)
{
    return QString::number(value, 'g', 17).toStdString();
}

void expectAll(const ShownTotals &totals, double expected, const char *what)
{
    EXPECT_EQ(totals.dashboard, expected) << what << ": dashboard " << exactly(totals.dashboard);
    EXPECT_EQ(totals.location, expected) << what << ": location " << exactly(totals.location);
    EXPECT_EQ(totals.reportGroup, expected) << what << ": report " << exactly(totals.reportGroup);
}

ShownTotals totalsOf(const ZRM_Model &model)
{
    ShownTotals totals;
    totals.dashboard = zrdashboard::totalValue(&model).totalAssets;
    totals.location = zrorganiser::valuesByRecord(&model, &QV_InventoryItem::locationID).value("HOME");
    ZRReportGroups groups;
    const zrreport::NewestValues newest(&model);
    for (const auto &stored : model.assetscat) {
        auto copy = std::make_shared<QV_InventoryItemEx>();
        static_cast<QV_InventoryItem &>(*copy) = *stored;
        copy->LocationName = QStringLiteral("Home");
        zrreport::addToGroups(groups, copy, newest.itemValue(*stored));
    }
    totals.reportGroup = groups.empty() ? 0 : groups.begin()->second.totalValue.total();
    totals.newSnapshot = zrsnapshot::totalOfNewSnapshot(&model, {});
    return totals;
}

TEST(InventoryTotals, EveryScreenAddsTheSameItemsToTheSameTotalInAnyOrder)
{
    struct Case
    {
        const char *what;
        QList<double> prices;
        double total;
    };
    // Each sum is exact in decimal; added in some orders as plain binary fractions it came to a
    // hair below or above, and the whole-unit total read $1 on one screen and $2 on another.
    const Case cases[] = {
        {"cents that land on a half", {0.70, 0.10, 0.20, 0.50}, 1.5},
        {"dimes to a dollar", {0.10, 0.20, 0.30, 0.40}, 1.0},
        {"half cents from the phone", {2.675, 0.005, 0.32}, 3.0},
        {"a house and small change", {12345678.90, 0.10, 0.20, 0.30, -0.50}, 12345679.0},
        {"refunds and zero", {19.99, -19.99, 0.0, 0.05, 0.45}, 0.5},
    };
    for (const Case &c : cases) {
        QList<int> order(c.prices.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            ZRM_Model model;
            for (int i : order)
                model.assetscat.append(item(QStringLiteral("item-%1").arg(i), c.prices.at(i)));
            const ShownTotals totals = totalsOf(model);
            expectAll(totals, c.total, c.what);
            EXPECT_EQ(totals.newSnapshot, c.total) << c.what << ": new snapshot " << exactly(totals.newSnapshot);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(InventoryTotals, ManyItemsOfOnePriceAddUpToTheCent)
{
    ZRM_Model model;
    for (int i = 0; i < 1000; ++i)
        model.assetscat.append(item(QStringLiteral("item-%1").arg(i), 19.99));
    const ShownTotals totals = totalsOf(model);
    expectAll(totals, 19990.0, "1000 times 19.99");
    EXPECT_EQ(totals.newSnapshot, 19990.0) << exactly(totals.newSnapshot);
}

// A data file written by hand or by another program can hold two items of one ID, or two
// entries for one item in the newest snapshot. The Items screen, the organiser screens and the
// reports list and count both items, each at the first entry's value: so does the dashboard.
TEST(InventoryTotals, HandWrittenDuplicatesCountAsTheListsAndReportsCountThem)
{
    struct Case
    {
        const char *what;
        QList<QV_InventoryItemPtr> items;
        QList<QPair<QString, double>> newest;
        double total;
    };
    const Case cases[] = {
        {"two items sharing one ID, no snapshot", {item("A", 100), item("A", 40)}, {}, 140},
        {"two items sharing one ID, in the snapshot", {item("A", 100), item("A", 40)}, {{"A", 70}}, 140},
        {"two entries for one item: the first counts", {item("A", 100), item("B", 5)}, {{"A", 70}, {"A", 900}}, 75},
    };
    for (const Case &c : cases) {
        ZRM_Model model;
        for (const auto &stored : c.items)
            model.assetscat.append(stored);
        if (!c.newest.isEmpty())
            model.zrLogArray.append(kavlo::test::makeSnapshot(2026, 11, 0, 0, c.newest));
        expectAll(totalsOf(model), c.total, c.what);
    }
}

TEST(InventoryTotals, AnOverflowingSumStaysInfiniteAndNeverTurnsIntoNoNumber)
{
    const double largest = std::numeric_limits<double>::max();
    ZRMoneySum up;
    up += largest;
    up += largest;
    up += -largest;
    EXPECT_EQ(up.total(), std::numeric_limits<double>::infinity());
    ZRMoneySum down;
    down += -largest;
    down += -largest;
    EXPECT_EQ(down.total(), -std::numeric_limits<double>::infinity());
    ZRMoneySum nearTheTop;
    nearTheTop += largest;
    nearTheTop += -1.0;
    EXPECT_EQ(nearTheTop.total(), largest);
}

} // namespace
