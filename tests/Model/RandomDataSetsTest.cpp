// Several hundred small, awkward data sets made from a fixed seed, each read through the rules
// the screens use and through a plain, slow reading of the same rules written here; the two must
// agree. Awkward means: names equal but for case or accents (composed and decomposed), empty
// names and descriptions, items with and without places and tags, records referring to records
// that are gone, prices absent, zero and huge, dates at month ends and equal dates.

#include "Model/ZRAlbumSections.h"
#include "Model/ZRClock.h"
#include "Model/ZRDashboardRules.h"
#include "Model/ZRItemRowSource.h"
#include "Model/ZRItemTabRows.h"
#include "Model/ZRLineChartData.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRPieChartData.h"
#include "Model/ZRReportPageModel.h"
#include "Model/ZRSnapshotEntry.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRTagItems.h"
#include "Model/ZRTextSearch.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// --- The generator ---------------------------------------------------------------------------

const QStringList &namePool()
{
    static const QStringList names{
        QString(),
        QStringLiteral(""),
        QStringLiteral("camera"),
        QStringLiteral("Camera"),
        QStringLiteral("CAMERA"),
        QStringLiteral("Café"),
        QStringLiteral("Cafe\u0301"),
        QStringLiteral("cafe"),
        QStringLiteral("Äpfel"),
        QStringLiteral("A\u0308pfel"),
        QStringLiteral("apfel"),
        QStringLiteral("Straße"),
        QStringLiteral("STRASSE"),
        QStringLiteral("Zucker\u00ADdose"),
        QStringLiteral("zebra"),
        QStringLiteral("Émile"),
        QStringLiteral("b"),
        QStringLiteral("B"),
        QStringLiteral("10"),
        QStringLiteral("9"),
        QStringLiteral(" lamp"),
        QStringLiteral("lamp "),
        QStringLiteral("a_b"),
        QStringLiteral("aB"),
        QStringLiteral("ﬁle"),
        QStringLiteral("日本"),
        QStringLiteral("Ølbrikke"),
        QStringLiteral("ø"),
        QStringLiteral("Shelf, top"),
        QStringLiteral("the \"good\" one"),
        QStringLiteral("two\nlines"),
        QStringLiteral("cr\rlf"),
    };
    return names;
}

const QStringList &searchPool()
{
    static const QStringList texts{
        QStringLiteral(""),    QStringLiteral("a"),      QStringLiteral("CAF"),   QStringLiteral("café"),
        QStringLiteral("e"),   QStringLiteral("ss"),     QStringLiteral("ß"),     QStringLiteral("zuckerdose"),
        QStringLiteral("pfel"), QStringLiteral("Ä"),     QStringLiteral("file"),  QStringLiteral(" "),
        QStringLiteral("%"),   QStringLiteral("*"),      QStringLiteral("日"),    QStringLiteral("o"),
        QStringLiteral("ø"),   QStringLiteral("e\u0301"), QStringLiteral("lamp "), QStringLiteral("1"),
    };
    return texts;
}

// Generated data sets refer to these IDs; the ones ending in "gone" have no record.
const QStringList kLocations{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")};
const QStringList kRooms{QStringLiteral("R1"), QStringLiteral("R2")};
const QStringList kCollections{QStringLiteral("C1"), QStringLiteral("C2")};
const QStringList kTags{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};
const QStringList kPackingLists{QStringLiteral("P1"), QStringLiteral("P2")};
const QString kGone = QStringLiteral("gone");

class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }
    template<class T>
    const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }

    // Null, empty, one of `IDs`, or an ID with no record.
    QString reference(const QStringList &IDs)
    {
        switch (below(6)) {
        case 0:
            return QString();
        case 1:
            return QStringLiteral("");
        case 2:
            return kGone;
        default:
            return pick(IDs);
        }
    }

    // A filter's choice: none (null or empty), one of `IDs`, or one gone since it was chosen.
    QString filterChoice(const QStringList &IDs)
    {
        const int roll = below(10);
        if (roll < 5)
            return roll == 0 ? QStringLiteral("") : QString();
        return roll == 9 ? kGone : pick(IDs);
    }

    ZRNumber price()
    {
        switch (below(9)) {
        case 0:
            return ZRNumber();
        case 1:
            return ZRNumber(0);
        case 2:
            return ZRNumber(1000000000);
        case 3:
            return ZRNumber(-5);
        default:
            return ZRNumber(double(below(40000)) / 100); // whole cents, ties likely
        }
    }

    QDateTime date()
    {
        static const QList<QDateTime> dates{
            QDateTime(),
            QDateTime(QDate(2024, 1, 31), QTime(0, 0)),
            QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
            QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
            QDateTime(QDate(2024, 3, 31), QTime(12, 0)),
            QDateTime(QDate(2025, 11, 30), QTime(8, 0)),
            QDateTime(QDate(1970, 1, 1), QTime(0, 0)),
        };
        return pick(dates);
    }

    ZRTextList tags()
    {
        switch (below(4)) {
        case 0:
            return ZRTextList();
        case 1:
            return ZRTextList::emptyList();
        default: {
            ZRTextList list = ZRTextList::emptyList();
            for (const QString &tag : kTags + QStringList{kGone})
                if (chance(40))
                    list.append(tag);
            return list;
        }
        }
    }

    QString name() { return pick(namePool()); }

    QV_InventoryItemPtr item(int n)
    {
        auto record = storeops::item(QStringLiteral("I%1").arg(n), name());
        record->desc = chance(50) ? name() : QString();
        record->tags = tags();
        record->locationID = reference(kLocations);
        record->roomID = reference(kRooms);
        record->collectionID = reference(kCollections);
        record->purchasePrice = price();
        record->purchaseTS = date();
        record->sortOrder = chance(50) ? 0 : below(6);
        record->warrantyTerm = chance(30) ? ZRNumber() : ZRNumber(below(30));
        return record;
    }

    // A data set of up to 14 items, its places and tags (names that clash but for case), two
    // packing lists naming items that are there, twice, or gone, and snapshots.
    void fill(ZRM_Model &model)
    {
        const int count = below(15);
        for (int n = 0; n < count; ++n)
            model.assetscat.append(item(n));
        if (count > 1 && chance(15)) // a hand-written file may hold one ID twice
            model.assetscat.last()->ID = model.assetscat.first()->ID;
        for (const QString &ID : kLocations) {
            auto location = storeops::withID<ZRMAssetLocation>(ID);
            location->name = pick(QStringList{QStringLiteral("Home"), QStringLiteral("home"), QStringLiteral("Öffice")});
            model.locationsArray.append(location);
        }
        for (const QString &ID : kRooms) {
            auto room = storeops::withID<ZRM_Rooms>(ID);
            room->name = pick(QStringList{QStringLiteral("Kitchen"), QStringLiteral("kitchen"), QString()});
            model.rooms.append(room);
        }
        for (const QString &ID : kCollections) {
            auto collection = storeops::withID<ZRM_Collections>(ID);
            collection->name = name();
            model.collections.append(collection);
        }
        for (const QString &ID : kTags) {
            auto tag = storeops::withID<ZRM_Tags>(ID);
            tag->name = name();
            model.tags.append(tag);
        }
        for (const QString &ID : kPackingLists) {
            auto list = storeops::withID<ZRM_PackingList>(ID);
            list->itemList = ZRTextList::emptyList();
            for (int n = 0; n < 6; ++n)
                if (chance(50))
                    list->itemList.append(chance(15) ? kGone : QStringLiteral("I%1").arg(below(std::max(count, 1))));
            model.packing.append(list);
        }
        // The newest snapshot first: values for some items, for items gone, and twice for one.
        for (int age = 0; age < below(3); ++age) {
            QList<ZRM_CategoryLogPtr> values;
            for (int n = 0; n < count + 1; ++n)
                if (chance(40))
                    values.append(storeops::value(n == count ? kGone : QStringLiteral("I%1").arg(n),
                                                  ZRNumber(double(below(5000)) / 100)));
            if (!values.isEmpty() && chance(20))
                values.append(storeops::value(values.first()->categoryID, ZRNumber(7.25)));
            model.zrLogArray.append(storeops::snapshot(2024, 12 - age, ZRNumber(), ZRNumber(), values));
        }
    }

