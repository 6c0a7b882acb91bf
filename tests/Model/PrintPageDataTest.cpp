// The printable chart page's data: changes against the older point, the chart types as the
// settings popover numbers them, and a title naming the item.

#include "Model/ZRPrintPageData.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <QSettings>

using namespace storeops;

namespace {

// A point whose net value is its assets less its liabilities.
ZRChartLog point(int year, int month, double assets, double liabilities)
{
    return storeops::point(year, month, assets, liabilities, assets - liabilities);
}

TEST(PrintPageData, ChangesAreAgainstTheOlderPoint)
{
    const QList<ZRChartLog> points{point(2024, 1, 1000, 200), point(2024, 2, 1200, 100), point(2024, 3, 900, 0.5)};
    const QList<zrprintpage::ChangesItem> changes = zrprintpage::getChanges(points);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.at(0), zrprintpage::ChangesItem());
    // A rise is positive: 800 to 1,100.
    EXPECT_EQ(changes.at(1).valueZR, 300);
    EXPECT_EQ(changes.at(1).valueA, 200);
    EXPECT_EQ(changes.at(1).valueL, -100);
    EXPECT_DOUBLE_EQ(changes.at(1).pZR, 300 * 100 / 1100.0);
    EXPECT_DOUBLE_EQ(changes.at(1).pL, -100.0);
    EXPECT_EQ(changes.at(2).valueZR, -200.5);
    // Liabilities below 1: no percentage.
    EXPECT_EQ(changes.at(2).pL, 0);
    EXPECT_TRUE(zrprintpage::getChanges({}).isEmpty());
}

class PrintPagePoints : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
        store->appData->assetscat = {item(QStringLiteral("I1"), QStringLiteral("Piano"))};
        store->sortZRArray(QList<ZRM_ZRLogPtr>{
            snapshot(2024, 3, 700, 700, {value(QStringLiteral("I1"), 300, 2024, 3)}),
            snapshot(2024, 1, 400, 400, {value(QStringLiteral("I1"), 100, 2024, 1)}),
            snapshot(2024, 2, 500, 500, {value(QStringLiteral("I1"), 250, 2024, 2)}),
        });
    }
};

TEST_F(PrintPagePoints, ChartTypesFollowTheSettingsPopoverAndRunOldestFirst)
{
    QSettings settings;
    settings.setValue(zrlinechart::keys::chartType, int(zrlinechart::ChartType::OneItem));
    settings.setValue(zrlinechart::keys::assetCategory, QStringLiteral("I1"));
    settings.setValue(zrlinechart::keys::displayChanges, true);
    zrprintpage::PageSettings page = zrprintpage::readPageSettings(settings);
    settings.clear();

    // The popover's 1 is one item: its values on the assets plot, titled with its name.
    EXPECT_EQ(zrprintpage::pageTitle(*store, page), QStringLiteral("Asset Category History - Piano"));
    const zrprintpage::PlotVisibility shown = zrprintpage::plotVisibility(page);
    EXPECT_TRUE(shown.assets);
    EXPECT_FALSE(shown.net || shown.goal || shown.liabilities);

    const QList<ZRChartLog> points = zrprintpage::pagePoints(*store, page);
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.first().month, 1);
    const QList<ZRChartLog> changes = zrprintpage::displayedPoints(points, page);
    QList<double> plotted;
    for (const ZRChartLog &p : changes)
        plotted.append(zrprintpage::plotValue(zrprintpage::Plot::Assets, page, p));
    EXPECT_EQ(plotted, (QList<double>{0, 150, 50}));

    page.chartType.chartType = int(zrlinechart::ChartType::AllItems);
    EXPECT_EQ(zrprintpage::pageTitle(*store, page), QStringLiteral("Inventory Value History"));
    EXPECT_TRUE(zrprintpage::plotVisibility(page).net);
    // The goal shows only without changes.
    page.showGoal = true;
    EXPECT_FALSE(zrprintpage::plotVisibility(page).goal);
    page.displayChanges = false;
    EXPECT_TRUE(zrprintpage::plotVisibility(page).goal);
    page.chartType.stacked = true;
    EXPECT_EQ(zrprintpage::pageTitle(*store, page), QStringLiteral("Assets/Liabilities History"));
    EXPECT_TRUE(zrprintpage::plotVisibility(page).liabilities);
}

} // namespace
