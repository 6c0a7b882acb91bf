// Chart points, value snapshots, and the series the line chart draws from them.

#include "CaseNames.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <functional>

using namespace storeops;

// Found by argument lookup, so it lives beside ZRChartLog in the global namespace.
static void PrintTo(const ZRChartLog &p, std::ostream *os)
{
    *os << p.month << "/" << p.year << " assets " << p.assets << " liabilities " << p.liabilities << " zr " << p.zr;
}

namespace {

// Gives each test a loaded store whose snapshot list it fills by hand, mostly by assigning
// zrLogArray outright. The order of that list matters: the series tests store the newest snapshot
// first and expect chart points from the oldest on.
class StoreSnapshots : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
    }
    // Valid only while the store holds a model; a test that resets appData must not call this
    // afterwards.
    ZRM_Model &model() { return *store->appData; }
};

// --- Chart points -------------------------------------------------------------------------------

TEST(ChartLog, PointsFromASnapshotAndFromAnItemValue)
{
    EXPECT_EQ(ZRChartLog(), point(0, 0, 0, 0, 0));

    ZRM_ZRLog log;
    log.year = 2021;
    log.month = 3;
    log.assets = 1000;
    log.liabilities = 200.5;
    log.zr = 999; // stale: the point works zr out itself
    // The arguments of point are year, month, assets, liabilities and zr. Here zr is 1000 - 200.5
    // = 799.5, not the stored 999.
    EXPECT_EQ(ZRChartLog::initWithZRLog(log), point(2021, 3, 1000, 200.5, 799.5));
    EXPECT_EQ(ZRChartLog::initWithZRLog(ZRM_ZRLog()), point(0, 0, 0, 0, 0));

    ZRM_CategoryLog value;
    value.year = 2022.0; // a number written as a real still reads as a whole year
    value.month = 7;
    value.value = 30.25;
    // A single item's value goes into zr alone and leaves assets and liabilities at 0. A liability
    // value keeps its positive sign too.
    EXPECT_EQ(ZRChartLog::initWithAssetLog(value), point(2022, 7, 0, 0, 30.25));
    EXPECT_EQ(ZRChartLog::initWithLiabilityLog(value), point(2022, 7, 0, 0, 30.25));
    // An unset number reads as 0, so the point is still made.
    value.value = ZRNumber();
    EXPECT_EQ(ZRChartLog::initWithAssetLog(value).zr, 0);
}

// --- Snapshots ----------------------------------------------------------------------------------

TEST_F(StoreSnapshots, NewSnapshotsAreEmptyAndGoAtTheEnd)
{
    auto existing = snapshot(2024, 1, 10, 10);
    model().zrLogArray.append(existing);
    const auto first = store->insertNewZRLog();
    const auto second = store->insertNewZRLog();
    ASSERT_EQ(model().zrLogArray.size(), 3);
    EXPECT_EQ(model().zrLogArray[0], existing);
    EXPECT_EQ(model().zrLogArray[1], first);
    EXPECT_EQ(model().zrLogArray[2], second);
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, ZRM_ZRLog());
    // The record list of a new snapshot is null, not merely empty, so code that fills it has to
    // allow for that.
    EXPECT_TRUE(first->assetLogs.isNull());

    // Without a snapshot list the new snapshot is handed back but kept nowhere.
    model().zrLogArray.setNull();
    EXPECT_NE(store->insertNewZRLog(), nullptr);
    EXPECT_TRUE(model().zrLogArray.isNull());
}

TEST_F(StoreSnapshots, AMonthHasASnapshotOnlyWhenYearAndMonthBothMatch)
{
    // The two snapshots differ in both year and month, so 2021/4 and 2020/3 each find their year
    // in one and their month in the other. Neither may count as a match.
    model().zrLogArray = {snapshot(2021, 3), snapshot(2020, 4)};
    auto real = std::make_shared<ZRM_ZRLog>();
    real->year = 2022.0;
    real->month = 1.0;
    model().zrLogArray.append(real);
    struct Row
    {
        int year;
        int month;
        bool expected;
    };
    for (const Row &row : {Row{2021, 3, true}, Row{2021, 4, false}, Row{2020, 3, false}, Row{2020, 4, true},
                           Row{2022, 1, true}, Row{0, 0, false}})
        EXPECT_EQ(store->haveZRLogWithYear(row.year, row.month), row.expected) << row.year << "/" << row.month;
    // Without a model the answer is a plain false, not a crash.
    store->appData.reset();
    EXPECT_FALSE(store->haveZRLogWithYear(2021, 3));
}