private:
    std::mt19937 m_random;
};

// --- Plain readings of the rules -------------------------------------------------------------

bool sameID(const QString &stored, const QString &wanted)
{
    return !stored.isNull() && stored == wanted;
}

// The first record of the ID, or none.
template<class Records>
auto firstWithID(const Records &records, const QString &ID)
{
    for (const auto &record : records)
        if (sameID(record->ID, ID))
            return record;
    return std::decay_t<decltype(*records.cbegin())>();
}

QString nameOf(const QString &ID, const auto &records)
{
    const auto record = firstWithID(records, ID);
    return record ? record->name : QString();
}

bool carries(const QV_InventoryItem &item, const QString &tagID)
{
    return std::any_of(item.tags.cbegin(), item.tags.cend(), [&](const QString &tag) { return sameID(tag, tagID); });
}

bool found(const QString &text, const QString &search)
{
    return zrsearch::foldForSearch(text).contains(zrsearch::foldForSearch(search));
}

struct Conditions
{
    QString location, room, collection, packing, tags, search;
};

// Every condition set, joined with AND; an empty choice sets none.
bool passes(const QV_InventoryItem &item, const Conditions &c)
{
    if (!c.search.isEmpty() && !found(item.Name, c.search) && !found(item.desc, c.search))
        return false;
    if (!c.location.isEmpty() && !sameID(item.locationID, c.location))
        return false;
    if (!c.room.isEmpty() && !sameID(item.roomID, c.room))
        return false;
    if (!c.collection.isEmpty() && !sameID(item.collectionID, c.collection))
        return false;
    if (!c.tags.isEmpty()) {
        if (item.tags.isEmpty())
            return false;
        for (const QString &tag : c.tags.split(QLatin1Char(',')))
            if (!carries(item, tag))
                return false;
    }
    return true;
}

// The packing list's items in its own order, an ID without an item skipped, each ID the first
// item of that ID in `storeOrder`.
QList<QV_InventoryItemPtr> packingItems(const ZRM_Model &model, const QString &listID,
                                       const QList<QV_InventoryItemPtr> &storeOrder)
{
    QList<QV_InventoryItemPtr> items;
    for (const auto &list : model.packing)
        if (sameID(list->ID, listID))
            for (const QString &itemID : list->itemList)
                if (const auto item = firstWithID(storeOrder, itemID))
                    items.append(item);
    return items;
}

