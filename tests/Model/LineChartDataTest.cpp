// What the line chart shows for each chart type: points, plot values, visible plots, titles,
// annotations and the line-width setting.

#include "Model/ZRLineChartData.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace storeops;
using zrlinechart::Plot;

namespace {

// One row of the plot-value table. An empty expected value means the plot has nothing to draw at
// that point, which is not the same as 0, a value drawn on the base line.
struct PlotCase
{
    int chartType;
    bool stacked;
    Plot plot;
    std::optional<double> expected;
};

TEST(LineChartData, EachPlotTakesItsValueByChartType)
{
    // The three amounts differ, with the net 600 being 900 less 300, so a row shows which of them
    // a plot has picked up.
    const ZRChartLog p = point(2015, 3, 900, 300, 600);
    const PlotCase cases[] = {
        // The net value for the summed types, none for one item or an unknown type.
        {0, false, Plot::Tarnel, 600},
        {2, false, Plot::Tarnel, 600},
        {3, false, Plot::Tarnel, 600},
        {4, false, Plot::Tarnel, 600},
        {1, false, Plot::Tarnel, std::nullopt},
        {7, false, Plot::Tarnel, std::nullopt},
        // Bars only for all items with the stacked setting: assets up, liabilities down.
        {0, true, Plot::StackedAssets, 900},
        {0, true, Plot::StackedLiabilities, -300},
        {0, false, Plot::StackedAssets, std::nullopt},
        {3, true, Plot::StackedAssets, std::nullopt},
        // The assets line draws the item's value, and runs along 0 elsewhere.
        {1, false, Plot::Assets, 600},
        {3, false, Plot::Assets, 0},
        {0, false, Plot::Assets, 0},
        {0, false, Plot::Goal, 0},
        {1, false, Plot::Liabilities, 0},
    };
    // The comparison is between optionals, so a plot that returns 0 where no value is expected
    // fails, and so does the reverse.
    for (const PlotCase &c : cases)
        EXPECT_EQ(zrlinechart::plotValue(c.plot, c.chartType, c.stacked, p), c.expected)
            << "type " << c.chartType << " plot " << zrlinechart::plotIdentifier(c.plot).toStdString();
    // Counting months makes neighbours lie 1 apart across a year's end as well: December 2020 is
    // 24252 and January 2021 is 24253.
    EXPECT_EQ(zrlinechart::xValue(p), 2015 * 12 + 3);
}

TEST(LineChartData, VisiblePlotsByChartType)
{
    using V = zrlinechart::Visibility;
    // Flattens the struct so that one assertion covers all six flags. The order here has to match
    // the column heads above the expectations.
    auto shown = [](const V &v) {
        return std::vector<bool>{v.tarnel, v.goal, v.assets, v.liabilities, v.stackedAssets, v.stackedLiabilities};
    };
    //                                      tarnel goal  assets liab   bars  bars
    EXPECT_EQ(shown(zrlinechart::visibility(0, true)), (std::vector<bool>{true, true, false, false, true, true}));
    // Without the stacked setting only the two bar plots go; the net line and the goal stay.
    EXPECT_EQ(shown(zrlinechart::visibility(0, false)), (std::vector<bool>{true, true, false, false, false, false}));
    // The stacked setting is on here too, but one item's chart has no bars.
    EXPECT_EQ(shown(zrlinechart::visibility(1, true)), (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(shown(zrlinechart::visibility(2, false)), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(shown(zrlinechart::visibility(3, false)), (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(shown(zrlinechart::visibility(4, false)), (std::vector<bool>{true, false, true, false, false, false}));
    // An unknown chart type hides all six plots, even with the stacked setting on.
    EXPECT_EQ(shown(zrlinechart::visibility(9, true)), (std::vector<bool>(6, false)));
}

TEST(LineChartData, TitlesAfterALoadAndAfterASwitch)
{
    // The order is item, collection, location, tag list. Four different words make a title that
    // takes the wrong name fail.
    const zrlinechart::TitleNames names{QStringLiteral("Camera"), QStringLiteral("Stamps"), QStringLiteral("Attic"),
                                        QStringLiteral("(Red,Blue)")};
    EXPECT_EQ(zrlinechart::titleAfterLoad(0, names), QStringLiteral("Inventory value history"));
    EXPECT_EQ(zrlinechart::titleAfterLoad(1, names), QStringLiteral("Item value history- Camera"));
    EXPECT_EQ(zrlinechart::titleAfterLoad(2, names), QStringLiteral("Tags history: (Red,Blue)"));
    EXPECT_EQ(zrlinechart::titleAfterLoad(3, names), QStringLiteral("Collection value history - Stamps"));
    EXPECT_EQ(zrlinechart::titleAfterLoad(4, names), QStringLiteral("Location value history - Attic"));
    // For one item and for tags, the wording after a switch differs from the wording after a load,
    // while the collection title is the same in both. The texts are compared to the letter, blanks
    // around the hyphen included.
    EXPECT_EQ(zrlinechart::titleAfterSwitch(1, names), QStringLiteral("Inventory item history - Camera"));
    EXPECT_EQ(zrlinechart::titleAfterSwitch(2, names), QStringLiteral("Tags value history: (Red,Blue)"));
    EXPECT_EQ(zrlinechart::titleAfterSwitch(3, names), QStringLiteral("Collection value history - Stamps"));
    // Types outside 0 to 4 give no title at all rather than an empty one, so a caller can tell the
    // two apart.
    EXPECT_EQ(zrlinechart::titleAfterLoad(5, names), std::nullopt);
    EXPECT_EQ(zrlinechart::titleAfterSwitch(-1, names), std::nullopt);
    // A vanished collection leaves the name empty.
    EXPECT_EQ(zrlinechart::titleAfterLoad(3, {}), QStringLiteral("Collection value history - "));
}

TEST(LineChartData, AnnotationAmountsAndColours)
{
    const ZRChartLog p = point(2015, 3, 900, 300, 600);
    struct Case
    {
        Plot plot;
        int chartType;
        double amount;
        // Only the red part of the colour is checked. White and the liabilities colour both have
        // 1.0 there, so it is the amount that tells those rows apart.
        double red;
    };
    const Case cases[] = {
        {Plot::Tarnel, 0, 600, 0.28},
        {Plot::StackedLiabilities, 0, 300, 1.0}, // positive, though the bar points down
        {Plot::StackedAssets, 0, 900, 0.35},
        {Plot::Assets, 3, 900, 0.35},            // a collection's assets: its sum
        {Plot::Assets, 1, 600, 0.35},            // one item: its value
        {Plot::Tarnel, 1, 0, 1.0},               // white, no amount
        {Plot::Tarnel, 8, 0, 1.0},
    };
    // The amounts are whole numbers taken over from the point, so they can be compared exactly.
    for (const Case &c : cases) {
        const zrlinechart::Annotation a = zrlinechart::annotationFor(c.plot, c.chartType, p);
        EXPECT_EQ(a.amount, c.amount) << zrlinechart::plotIdentifier(c.plot).toStdString() << " " << c.chartType;
        EXPECT_DOUBLE_EQ(a.red, c.red);
    }
}

TEST(LineChartData, NearestPointByMonth)
{
    // On the month axis these points lie at 24251, 24252 and 24255, with a gap of two months
    // before the last.
    const QList<ZRChartLog> points{point(2020, 11, 0, 0, 0), point(2020, 12, 0, 0, 0), point(2021, 3, 0, 0, 0)};
    // 24252.3 is 0.3 from the December point and 1.3 from the November one, hence index 1.
    EXPECT_EQ(zrlinechart::nearestIndex(points, 2020 * 12 + 12.3), 1);
    // 24254.6 is 0.4 from March 2021 but 2.6 from December 2020. The gap is measured in months,
    // not in list positions.
    EXPECT_EQ(zrlinechart::nearestIndex(points, 2021 * 12 + 2.6), 2);
    // A position far to the left of the data still gives the first point.
    EXPECT_EQ(zrlinechart::nearestIndex(points, 0), 0);
    // With no points the result is -1, which a caller has to check before using it as an index.
    EXPECT_EQ(zrlinechart::nearestIndex({}, 5), -1);
}

TEST(LineChartData, LineWidthFromTheSegmentIndex)
{
    // Declared before the settings so that it is destroyed after them: QSettings writes its
    // pending changes when it goes, and the folder must still exist then.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // Absent: 3.0 when the chart loads, 2.0 when the width changes.
    EXPECT_EQ(zrlinechart::lineWidthSetting(settings, 3.0), 3.0);
    EXPECT_EQ(zrlinechart::lineWidthSetting(settings, 2.0), 2.0);
    settings.setValue(zrlinechart::keys::lineWidth, 2);
    EXPECT_EQ(zrlinechart::lineWidthSetting(settings, 3.0), 3.0);
    // The stored index 2 stands for the width 3.0, one more than the index. The fallback of 2.0
    // shows that the stored value wins, which the line before cannot show because its fallback is
    // 3.0 as well.
    EXPECT_EQ(zrlinechart::lineWidthSetting(settings, 2.0), 3.0);
    settings.setValue(zrlinechart::keys::lineWidth, 0);
    // Index 0 is a real choice, the width 1.0, and must not be taken for a missing setting.
    EXPECT_EQ(zrlinechart::lineWidthSetting(settings, 3.0), 1.0);
    // What the menu never writes (a settings file edited by hand): a stored 300 drew a line 301
    // points wide, a solid block over the whole chart. A number beyond the four widths is taken
    // as the nearest of them, a text as no setting.
    struct Case
    {
        QVariant stored;
        // The index after clamping to 0 to 3, or -1 when the stored value is no number, in which
        // case the width is the caller's fallback.
        int segment;
        double width;
    };
    const Case cases[] = {{300, 3, 4.0}, {4, 3, 4.0}, {-100, 0, 1.0}, {"wide", -1, 3.0}, {"", -1, 3.0}};
    for (const Case &c : cases) {
        settings.setValue(zrlinechart::keys::lineWidth, c.stored);
        EXPECT_EQ(zrlinechart::lineWidthSegment(settings), c.segment) << c.stored.toString().toStdString();
        EXPECT_EQ(zrlinechart::lineWidthSetting(settings, 3.0), c.width) << c.stored.toString().toStdString();
    }
    // The loop leaves an empty text stored, so the key has to be removed to test its absence.
    settings.remove(zrlinechart::keys::lineWidth);
    EXPECT_EQ(zrlinechart::lineWidthSegment(settings), -1);

    settings.setValue(zrlinechart::keys::chartType, 3);
    settings.setValue(zrlinechart::keys::collection, QStringLiteral("C"));
    settings.setValue(zrlinechart::keys::stacked, true);
    const auto read = zrlinechart::readChartTypeSettings(settings);
    EXPECT_EQ(read.chartType, 3);
    EXPECT_EQ(read.collectionID, QStringLiteral("C"));
    // The location was not written above, and an absent ID reads as a null text, not merely an
    // empty one.
    EXPECT_TRUE(read.locationID.isNull());
    EXPECT_TRUE(read.stacked);
}

// A store with two items in two monthly snapshots. The first item has the collection and the tag,
// the second has the location, so the values drawn tell which item a chart type selected.
class LineChartPoints : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
        auto first = item(QStringLiteral("I1"), QStringLiteral("Lamp"));
        first->collectionID = QStringLiteral("C");
        first->tags = {QStringLiteral("t1")};
        // Same name, another item.
        auto second = item(QStringLiteral("I2"), QStringLiteral("Lamp"));
        second->locationID = QStringLiteral("L");
        store->appData->assetscat = {first, second};
        auto collection = withID<ZRM_Collections>(QStringLiteral("C"));
        collection->name = QStringLiteral("Stamps");
        store->appData->collections = {collection};
        auto location = withID<ZRMAssetLocation>(QStringLiteral("L"));
        location->name = QStringLiteral("Attic");
        store->appData->locationsArray = {location};
        auto tag = withID<ZRM_Tags>(QStringLiteral("t1"));
        tag->name = QStringLiteral("Red");
        store->appData->tags = {tag};
        // Handed over newest first, so the oldest-first order expected below cannot come from the
        // input. Each total is the sum of its items: 20 + 30 = 50 and 15 + 25 = 40.
        store->sortZRArray(QList<ZRM_ZRLogPtr>{
            snapshot(2024, 2, 50, 50, {value(QStringLiteral("I1"), 20), value(QStringLiteral("I2"), 30)}),
            snapshot(2024, 1, 40, 40, {value(QStringLiteral("I1"), 15), value(QStringLiteral("I2"), 25)}),
        });
        // The helper below sets no tags, so the tag chart depends on this selection in the store.
        store->selectedTagIDs = {QStringLiteral("t1")};
    }

    // Collection and location are set for every type, so a chart that filters by an ID that is not
    // its own gives the wrong values.
    QList<double> shown(int type, const QString &item = {}) const
    {
        zrlinechart::ChartTypeSettings settings;
        settings.chartType = type;
        settings.assetCategoryID = item;
        settings.collectionID = QStringLiteral("C");
        settings.locationID = QStringLiteral("L");
        QList<double> values;
        for (const ZRChartLog &p : zrlinechart::shownPoints(*store, settings))
            values.append(p.zr);
        return values;
    }
};

TEST_F(LineChartPoints, EachChartTypeDrawsItsOwnPointsOldestFirst)
{
    EXPECT_EQ(shown(0), (QList<double>{40, 50}));
    EXPECT_EQ(shown(1, QStringLiteral("I1")), (QList<double>{15, 20}));
    // The second of two items with one name is charted by its ID.
    EXPECT_EQ(shown(1, QStringLiteral("I2")), (QList<double>{25, 30}));
    // The tag and the collection both hold only the first item, so types 2 and 3 draw the same
    // values; the location holds only the second.
    EXPECT_EQ(shown(2), (QList<double>{15, 20}));
    EXPECT_EQ(shown(3), (QList<double>{15, 20}));
    EXPECT_EQ(shown(4), (QList<double>{25, 30}));
    // An item that no longer exists gives no points, rather than a line of zeros.
    EXPECT_EQ(shown(1, QStringLiteral("gone")), QList<double>());
    // Types other than 2, 3 and 4 query the all-items points.
    EXPECT_EQ(zrlinechart::requeryData(*store, 1, {}, {}).size(), 2);

    // The type is 3, a collection chart, yet the item and location names are expected too: all
    // names are looked up whatever the type.
    zrlinechart::ChartTypeSettings settings{3, QStringLiteral("I2"), QStringLiteral("C"), QStringLiteral("L"), false};
    const auto names = zrlinechart::titleNames(*store, settings, {QStringLiteral("t1"), QStringLiteral("gone")});
    EXPECT_EQ(names.itemName, QStringLiteral("Lamp"));
    EXPECT_EQ(names.collectionName, QStringLiteral("Stamps"));
    EXPECT_EQ(names.locationName, QStringLiteral("Attic"));
    // The tag ID that matches no tag drops out and leaves no gap or comma.
    EXPECT_EQ(names.tagList, QStringLiteral("(Red)"));
}

} // namespace