// --- One item's series --------------------------------------------------------------------------

TEST_F(StoreSnapshots, AnItemsSeriesRunsOldestFirstAndSkipsSnapshotsWithoutItsValue)
{
    auto march = value("A", 10, 2024, 3);
    auto february = value("A", 20, 2024, 2);
    auto january = value("A", 30, 2024, 1);
    // March holds two records for A. Only the first one counts for an item's own series, so 99
    // appears nowhere below.
    model().zrLogArray = {snapshot(2024, 3, 0, 0, {value("B", 1), march, value("A", 99, 2024, 3)}),
                          snapshot(2024, 2, 0, 0, {february}), snapshot(2024, 1, 0, 0, {january})};

    // The records come back in the order of the snapshot list, here newest first; the chart points
    // below turn that round.
    EXPECT_EQ(store->recordsForAssetCategoryLogs("A"), QList<ZRM_CategoryLogPtr>({march, february, january}));
    EXPECT_EQ(store->arrayOfAssetLogsFor("A"),
              QList<ZRChartLog>({point(2024, 1, 0, 0, 30), point(2024, 2, 0, 0, 20), point(2024, 3, 0, 0, 10)}));
    EXPECT_EQ(store->arrayOfSortedAssetLogsFor("A"),
              QList<ZRChartLog>({point(2024, 3, 0, 0, 10), point(2024, 2, 0, 0, 20), point(2024, 1, 0, 0, 30)}));

    // A snapshot without the item's value gives no point at all, so the line runs straight from
    // January to March. The summed series below differ: they give a point of 0.
    model().zrLogArray[1]->assetLogs.clear(); // no February value
    EXPECT_EQ(store->arrayOfAssetLogsFor("A"),
              QList<ZRChartLog>({point(2024, 1, 0, 0, 30), point(2024, 3, 0, 0, 10)}));
    // IDs are case-sensitive, and an empty ID finds nothing.
    EXPECT_TRUE(store->arrayOfAssetLogsFor("a").isEmpty());
    EXPECT_TRUE(store->arrayOfAssetLogsFor(QString()).isEmpty());
}

// --- Summed series ------------------------------------------------------------------------------

class SummedSeries : public StoreSnapshots
{
protected:
    // A and B share a collection and the tag t2 but not a location, so each kind of selection
    // gives different sums. The base set-up must run first, since the items and snapshots go into
    // the loaded model.
    void SetUp() override
    {
        StoreSnapshots::SetUp();
        auto a = item("A");
        a->collectionID = "C";
        a->locationID = "L";
        a->tags = {"t1", "t2"};
        auto b = item("B");
        b->collectionID = "C";
        b->locationID = "M";
        b->tags = {"t2"};
        // Its value of 100 is in every snapshot. If an empty collection or location ID matched
        // items that have none, 100 would show up in series expected to be 0.
        auto none = item("N"); // no collection, location or tag
        none->tags = ZRTextList();
        auto d = item("D");
        d->collectionID = "Other";
        d->tags = {"t3"};
        model().assetscat = {a, b, none, d};
        // For collection C this gives 30 + 2 = 32 in January, 5 in February, where A's unset
        // number adds nothing, and 10 + 7 = 17 in March.
        model().zrLogArray = {
            snapshot(2024, 3, 0, 0, {value("A", 10), value("B", 7), value("N", 100), value("D", 1000)}),
            snapshot(2024, 2, 0, 0, {value("B", 5), value("N", 100), value("A", ZRNumber())}),
            // Every record of a member counts, not only its first.
            snapshot(2024, 1, 0, 0, {value("A", 30), value("N", 100), value("A", 2)}),
        };
    }
};