int nameOrder(const QString &a, const QString &b)
{
    return zrstring::compareNames(a, b);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Amounts by value, an absent amount first.
int amountOrder(const ZRNumber &a, const ZRNumber &b)
{
    if (a.isNull() != b.isNull())
        return a.isNull() ? -1 : 1;
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Dates by time, an absent date first.
int dateOrder(const QDateTime &a, const QDateTime &b)
{
    if (a.isValid() != b.isValid())
        return a.isValid() ? 1 : -1;
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The sort's key comparison: names in the shared name order, absent prices and dates first.
int keyOrder(const QV_InventoryItem &a, const QV_InventoryItem &b, int sortBy)
{
    switch (sortBy) {
    case ZRItemRowSource::SortByName:
        return nameOrder(a.Name, b.Name);
    case ZRItemRowSource::SortByPrice:
        return amountOrder(a.purchasePrice, b.purchasePrice);
    case ZRItemRowSource::SortByPurchaseDate:
        return dateOrder(a.purchaseTS, b.purchaseTS);
    default:
        return 0;
    }
}

// Insertion sort by a three-way `order`: slow, plainly stable.
template<class T, class Order>
void insertionSort(QList<T> &list, Order order, bool ascending)
{
    for (qsizetype i = 1; i < list.size(); ++i)
        for (qsizetype j = i; j > 0; --j) {
            const int result = order(list[j - 1], list[j]);
            if (ascending ? result > 0 : result < 0)
                std::swap(list[j - 1], list[j]);
            else
                break;
        }
}

void plainSort(QList<QV_InventoryItemPtr> &items, int sortBy, bool ascending)
{
    insertionSort(items, [sortBy](const auto &a, const auto &b) { return keyOrder(*a, *b, sortBy); }, ascending);
}

double plainValue(const ZRM_Model &model, const QV_InventoryItem &item)
{
    if (const auto newest = model.currentLog())
        for (const auto &entry : newest->assetLogs)
            if (sameID(entry->categoryID, item.ID))
                return entry->value.toDouble();
    return item.purchasePrice.toDouble();
}

// Amounts are whole cents here: the sum of the rounded cents is exact.
double centsTotal(const QList<double> &amounts)
{
    long long cents = 0;
    for (double amount : amounts)
        cents += std::llround(amount * 100);
    return double(cents) / 100;
}

QStringList IDsOf(const QList<QV_InventoryItemPtr> &items)
{
    QStringList IDs;
    for (const auto &item : items)
        IDs << QStringLiteral("%1 \"%2\"").arg(item->ID, item->Name);
    return IDs;
}

template<class Item>
QList<const QV_InventoryItem *> identities(const QList<std::shared_ptr<Item>> &items)
{
    QList<const QV_InventoryItem *> list;
    for (const auto &item : items)
        list << item.get();
    return list;
}

QString describe(const Conditions &c)
{
    return QStringLiteral("loc=%1 room=%2 coll=%3 pack=%4 tags=%5 search=\"%6\"")
        .arg(c.location, c.room, c.collection, c.packing, c.tags, c.search);
}

constexpr int kDataSets = 400;

class RandomDataSets : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
    }

    // A check that fails returns before a test could set the clock free itself.
    void TearDown() override { ZRClock::reset(); }

    // A fresh data set of seed `seed` in the store.
    ZRM_Model &makeDataSet(Generator &random)
    {
        store->appData = ZRM_Model::newDataSet(QStringLiteral("1"));
        store->appData->packing.makePresent();
        store->appData->collections.makePresent();
        random.fill(*store->appData);
        return *store->appData;
    }

    Conditions conditions(Generator &random)
    {
        Conditions c;
        c.location = random.filterChoice(kLocations);
        c.room = random.filterChoice(kRooms);
        c.collection = random.filterChoice(kCollections);
        c.packing = random.chance(80) ? QString() : random.filterChoice(kPackingLists);
        if (random.chance(35)) {
            QStringList tags;
            for (const QString &tag : kTags + QStringList{kGone})
                if (random.chance(30))
                    tags << tag;
            if (tags.isEmpty())
                tags << random.pick(kTags);
            c.tags = tags.join(QLatin1Char(','));
        }
        c.search = random.chance(50) ? QString() : random.pick(searchPool());
        return c;
    }
};

} // namespace

// The Items screen's rows: the data set's items sorted in place by the sort choice (stable, in
// either direction), then narrowed by the filters and the search. One row source serves each data
// set's searches in turn, with items renamed, added and removed between them, as the screen
// keeps it while the user types and edits. A data set of a few hundred items has its texts folded
// on a worker from the first list shown without a search.
class ItemsScreenRows : public RandomDataSets
{
protected:
    void check(unsigned seed, int dataSets, int extraItems, int queries)
    {
        Generator random(seed);
        for (int set = 0; set < dataSets; ++set) {
            ZRM_Model &model = makeDataSet(random);
            for (int n = 0; n < extraItems; ++n)
                model.assetscat.append(random.item(1000 + n));
            ZRItemRowSource rows(*store);
            for (int query = 0; query < queries; ++query) {
                // Edits between keystrokes: renames, a new item, an item gone.
                for (int edit = 0; edit < 1 + extraItems / 50; ++edit) {
                    if (query > 0 && !model.assetscat.isEmpty() && random.chance(40))
                        model.assetscat[random.below(int(model.assetscat.size()))]->Name = random.name();
                    if (query > 0 && !model.assetscat.isEmpty() && random.chance(20))
                        model.assetscat[random.below(int(model.assetscat.size()))]->desc = random.name();
                    if (query > 0 && random.chance(20))
                        model.assetscat.append(random.item(100 + query));
                    if (query > 0 && !model.assetscat.isEmpty() && random.chance(20))
                        model.assetscat.removeAt(random.below(int(model.assetscat.size())));
                }
                checkQuery(random, rows, model, query == 0 && extraItems > 0,
                           QStringLiteral("seed %1 set %2 query %3").arg(seed).arg(set).arg(query));
            }
        }
    }

    void checkQuery(Generator &random, ZRItemRowSource &rows, ZRM_Model &model, bool unsearched, const QString &at)
    {
        Conditions c = conditions(random);
        if (unsearched)
            c = Conditions();
        rows.sortInventoryBy = random.below(4);
        rows.itemsSortOrderAscending = random.chance(50);
        rows.filterLocationID = c.location;
        rows.filterRoomID = c.room;
        rows.filterCollectionID = c.collection;
        rows.filterPackingID = c.packing;
        rows.filterTagID = c.tags;
        rows.incSearchText = c.search;

        QList<QV_InventoryItemPtr> expectedOrder = model.assetscat;
        if (std::none_of(expectedOrder.cbegin(), expectedOrder.cend(), [](const auto &item) { return item->sortOrder > 0; }))
            for (qsizetype i = 0; i < expectedOrder.size(); ++i)
                expectedOrder[i]->sortOrder = int(i);
        plainSort(expectedOrder, rows.sortInventoryBy, rows.itemsSortOrderAscending);

        QList<QV_InventoryItemPtr> expectedRows;
        const QList<QV_InventoryItemPtr> base = c.packing.isEmpty() ? expectedOrder : packingItems(model, c.packing, expectedOrder);
        for (const auto &item : base)
            if (passes(*item, c))
                expectedRows.append(item);

        const int count = rows.rebuild();
        const std::string where = QStringLiteral("%1 sort %2 %3 %4")
                                      .arg(at)
                                      .arg(rows.sortInventoryBy)
                                      .arg(rows.itemsSortOrderAscending ? "up" : "down")
                                      .arg(describe(c))
                                      .toStdString();
        ASSERT_EQ(identities(model.assetscat), identities(expectedOrder))
            << where << "\n got " << IDsOf(model.assetscat).join(", ").toStdString()
            << "\nwant " << IDsOf(expectedOrder).join(", ").toStdString();
        ASSERT_EQ(identities(rows.rows()), identities(expectedRows))
            << where << "\n got " << IDsOf(rows.rows()).join(", ").toStdString()
            << "\nwant " << IDsOf(expectedRows).join(", ").toStdString();
        ASSERT_EQ(count, expectedRows.size()) << where;
    }
};

TEST_F(ItemsScreenRows, AreTheSortedItemsThatPassEveryFilter)
{
    check(20261216, kDataSets, 0, 6);
}

TEST_F(ItemsScreenRows, OfAFewHundredItemsFoldedOnAWorkerAreTheSame)
{
    check(8, 6, 300, 12);
}

// The Tags screen: a tag's items by name, narrowed by its filter box with the Items screen's
// conditions (a packing list there narrows without reordering).
TEST_F(RandomDataSets, TagsScreenItemsAreTheTaggedItemsByNameThatPassTheFilterBox)
{
    Generator random(7);
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        for (int query = 0; query < 4; ++query) {
            const QString tagID = random.pick(kTags + QStringList{kGone});
            const bool ascending = random.chance(50);
            QList<QV_InventoryItemPtr> tagged;
            for (const auto &item : model.assetscat)
                if (carries(*item, tagID))
                    tagged.append(item);
            plainSort(tagged, ZRItemRowSource::SortByName, ascending);
            const QList<QV_InventoryItemPtr> gotTagged = zrtags::itemsWithTag(&model, tagID, ascending);
            ASSERT_EQ(identities(gotTagged), identities(tagged)) << "set " << set << " tag " << tagID.toStdString();

            const Conditions c = conditions(random);
            zrtags::ItemConditions box{c.location, c.room, c.collection, c.packing, c.tags, c.search};
            const QList<QV_InventoryItemPtr> inList = packingItems(model, c.packing, model.assetscat);
            QList<QV_InventoryItemPtr> expected;
            for (const auto &item : tagged)
                if ((c.packing.isEmpty() || inList.contains(item)) && passes(*item, c))
                    expected.append(item);
            ASSERT_EQ(identities(zrtags::filtered(*store, tagged, box)), identities(expected))
                << "set " << set << " " << describe(c).toStdString();
        }
    }
}

// The organiser screens (locations, categories, collections): each record's items by name and
// its value; the dashboard's total and item count; the reports' rows for a filter. Values are the
// newest snapshot's (its first entry for an item) where it holds one, else the purchase price.
TEST_F(RandomDataSets, OrganiserDashboardAndReportTotalsAgreeWithThePlainSums)
{
    Generator random(4242);
    using Field = QString QV_InventoryItem::*;
    const QList<QPair<Field, QStringList>> fields{{&QV_InventoryItem::locationID, kLocations},
                                                 {&QV_InventoryItem::roomID, kRooms},
                                                 {&QV_InventoryItem::collectionID, kCollections}};
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        const std::string where = "set " + std::to_string(set);

        QList<double> all;
        for (const auto &item : model.assetscat)
            all << plainValue(model, *item);
        const zrdashboard::Totals totals = zrdashboard::totalValue(&model);
        EXPECT_EQ(totals.totalItems, model.assetscat.size()) << where;
        EXPECT_DOUBLE_EQ(totals.totalAssets, centsTotal(all)) << where;

        for (const auto &[field, IDs] : fields) {
            const QHash<QString, double> values = zrorganiser::valuesByRecord(&model, field);
            for (const QString &ID : IDs + QStringList{kGone, QStringLiteral("")}) {
                const bool ascending = random.chance(50);
                QList<QV_InventoryItemPtr> expected;
                QList<double> amounts;
                for (const auto &item : model.assetscat)
                    if (sameID((*item).*field, ID)) {
                        expected.append(item);
                        amounts << plainValue(model, *item);
                    }
                const std::string record = where + " record \"" + ID.toStdString() + "\"";
                if (expected.isEmpty()) {
                    EXPECT_FALSE(values.contains(ID)) << record;
                } else {
                    EXPECT_DOUBLE_EQ(values.value(ID), centsTotal(amounts)) << record;
                }
                plainSort(expected, ZRItemRowSource::SortByName, ascending);
                EXPECT_EQ(identities(zrorganiser::itemsOfRecord(&model, field, ID, ascending)), identities(expected))
                    << record;
            }
        }

        // The reports list the items passing every chosen filter, in store order.
        ZRReportFilter filter;
        filter.locationID = random.filterChoice(kLocations);
        filter.roomID = random.filterChoice(kRooms);
        filter.collectionID = random.filterChoice(kCollections);
        filter.tagID = random.chance(50) ? QString() : random.pick(kTags + QStringList{kGone});
        const Conditions c{filter.locationID, filter.roomID, filter.collectionID, QString(), filter.tagID, QString()};
        QList<QV_InventoryItemPtr> expected;
        for (const auto &item : model.assetscat)
            if (passes(*item, c))
                expected.append(item);
        const QList<QV_InventoryItemExPtr> copies = zrreport::filteredCopies(*store, filter);
        ASSERT_EQ(copies.size(), expected.size()) << where << " " << describe(c).toStdString();
        for (qsizetype i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i]->ID, expected[i]->ID) << where;
            EXPECT_EQ(copies[i]->LocationName, nameOf(expected[i]->locationID, model.locationsArray)) << where;
        }
    }
}