struct SeriesCase
{
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char *name;
    // Takes the store as an argument because the cases are built when tests are registered, before
    // any fixture has a store.
    std::function<QList<ZRChartLog>(ZRData &)> series;
    double january;
    double february;
    double march;
};

using kavlo::test::PrintTo;

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class SummedSeriesCases : public SummedSeries, public ::testing::WithParamInterface<SeriesCase>
{
};

TEST_P(SummedSeriesCases, OnePointPerSnapshotOldestFirst)
{
    const SeriesCase &c = GetParam();
    const ZRM_Model before = model();
    // A summed point carries the sum as both assets and zr, with liabilities at 0. Each snapshot
    // yields a point even when its sum is 0.
    const QList<ZRChartLog> expected = {point(2024, 1, c.january, 0, c.january),
                                        point(2024, 2, c.february, 0, c.february),
                                        point(2024, 3, c.march, 0, c.march)};
    EXPECT_EQ(c.series(*store), expected);
    EXPECT_EQ(model(), before); // the snapshots are only read

    // With no snapshots the series is empty rather than a row of zeros.
    model().zrLogArray.clear();
    EXPECT_TRUE(c.series(*store).isEmpty());
}

// The tag series takes no argument but reads selectedTagIDs from the store, so the selection has
// to be set just before the call. It is captured by value because the list passed in is gone by
// the time the test runs.
auto tagged(QStringList selection)
{
    return [selection](ZRData &store) {
        store.selectedTagIDs = selection;
        return store.arrayOfTaggedCategoryLogs();
    };
}

// The three numbers of a case are the January, February and March sums. With all three tags, March
// is 10 + 7 + 1000 = 1017; the untagged N stays out.
INSTANTIATE_TEST_SUITE_P(
    Store, SummedSeriesCases,
    ::testing::Values(
        SeriesCase{"Collection", [](ZRData &s) { return s.arrayOfCollectionItemLogs("C"); }, 32, 5, 17},
        SeriesCase{"CollectionWithoutItems", [](ZRData &s) { return s.arrayOfCollectionItemLogs("Empty"); }, 0, 0, 0},
        SeriesCase{"NoCollection", [](ZRData &s) { return s.arrayOfCollectionItemLogs(QString()); }, 0, 0, 0},
        SeriesCase{"CollectionCase", [](ZRData &s) { return s.arrayOfCollectionItemLogs("c"); }, 0, 0, 0},
        SeriesCase{"Location", [](ZRData &s) { return s.arrayOfLocationItemLogs("L"); }, 32, 0, 10},
        SeriesCase{"NoLocation", [](ZRData &s) { return s.arrayOfLocationItemLogs(QString()); }, 0, 0, 0},
        SeriesCase{"OneTag", tagged({"t1"}), 32, 0, 10},
        // A carries both selected tags and still counts once.
        SeriesCase{"TwoTags", tagged({"t1", "t2"}), 32, 5, 17},
        SeriesCase{"AllTags", tagged({"t1", "t2", "t3"}), 32, 5, 1017},
        SeriesCase{"NoTagSelected", tagged({}), 0, 0, 0},
        SeriesCase{"UnknownTag", tagged({"T1"}), 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SummedSeries, ItemTaggedTestLooksAtTheItemsTags)
{
    struct Row
    {
        QString itemID;
        QStringList tags;
        bool expected;
    };
    // One shared tag is enough, so an unknown "x" beside "t1" does no harm. An empty selection, an
    // item whose tag list is null, an unknown item ID and a tag in another case all give false.
    const Row rows[] = {
        {"A", {"t2"}, true}, {"A", {"x", "t1"}, true}, {"A", {"t3"}, false}, {"A", {}, false},
        {"N", {"t1"}, false}, {"gone", {"t1"}, false}, {"A", {"T1"}, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(store->isCategoryTagged(row.itemID, row.tags), row.expected)
            << row.itemID.toStdString() << " " << row.tags.join(',').toStdString();
}

} // namespace