// The dashboard's expiring warranties: an item with a purchase date and a term of at least a
// month, whose purchase date moved on by the whole months (clamped to the month's last day, at
// midnight) lies after now and no later than the window's end; earliest first, ties in store order.
TEST_F(RandomDataSets, ExpiringWarrantiesAreThoseEndingInsideTheWindow)
{
    Generator random(99);
    const QList<QDateTime> nows{QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QDateTime(QDate(2024, 3, 1), QTime(9, 30)),
                                QDateTime(QDate(2025, 12, 30), QTime(23, 0)),
                                QDateTime(QDate(2024, 4, 30), QTime(0, 0))};
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        const QDateTime now = random.pick(nows);
        const int days = random.pick(QList<int>{0, 1, 30, 31, 60, 400});
        struct Row
        {
            QDateTime end;
            QString ID;
        };
        QList<Row> expected;
        for (const auto &item : model.assetscat) {
            const double term = item->warrantyTerm.toDouble();
            if (!item->purchaseTS.isValid() || term < 1)
                continue;
            const QDate bought = item->purchaseTS.date();
            const QDateTime end(bought.addMonths(int(term)), QTime(0, 0));
            if (end > now && end <= now.addSecs(qint64(days) * 86400))
                expected.append({end, item->ID});
        }
        std::stable_sort(expected.begin(), expected.end(), [](const Row &a, const Row &b) { return a.end < b.end; });
        const QList<zrdashboard::ExpireWarrantyClass> rows = zrdashboard::expiringWarranties(model.assetscat, now, days);
        QStringList got, want;
        for (const auto &row : rows)
            got << row.inventoryID + QLatin1Char('@') + row.expireTS.toString(Qt::ISODate);
        for (const auto &row : expected)
            want << row.ID + QLatin1Char('@') + row.end.toString(Qt::ISODate);
        EXPECT_EQ(got, want) << "set " << set << " now " << now.toString(Qt::ISODate).toStdString() << " days " << days;
    }
}

namespace {

// The fields of each line of a CSV text, quoted fields read as RFC 4180 writes them.
QList<QStringList> readCsv(const QString &text)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !fields.isEmpty())
        lines << (fields << field);
    return lines;
}

} // namespace

// The CSV export read back: a line per item in store order with its 33 fields, the texts as
// stored (descriptions with their line feeds as spaces), the places and tags by name, a reference
// that does not resolve as an empty field.
TEST_F(RandomDataSets, CsvExportReadsBackAsTheItems)
{
    Generator random(31);
    const QString path = m_root.path() + QStringLiteral("/items.csv");
    for (int set = 0; set < kDataSets / 16; ++set) {
        ZRM_Model &model = makeDataSet(random);
        QString error;
        ASSERT_TRUE(store->exportToCSV(path, &error)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QStringList> lines = readCsv(QString::fromUtf8(file.readAll()));
        const std::string where = "set " + std::to_string(set);
        ASSERT_EQ(lines.size(), model.assetscat.size() + 2) << where;
        for (qsizetype row = 0; row < model.assetscat.size(); ++row) {
            const QV_InventoryItem &item = *model.assetscat.at(row);
            const QStringList &fields = lines.at(row + 2);
            ASSERT_EQ(fields.size(), 33) << where << " row " << row;
            EXPECT_EQ(fields.at(0), item.Name.isNull() ? QString(QStringLiteral("")) : item.Name) << where;
            EXPECT_EQ(fields.at(1), QString(item.desc).replace(QLatin1Char('\n'), QLatin1Char(' '))) << where;
            EXPECT_EQ(fields.at(13).isEmpty(), item.purchasePrice.isNull()) << where;
            EXPECT_EQ(fields.at(19), nameOf(item.locationID, model.locationsArray)) << where;
            EXPECT_EQ(fields.at(20), nameOf(item.roomID, model.rooms)) << where;
            EXPECT_EQ(fields.at(21), nameOf(item.collectionID, model.collections)) << where;
            for (int tag = 0; tag < 10; ++tag)
                EXPECT_EQ(fields.at(23 + tag), tag < item.tags.size() ? nameOf(item.tags.at(tag), model.tags) : QString())
                    << where << " tag " << tag;
        }
    }
}

// The name order compares most names in place, folding only from the first letter that is not
// plain ASCII; it must order every pair as the whole names folded would (or a sort that trusts it
// to be one order goes astray).
TEST(RandomNames, NameOrderIsTheOrderOfTheWholeFoldedNames)
{
    const QStringList pieces{QStringLiteral("a"),       QStringLiteral("A"),  QStringLiteral("b"),
                             QStringLiteral("_"),       QStringLiteral(" "),  QStringLiteral("Z"),
                             QStringLiteral("é"),       QStringLiteral("e\u0301"), QStringLiteral("\u0301"),
                             QStringLiteral("ß"),       QStringLiteral("SS"), QStringLiteral("ﬁ"),
                             QStringLiteral("😀"),      QStringLiteral("Ö"),  QStringLiteral("o\u0308"),
                             QStringLiteral("\u00AD"),  QStringLiteral("1"),  QStringLiteral("~"),
                             QStringLiteral("K"),       QStringLiteral("\u212A"), QStringLiteral("İ")};
    std::mt19937 random(5);
    auto name = [&] {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, 5)(random);
        for (int i = 0; i < length; ++i)
            text += pieces.at(std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(random));
        return text;
    };
    for (int pair = 0; pair < 20000; ++pair) {
        const QString a = name();
        const QString b = name();
        const int whole = QString::compare(zrstring::foldedForSorting(a), zrstring::foldedForSorting(b), Qt::CaseSensitive);
        ASSERT_EQ(sign(zrstring::compareNames(a, b)), sign(whole))
            << "\"" << a.toStdString() << "\" against \"" << b.toStdString() << "\"";
    }
}

// The dashboard's and the loan report's loans: every loan not returned, or with "Only overdue"
// those among them whose return date is set and not later than now (a loan due at midnight today
// is overdue from then, one due later today not yet).
TEST_F(RandomDataSets, OpenAndOverdueLoansAreThoseNotReturnedAndDue)
{
    Generator random(12);
    const QDateTime now(QDate(2024, 3, 31), QTime(15, 0));
    ZRClock::setNow(now);
    const QList<QDateTime> dueDates{QDateTime(),
                                    now.addDays(-1),
                                    QDateTime(now.date(), QTime(0, 0)),
                                    now,
                                    now.addSecs(60),
                                    QDateTime(now.date().addDays(1), QTime(0, 0)),
                                    QDateTime(QDate(2024, 2, 29), QTime(23, 59))};
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        model.loans.makePresent();
        const int count = random.below(8);
        for (int n = 0; n < count; ++n) {
            auto loan = storeops::withID<ZRM_Loan>(QStringLiteral("N%1").arg(n));
            loan->itemID = random.chance(80) ? QStringLiteral("I%1").arg(random.below(20)) : kGone;
            loan->returnDate = random.pick(dueDates);
            loan->returnDateSet = random.chance(70);
            loan->returned = random.chance(25);
            model.loans.append(loan);
        }
        for (const bool overdueOnly : {false, true}) {
            QStringList want, got;
            for (const auto &loan : model.loans)
                if (!loan->returned
                    && (!overdueOnly || (loan->returnDateSet && loan->returnDate.isValid() && loan->returnDate <= now)))
                    want << loan->ID;
            for (const auto &loan : store->getAllLoanedItems(overdueOnly))
                got << loan->ID;
            EXPECT_EQ(got, want) << "set " << set << (overdueOnly ? " overdue" : " open");
        }
    }
}

// The album: the documents whose item is there, in stored order, searched by the lower-cased
// document or item name (accents however written), sorted by one of the names in the shared name
// order with equal names in stored order, and grouped by the item's location, category or
// collection ID (none: one group) in the order the groups first appear.
TEST_F(RandomDataSets, AlbumShowsTheSearchedDocumentsSortedAndGrouped)
{
    Generator random(77);
    auto folded = [](const QString &text) { return text.toLower().normalized(QString::NormalizationForm_C); };
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        model.documents.makePresent();
        const int count = random.below(10);
        for (int n = 0; n < count; ++n) {
            auto document = storeops::withID<ZRM_InventoryDocument>(QStringLiteral("D%1").arg(n));
            document->itemID = random.chance(85) ? QStringLiteral("I%1").arg(random.below(16)) : QString();
            document->name = random.name();
            model.documents.append(document);
        }
        ZRAlbumOptions options;
        options.searchType = random.below(2);
        options.sortOn = random.below(3);
        options.sortOrder = random.below(2);
        options.groupBy = random.below(4);
        const QString search = random.chance(40) ? QString() : random.pick(searchPool());

        QList<QPair<QString, QList<DocumentViewItem>>> groups;
        for (const auto &document : model.documents) {
            const QV_InventoryItemPtr item = firstWithID(model.assetscat, document->itemID);
            if (!item)
                continue;
            const QString searched = options.searchType == 0 ? document->name : item->Name;
            if (!search.isEmpty() && !folded(searched).contains(folded(search)))
                continue;
            const QString groupID = options.groupBy == 1 ? item->locationID
                : options.groupBy == 2                   ? item->roomID
                : options.groupBy == 3                   ? item->collectionID
                                                         : QStringLiteral("all");
            const QString key = groupID.isNull() ? QStringLiteral("undefined") : groupID;
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == key; });
            if (group == groups.end())
                group = groups.insert(groups.end(), {key, {}});
            DocumentViewItem record;
            record.DocumentID = document->ID;
            record.DocumentName = document->name;
            record.InventoryName = item->Name;
            group->second.append(record);
        }
        auto sortName = [&](const DocumentViewItem &r) { return options.sortOn == 1 ? r.DocumentName : r.InventoryName; };
        for (auto &[key, records] : groups)
            if (options.sortOn != 0)
                insertionSort(records, [&](const auto &a, const auto &b) { return nameOrder(sortName(a), sortName(b)); },
                              options.sortOrder == 0);

        ZRAlbumSections album;
        album.load(*store, options, search);
        QStringList got, want;
        for (int section = 0; section < album.numberOfSections(); ++section) {
            QStringList IDs;
            for (int n = 0; n < album.numberOfItemsInSection(section); ++n)
                IDs << album.itemAt(section, n)->DocumentID;
            got << (options.groupBy ? album.sectionKey(section) : QStringLiteral("all")) + QLatin1Char(':')
                       + IDs.join(QLatin1Char(' '));
        }
        for (const auto &[key, records] : groups) {
            QStringList IDs;
            for (const auto &record : records)
                IDs << record.DocumentID;
            want << key + QLatin1Char(':') + IDs.join(QLatin1Char(' '));
        }
        if (groups.isEmpty())
            want << (options.groupBy ? QString() : QStringLiteral("all")) + QLatin1Char(':');
        EXPECT_EQ(got, want) << "set " << set << " search \"" << search.toStdString() << "\" subject "
                             << options.searchType << " sort " << options.sortOn << "/" << options.sortOrder
                             << " group " << options.groupBy;
    }
}

// A value record made for this month from the proposed values is the newest: its total, the
// last point of the value history, is the dashboard's total and the sum of the organiser
// screens' location values with the items that have no location.
TEST_F(RandomDataSets, ANewValueRecordsTotalIsTheDashboardsTotal)
{
    Generator random(2025);
    const QDate today(2025, 3, 31);
    ZRClock::setNow(QDateTime(today, QTime(10, 0)));
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        for (const auto &item : model.assetscat) {
            item->trackValues = random.chance(60);
            item->isDepreciable = random.chance(30);
            item->depreciationRate = random.pick(QList<double>{0, 0.1, 0.25, 1.5});
        }
        const QList<EntryCategoryValue> rows = zrsnapshot::proposedRows(&model, model.currentLog().get(), today);
        ZRM_ZRLogPtr snapshot;
        ASSERT_FALSE(zrsnapshot::writeSnapshot(*store, snapshot, today.year(), today.month(), QString(), rows))
            << "set " << set;
        store->sortZRArray(model.zrLogArray);
        ASSERT_EQ(model.currentLog(), snapshot) << "set " << set;

        const double total = zrdashboard::totalValue(&model).totalAssets;
        EXPECT_EQ(snapshot->assets.toDouble(), total) << "set " << set;
        EXPECT_EQ(zrlinechart::allItemsPoints(*store).constLast().assets, total) << "set " << set;
        QList<double> byLocation;
        for (const double value : zrorganiser::valuesByRecord(&model, &QV_InventoryItem::locationID))
            byLocation << value;
        for (const auto &item : model.assetscat)
            if (item->locationID.isNull())
                byLocation << plainValue(model, *item);
        EXPECT_DOUBLE_EQ(centsTotal(byLocation), centsTotal({total})) << "set " << set;
    }
}

// A repeating event's next date (monthly, quarterly, yearly): the first date of its series on or
// after today (or after its own date, when that is ahead), each on the event's day of month or the
// month's last day, at midnight; its own date when that is beyond two years from today.
TEST(RandomEvents, NextDateOfAMonthlyQuarterlyOrYearlyEvent)
{
    enum { Monthly = 0, Yearly = 1, Quarterly = 3 };
    std::mt19937 random(3);
    auto below = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const QList<int> days{1, 15, 28, 29, 30, 31};
    auto someDay = [&](int fromYear) {
        const int year = fromYear + below(6);
        const int month = 1 + below(12);
        const QDate first(year, month, 1);
        return QDate(year, month, std::min(days.at(below(int(days.size()))), first.daysInMonth()));
    };
    auto clamped = [](const QDate &start, int year, int month) {
        const QDate first = QDate(year, 1, 1).addMonths(month - 1);
        return QDate(first.year(), first.month(), std::min(start.day(), first.daysInMonth()));
    };
    for (int n = 0; n < 3000; ++n) {
        const QDate today = someDay(2022);
        const QDateTime now(today, QTime(below(24), 30));
        const QDate start = someDay(2019);
        const QDateTime date(start, QTime(below(2) ? 0 : 18, 0));
        const int period = QList<int>{Monthly, Yearly, Quarterly}.at(below(3));

        const QDate from = std::max(today, start);
        QDate next;
        if (period == Monthly) {
            next = clamped(start, from.year(), from.month());
            if (next < from)
                next = clamped(start, from.year(), from.month() + 1);
        } else if (period == Yearly) {
            next = clamped(start, from.year(), start.month());
            if (next < from)
                next = clamped(start, from.year() + 1, start.month());
        } else {
            for (int quarters = 0; !next.isValid() || next < from; ++quarters)
                next = clamped(start, start.year(), start.month() + 3 * quarters);
        }
        const QDate windowEnd = clamped(today, today.year() + 2, today.month());
        const QDateTime expected = next > windowEnd ? date : QDateTime(next, QTime(0, 0));

        ZRClock::setNow(now);
        const QDateTime got = ZRM_Event::GetNextEventInstanceFromDate(date, period, true);
        ZRClock::reset();
        ASSERT_EQ(got, expected) << "event " << date.toString(Qt::ISODate).toStdString() << " period " << period
                                 << " now " << now.toString(Qt::ISODate).toStdString() << " got "
                                 << got.toString(Qt::ISODate).toStdString() << " want "
                                 << expected.toString(Qt::ISODate).toStdString();
    }
}

// The Items screen's journal and loan tabs for the selected item: its records that match the
// search (the name, or with Search All also the description or note; a loan returned left out
// with Hide returned), by name, date or amount in either direction with equal keys in their
// stored order; the journal's total is the shown amounts' sum, whatever their order.
TEST_F(RandomDataSets, JournalAndLoanTabsShowTheItemsMatchingRecordsSorted)
{
    Generator random(606);
    const QList<QDateTime> dates{QDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)),
                                 QDateTime(QDate(2024, 2, 29), QTime(12, 0)), QDateTime(QDate(2023, 12, 31), QTime(0, 0))};
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        if (model.assetscat.isEmpty())
            continue;
        model.journal.makePresent();
        model.loans.makePresent();
        const QV_InventoryItemPtr selected = model.assetscat.at(random.below(int(model.assetscat.size())));
        for (int n = 0; n < random.below(9); ++n) {
            auto entry = storeops::withID<ZRM_Journal>(QStringLiteral("J%1").arg(n));
            entry->itemID = random.chance(70) ? selected->ID : QStringLiteral("I99");
            entry->name = random.name();
            entry->desc = random.chance(50) ? random.name() : QString();
            entry->date = random.pick(dates);
            entry->amount = random.chance(15) ? ZRNumber() : ZRNumber(double(random.below(200)) / 10);
            model.journal.append(entry);
            auto loan = storeops::withID<ZRM_Loan>(QStringLiteral("N%1").arg(n));
            loan->itemID = entry->itemID;
            loan->name = random.name();
            loan->note = random.chance(50) ? random.name() : QString();
            loan->loanDate = random.pick(dates);
            loan->returned = random.chance(30);
            model.loans.append(loan);
        }

        ZRItemTabRows tabs(*store);
        tabs.selectedInventoryItem = selected;
        tabs.sortJournalBy = random.below(3);
        tabs.sortOrderAscending = random.chance(50);
        tabs.journalSearchAllIsON = random.chance(50);
        tabs.journalIncSearchText = random.chance(50) ? QString() : random.pick(searchPool());
        tabs.sortLoanBy = random.below(2);
        tabs.loanSortOrderAscending = random.chance(50);
        tabs.loansSearchAllIsON = random.chance(50);
        tabs.loansHideReturnedIsON = random.chance(50);
        tabs.loansIncSearchText = random.chance(50) ? QString() : random.pick(searchPool());
        const std::string where = "set " + std::to_string(set);

        auto matches = [](const QString &name, const QString &more, const QString &search, bool all) {
            return search.isEmpty() || (!name.isEmpty() && found(name, search)) || (all && !more.isEmpty() && found(more, search));
        };
        QList<ZRM_JournalPtr> journal = model.journal;
        insertionSort(journal, [&](const ZRM_JournalPtr &a, const ZRM_JournalPtr &b) {
            switch (tabs.sortJournalBy) {
            case ZRItemTabRows::JournalByName:
                return nameOrder(a->name, b->name);
            case ZRItemTabRows::JournalByDate:
                return dateOrder(a->date, b->date);
            default:
                return amountOrder(a->amount, b->amount);
            }
        }, tabs.sortOrderAscending);
        QStringList wantJournal;
        QList<double> amounts;
        for (const auto &entry : journal)
            if (sameID(entry->itemID, selected->ID)
                && matches(entry->name, entry->desc, tabs.journalIncSearchText, tabs.journalSearchAllIsON)) {
                wantJournal << entry->ID;
                amounts << entry->amount.toDouble();
            }
        tabs.rebuildJournalRows();
        QStringList gotJournal;
        for (const auto &entry : tabs.journalIncSearchResultArray())
            gotJournal << entry->ID;
        EXPECT_EQ(gotJournal, wantJournal) << where << " journal sort " << tabs.sortJournalBy;
        EXPECT_EQ(std::llround(tabs.journalTotal() * 100), std::llround(centsTotal(amounts) * 100)) << where;

        QList<ZRM_LoanPtr> loans;
        for (const auto &loan : model.loans)
            if (sameID(loan->itemID, selected->ID) && !(tabs.loansHideReturnedIsON && loan->returned)
                && matches(loan->name, loan->note, tabs.loansIncSearchText, tabs.loansSearchAllIsON))
                loans << loan;
        insertionSort(loans, [&](const ZRM_LoanPtr &a, const ZRM_LoanPtr &b) {
            return tabs.sortLoanBy == ZRItemTabRows::LoanByName ? nameOrder(a->name, b->name)
                                                                : dateOrder(a->loanDate, b->loanDate);
        }, tabs.loanSortOrderAscending);
        QStringList wantLoans, gotLoans;
        for (const auto &loan : loans)
            wantLoans << loan->ID;
        tabs.rebuildLoanRows();
        for (const auto &loan : tabs.loansIncSearchResultArray())
            gotLoans << loan->ID;
        EXPECT_EQ(gotLoans, wantLoans) << where << " loan sort " << tabs.sortLoanBy;
    }
}

// The item-value pie with its item filter: the newest snapshot's records whose item (the first of
// that ID) is there and passes every chosen filter, in snapshot order, their sum its total.
TEST_F(RandomDataSets, PieOfTheFilteredItemsHoldsTheirRecordsAndTheirSum)
{
    Generator random(88);
    for (int set = 0; set < kDataSets; ++set) {
        ZRM_Model &model = makeDataSet(random);
        const zrpie::ItemFilter filter{random.filterChoice(kLocations), random.filterChoice(kRooms),
                                       random.filterChoice(kCollections),
                                       random.chance(50) ? QString() : random.pick(kTags + QStringList{kGone})};
        const ZRM_ZRLogPtr newest = model.currentLog();
        const ZRM_ZRLogPtr shown = zrpie::applyFilter(&model, newest, filter);
        if (!newest) {
            EXPECT_FALSE(shown) << "set " << set;
            continue;
        }
        if (!filter.isOn()) {
            EXPECT_EQ(shown, newest) << "set " << set;
            continue;
        }
        const Conditions c{filter.locationID, filter.roomID, filter.collectionID, QString(), filter.tagID, QString()};
        QList<const ZRM_CategoryLog *> want;
        QList<double> values;
        for (const auto &record : newest->assetLogs) {
            const auto item = firstWithID(model.assetscat, record->categoryID);
            if (item && passes(*item, c)) {
                want << record.get();
                values << record->value.toDouble();
            }
        }
        QList<const ZRM_CategoryLog *> got;
        for (const auto &record : shown->assetLogs)
            got << record.get();
        EXPECT_EQ(got, want) << "set " << set;
        EXPECT_DOUBLE_EQ(shown->assets.toDouble(), centsTotal(values)) << "set " << set;
    }
}
